#include "leftovers.h"

#include "besidethread.h"
#include "sharedio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <condition_variable>
#include <cstring>
#include <string_view>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// The endings of a save's temporary file and of a lock moved aside.
constexpr char kTempEnd[] = ".tmp";
constexpr char kAsideEnd[] = ".stale";
// What a FUSE client (sshfs, and others that hide a file removed while it is
// open until its last close) leaves in a folder: .fuse_hidden<number>.
constexpr char kClientLeftover[] = ".fuse_hidden";

// A hidden name ending in `end`.
bool hiddenEndingIn(std::string_view name, std::string_view end)
{
    return name.size() > end.size() && name.front() == '.' && name.ends_with(end);
}

// A name that a save's temporary file or a lock moved aside carries:
// ".<file name>.<tag><end>", the tag as sharedio::uniqueTag makes it
// (computer, process, 64 random bits in hex): the length of <file name>, or
// 0 when `name` is no such name.
std::size_t taggedNameLength(std::string_view name, std::string_view end)
{
    if (!hiddenEndingIn(name, end))
        return 0;
    // The tag: "<computer>-<process>-<16 hex digits>", without a dot.
    const std::string_view beforeEnd = name.substr(0, name.size() - end.size());
    const std::size_t dot = beforeEnd.rfind('.');
    if (dot == std::string_view::npos || dot < 2)
        return 0;
    const std::string_view tag = beforeEnd.substr(dot + 1);
    constexpr std::size_t kRandomDigits = 16;
    if (tag.size() < kRandomDigits + 4 || tag[tag.size() - kRandomDigits - 1] != '-')
        return 0;
    for (const char c : tag.substr(tag.size() - kRandomDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return 0;
    }
    const std::string_view beforeRandom = tag.substr(0, tag.size() - kRandomDigits - 1);
    const std::size_t processStart = beforeRandom.find_last_not_of("0123456789") + 1;
    if (processStart == beforeRandom.size() || processStart < 2 || beforeRandom[processStart - 1] != '-')
        return 0;
    return dot - 1;
}

bool isClientLeftover(std::string_view name)
{
    return name.starts_with(kClientLeftover);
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
        if (found != looks_.constEnd() && !found->sawLeftovers && !found->since.hasExpired(kStaleMs))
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

// Whether `look` removes the temporary file `name`: one of a save (not a
// name made by hand), of the saved file or, with OfTheFolder, of any file.
bool removesTemporary(std::string_view name, const Look& look)
{
    const std::size_t savedLength = taggedNameLength(name, kTempEnd);
    const std::string_view saved(look.savedName.constData(), std::size_t(look.savedName.size()));
    return savedLength > 0 && (look.whose == Leftovers::OfTheFolder || name.substr(1, savedLength) == saved);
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
        const std::string_view name = found->d_name;
        const bool aside = taggedNameLength(name, kAsideEnd) > 0;
        const bool temporary = hiddenEndingIn(name, kTempEnd);
        if (!aside && !temporary && !isClientLeftover(name))
            continue;
        sawLeftovers = true;
        if (temporary && !removesTemporary(name, look))
            continue;
        struct stat st {};
        if (::fstatat(folderFd, found->d_name, &st, 0) != 0
            || modifiedMs(saved) - modifiedMs(st) <= kStaleMs)
            continue;
        if (aside)
            removeWithItsFiles(QFile::encodeName(look.folder) + '/' + found->d_name);
        else if (S_ISREG(st.st_mode))
            ::unlinkat(folderFd, found->d_name, 0);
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

QByteArray newLockAsidePath(const QByteArray& lock)
{
    const QFileInfo info(QFile::decodeName(lock));
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
                             + sharedio::uniqueTag())
           + kAsideEnd;
}

void removeWithItsFiles(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        sharedio::unlinkRetrying(path);
        return;
    }
    if (DIR* dir = ::opendir(path.constData())) {
        QList<QByteArray> names;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
        for (const QByteArray& name : names)
            sharedio::unlinkRetrying(path + '/' + name);
    }
    sharedio::removeFolderRetrying(path);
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
