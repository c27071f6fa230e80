#include "leftovers.h"

#include "besidethread.h"
#include "filelock.h"
#include "sharedio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

constexpr char kTempEnd[] = ".tmp";
constexpr std::size_t kTempEndSize = sizeof kTempEnd - 1;
// What a FUSE client (sshfs, and others that hide a file removed while it is
// open until its last close) leaves in a folder: .fuse_hidden<number>.
constexpr char kClientLeftover[] = ".fuse_hidden";

// A hidden name ending as a temporary file does.
bool endsLikeTemporary(const char* name)
{
    const std::size_t length = std::strlen(name);
    return name[0] == '.' && length > kTempEndSize && std::strcmp(name + length - kTempEndSize, kTempEnd) == 0;
}

// A temporary file of a save: ".<file name>.<tag>.tmp", the tag as
// sharedio::uniqueTag makes it (computer, process, 64 random bits in hex):
// the length of <file name>, or 0 when `name` is no such file.
std::size_t savedNameLength(const char* name)
{
    if (!endsLikeTemporary(name))
        return 0;
    const std::size_t length = std::strlen(name);
    // The tag: "<computer>-<process>-<16 hex digits>", without a dot.
    const char* tagEnd = name + length - kTempEndSize;
    const char* tag = tagEnd;
    while (tag > name + 1 && tag[-1] != '.')
        --tag;
    if (tag <= name + 2)
        return 0;
    const std::size_t tagLength = std::size_t(tagEnd - tag);
    constexpr std::size_t kRandomDigits = 16;
    if (tagLength < kRandomDigits + 4 || tag[tagLength - kRandomDigits - 1] != '-')
        return 0;
    for (std::size_t i = tagLength - kRandomDigits; i < tagLength; ++i) {
        const char c = tag[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return 0;
    }
    const char* process = tag + tagLength - kRandomDigits - 1;
    const char* processStart = process;
    while (processStart > tag && processStart[-1] >= '0' && processStart[-1] <= '9')
        --processStart;
    if (processStart == process || processStart <= tag + 1 || processStart[-1] != '-')
        return 0;
    return std::size_t(tag - 1 - (name + 1));
}

bool isClientLeftover(const char* name)
{
    return std::strncmp(name, kClientLeftover, sizeof kClientLeftover - 1) == 0;
}

// One look into a folder: what it removes, and against which file's time.
struct Look {
    QString folder;
    QByteArray target;    // the file just saved (host path)
    QByteArray savedName; // its name, for Leftovers::OfTheFile
    Leftovers whose = Leftovers::OfTheFile;
};

// When this process last read each folder's names, and whether a leftover
// was among them.
class FolderLooks {
public:
    // True when a look into `folder` is due; it is then taken as looked at
    // until the look tells what it saw.
    bool claim(const QString& folder)
    {
        const std::lock_guard guard(mutex_);
        const auto found = looks_.constFind(folder);
        if (found != looks_.constEnd() && !found->sawLeftovers && !found->since.hasExpired(FileLock::kDefaultStaleMs))
            return false;
        remember(folder, false);
        return true;
    }
    void seen(const QString& folder, bool sawLeftovers)
    {
        const std::lock_guard guard(mutex_);
        remember(folder, sawLeftovers);
    }

private:
    struct Sighting {
        QElapsedTimer since;
        bool sawLeftovers = false;
    };
    void remember(const QString& folder, bool sawLeftovers)
    {
        Sighting& s = looks_[folder];
        s.since.start();
        s.sawLeftovers = sawLeftovers;
    }
    std::mutex mutex_;
    QHash<QString, Sighting> looks_;
};

FolderLooks& folderLooks()
{
    static FolderLooks looks;
    return looks;
}

qint64 modifiedMs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Reads the folder's names and removes the leftovers that are old enough;
// only the names that look like leftovers are looked at more closely.
void lookInto(const Look& look)
{
    struct stat saved {};
    if (::stat(look.target.constData(), &saved) != 0) {
        folderLooks().seen(look.folder, true); // looked at again by the next save
        return;
    }
    DIR* dir = ::opendir(QFile::encodeName(look.folder).constData());
    if (!dir) {
        folderLooks().seen(look.folder, true);
        return;
    }
    const int folderFd = ::dirfd(dir);
    bool sawLeftovers = false;
    while (const dirent* found = ::readdir(dir)) {
        const char* name = found->d_name;
        const bool clientLeftover = isClientLeftover(name);
        if (!clientLeftover && !endsLikeTemporary(name))
            continue;
        sawLeftovers = true;
        if (!clientLeftover) {
            const std::size_t savedLength = savedNameLength(name);
            const bool ofTheFile = savedLength == std::size_t(look.savedName.size())
                                   && std::memcmp(name + 1, look.savedName.constData(), savedLength) == 0;
            if (savedLength == 0 || (look.whose == Leftovers::OfTheFile && !ofTheFile))
                continue;
        }
        struct stat st {};
        if (::fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)
            && modifiedMs(saved) - modifiedMs(st) > FileLock::kDefaultStaleMs)
            ::unlinkat(folderFd, name, 0);
    }
    ::closedir(dir);
    folderLooks().seen(look.folder, sawLeftovers);
}

// The thread that runs the looks, one after the other, in the order asked.
class LookThread {
public:
    static LookThread& instance()
    {
        folderLooks(); // made first, so that it outlives the thread
        static LookThread thread;
        return thread;
    }
    ~LookThread()
    {
        {
            const std::lock_guard guard(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void ask(Look look)
    {
        {
            const std::lock_guard guard(mutex_);
            asked_.push_back(std::move(look));
            if (!thread_.joinable())
                thread_ = startBeside([this] { run(); });
        }
        wake_.notify_all();
    }
    void finish()
    {
        std::unique_lock guard(mutex_);
        done_.wait(guard, [this] { return asked_.empty() && !looking_; });
    }

private:
    // The looks asked are all done before the thread ends.
    void run()
    {
        std::unique_lock guard(mutex_);
        for (;;) {
            wake_.wait(guard, [this] { return ending_ || !asked_.empty(); });
            if (asked_.empty())
                return;
            const Look look = std::move(asked_.front());
            asked_.pop_front();
            looking_ = true;
            guard.unlock();
            lookInto(look);
            guard.lock();
            looking_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Look> asked_;
    bool looking_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace

QString newTemporaryPath(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
           + sharedio::uniqueTag() + QLatin1String(kTempEnd);
}

void removeLeftoversSoon(const QFileInfo& target, Leftovers whose)
{
    const QString folder = target.absolutePath();
    if (!folderLooks().claim(folder))
        return;
    LookThread::instance().ask(
        {folder, QFile::encodeName(target.absoluteFilePath()), QFile::encodeName(target.fileName()), whose});
}

void finishLeftoverLooks()
{
    LookThread::instance().finish();
}

} // namespace plat
