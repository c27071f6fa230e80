#include "filelock.h"

#include "leftovers.h"
#include "mounts.h"
#include "paths.h"
#include "platformerror.h"
#include "sharedio.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// The byte range a holder locks where the server enforces byte-range locks:
// beyond the holder file's content, so the holder's own beats are not refused.
constexpr off_t kRangeStart = off_t(1) << 30;

// A waiter's looks: the first soon, then less and less often.
constexpr int kFirstLookMs = 5;
constexpr int kLongestLookMs = 300;
// How often at most a waiter reads the holder's beat.
constexpr int kLongestSightingMs = 1000;

enum class Ownership { Mine, NotMine, Unknown };

// The outcome of an attempt to take the lock.
enum class Taking {
    Taken,
    Held,    // another terminal's lock is there
    NotMine, // made, but another terminal broke it at once
    Unknown, // not made, and the share would not show what stands there
    Failed,  // the lock could not be made or written
};

constexpr char kTokenMark[] = "tavor-lock ";

QByteArray contentOf(const QByteArray& token, quint32 beat)
{
    return token + ' ' + QByteArray::number(beat).rightJustified(10, '0') + "\r\n";
}

// The file inside a lock folder that names its holder.
QByteArray holderFileOf(const QByteArray& lock)
{
    return lock + "/holder";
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

// What a look at the lock's name finds.
enum class Sight {
    There,
    Missing,
    Unknowable, // the share refuses the look for the moment
    Failed,     // the folder cannot be looked into (a local disk's error)
};

Sight lookForName(const QByteArray& lock, MountKind mount)
{
    struct stat st {};
    if (::lstat(lock.constData(), &st) == 0)
        return Sight::There;
    if (sharedio::isMissingError(errno))
        return Sight::Missing;
    return sharedio::passingError(errno, mount) ? Sight::Unknowable : Sight::Failed;
}

// What a refused mkdir of the lock means (`error` its error). A share may
// answer a refusal, or even "no such file", for a name that is taken: what
// stands there is looked at. A lock that the share would not show is looked
// at again after a pause, unless the attempt's time ended at `until`, and
// while it still cannot be seen, nothing is known of it: the taker tries
// again (it is busy to the end of the wait), never a failed write. A name
// that is missing after a refusal that cannot pass is a lock that cannot be
// made.
Taking afterRefusal(const QByteArray& lock, int error, MountKind mount, const QDeadlineTimer& until)
{
    if (error == EEXIST)
        return Taking::Held;
    Sight sight = lookForName(lock, mount);
    if (sight == Sight::Unknowable && !until.hasExpired()) {
        sharedio::pauseBeforeRetry(until);
        sight = lookForName(lock, mount);
        if (sight == Sight::Missing)
            return Taking::Unknown; // the share answers again: another try
    }
    switch (sight) {
    case Sight::There:
        return Taking::Held;
    case Sight::Missing:
        return sharedio::refusalMayPass(error, mount) ? Taking::Unknown : Taking::Failed;
    case Sight::Unknowable:
        return Taking::Unknown;
    case Sight::Failed:
        break;
    }
    return Taking::Failed;
}

// A step of taking the lock after its folder is made: `step` gives 0 when
// it is done, else the error that refused it, and may set how the attempt
// `ends` instead. A refusal that may pass (sharedio::refusalMayPass) is
// tried again through the outage until `until` (sharedio::tryThroughOutage).
// None when the step is done; else the end it set, Unknown when the outage
// lasted (nothing is known of the lock), or Failed.
std::optional<Taking> stepThroughOutage(MountKind mount, const QDeadlineTimer& until,
                                        const std::function<int(std::optional<Taking>& ends)>& step)
{
    std::optional<Taking> ends;
    bool passing = false;
    const bool done = sharedio::tryThroughOutage([&] {
        const int error = step(ends);
        if (error == 0)
            return sharedio::Attempt::Done;
        passing = !ends && sharedio::refusalMayPass(error, mount);
        return passing ? sharedio::Attempt::Passing : sharedio::Attempt::Failed;
    }, until);
    if (done)
        return std::nullopt;
    if (ends)
        return ends;
    return passing ? Taking::Unknown : Taking::Failed;
}

// What a waiting terminal sees of a lock: the content and identity of the
// file that names its holder (the holder file of a lock folder, or a lock
// file of the earlier form). Nullopt when there is no lock.
std::optional<QByteArray> lookAt(const QByteArray& lock, bool* holderAlive)
{
    struct stat st {};
    if (::lstat(lock.constData(), &st) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    const bool folder = S_ISDIR(st.st_mode);
    const int fd = sharedio::openFresh(folder ? holderFileOf(lock) : lock);
    if (fd < 0) {
        if (folder && errno == ENOENT)
            return QByteArray("no holder"); // being made, or left by a taker that stopped
        return errno == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    }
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
        return QByteArray(); // seen, but not readable
    return *content + '|' + QByteArray::number(qulonglong(st.st_ino)) + '|'
           + QByteArray::number(qlonglong(st.st_size)) + '|' + QByteArray::number(qlonglong(st.st_mtime));
}

// How long this terminal has seen each lock unchanged.
class Sightings {
public:
    // How long the lock has looked like `seen`: none when it is seen for the
    // first time, or looked otherwise at the last look.
    std::optional<qint64> unchangedMs(const QByteArray& host, const QByteArray& seen)
    {
        const std::lock_guard guard(mutex_);
        Sighting& s = seen_[host];
        if (!s.since.isValid() || s.seen != seen) {
            s.seen = seen;
            s.since.start();
            return std::nullopt;
        }
        return s.since.elapsed();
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

// Renames a lock aside, which frees its name at once, and removes it: only
// one terminal wins that rename, and what it moved is then its own to
// remove (what stays there, a look of a later save removes). False when the
// lock was gone first.
bool moveAsideAndRemove(const QByteArray& host)
{
    const QByteArray aside = newLockAsidePath(host);
    if (sharedio::renameRetrying(host, aside) != 0)
        return false;
    removeWithItsFiles(aside);
    return true;
}

// Breaks a lock that has looked the same for the stale time.
void breakStale(const QByteArray& host)
{
    if (moveAsideAndRemove(host))
        sightings().forget(host);
}

// What a look at another terminal's lock found.
enum class Seen {
    Gone,      // no lock stands there
    Alive,     // seen for the first time, changed since the last look, or its
               // holder holds its byte-range lock
    Unchanged, // as at the last look, not yet for the stale time
    Broken,    // unchanged for the stale time: broken
};

// Looks at another terminal's lock and breaks it once this terminal has
// seen it unchanged for the stale time. One look at a time in the process:
// a lock that one of its threads breaks and takes is never broken by
// another thread's look from before.
Seen sightOrBreak(const QByteArray& host, int staleMs, bool serverLocks)
{
    static std::mutex looking;
    const std::lock_guard guard(looking);
    bool holderAlive = false;
    const std::optional<QByteArray> seen = lookAt(host, serverLocks ? &holderAlive : nullptr);
    if (!seen)
        return Seen::Gone;
    if (holderAlive) {
        sightings().forget(host);
        return Seen::Alive;
    }
    const std::optional<qint64> unchanged = sightings().unchangedMs(host, *seen);
    if (!unchanged)
        return Seen::Alive;
    if (*unchanged < staleMs)
        return Seen::Unchanged;
    breakStale(host);
    return Seen::Broken;
}

} // namespace

struct FileLock::Holder {
    MountKind mount = MountKind::Local;
    QByteArray host;       // the lock folder
    QByteArray holderFile; // the file in it that names the holder
    QByteArray token;
    int beatMs = 5000;
    int rangeFd = -1; // the open holder file holding the byte-range lock, where the mount has them
    std::mutex mutex;
    quint32 beat = 0;
    bool lost = false;
    bool stopping = false;

    // Checks that the holder file is this holder's and rewrites its counter.
    // Unknown when a step fails, errno then set to its error.
    Ownership refresh()
    {
        const std::lock_guard guard(mutex);
        if (lost)
            return Ownership::NotMine;
        const int fd = sharedio::openFresh(holderFile, O_RDWR);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return Ownership::Unknown;
            lost = true;
            return Ownership::NotMine;
        }
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        int error = errno;
        Ownership result = Ownership::Unknown;
        if (content && !content->startsWith(token + ' ')) {
            lost = true;
            result = Ownership::NotMine;
        } else if (content) {
            const QByteArray next = contentOf(token, ++beat);
            const ssize_t written = ::pwrite(fd, next.constData(), size_t(next.size()), 0);
            if (written == next.size())
                result = Ownership::Mine;
            else
                error = written < 0 ? errno : EIO;
        }
        if (::close(fd) != 0 && result == Ownership::Mine) {
            error = errno;
            result = Ownership::Unknown;
        }
        errno = error;
        return result;
    }

    // refresh(), tried again while a share's outage refuses it (see
    // stepThroughOutage), until `until`: Unknown when it was refused to the
    // end, `outage` then telling whether by an outage that lasted. A lock
    // found another's is lost at once.
    Ownership refreshThroughOutage(const QDeadlineTimer& until, bool& outage)
    {
        Ownership ownership = Ownership::Unknown;
        const std::optional<Taking> refused = stepThroughOutage(mount, until, [&](std::optional<Taking>&) {
            ownership = refresh();
            return ownership == Ownership::Unknown ? errno : 0;
        });
        outage = refused == Taking::Unknown;
        return ownership;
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

    // One attempt to take the lock: the folder made, the holder file
    // created and written in it (with the byte-range lock where the mount
    // has them), then read back, as another terminal may have broken the
    // lock at once. A step of it that a share's outage refuses is tried
    // again through the outage, all of them until `until` (one share retry
    // time for the whole attempt); one still refused at its end counts as
    // busy (Unknown), never as a lock that cannot be made. What the attempt
    // made and could not take is given up.
    Taking take(const QDeadlineTimer& until)
    {
        if (::mkdir(host.constData(), 0755) != 0)
            return afterRefusal(host, errno, mount, until);
        int fd = -1;
        std::optional<Taking> taking = createHolder(until, fd);
        if (!taking)
            taking = writeHolder(fd, until);
        if (!taking)
            taking = readBack(until);
        if (taking == Taking::Unknown || taking == Taking::Failed)
            giveUpMade();
        return *taking;
    }

    // Creates the holder file in the folder just made, open as `fd`: none
    // when it is created. NotMine when the folder is gone (broken and made
    // again meanwhile). A holder file that is there already may be another
    // terminal's, or this one's whose create the share did without its
    // answer: Unknown, so that the attempt gives up what it made unless the
    // file names another terminal.
    std::optional<Taking> createHolder(const QDeadlineTimer& until, int& fd)
    {
        return stepThroughOutage(mount, until, [&](std::optional<Taking>& ends) {
            fd = sharedio::createExclusive(holderFile);
            if (fd >= 0)
                return 0;
            if (errno == ENOENT)
                ends = Taking::NotMine;
            else if (errno == EEXIST)
                ends = Taking::Unknown;
            return errno;
        });
    }

    // Writes this holder's first content into its holder file, open as `fd`,
    // which it keeps open holding the byte-range lock where the mount has
    // them, or closes: none when it is written. After a write or a close
    // that fails, the file may hold anything: it is opened and written again.
    std::optional<Taking> writeHolder(int fd, const QDeadlineTimer& until)
    {
        const QByteArray content = contentOf(token, 0);
        return stepThroughOutage(mount, until, [&](std::optional<Taking>& ends) {
            if (fd < 0)
                fd = ::open(holderFile.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT)
                    ends = Taking::NotMine;
                return errno;
            }
            const bool written = sharedio::writeAll(fd, content);
            int error = written ? 0 : errno;
            // Without the byte-range lock (a server that refuses it) the
            // folder alone excludes, and the beat tells that the holder is
            // alive.
            if (written && mount == MountKind::ServerLocks && setRangeLock(fd, F_WRLCK, F_OFD_SETLK))
                rangeFd = fd;
            else if (::close(fd) != 0 && written)
                error = errno;
            fd = -1;
            return error;
        });
    }

    // Reads the holder file back: Taken when it names this holder, NotMine
    // when another terminal has broken the lock and taken it at once.
    Taking readBack(const QDeadlineTimer& until)
    {
        bool outage = false;
        switch (refreshThroughOutage(until, outage)) {
        case Ownership::Mine:
            return Taking::Taken;
        case Ownership::NotMine:
            closeRange();
            lost = false;
            return Taking::NotMine;
        case Ownership::Unknown:
            break;
        }
        return outage ? Taking::Unknown : Taking::Failed;
    }

    void closeRange()
    {
        if (rangeFd >= 0)
            ::close(std::exchange(rangeFd, -1));
    }

    // Gives up a lock that this terminal made but could not take: removes it
    // unless its holder file names another terminal, so that it never stands
    // in anybody's way.
    void giveUpMade()
    {
        closeRange();
        lost = false;
        std::optional<QByteArray> content;
        const int fd = sharedio::openFresh(holderFile);
        if (fd >= 0) {
            content = sharedio::readAll(fd);
            ::close(fd);
        }
        const QByteArray mine = token + ' ';
        const bool anothers = content && content->startsWith(kTokenMark) && !content->startsWith(mine)
                              && !mine.startsWith(*content);
        if (!anothers)
            removeWithItsFiles(host);
    }

    // Removes the lock when it is still this holder's.
    void release()
    {
        closeRange();
        if (lost)
            return;
        const int fd = sharedio::openFresh(holderFile);
        if (fd < 0)
            return;
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        ::close(fd);
        if (!content || !content->startsWith(token + ' '))
            return;
        sharedio::unlinkRetrying(holderFile);
        // A folder that a share will not remove (a file a client left in
        // it) is moved out of the others' way, unless what stands there now
        // is another terminal's lock.
        if (sharedio::removeFolderRetrying(host) != 0 && standsAsMine())
            moveAsideAndRemove(host);
    }

    // Whether what stands at the lock's path is still this holder's lock on
    // its way out: a folder whose holder file names this holder or is gone
    // (this holder removed it). Another terminal's lock, taken after this
    // one was broken, names its holder (a taker caught between making the
    // folder and naming itself finds its lock lost, as with a lock broken
    // as stale); a lock that cannot be looked into is left alone.
    bool standsAsMine() const
    {
        struct stat st {};
        if (::lstat(host.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const int fd = sharedio::openFresh(holderFile);
        if (fd < 0)
            return errno == ENOENT;
        const std::optional<QByteArray> content = sharedio::readAll(fd);
        ::close(fd);
        return content && content->startsWith(token + ' ');
    }
};

namespace {

using PaceClock = std::chrono::steady_clock;

// One thread of the process that runs jobs, each at its own pace, so that
// adding one starts no thread after the first: a job runs every so often
// until it answers false (it is done) or is removed.
class Paced {
public:
    using Job = std::function<bool()>;

    ~Paced()
    {
        {
            const std::lock_guard guard(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    // Adds `job` under `key`, first run `everyMs` from now, unless a job is
    // there under that key already.
    void add(const QByteArray& key, int everyMs, Job job)
    {
        bool wake = false;
        {
            const std::lock_guard guard(mutex_);
            if (std::any_of(jobs_.begin(), jobs_.end(), [&](const Entry& e) { return e.key == key; }))
                return;
            const std::chrono::milliseconds every(everyMs);
            const PaceClock::time_point due = PaceClock::now() + every;
            jobs_.push_back({key, std::make_shared<Job>(std::move(job)), every, due});
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
            // A thread that wakes by itself no later than this job is due
            // finds it then.
            wake = due < wakeAt_;
        }
        if (wake)
            wake_.notify_all();
    }
    // After this the job of `key` starts no more (one running goes on).
    void remove(const QByteArray& key)
    {
        const std::lock_guard guard(mutex_);
        std::erase_if(jobs_, [&](const Entry& e) { return e.key == key; });
    }

private:
    struct Entry {
        QByteArray key;
        std::shared_ptr<Job> job;
        PaceClock::duration every;
        PaceClock::time_point due;
    };

    void run()
    {
        std::unique_lock guard(mutex_);
        while (!ending_) {
            if (jobs_.empty()) {
                wakeAt_ = PaceClock::time_point::max();
                wake_.wait(guard);
                continue;
            }
            // A copy: the list may change while the thread waits.
            const PaceClock::time_point next
                = std::min_element(jobs_.begin(), jobs_.end(), [](const Entry& a, const Entry& b) {
                      return a.due < b.due;
                  })->due;
            wakeAt_ = next;
            if (wake_.wait_until(guard, next) != std::cv_status::timeout)
                continue; // a job came or went: look again
            const PaceClock::time_point now = PaceClock::now();
            std::vector<std::shared_ptr<Job>> due;
            for (Entry& e : jobs_) {
                if (e.due <= now) {
                    due.push_back(e.job);
                    e.due = now + e.every;
                }
            }
            guard.unlock();
            std::vector<std::shared_ptr<Job>> done;
            for (const auto& job : due) {
                if (!(*job)())
                    done.push_back(job);
            }
            guard.lock();
            std::erase_if(jobs_,
                          [&](const Entry& e) { return std::find(done.begin(), done.end(), e.job) != done.end(); });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> jobs_;
    // When the thread wakes by itself: never while it waits for a job; before
    // it first waits, it has yet to look at the list.
    PaceClock::time_point wakeAt_ = PaceClock::time_point::min();
    bool ending_ = false;
    std::thread thread_;
};

// The thread that beats for every lock the process holds, each at its own
// pace, keeping its holder file fresh.
Paced& beats()
{
    static Paced instance;
    return instance;
}

void startBeating(const std::shared_ptr<FileLock::Holder>& holder)
{
    beats().add(holder->token, holder->beatMs, [holder] {
        holder->beatUnlessStopping();
        return true;
    });
}

// After this no beat of `holder` runs or starts.
void stopBeating(const std::shared_ptr<FileLock::Holder>& holder)
{
    {
        const std::lock_guard stop(holder->mutex); // waits for a beat in progress
        holder->stopping = true;
    }
    beats().remove(holder->token);
}

// The thread that looks at other terminals' locks that this one gave up
// waiting for (see watchUntilStale).
Paced& watches()
{
    sightings(); // made first, so that it outlasts the thread that looks
    static Paced instance;
    return instance;
}

// Goes on looking at another terminal's lock `host` that this terminal gave
// up waiting for, every `sightingMs` in the background, and breaks it by the
// waiter's rule (sightOrBreak) once it has looked the same for the stale
// time: a lock left by a terminal that stopped is broken about the stale
// time after this terminal first met it, whoever waits for it then. The
// looks end once the lock is gone, changes (its holder is alive) or is
// broken.
void watchUntilStale(const QByteArray& host, int staleMs, int sightingMs, bool serverLocks)
{
    watches().add(host, sightingMs, [=] { return sightOrBreak(host, staleMs, serverLocks) == Seen::Unchanged; });
}

// Sleeps until the next look: `lookMs`, with a random part so that waiters
// spread out, never past the end of the wait.
void sleepUntilNextLook(int lookMs, qint64 leftMs)
{
    const qint64 ms = std::min<qint64>(lookMs + QRandomGenerator::global()->bounded(lookMs / 2 + 1), leftMs);
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace

int FileLock::defaultStaleMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("TAVOR_LOCK_STALE_MS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : kDefaultStaleMs;
}

std::unique_ptr<FileLock> FileLock::acquire(const QString& lockPath, int waitMs, int staleMs, LockBusy* busy)
{
    Held locks;
    locks.push_back(take(lockPath, waitMs, staleMs, busy));
    if (!locks.back())
        return nullptr;
    settle(locks);
    return std::move(locks.back());
}

FileLock::Held FileLock::acquireAll(const QStringList& lockPaths, int waitMs, LockBusy* busy)
{
    Held locks;
    for (const QString& path : lockPaths) {
        locks.push_back(take(path, waitMs, 0, busy));
        if (!locks.back()) {
            // Let go in the reverse order of taking.
            while (!locks.empty())
                locks.pop_back();
            return locks;
        }
    }
    settle(locks);
    return locks;
}

void FileLock::settle(const Held& locks)
{
    // What the client still shows of the files may be as they were before
    // the last holder changed them.
    if (std::any_of(locks.begin(), locks.end(), [](const auto& lock) { return lock->holder_->mount == MountKind::Fuse; }))
        QThread::msleep(kClientCacheWaitMs);
}

std::unique_ptr<FileLock> FileLock::take(const QString& lockPath, int waitMs, int staleMs, LockBusy* busy)
{
    if (staleMs <= 0)
        staleMs = defaultStaleMs();
    const QByteArray host = QFile::encodeName(hostPath(lockPath));
    auto holder = std::make_shared<Holder>();
    holder->mount = mountKindOf(QFile::decodeName(host));
    holder->host = host;
    holder->holderFile = holderFileOf(host);
    holder->token = kTokenMark + sharedio::uniqueTag().toUtf8();
    holder->beatMs = std::max(staleMs / 6, 20);
    const bool serverLocks = holder->mount == MountKind::ServerLocks;
    const int sightingMs = std::clamp(staleMs / 10, 1, kLongestSightingMs);
    QElapsedTimer timer;
    timer.start();
    // Each attempt has one share retry time for a share's outage, and none
    // goes on past the end of the wait and one share retry time.
    const QDeadlineTimer answerBy(qint64(waitMs) + sharedio::shareRetryMs(), Qt::PreciseTimer);
    QElapsedTimer sighted;
    int lookMs = kFirstLookMs;
    LockBusy why = LockBusy::NoAnswer;
    for (;;) {
        switch (holder->take(std::min(sharedio::shareRetryDeadline(), answerBy))) {
        case Taking::Taken:
            startBeating(holder);
            return std::unique_ptr<FileLock>(new FileLock(holder));
        case Taking::Failed:
            throw PlatformError(PlatformError::Kind::Write, lockPath);
        case Taking::Held:
            why = LockBusy::HolderSeen;
            if (!sighted.isValid() || sighted.elapsed() >= sightingMs) {
                sighted.start();
                if (sightOrBreak(host, staleMs, serverLocks) == Seen::Broken)
                    continue;
            }
            break;
        case Taking::NotMine: // another terminal broke it and took it at once
            why = LockBusy::HolderSeen;
            break;
        case Taking::Unknown:
            why = LockBusy::NoAnswer;
            break;
        }
        const qint64 left = waitMs - timer.elapsed();
        if (left <= 0) {
            if (why == LockBusy::HolderSeen)
                watchUntilStale(host, staleMs, sightingMs, serverLocks);
            if (busy)
                *busy = why;
            return nullptr;
        }
        sleepUntilNextLook(lookMs, left);
        lookMs = std::min(lookMs * 2, kLongestLookMs);
    }
}

FileLock::FileLock(std::shared_ptr<Holder> holder) : holder_(std::move(holder)) {}

bool FileLock::stillMine()
{
    bool outage = false;
    return holder_->refreshThroughOutage(sharedio::shareRetryDeadline(), outage) == Ownership::Mine;
}

FileLock::~FileLock()
{
    stopBeating(holder_);
    holder_->release();
}

} // namespace plat
