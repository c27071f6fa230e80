#pragma once
// carelog's launcher on the user's desktop: it starts carelog from the
// program folder of the drive it was started from, with no argument (so in
// stand-alone mode, with the management menu).
#include <QString>

namespace carelog {

inline const QString kDesktopLinkFile = QStringLiteral("Careview.desktop");
inline const QString kDesktopLinkDescription = QStringLiteral("保健室利用記録起動");

struct DesktopLinkPaths {
    QString target;        // carelog's program file
    QString workingFolder; // the program folder, with a closing backslash
};
// The launcher's paths in the suite's path form, from the start folder:
// X:\Tavor\Bin\carelog.exe and X:\Tavor\Bin\ for any folder of drive X;
// the start folder itself followed by \carelog.exe and \ for a share path;
// \Tavor\Bin\carelog.exe and \Tavor\Bin\ (the current drive) for a folder
// without a drive letter.
DesktopLinkPaths DesktopLinkTarget(const QString& startFolder, bool uncFlag);

// The start folder (a host folder) in the suite's path form: X:\... inside
// the folder of drive X, otherwise unchanged.
QString SuiteFolderOf(const QString& hostFolder);

// Run at start: makes the launcher in the user's desktop folder unless one is
// there already, the desktop folder is missing, or the target does not exist.
// Silent whatever happens.
void MakeDesktopLink(const QString& startFolder, bool uncFlag);

} // namespace carelog
