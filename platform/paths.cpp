#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace plat {

QString drivesFolder()
{
    const QString fromEnv = qEnvironmentVariable("TAVOR_DRIVES");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());
    return QDir::homePath() + QStringLiteral("/.local/share/tavor/drives");
}

QString driveFolder(QChar letter)
{
    const QDir drives(drivesFolder());
    for (const QString& name : drives.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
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

static QString joinHost(const QString& root, QString rest)
{
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return root;
    if (root.endsWith(QLatin1Char('/')))
        return root + rest;
    return root + QLatin1Char('/') + rest;
}

QString hostPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        QString root = driveFolder(path.at(0));
        if (root.isEmpty()) // a drive that does not exist: its folder would be here
            root = drivesFolder() + QLatin1Char('/') + path.at(0).toUpper();
        return joinHost(root, path.mid(2));
    }
    if (path.startsWith(QLatin1Char('\\')))
        return joinHost(currentDriveRoot(), path);
    QString rel = path;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::current().filePath(rel);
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
