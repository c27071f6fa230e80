#pragma once
// Launchers on the user's desktop: the freedesktop counterpart of a Windows
// shell link (a desktop entry, Careview.desktop, in the user's desktop folder).
#include <QByteArray>
#include <QString>

namespace plat {

// The user's desktop folder as the XDG user-dirs configuration names it
// (XDG_DESKTOP_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, "$HOME/..." or an
// absolute path), else $HOME/Desktop. Empty when the configuration turns the
// desktop off (it names the home folder itself).
QString desktopFolder();

// Writes the launcher `linkFile` (host paths throughout): a desktop entry of
// type Application named after the file, with `description` as its comment,
// starting `target` with `arguments` in `workingFolder`; it carries the
// drives folder ($TAVOR_DRIVES) when one is set. The file appears complete
// and executable or not at all; an existing file is kept. Returns 0 when the
// launcher was written, -1 otherwise; never throws.
int CreateShellLink(const QString& linkFile, const QString& target, const QString& arguments,
                    const QString& workingFolder, const QString& description);

// The text of such a desktop entry.
QByteArray desktopEntry(const QString& name, const QString& target, const QString& arguments,
                        const QString& workingFolder, const QString& description);

} // namespace plat
