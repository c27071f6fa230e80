// A preloaded library for tests that need the file system to fail or stall:
// write(), pwrite(), fsync() and close() of a file whose path contains the
// text of an environment variable fail with EIO (close() closes first, as a
// network file system reporting a lost write at close does), and fsync() of
// such a file can be made to wait until a mark file is removed. A text ending
// in '$' must end the path; a text may name several paths separated by '|'.
//   TAVOR_FAULT_WRITE=<text>  write fails
//   TAVOR_FAULT_PWRITE=<text> pwrite fails
//   TAVOR_FAULT_FSYNC=<text>  fsync fails
//   TAVOR_FAULT_CLOSE=<text>  close fails
//   TAVOR_FAULT_FTRUNCATE=<text> ftruncate fails
//   TAVOR_FAULT_OPEN=<text>   open fails with EACCES (a share's sharing
//                             violation while another computer replaces it)
//   TAVOR_FAULT_OPEN_WRITE=<text> the same for an open for writing only
//                             (O_WRONLY or O_RDWR)
//   TAVOR_FAULT_STAT=<text>   stat, lstat and fstatat fail with EACCES
//                             (statx and access too, by which Qt looks at
//                             files)
//   TAVOR_FAULT_MKDIR=<text>  mkdir fails with EACCES
//   TAVOR_FAULT_RENAME=<text> rename from or to such a path fails with
//                             EACCES, nothing renamed
//   TAVOR_FAULT_ERRNO=<name>  the error of those five instead: EACCES,
//                             EPERM, EIO, ESTALE, EBUSY or EROFS
//   TAVOR_FAULT_OPENDIR=<text> opendir fails with EACCES, or the error of
//                             TAVOR_FAULT_ERRNO
//   TAVOR_FAULT_CREATED=<text> an open that creates such a file creates it,
//                             then fails with EIO (a share that did the
//                             create but whose answer was lost)
//   TAVOR_FAULT_RENAMED=<text> rename from or to such a path renames, then
//                             fails with EIO (its answer lost)
//   TAVOR_FAULT_RANGE_LOCK=<text> a byte-range lock (F_OFD_SETLK) on such a
//                             file is refused, as by a server without them
//   TAVOR_FAULT_READ=<text>   read fails with ESTALE
//   TAVOR_FAULT_UNLINK=<text> unlink fails with EACCES, or the error of
//                             TAVOR_FAULT_ERRNO
//   TAVOR_FAULT_TIMES=<n>     each of these fails only its first n times
//   TAVOR_FAULT_FOR_MS=<n>    each of these fails only for n milliseconds
//                             from its first failure (an outage that passes)
//   TAVOR_FAULT_SLOW_MS=<ms>  each of these waits that long before it fails
//                             (a client that gives up on its server only
//                             after a while); tavorCountedCalls("faults")
//                             tells how many failed
//   TAVOR_STALE_STAT=<text>   stat and fstat of such a file answer what the
//                             process first saw of it (size, times, file
//                             number), as a client that keeps what it saw
//   TAVOR_STALE_PATH_STAT=<text> the same for stat of the path alone; fstat
//                             of the open file answers it as it is
//   TAVOR_FAKE_MOUNT=<kind>   statfs and fstatfs of any path answer the file
//                             system of a share: "cifs" or "fuse" (files
//                             are not opened for direct reads and writes)
//   TAVOR_STALL_FSYNC=<text>  fsync creates the file TAVOR_STALL_MARK, then
//                             waits until it is gone (once per process)
//   TAVOR_STALL_OPENDIR=<text> opendir of such a folder does the same
//   TAVOR_STALL_PWRITE=<text> pwrite of such a file does the same
//   TAVOR_STALL_RMDIR=<text>  rmdir of such a folder does the same
//   TAVOR_STALL_SHARE=<text>  while a stall waits, open, pwrite and fsync of
//                             such paths wait too, on any thread (a share
//                             that hangs whole)
//   TAVOR_COUNT_CALLS=<text>  mkdir() and open() of such paths are counted;
//                             tavorCountedCalls("mkdir") or ("open") tells
//   TAVOR_COUNT_SLEEPS_MS=<n> nanosleep() calls of at least n milliseconds
//                             are counted; tavorCountedCalls("sleep") tells
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool endsWith(const std::string& path, const std::string& end)
{
    return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

bool namedPathMatches(const std::string& path, const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return false;
    const std::string wanted(text);
    for (std::size_t start = 0; start <= wanted.size();) {
        std::size_t end = wanted.find('|', start);
        if (end == std::string::npos)
            end = wanted.size();
        const std::string one = wanted.substr(start, end - start);
        if (!one.empty() && one.back() == '$' ? endsWith(path, one.substr(0, one.size() - 1))
                                              : !one.empty() && path.find(one) != std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

std::string pathOf(int fd);

bool pathMatches(int fd, const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return false;
    const std::string path = pathOf(fd);
    return !path.empty() && namedPathMatches(path, variable);
}

// One kind of fault: how often it was met, and when it first failed a call
// (milliseconds of the monotonic clock, -1 before).
struct Fault {
    std::atomic<int> count{0};
    std::atomic<long long> firstMs{-1};
};

long long nowMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Whether a fault that failed first at `firstMs` has lasted its time.
bool timeUsedUp(std::atomic<long long>& firstMs)
{
    const char* forMs = std::getenv("TAVOR_FAULT_FOR_MS");
    if (!forMs || !*forMs)
        return false;
    const long long now = nowMs();
    long long first = -1;
    firstMs.compare_exchange_strong(first, now);
    return now - firstMs.load() >= std::atoll(forMs);
}

std::atomic<int> faults{0};

// A fault that happens: counted, and slow when TAVOR_FAULT_SLOW_MS says so.
void failing()
{
    ++faults;
    const char* slow = std::getenv("TAVOR_FAULT_SLOW_MS");
    const long ms = slow ? std::atol(slow) : 0;
    if (ms <= 0)
        return;
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// True when a fault whose path matched is to happen: it has not yet used
// up its times, nor its time.
bool timesLeft(Fault& fault)
{
    const char* times = std::getenv("TAVOR_FAULT_TIMES");
    if (times && *times && fault.count.fetch_add(1) >= std::atoi(times))
        return false;
    if (timeUsedUp(fault.firstMs))
        return false;
    failing();
    return true;
}

// True when the call on `fd` is to fail: its path matches and the fault has
// not yet used up its times, nor its time.
bool faulted(int fd, const char* variable, Fault& fault)
{
    return pathMatches(fd, variable) && timesLeft(fault);
}


bool stalledOnce = false;
std::atomic<bool> stalling{false};

bool markThere(const char* mark)
{
    struct stat st {};
    return next<int (*)(const char*, struct stat*)>("stat")(mark, &st) == 0;
}

void stallUntilMarkGone()
{
    const char* mark = std::getenv("TAVOR_STALL_MARK");
    if (!mark || stalledOnce)
        return;
    stalledOnce = true;
    stalling = true;
    const int fd = next<int (*)(const char*, int, mode_t)>("open")(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        next<int (*)(int)>("close")(fd);
    while (markThere(mark))
        ::usleep(10000);
    stalling = false;
}

// While a stall waits, a call on a path of the hung share waits with it.
void waitWhileShareHangs(const std::string& path)
{
    if (!stalling || !namedPathMatches(path, "TAVOR_STALL_SHARE"))
        return;
    const char* mark = std::getenv("TAVOR_STALL_MARK");
    while (stalling && mark && markThere(mark))
        ::usleep(10000);
}

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return {};
    return std::string(target, std::size_t(n));
}

Fault writes, pwrites, fsyncs, closes, opens, reads, stats, truncates, mkdirs, opendirs, createds, renames,
    renameds, unlinks;

// The error of a failed open, stat, mkdir, rename or opendir:
// TAVOR_FAULT_ERRNO, or EACCES.
int faultErrno()
{
    const char* name = std::getenv("TAVOR_FAULT_ERRNO");
    const std::string wanted = name ? name : "";
    if (wanted == "EPERM")
        return EPERM;
    if (wanted == "EIO")
        return EIO;
    if (wanted == "ESTALE")
        return ESTALE;
    if (wanted == "EBUSY")
        return EBUSY;
    if (wanted == "EROFS")
        return EROFS;
    return EACCES;
}

// What this process first saw of each file whose stat is answered stale.
std::mutex staleMutex;
std::map<std::string, struct stat>& staleSeen()
{
    static std::map<std::string, struct stat> seen;
    return seen;
}

// Answers a stat of `path` that succeeded with what was first seen of it,
// where its stat is answered stale (by `variable`).
void answerStale(const std::string& path, struct stat* st, const char* variable = "TAVOR_STALE_STAT")
{
    if (!namedPathMatches(path, variable))
        return;
    const std::lock_guard guard(staleMutex);
    const auto [it, first] = staleSeen().emplace(path, *st);
    if (!first)
        *st = it->second;
}

bool statFaulted(const std::string& path)
{
    return namedPathMatches(path, "TAVOR_FAULT_STAT") && timesLeft(stats);
}

int failedStat()
{
    errno = faultErrno();
    return -1;
}

void fakeMount(struct statfs* fs)
{
    const char* kind = std::getenv("TAVOR_FAKE_MOUNT");
    if (!kind)
        return;
    const std::string wanted(kind);
    if (wanted == "cifs")
        fs->f_type = 0xFE534D42;
    else if (wanted == "fuse")
        fs->f_type = 0x65735546;
}
std::atomic<int> countedMkdirs{0}, countedOpens{0}, countedSleeps{0};

// True when calls on `path` are counted.
bool counted(const char* path)
{
    const char* text = std::getenv("TAVOR_COUNT_CALLS");
    return path && text && *text && namedPathMatches(path, "TAVOR_COUNT_CALLS");
}

// Counts an open of `path` with `flags`; true when it is to fail.
bool openFaulted(const char* path, int flags)
{
    if (counted(path))
        ++countedOpens;
    if (!path)
        return false;
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    const bool matches = namedPathMatches(path, "TAVOR_FAULT_OPEN")
                         || (writing && namedPathMatches(path, "TAVOR_FAULT_OPEN_WRITE"));
    return matches && timesLeft(opens);
}

// The mode argument of open(), present when a file may be created.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

ssize_t failedWrite()
{
    errno = EIO;
    return -1;
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    if (faulted(fd, "TAVOR_FAULT_WRITE", writes))
        return failedWrite();
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, count);
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (faulted(fd, "TAVOR_FAULT_READ", reads)) {
        errno = ESTALE;
        return -1;
    }
    return next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, count);
}

// A pwrite that stalls or waits with a hung share.
void beforePwrite(int fd)
{
    if (pathMatches(fd, "TAVOR_STALL_PWRITE"))
        stallUntilMarkGone();
    if (stalling)
        waitWhileShareHangs(pathOf(fd));
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    beforePwrite(fd);
    if (faulted(fd, "TAVOR_FAULT_PWRITE", pwrites))
        return failedWrite();
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    beforePwrite(fd);
    if (faulted(fd, "TAVOR_FAULT_PWRITE", pwrites))
        return failedWrite();
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, buffer, count, offset);
}

extern "C" int fsync(int fd)
{
    if (pathMatches(fd, "TAVOR_STALL_FSYNC"))
        stallUntilMarkGone();
    if (stalling)
        waitWhileShareHangs(pathOf(fd));
    if (faulted(fd, "TAVOR_FAULT_FSYNC", fsyncs)) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" int ftruncate(int fd, off_t length)
{
    if (faulted(fd, "TAVOR_FAULT_FTRUNCATE", truncates)) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int, off_t)>("ftruncate")(fd, length);
}

extern "C" int ftruncate64(int fd, off_t length)
{
    return ftruncate(fd, length);
}

extern "C" DIR* opendir(const char* name)
{
    if (namedPathMatches(name, "TAVOR_STALL_OPENDIR"))
        stallUntilMarkGone();
    if (namedPathMatches(name, "TAVOR_FAULT_OPENDIR") && timesLeft(opendirs)) {
        errno = faultErrno();
        return nullptr;
    }
    return next<DIR* (*)(const char*)>("opendir")(name);
}

extern "C" int close(int fd)
{
    const bool fail = faulted(fd, "TAVOR_FAULT_CLOSE", closes);
    const int result = next<int (*)(int)>("close")(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

// fcntl() passes its third argument on as glibc does: whatever it is, as
// a pointer.
static int fcntlThrough(const char* symbol, int fd, int command, void* argument)
{
    if (command == F_OFD_SETLK && pathMatches(fd, "TAVOR_FAULT_RANGE_LOCK")) {
        errno = EINVAL;
        return -1;
    }
    // A faked mount's files stay on the local disk, whose direct reads and
    // writes want aligned buffers: they are read and written as they are.
    if (command == F_SETFL && std::getenv("TAVOR_FAKE_MOUNT"))
        argument = reinterpret_cast<void*>(reinterpret_cast<intptr_t>(argument) & ~intptr_t(O_DIRECT));
    return next<int (*)(int, int, void*)>(symbol)(fd, command, argument);
}

extern "C" int fcntl(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return fcntlThrough("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return fcntlThrough("fcntl64", fd, command, argument);
}

extern "C" int mkdir(const char* path, mode_t mode)
{
    if (counted(path))
        ++countedMkdirs;
    if (namedPathMatches(path, "TAVOR_FAULT_MKDIR") && timesLeft(mkdirs)) {
        errno = faultErrno();
        return -1;
    }
    return next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

extern "C" int unlink(const char* path)
{
    if (namedPathMatches(path, "TAVOR_FAULT_UNLINK") && timesLeft(unlinks)) {
        errno = faultErrno();
        return -1;
    }
    return next<int (*)(const char*)>("unlink")(path);
}

extern "C" int rmdir(const char* path)
{
    if (namedPathMatches(path, "TAVOR_STALL_RMDIR"))
        stallUntilMarkGone();
    return next<int (*)(const char*)>("rmdir")(path);
}

// The open of `symbol` (open or open64), unless it is to fail.
static int openThrough(const char* symbol, const char* path, int flags, mode_t mode)
{
    if (path && stalling)
        waitWhileShareHangs(path);
    if (openFaulted(path, flags)) {
        errno = faultErrno();
        return -1;
    }
    const int fd = next<int (*)(const char*, int, mode_t)>(symbol)(path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) && path && namedPathMatches(path, "TAVOR_FAULT_CREATED") && timesLeft(createds)) {
        next<int (*)(int)>("close")(fd);
        errno = EIO;
        return -1;
    }
    return fd;
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openThrough("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openThrough("open64", path, flags, mode);
}

// Whether a rename from `from` to `to` meets the fault of `variable`.
static bool renameMatches(const char* from, const char* to, const char* variable)
{
    return (from && namedPathMatches(from, variable)) || (to && namedPathMatches(to, variable));
}

extern "C" int rename(const char* from, const char* to)
{
    if (renameMatches(from, to, "TAVOR_FAULT_RENAME") && timesLeft(renames)) {
        errno = faultErrno();
        return -1;
    }
    const int result = next<int (*)(const char*, const char*)>("rename")(from, to);
    if (result == 0 && renameMatches(from, to, "TAVOR_FAULT_RENAMED") && timesLeft(renameds)) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int tavorCountedCalls(const char* call)
{
    const std::string name(call);
    if (name == "sleep")
        return countedSleeps.load();
    if (name == "faults")
        return faults.load();
    return name == "mkdir" ? countedMkdirs.load() : name == "open" ? countedOpens.load() : -1;
}

extern "C" int nanosleep(const struct timespec* duration, struct timespec* left)
{
    const char* least = std::getenv("TAVOR_COUNT_SLEEPS_MS");
    if (least && *least && duration
        && duration->tv_sec * 1000 + duration->tv_nsec / 1000000 >= std::atol(least))
        ++countedSleeps;
    return next<int (*)(const struct timespec*, struct timespec*)>("nanosleep")(duration, left);
}

extern "C" int stat(const char* path, struct stat* st)
{
    if (statFaulted(path))
        return failedStat();
    const int result = next<int (*)(const char*, struct stat*)>("stat")(path, st);
    if (result == 0) {
        answerStale(path, st);
        answerStale(path, st, "TAVOR_STALE_PATH_STAT");
    }
    return result;
}

extern "C" int stat64(const char* path, struct stat64* st)
{
    return stat(path, reinterpret_cast<struct stat*>(st));
}

extern "C" int lstat(const char* path, struct stat* st)
{
    if (statFaulted(path))
        return failedStat();
    return next<int (*)(const char*, struct stat*)>("lstat")(path, st);
}

extern "C" int lstat64(const char* path, struct stat64* st)
{
    return lstat(path, reinterpret_cast<struct stat*>(st));
}

extern "C" int fstatat(int dirfd, const char* path, struct stat* st, int flags)
{
    if (statFaulted(path))
        return failedStat();
    return next<int (*)(int, const char*, struct stat*, int)>("fstatat")(dirfd, path, st, flags);
}

extern "C" int fstatat64(int dirfd, const char* path, struct stat64* st, int flags)
{
    return fstatat(dirfd, path, reinterpret_cast<struct stat*>(st), flags);
}

extern "C" int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* st)
{
    if (*path && statFaulted(path))
        return failedStat();
    return next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(dirfd, path, flags, mask, st);
}

extern "C" int access(const char* path, int mode)
{
    if (statFaulted(path))
        return failedStat();
    return next<int (*)(const char*, int)>("access")(path, mode);
}

extern "C" int fstat(int fd, struct stat* st)
{
    const int result = next<int (*)(int, struct stat*)>("fstat")(fd, st);
    if (result == 0 && std::getenv("TAVOR_STALE_STAT"))
        answerStale(pathOf(fd), st);
    return result;
}

extern "C" int fstat64(int fd, struct stat64* st)
{
    return fstat(fd, reinterpret_cast<struct stat*>(st));
}

extern "C" int statfs(const char* path, struct statfs* fs)
{
    const int result = next<int (*)(const char*, struct statfs*)>("statfs")(path, fs);
    if (result == 0)
        fakeMount(fs);
    return result;
}

extern "C" int fstatfs(int fd, struct statfs* fs)
{
    const int result = next<int (*)(int, struct statfs*)>("fstatfs")(fd, fs);
    if (result == 0)
        fakeMount(fs);
    return result;
}
