#include "filestamp.h"

#include "files.h"
#include "paths.h"
#include "sharedio.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

FileStamp stampOf(const struct stat& st)
{
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim), quint64(st.st_ino)};
}

std::optional<FileStamp> stampIf(const QString& path, bool folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(hostPath(path)).constData(), &st) != 0
        || !(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)))
        return std::nullopt;
    return stampOf(st);
}

} // namespace

std::optional<FileStamp> fileStamp(const QString& path)
{
    return stampIf(path, false);
}

std::optional<FileStamp> folderStamp(const QString& path)
{
    return stampIf(path, true);
}

std::optional<StampedBytes> readStamped(const QString& path)
{
    // Opened without waiting, so that a pipe or a device in the file's place
    // is passed over, never waited on or read without end.
    const int fd = ::open(QFile::encodeName(hostPath(path)).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw PlatformError(PlatformError::Kind::Read, path);
    }
    struct stat st {};
    std::optional<StampedBytes> read;
    bool failed = ::fstat(fd, &st) != 0;
    if (!failed && S_ISREG(st.st_mode)) {
        std::optional<QByteArray> bytes;
        failed = ::fcntl(fd, F_SETFL, 0) != 0 || !(bytes = sharedio::readAll(fd));
        if (!failed)
            read = StampedBytes{std::move(*bytes), stampOf(st)};
    }
    ::close(fd);
    if (failed)
        throw PlatformError(PlatformError::Kind::Read, path);
    return read;
}

} // namespace plat
