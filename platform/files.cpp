#include "files.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

PlatformError::PlatformError(Kind kind, const QString& path)
    : std::runtime_error(path.toStdString()), kind_(kind), path_(path)
{
}

QString PlatformError::message() const
{
    switch (kind_) {
    case Kind::Read:
        return QStringLiteral("ファイル %1 を開けません。").arg(path_);
    case Kind::Write:
        return QStringLiteral("ファイル %1 を作成できません。").arg(path_);
    case Kind::CreateFolder:
        return QStringLiteral("フォルダ %1 を作成できません。").arg(path_);
    }
    return path_;
}

bool fileExists(const QString& path)
{
    const QFileInfo info(hostPath(path));
    return info.exists() && !info.isDir();
}

bool folderExists(const QString& path)
{
    return QFileInfo(hostPath(path)).isDir();
}

void createFolder(const QString& path)
{
    const QString host = hostPath(path);
    if (QFileInfo(host).isDir())
        return;
    // Another terminal may create the same folder at the same moment.
    if (!QDir().mkdir(host) && !QFileInfo(host).isDir())
        throw PlatformError(PlatformError::Kind::CreateFolder, path);
}

QStringList listFiles(const QString& folder)
{
    const QDir dir(hostPath(folder));
    return dir.entryList(QDir::Files, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile file(hostPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(PlatformError::Kind::Read, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(PlatformError::Kind::Read, path);
    return bytes;
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(hostPath(path));
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                         + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile file(temp);
    if (target.isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw PlatformError(PlatformError::Kind::Write, path);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (written)
        ::fsync(file.handle());
    file.close();
    if (!written || ::rename(QFile::encodeName(temp).constData(),
                             QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw PlatformError(PlatformError::Kind::Write, path);
    }
}

bool createFileExclusive(const QString& path, const QByteArray& bytes)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    const int fd = ::open(host.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw PlatformError(PlatformError::Kind::Write, path);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(host.constData());
            throw PlatformError(PlatformError::Kind::Write, path);
        }
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    return true;
}

} // namespace plat
