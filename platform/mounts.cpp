/*
 * Tells which kind of file system a host path or an open file lies on, from the type number statfs
 * reports, and which mount point holds a path, from /proc/self/mountinfo. Both path functions
 * first climb to the nearest existing folder, so a file not yet created is judged by the folder it
 * would go into. A failed look gives Local, or the path itself.
 */
#include "mounts.h"

#include <QFile>
#include <QFileInfo>
#include <sys/vfs.h>

namespace plat {

namespace {

constexpr unsigned long kFuseMagic = 0x65735546;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;
constexpr unsigned long kSmbMagic = 0x517B;
constexpr unsigned long kNfsMagic = 0x6969;

// The nearest existing folder of a path (a file may not exist yet).
QString existingFolder(const QString& hostPath)
{
    QFileInfo info(hostPath);
    // Stops at the root, whose absolute path equals itself, so a path of which nothing exists ends
    // at "/".
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

// Mount points in /proc/self/mountinfo escape blanks and the like as \ooo.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits (\040 for a blank); the digits are
        // skipped once decoded.
        if (field[i] == '\\' && i + 3 < field.size()) {
            out.append(char(field.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QFile::decodeName(out);
}

MountKind kindOfFileSystem(const struct statfs& fs)
{
    // The width and signedness of f_type differ between platforms; keeping only its low 32 bits
    // lets a sign-extended value still equal the 32-bit constants.
    switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) {
    case kFuseMagic:
        return MountKind::Fuse;
    case kCifsMagic:
    case kSmb2Magic:
    case kSmbMagic:
    case kNfsMagic:
        return MountKind::ServerLocks;
    default:
        return MountKind::Local;
    }
}

} // namespace

MountKind mountKindOf(const QString& hostPath)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(existingFolder(hostPath)).constData(), &fs) != 0)
        return MountKind::Local;
    return kindOfFileSystem(fs);
}

MountKind mountKindOfFile(int fd)
{
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 ? kindOfFileSystem(fs) : MountKind::Local;
}

QString mountPointOf(const QString& hostPath)
{
    const QString path = QFileInfo(existingFolder(hostPath)).canonicalFilePath();
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (path.isEmpty() || !table.open(QIODevice::ReadOnly))
        return hostPath;
    QString best;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // The fifth blank-separated field of a mountinfo line is the mount point.
        const QString point = unescapeMountField(fields.at(4));
        const bool holds = path == point || point == QLatin1String("/")
                           || path.startsWith(point + QLatin1Char('/'));
        // The longest mount point that holds the path wins, so /mnt/share beats "/"; on equal
        // length a later line wins.
        if (holds && point.size() >= best.size())
            best = point;
    }
    return best.isEmpty() ? hostPath : best;
}

} // namespace plat
