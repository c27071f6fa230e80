#include "sharedio.h"

#include "host.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sharedio {

namespace {

constexpr int kShareRetryMs = 3000;
constexpr int kShareRetryStepMs = 50;

// Refusals of a share while another computer has the file open.
bool openElsewhere(int error)
{
    return error == EBUSY || error == EACCES || error == EPERM || error == EEXIST || error == ETXTBSY;
}

template <typename Step>
int retrying(Step step)
{
    for (int waited = 0;; waited += kShareRetryStepMs) {
        if (step() == 0)
            return 0;
        const int error = errno;
        if (!openElsewhere(error) || waited >= kShareRetryMs) {
            errno = error;
            return -1;
        }
        QThread::msleep(kShareRetryStepMs);
    }
}

} // namespace

QString uniqueTag()
{
    QString host = computerName();
    host.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (host.isEmpty())
        host = QStringLiteral("PC");
    return host + QStringLiteral("-%1-%2")
                      .arg(::getpid())
                      .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<QByteArray> readAll(int fd)
{
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, qsizetype(n));
    }
}

int renameRetrying(const QByteArray& from, const QByteArray& to)
{
    return retrying([&] { return ::rename(from.constData(), to.constData()); });
}

int unlinkRetrying(const QByteArray& path)
{
    return retrying([&] { return ::unlink(path.constData()); });
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS
                        || errno == EBADF;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

int createExclusive(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0)
        return fd;
    const int error = errno;
    struct stat st {};
    if (error != EEXIST && ::lstat(path.constData(), &st) == 0)
        errno = EEXIST; // a share that answers a refusal for "exists"
    else
        errno = error;
    return -1;
}

} // namespace plat::sharedio
