/*
 * Builds a desktop entry that runs a target with one optional argument and places it at a given
 * link name; desktopFolder finds the user's desktop from the XDG user-dirs file. The entry goes to
 * a temporary file beside the link, is synced and made executable, then hard-linked into place, so
 * the link appears whole or not at all and never replaces a file.
 */
#include "shelllink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

namespace plat {

namespace {

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file, as written there
// (without its quotes); empty when the file does not name it.
QString configuredDesktop(const QString& configFile)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString found;
    QTextStream in(&file);
    // Every line is read and the last XDG_DESKTOP_DIR line wins; comment lines and other keys are
    // skipped.
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        QString value = line.mid(int(qstrlen("XDG_DESKTOP_DIR=")));
        // Only a pair of surrounding double quotes is stripped; a value that is a lone quote stays
        // as it is.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        found = value;
    }
    return found;
}

// A string value of a desktop entry: backslashes and line breaks escaped.
QString entryValue(QString text)
{
    // Backslashes are doubled first, so the escapes added below are not escaped again.
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\n', QLatin1String("\\n"));
    text.replace(u'\r', QLatin1String("\\r"));
    text.replace(u'\t', QLatin1String("\\t"));
    return text;
}

// One argument of the Exec key: quoted when it holds a reserved character,
// with the characters that stay special inside quotes escaped; "%" doubled.
QString execArgument(QString arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Percent signs are doubled before the check, as the Exec key keeps % for field codes; an
    // empty argument comes out quoted as "".
    arg.replace(u'%', QLatin1String("%%"));
    if (!arg.isEmpty() && std::none_of(arg.begin(), arg.end(), [](QChar c) { return reserved.contains(c); }))
        return arg;
    QString quoted = QStringLiteral("\"");
    for (QChar c : arg) {
        // Inside double quotes only these four characters keep a meaning and get a backslash: a
        // b$c becomes "a b\$c".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString desktopFolder()
{
    const QString home = QDir::homePath();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = home + QStringLiteral("/.config");
    QString desktop = configuredDesktop(config + QStringLiteral("/user-dirs.dirs"));
    // Only a leading $HOME is expanded; a value neither $HOME-based nor absolute, also the empty
    // one from a missing file, gives ~/Desktop.
    if (desktop.startsWith(QLatin1String("$HOME")))
        desktop = home + desktop.mid(5);
    else if (!desktop.startsWith(u'/'))
        desktop = home + QStringLiteral("/Desktop");
    desktop = QDir::cleanPath(desktop);
    // A desktop that is the home folder itself (such as "$HOME/") counts as none: the caller gets
    // an empty path.
    if (desktop == QDir::cleanPath(home))
        return {};
    return desktop;
}

QByteArray desktopEntry(const QString& name, const QString& target, const QString& arguments,
                        const QString& workingFolder, const QString& description)
{
    QStringList exec;
    const QString drives = qEnvironmentVariable("TAVOR_DRIVES");
    // With TAVOR_DRIVES set, the target runs through env, so the started program gets that
    // variable too, as an absolute path.
    if (!drives.isEmpty())
        exec << QStringLiteral("env") << execArgument(QStringLiteral("TAVOR_DRIVES=") + QDir(drives).absolutePath());
    exec << execArgument(target);
    // The arguments travel as one word, quoted when they hold spaces.
    if (!arguments.isEmpty())
        exec << execArgument(arguments);
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + entryValue(name) + u'\n';
    text += QStringLiteral("Comment=") + entryValue(description) + u'\n';
    // The Exec line, already quoted for the Exec key, is escaped once more as a string value, so
    // the backslash in \$ becomes two in the file.
    text += QStringLiteral("Exec=") + entryValue(exec.join(u' ')) + u'\n';
    text += QStringLiteral("Path=") + entryValue(workingFolder) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

int CreateShellLink(const QString& linkFile, const QString& target, const QString& arguments,
                    const QString& workingFolder, const QString& description)
{
    const QFileInfo link(linkFile);
    // Refuses an existing name, a dangling symlink (for which exists() is false) and a missing
    // folder before anything is written.
    if (link.exists() || link.isSymLink() || !link.dir().exists())
        return -1;
    // A hidden name beside the link, tagged with the process ID, on the same file system as the
    // link, which a hard link needs.
    const QString temp = link.absolutePath() + QStringLiteral("/.") + link.fileName()
                         + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    const QByteArray bytes = desktopEntry(link.completeBaseName(), target, arguments, workingFolder, description);
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (ok)
        ::fsync(file.handle());
    file.close();
    ok = ok && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // A hard link puts the complete file in place only where none stands yet.
    ok = ok && ::link(QFile::encodeName(temp).constData(), QFile::encodeName(link.absoluteFilePath()).constData()) == 0;
    // Removed in every case; after a successful link the entry stays under the link's name.
    QFile::remove(temp);
    return ok ? 0 : -1;
}

} // namespace plat
