#include "filelock.h"

#include "mounts.h"
#include "paths.h"
#include "files.h"
#include "sharedio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// The byte range a holder locks where the server enforces byte-range locks:
// beyond the lock file's content, so the holder's own beats are not refused.
constexpr off_t kRangeStart = off_t(1) << 30;

enum class Ownership { Mine, NotMine, Unknown };

// The outcome of making a freshly created lock file one's own.
enum class Taking { Taken, NotMine, Failed };

constexpr char kTokenMark[] = "tavor-lock ";

QByteArray contentOf(const QByteArray& token, quint32 beat)
{
    return token + ' ' + QByteArray::number(beat).rightJustified(10, '0') + "\r\n";
}

bool setRangeLock(int fd, short type, int command)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kRangeStart;
    range.l_len = 1;
    return ::fcntl(fd, command, &range) == 0;
}

// What a waiting terminal sees of a lock file: its content and identity.
// Nullopt when there is none.
std::optional<QByteArray> lookAt(const QByteArray& host, bool* holderAlive)
{
    const int fd = ::open(host.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> content = sharedio::readAll(fd);
    if (holderAlive) {
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = kRangeStart;
        range.l_len = 1;
        *holderAlive = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    }
    const bool stated = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!content || !stated)
        return QByteArray(); // seen, but not readable: an identity that never matches a fresh one
    return *content + '|' + QByteArray::number(qulonglong(st.st_ino)) + '|'
           + QByteArray::number(qlonglong(st.st_size)) + '|' + QByteArray::number(qlonglong(st.st_mtime));
}

// How long this terminal has seen each lock file unchanged.
class Sightings {
public:
    // True when the lock file has looked like `seen` for at least `staleMs`.
    bool unchangedFor(const QByteArray& host, const QByteArray& seen, int staleMs)
    {
        const std::lock_guard guard(mutex_);
        Sighting& s = seen_[host];
        if (!s.since.isValid() || s.seen != seen) {
            s.seen = seen;
            s.since.start();
            return false;
        }
        return s.since.elapsed() >= staleMs;
    }
    void forget(const QByteArray& host)
    {
        const std::lock_guard guard(mutex_);
        seen_.remove(host);
    }

private:
    struct Sighting {
        QByteArray seen;
        QElapsedTimer since;
    };
    std::mutex mutex_;
    QHash<QByteArray, Sighting> seen_;
};

Sightings& sightings()
{
    static Sightings instance;
    return instance;
}

// Puts a lock file's content back in its place, unless another terminal
// holds the lock by now.
void putBack(const QByteArray& host, const QByteArray& content)
{
    const int fd = sharedio::createExclusive(host);
    if (fd < 0)
        return;
    const bool written = sharedio::writeAll(fd, content);
    if (::close(fd) != 0 || !written)
        ::unlink(host.constData());
}

// Breaks the lock file that has looked like `stale` for the stale time. It is
// moved aside first: only one breaker wins that rename, and what it moved is
// then known. A lock taken between the last look and the rename is put back.
void breakStale(const QByteArray& host, const QByteArray& stale)
{
    const QFileInfo lock(QFile::decodeName(host));
    const QByteArray aside = QFile::encodeName(lock.absolutePath() + QStringLiteral("/.") + lock.fileName()
                                               + QLatin1Char('.') + sharedio::uniqueTag()
                                               + QStringLiteral(".stale"));
    if (::rename(host.constData(), aside.constData()) != 0)
        return;
    sightings().forget(host);
    const std::optional<QByteArray> moved = lookAt(aside, nullptr);
    if (moved && *moved != stale) {
        const int fd = ::open(aside.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const std::optional<QByteArray> content = sharedio::readAll(fd);
            ::close(fd);
            if (content)
                putBack(host, *content);
        }
    }
    sharedio::unlinkRetrying(aside);
}

} // namespace

struct FileLock::Holder {
    QByteArray host;
    QByteArray token;
    int beatMs = 5000;
    int rangeFd = -1; // the open lock file holding the byte-range lock, where the mount has them
    std::mutex mutex;
    quint32 beat = 0;
    bool lost = false;
    bool stopping = false;

    // Checks that the lock file is this holder's and rewrites its counter.
    Ownership refresh()
    {
        const std::lock_guard guard(mutex);
        if (lost)
            return Ownership::NotMine;
        const int fd = ::open(host.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT)
                return Ownership::Unknown;
            lost = true;
            return Ownership::NotMine;
        }
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        Ownership result = Ownership::Unknown;
        if (content && !content->startsWith(token + ' ')) {
            lost = true;
            result = Ownership::NotMine;
        } else if (content) {
            const QByteArray next = contentOf(token, ++beat);
            result = ::pwrite(fd, next.constData(), size_t(next.size()), 0) == next.size()
                         ? Ownership::Mine
                         : Ownership::Unknown;
        }
        if (::close(fd) != 0 && result == Ownership::Mine)
            result = Ownership::Unknown;
        return result;
    }

    // A beat of the beating thread: none once the holder is stopping.
    void beatUnlessStopping()
    {
        {
            const std::lock_guard guard(mutex);
            if (stopping)
                return;
        }
        refresh();
    }

    // Makes the lock file that this terminal has just created exclusively
    // (open as `fd`) its own: its first content, the byte-range lock where
    // the mount has them, and a first beat that reads the token back. Failed:
    // the file could not be written or closed.
    Taking takeCreated(int fd, bool serverLocks)
    {
        const bool written = sharedio::writeAll(fd, contentOf(token, 0));
        const bool ranged = written && (!serverLocks || setRangeLock(fd, F_WRLCK, F_OFD_SETLK));
        bool closed = true;
        if (serverLocks && ranged)
            rangeFd = fd;
        else
            closed = ::close(fd) == 0;
        if (!written || !closed)
            return Taking::Failed;
        if (!ranged)
            return Taking::NotMine; // another terminal created it at the same moment and holds it
        // A share that does not pass exclusive creation on may let two
        // terminals create at once: the lock is this terminal's only when its
        // token is what the file holds.
        switch (refresh()) {
        case Ownership::Mine:
            return Taking::Taken;
        case Ownership::NotMine:
            return Taking::NotMine;
        case Ownership::Unknown:
            break;
        }
        return Taking::Failed;
    }

    // Gives up a lock file that this terminal created but did not take:
    // removes it unless it holds another terminal's token, so that it never
    // stands in anybody's way.
    void giveUpCreated()
    {
        if (rangeFd >= 0)
            ::close(std::exchange(rangeFd, -1));
        lost = false;
        const int fd = ::open(host.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        ::close(fd);
        const QByteArray mine = token + ' ';
        const bool anothers = content && content->startsWith(kTokenMark) && !content->startsWith(mine)
                              && !mine.startsWith(*content);
        if (!anothers)
            sharedio::unlinkRetrying(host);
    }

    // Removes the lock file when it is still this holder's.
    void release()
    {
        if (rangeFd >= 0)
            ::close(rangeFd);
        if (lost)
            return;
        const int fd = ::open(host.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        ::close(fd);
        if (content && content->startsWith(token + ' '))
            sharedio::unlinkRetrying(host);
    }
};

namespace {

using BeatClock = std::chrono::steady_clock;

// One thread of the process beats for every lock the process holds, each at
// its own pace, so that taking a lock starts no thread.
class Beats {
public:
    static Beats& instance()
    {
        static Beats beats;
        return beats;
    }
    ~Beats()
    {
        {
            const std::lock_guard guard(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void add(const std::shared_ptr<FileLock::Holder>& holder, int beatMs)
    {
        {
            const std::lock_guard guard(mutex_);
            const std::chrono::milliseconds every(beatMs);
            holders_.push_back({holder, every, BeatClock::now() + every});
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }
    // After this no beat of `holder` runs or starts.
    void remove(const std::shared_ptr<FileLock::Holder>& holder)
    {
        {
            const std::lock_guard stop(holder->mutex); // waits for a beat in progress
            holder->stopping = true;
        }
        const std::lock_guard guard(mutex_);
        std::erase_if(holders_, [&](const Beating& b) { return b.holder == holder; });
    }

private:
    struct Beating {
        std::shared_ptr<FileLock::Holder> holder;
        BeatClock::duration every;
        BeatClock::time_point due;
    };

    void run()
    {
        std::unique_lock guard(mutex_);
        while (!ending_) {
            if (holders_.empty()) {
                wake_.wait(guard);
                continue;
            }
            // A copy: the list may change while the thread waits.
            const BeatClock::time_point next
                = std::min_element(holders_.begin(), holders_.end(), [](const Beating& a, const Beating& b) {
                      return a.due < b.due;
                  })->due;
            if (wake_.wait_until(guard, next) != std::cv_status::timeout)
                continue; // a lock came or went: look again
            const BeatClock::time_point now = BeatClock::now();
            std::vector<std::shared_ptr<FileLock::Holder>> due;
            for (Beating& b : holders_) {
                if (b.due <= now) {
                    due.push_back(b.holder);
                    b.due = now + b.every;
                }
            }
            guard.unlock();
            for (const auto& holder : due)
                holder->beatUnlessStopping();
            guard.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Beating> holders_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace

int FileLock::defaultStaleMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("TAVOR_LOCK_STALE_MS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : kDefaultStaleMs;
}

std::unique_ptr<FileLock> FileLock::acquire(const QString& lockPath, int waitMs, int staleMs)
{
    if (staleMs <= 0)
        staleMs = defaultStaleMs();
    const QByteArray host = QFile::encodeName(hostPath(lockPath));
    const bool serverLocks = mountKindOf(QFile::decodeName(host)) == MountKind::ServerLocks;
    auto holder = std::make_shared<Holder>();
    holder->host = host;
    holder->token = kTokenMark + sharedio::uniqueTag().toUtf8();
    holder->beatMs = std::max(staleMs / 6, 20);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int fd = sharedio::createExclusive(host);
        if (fd >= 0) {
            const Taking taking = holder->takeCreated(fd, serverLocks);
            if (taking == Taking::Taken) {
                Beats::instance().add(holder, holder->beatMs);
                return std::unique_ptr<FileLock>(new FileLock(holder));
            }
            holder->giveUpCreated();
            if (taking == Taking::Failed)
                throw PlatformError(PlatformError::Kind::Write, lockPath); // a lock file that cannot be written
        } else if (errno != EEXIST) {
            throw PlatformError(PlatformError::Kind::Write, lockPath); // no folder, or not writable
        } else {
            bool holderAlive = false;
            const std::optional<QByteArray> seen = lookAt(host, serverLocks ? &holderAlive : nullptr);
            if (seen && !holderAlive && sightings().unchangedFor(host, *seen, staleMs))
                breakStale(host, *seen);
            else if (seen && holderAlive)
                sightings().forget(host);
        }
        if (timer.elapsed() >= waitMs)
            return nullptr;
        QThread::msleep(20 + QRandomGenerator::global()->bounded(20));
    }
}

FileLock::FileLock(std::shared_ptr<Holder> holder) : holder_(std::move(holder)) {}

bool FileLock::stillMine()
{
    return holder_->refresh() == Ownership::Mine;
}

FileLock::~FileLock()
{
    Beats::instance().remove(holder_);
    holder_->release();
}

} // namespace plat
