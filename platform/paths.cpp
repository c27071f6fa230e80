/*
 * Maps between Windows-style paths and host paths. A drive letter is a one-letter folder of the
 * drives folder, and a path without a letter lies on the current drive: the drive folder holding
 * the current folder, else that folder's mount point. hostPath resolves every form through
 * underRoot, which keeps ".." inside the root; windowsPath goes the other way, matching a path
 * against each drive folder.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <sys/stat.h>

namespace plat {

QString drivesFolder()
{
    // An empty variable counts as unset; a relative value is made absolute against the current
    // folder.
    const QString fromEnv = qEnvironmentVariable("TAVOR_DRIVES");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());
    return QDir::homePath() + QStringLiteral("/.local/share/tavor/drives");
}

QString driveFolder(QChar letter)
{
    const QDir drives(drivesFolder());
    for (const QString& name : drives.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Case is ignored, so a folder named c serves C:; the first such folder in listing order
        // wins.
        if (name.size() == 1 && name.at(0).toUpper() == letter.toUpper())
            return drives.filePath(name);
    }
    return {};
}

QStringList driveLetters()
{
    QStringList letters;
    const QDir drives(drivesFolder());
    for (const QString& name : drives.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.size() == 1 && name.at(0).isLetter() && name.at(0).unicode() < 128)
            letters << name.toUpper();
    }
    // Folders c and C both give "C".
    letters.removeDuplicates();
    letters.sort();
    return letters;
}

static QString driveOfCurrentFolder(QString* letter)
{
    const QString cwd = QDir::cleanPath(QDir::currentPath());
    const QString drives = drivesFolder();
    if (cwd.startsWith(drives + QLatin1Char('/'))) {
        const QString rest = cwd.mid(drives.size() + 1);
        const QString first = rest.section(QLatin1Char('/'), 0, 0);
        // Only a one-letter first component makes a drive; the path returned keeps that folder's
        // stored case.
        if (first.size() == 1 && first.at(0).isLetter()) {
            if (letter)
                *letter = first.toUpper();
            return drives + QLatin1Char('/') + first;
        }
    }
    return {};
}

static QString mountPointOf(const QString& folder)
{
    struct stat st {};
    QString current = QDir::cleanPath(folder);
    if (::stat(QFile::encodeName(current).constData(), &st) != 0)
        return QStringLiteral("/");
    const dev_t device = st.st_dev;
    // Climbs while the parent is on the same device; the last folder before a device change, or
    // "/", is the mount point.
    while (current != QLatin1String("/")) {
        const QString parent = QFileInfo(current).path();
        struct stat pst {};
        if (::stat(QFile::encodeName(parent).constData(), &pst) != 0 || pst.st_dev != device)
            break;
        current = parent;
    }
    return current;
}

QString currentDriveRoot()
{
    const QString drive = driveOfCurrentFolder(nullptr);
    if (!drive.isEmpty())
        return drive;
    return mountPointOf(QDir::currentPath());
}

QString currentDriveLetter()
{
    QString letter;
    driveOfCurrentFolder(&letter);
    return letter;
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// `root` followed by `start` and the parts of `rest` (either slash): "." is
// dropped and ".." climbs at most up to the root, so the result never leaves it.
QString underRoot(const QString& root, QStringList parts, const QString& rest)
{
    for (const QString& part : QString(rest).replace(QLatin1Char('\\'), QLatin1Char('/')).split(
             QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // A ".." at the root is dropped: root /r with rest "a\..\..\b" gives /r/b.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    if (parts.isEmpty())
        return root;
    return (root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')) + parts.join(QLatin1Char('/'));
}

// The parts of the current folder below the root of its drive.
QStringList currentFolderParts(const QString& driveRoot)
{
    const QString cwd = QDir::cleanPath(QDir::currentPath());
    const QString prefix = driveRoot.endsWith(QLatin1Char('/')) ? driveRoot : driveRoot + QLatin1Char('/');
    if (!cwd.startsWith(prefix))
        return {};
    return cwd.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

QString hostPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && isAsciiLetter(path.at(0))) {
        QString root = driveFolder(path.at(0));
        if (root.isEmpty()) // a drive that does not exist: its folder would be here
            root = drivesFolder() + QLatin1Char('/') + path.at(0).toUpper();
        // The rest is taken from the drive's root whether or not it starts with a backslash, so
        // "C:a" and "C:\a" name the same file.
        return underRoot(root, {}, path.mid(2));
    }
    const QString root = currentDriveRoot();
    if (path.startsWith(QLatin1Char('\\')))
        return underRoot(root, {}, path);
    // When the current folder lies outside the root, there are no parts and a relative path is
    // taken from the root.
    return underRoot(root, currentFolderParts(root), path);
}

namespace {

// `rest` (a host path below a drive's root) in Windows form after `drive`
// ("X:" or nothing): the root itself is "X:\".
QString underDrive(const QString& drive, const QString& rest)
{
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return drive + QLatin1Char('\\') + parts.join(QLatin1Char('\\'));
}

// The rest of `path` below `folder`, when it lies there.
std::optional<QString> below(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    if (path == folder)
        return QString();
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // The prefix ends in a slash so that /d/C2 is not taken as lying below /d/C.
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

// The path with the links of its existing part resolved.
QString canonical(const QString& path)
{
    QFileInfo info(path);
    QString missing;
    // Missing trailing components are taken off and kept, since canonicalFilePath gives nothing
    // for a path that does not exist: /link/new/f.txt with only /link existing gives <target of
    // /link>/new/f.txt.
    while (!info.exists() && info.path() != info.filePath()) {
        missing = QLatin1Char('/') + info.fileName() + missing;
        info.setFile(info.path());
    }
    const QString found = info.canonicalFilePath();
    // When nothing on the way resolves, the path is returned as given.
    return found.isEmpty() ? path : QDir::cleanPath(found + missing);
}

} // namespace

QString windowsPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QString clean = QDir::cleanPath(path);
    const QString real = canonical(clean);
    for (const QString& letter : driveLetters()) {
        const QString folder = driveFolder(letter.at(0));
        // Each drive is tried with both paths as written, then with links resolved on both sides,
        // so a path through the folder a drive links to is still shown under its letter; the first
        // match in letter order wins.
        for (const auto& [inside, root] : {std::pair{clean, folder}, std::pair{real, canonical(folder)}}) {
            if (const std::optional<QString> rest = below(inside, root))
                return underDrive(letter + QLatin1Char(':'), *rest);
        }
    }
    const QString root = currentDriveRoot();
    // A root of "/" would hold every path, so only a root below it gives the letterless \a\b form.
    if (root != QLatin1String("/")) {
        if (const std::optional<QString> rest = below(clean, root))
            return underDrive(QString(), *rest);
    }
    return path;
}

QString currentFolder()
{
    return QDir::currentPath();
}

bool setCurrentFolder(const QString& hostFolder)
{
    return QDir::setCurrent(hostFolder);
}

} // namespace plat
