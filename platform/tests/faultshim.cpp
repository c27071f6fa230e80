// A preloaded library for tests that need the file system to fail or stall:
// fsync() and close() of a file whose path contains the text of an
// environment variable fail with EIO (close() closes first, as a network
// file system reporting a lost write at close does), and fsync() of such a
// file can be made to wait until a mark file is removed. A text ending in
// '$' must end the path.
//   TAVOR_FAULT_FSYNC=<text>  fsync fails
//   TAVOR_FAULT_CLOSE=<text>  close fails
//   TAVOR_STALL_FSYNC=<text>  fsync creates the file TAVOR_STALL_MARK, then
//                             waits until it is gone (once per process)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool pathMatches(int fd, const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    const std::string wanted(text);
    const std::string path(target);
    if (wanted.back() == '$')
        return path.size() >= wanted.size() - 1
               && path.compare(path.size() - (wanted.size() - 1), wanted.size() - 1, wanted, 0,
                               wanted.size() - 1) == 0;
    return path.find(wanted) != std::string::npos;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool stalledOnce = false;

void stallUntilMarkGone()
{
    const char* mark = std::getenv("TAVOR_STALL_MARK");
    if (!mark || stalledOnce)
        return;
    stalledOnce = true;
    const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        next<int (*)(int)>("close")(fd);
    while (::access(mark, F_OK) == 0)
        ::usleep(10000);
}

} // namespace

extern "C" int fsync(int fd)
{
    if (pathMatches(fd, "TAVOR_STALL_FSYNC"))
        stallUntilMarkGone();
    if (pathMatches(fd, "TAVOR_FAULT_FSYNC")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" int close(int fd)
{
    const bool fail = pathMatches(fd, "TAVOR_FAULT_CLOSE");
    const int result = next<int (*)(int)>("close")(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}
