#include "filestamp.h"

#include "files.h"
#include "paths.h"
#include "sharedio.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace plat {

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st {};
    if (sharedio::statRetrying(QFile::encodeName(hostPath(path)), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw PlatformError(PlatformError::Kind::Read, path);
    }
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim), quint64(st.st_ino)};
}

} // namespace plat
