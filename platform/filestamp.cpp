#include "filestamp.h"

#include "mounts.h"
#include "paths.h"
#include "platformerror.h"
#include "sharedio.h"
#include "sharewait.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

FileStamp stampOf(const struct stat& st)
{
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim), quint64(st.st_ino)};
}

// None when there is no such file (or folder); a look that the share
// refuses for good throws, so that a file that is there is never taken for
// missing.
std::optional<FileStamp> stampIf(const QString& path, bool folder)
{
    struct stat st {};
    if (sharedio::statRetrying(QFile::encodeName(hostPath(path)), &st) != 0) {
        if (sharedio::isMissingError(errno))
            return std::nullopt;
        throw PlatformError(PlatformError::Kind::Read, path);
    }
    // Something else in its place (a folder for a file, a pipe) is there
    // all the same, and cannot be read as what was looked for.
    if (!(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)))
        throw PlatformError(PlatformError::Kind::Read, path);
    return stampOf(st);
}

// Opens the ordinary file at `path` as the server holds it now (see
// sharedio::openFreshFile) and hands it with its status to `take`, which
// gives its result, or none on an error (errno set). A share's refusal for
// a moment is tried again; none when the file is missing. Throws
// PlatformError (Read) when it cannot be read (a pipe or a folder in its
// place too).
template <typename T, typename Take>
std::optional<T> withOpenedFile(const QString& path, Take take)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    const QDeadlineTimer until = sharedio::shareRetryDeadline();
    ShareWait wait;
    for (;;) {
        const int fd = sharedio::openFreshFile(host);
        int error = errno;
        if (fd >= 0) {
            struct stat st {};
            std::optional<T> result;
            if (::fstat(fd, &st) == 0)
                result = take(fd, st);
            error = errno;
            ::close(fd);
            if (result)
                return result;
        } else if (sharedio::isMissingError(error)) {
            return std::nullopt;
        }
        // A share refuses a file for a moment while another terminal
        // replaces it.
        if (until.hasExpired() || !sharedio::passingErrorAt(error, host))
            throw PlatformError(PlatformError::Kind::Read, path);
        wait.begin();
        sharedio::pauseBeforeRetry(until);
    }
}

} // namespace

std::optional<FileStamp> fileStamp(const QString& path)
{
    return stampIf(path, false);
}

std::optional<FileStamp> openedFileStamp(const QString& path)
{
    return withOpenedFile<FileStamp>(path, [](int, const struct stat& st) { return std::optional(stampOf(st)); });
}

bool stampIsFirstHand(const QString& path)
{
    return mountKindOf(hostPath(path)) == MountKind::Local;
}

std::optional<FileStamp> folderStamp(const QString& path)
{
    return stampIf(path, true);
}

std::optional<StampedBytes> readStamped(const QString& path)
{
    return withOpenedFile<StampedBytes>(path, [](int fd, const struct stat& st) -> std::optional<StampedBytes> {
        std::optional<QByteArray> bytes = sharedio::readAll(fd);
        if (!bytes)
            return std::nullopt;
        return StampedBytes{std::move(*bytes), stampOf(st)};
    });
}

} // namespace plat
