#include "sharedio.h"

#include "host.h"
#include "mounts.h"
#include "sharewait.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sharedio {

namespace {

constexpr int kShareRetryMs = 3000;
constexpr int kShareRetryStepMs = 50;
// What one read() asks for at least: a multiple of any block size, so that a
// file opened to bypass the client's caches (O_DIRECT) reads into it too.
constexpr qsizetype kReadChunk = 128 * 1024;

// Refusals of a share while another computer has the file open.
bool openElsewhere(int error)
{
    return error == EBUSY || error == EACCES || error == EPERM || error == EEXIST || error == ETXTBSY;
}

template <typename Step>
int retrying(Step step)
{
    const QDeadlineTimer until = shareRetryDeadline();
    for (;;) {
        if (step() == 0)
            return 0;
        const int error = errno;
        if (!openElsewhere(error) || until.hasExpired()) {
            errno = error;
            return -1;
        }
        pauseBeforeRetry(until);
    }
}

} // namespace

int shareRetryMs()
{
    static const int ms = [] {
        bool ok = false;
        const int fromEnvironment = qEnvironmentVariableIntValue("TAVOR_SHARE_RETRY_MS", &ok);
        return ok && fromEnvironment >= 0 ? fromEnvironment : kShareRetryMs;
    }();
    return ms;
}

QDeadlineTimer shareRetryDeadline()
{
    return QDeadlineTimer(shareRetryMs(), Qt::PreciseTimer);
}

void pauseBeforeRetry(const QDeadlineTimer& until)
{
    const qint64 ms = std::min<qint64>(kShareRetryStepMs, until.remainingTime());
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

bool passingError(int error, MountKind mount)
{
    if (error == EAGAIN || error == EINTR)
        return true;
    return mount != MountKind::Local && (openElsewhere(error) || error == ESTALE || error == EIO);
}

bool passingErrorAt(int error, const QByteArray& path)
{
    return passingError(error, mountKindOf(QFile::decodeName(path)));
}

bool isMissingError(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

bool refusalMayPass(int error, MountKind mount)
{
    return passingError(error, mount) && error != EACCES && error != EPERM;
}

Attempt attemptAfter(int error, const QByteArray& path)
{
    return !isMissingError(error) && passingErrorAt(error, path) ? Attempt::Passing : Attempt::Failed;
}

Attempt writeAttemptAfter(int error, const QByteArray& path)
{
    return refusalMayPass(error, mountKindOf(QFile::decodeName(path))) ? Attempt::Passing : Attempt::Failed;
}

bool tryThroughOutage(const std::function<Attempt()>& step, const QDeadlineTimer& until)
{
    ShareWait wait;
    for (;;) {
        const Attempt attempt = step();
        if (attempt != Attempt::Passing || until.hasExpired())
            return attempt == Attempt::Done;
        wait.begin();
        pauseBeforeRetry(until);
    }
}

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

int openFresh(const QByteArray& path, int access)
{
    const int fd = ::open(path.constData(), access | O_CLOEXEC);
    if (fd < 0 || mountKindOfFile(fd) != MountKind::Fuse)
        return fd;
    // Where the client cannot bypass its caches, the file is read as it is.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_DIRECT);
    return fd;
}

int openFreshFile(const QByteArray& path)
{
    const int fd = openFresh(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return fd;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

namespace {

struct FreeAligned {
    void operator()(char* p) const { std::free(p); }
};
using AlignedBuffer = std::unique_ptr<char, FreeAligned>;

// A buffer of kReadChunk bytes aligned as reads that bypass the client's
// caches (O_DIRECT) need; null (errno ENOMEM) when there is no memory.
AlignedBuffer alignedBuffer()
{
    AlignedBuffer buffer(static_cast<char*>(std::aligned_alloc(4096, kReadChunk)));
    if (!buffer)
        errno = ENOMEM;
    return buffer;
}

} // namespace

bool readFrom(int fd, qsizetype from, QByteArray& into)
{
    const AlignedBuffer piece = alignedBuffer();
    if (!piece)
        return false;
    for (qsizetype at = from;;) {
        const ssize_t n = ::pread(fd, piece.get(), kReadChunk, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        into.append(piece.get(), qsizetype(n));
        at += n;
    }
}

bool readAllInto(int fd, QByteArray& into)
{
    if (!into.isDetached())
        into = QByteArray(); // shared with a copy, which keeps what it holds
    into.truncate(0);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_DIRECT) != 0)
        return readFrom(fd, 0, into); // a file opened past the client's caches
    // Read straight into the bytes' own room: one read more than the file's
    // size finds its end, and a file that grew meanwhile is read on.
    struct stat st {};
    const qsizetype size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? qsizetype(st.st_size) : 0;
    into.resize(size + 1);
    qsizetype done = 0;
    for (;;) {
        if (done == into.size())
            into.resize(done + std::max(done, kReadChunk));
        const ssize_t n = ::read(fd, into.data() + done, size_t(into.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    into.resize(done);
    return true;
}

namespace {

// The number of bytes at the start of `a` and `b` (both `size` long) that are
// the same.
qsizetype samePrefix(const char* a, const char* b, qsizetype size)
{
    constexpr qsizetype kStretch = 4096;
    qsizetype at = 0;
    while (at + kStretch <= size && std::memcmp(a + at, b + at, kStretch) == 0)
        at += kStretch;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}

} // namespace

qsizetype readAllOver(int fd, QByteArray& bytes)
{
    // A piece at a time through an aligned buffer: the pieces that match are
    // never copied.
    const AlignedBuffer piece = alignedBuffer();
    if (!piece)
        return -1;
    qsizetype at = 0;
    qsizetype same = -1; // not yet known: no difference met
    for (;;) {
        const ssize_t n = ::read(fd, piece.get(), kReadChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        qsizetype from = 0;
        if (same < 0) {
            const qsizetype known = std::clamp<qsizetype>(bytes.size() - at, 0, n);
            from = samePrefix(piece.get(), bytes.constData() + at, known);
            if (from == n) {
                at += n;
                continue;
            }
            same = at + from;
        }
        if (bytes.size() < at + n)
            bytes.resize(at + n);
        std::memcpy(bytes.data() + at + from, piece.get() + from, std::size_t(n - from));
        at += n;
    }
    if (bytes.size() != at)
        bytes.resize(at);
    return same < 0 ? at : same;
}

qsizetype lastBlockStart(qsizetype size)
{
    constexpr qsizetype kBlock = 4096;
    return std::max<qsizetype>(0, size - kBlock) / kBlock * kBlock;
}

std::optional<bool> endsAs(int fd, const QByteArray& bytes, qsizetype size)
{
    if (size < 0 || size > bytes.size())
        return false;
    const qsizetype from = lastBlockStart(size);
    QByteArray read;
    if (!readFrom(fd, from, read))
        return std::nullopt;
    return read.size() == size - from
           && std::memcmp(read.constData(), bytes.constData() + from, std::size_t(read.size())) == 0;
}


std::optional<QByteArray> readAll(int fd)
{
    QByteArray bytes;
    if (!readAllInto(fd, bytes))
        return std::nullopt;
    return bytes;
}

int renameRetrying(const QByteArray& from, const QByteArray& to)
{
    return retrying([&] { return ::rename(from.constData(), to.constData()); });
}

int unlinkRetrying(const QByteArray& path)
{
    return retrying([&] { return ::unlink(path.constData()); });
}

int removeFolderRetrying(const QByteArray& path)
{
    return retrying([&] {
        const int result = ::rmdir(path.constData());
        if (result != 0 && errno == ENOTEMPTY)
            errno = EBUSY;
        return result;
    });
}

int callThroughOutage(const QByteArray& path, const std::function<int()>& call)
{
    int result = -1;
    int error = 0;
    tryThroughOutage([&] {
        result = call();
        if (result >= 0)
            return Attempt::Done;
        error = errno;
        return attemptAfter(error, path);
    });
    if (result < 0)
        errno = error;
    return result;
}

int statRetrying(const QByteArray& path, struct stat* st)
{
    return callThroughOutage(path, [&] { return ::stat(path.constData(), st); });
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

namespace {

// What the share shows of a rename of `from` over `to` that was refused:
// Done when `from` is missing and `to` is there (done, its answer lost),
// Passing while `from` is still there (not done) or a look is refused for a
// moment, Failed otherwise.
Attempt renameSeen(const QByteArray& from, const QByteArray& to)
{
    struct stat st {};
    if (::lstat(from.constData(), &st) == 0)
        return Attempt::Passing;
    if (!isMissingError(errno))
        return attemptAfter(errno, from);
    if (::lstat(to.constData(), &st) == 0)
        return Attempt::Done;
    return attemptAfter(errno, to);
}

} // namespace

int renameThroughOutage(const QByteArray& from, const QByteArray& to)
{
    int error = 0;
    // Whether a try was refused by an error that passes: the rename may have
    // been done, and a later try that finds `from` missing looks first.
    bool refused = false;
    const bool renamed = tryThroughOutage([&] {
        if (::rename(from.constData(), to.constData()) == 0)
            return Attempt::Done;
        error = errno;
        if (!passingErrorAt(error, from) && !(refused && isMissingError(error)))
            return Attempt::Failed;
        refused = true;
        return renameSeen(from, to);
    });
    if (renamed)
        return 0;
    errno = error;
    return -1;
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
