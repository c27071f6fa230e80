#include "files.h"

#include "filelock.h"
#include "paths.h"
#include "sharedio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kMissingRetryMs = 500;
constexpr int kRetryStepMs = 50;

[[noreturn]] void failWrite(const QString& path)
{
    throw PlatformError(PlatformError::Kind::Write, path);
}

[[noreturn]] void failUnconfirmed(const QString& path)
{
    throw PlatformError(PlatformError::Kind::Unconfirmed, path);
}

// The hidden temporary files of a file: .<name>.<tag>.tmp beside it.
QString tempPrefix(const QFileInfo& target)
{
    return QStringLiteral(".") + target.fileName() + QLatin1Char('.');
}

bool isTempOf(const QString& entry, const QString& prefix)
{
    if (!entry.startsWith(prefix) || !entry.endsWith(QStringLiteral(".tmp")))
        return false;
    const QString tag = entry.mid(prefix.size(), entry.size() - prefix.size() - 4);
    return !tag.isEmpty() && !tag.contains(QLatin1Char('.'));
}

// A temporary file of any file: .<name>.<tag>.tmp, its tag made by
// sharedio::uniqueTag (computer, process, 64 random bits in hex).
bool isAnyTemp(const QString& entry)
{
    static const QRegularExpression shape(QStringLiteral("^\\..+\\.[^.]+-[0-9]+-[0-9a-f]{16}\\.tmp$"));
    return shape.match(entry).hasMatch();
}

// Whose temporary files a save's clean-up removes.
enum class Leftovers {
    OfTheFile,   // the saved file's own
    OfTheFolder, // those of every file of its folder
};

// A temporary file being written: its host path and its open descriptor.
struct TempFile {
    QString path;
    int fd = -1;
};

// Writes `bytes` to a new hidden temporary file beside `target` and starts
// its way to the disk; it stays open. Throws (nothing left behind) on any
// error.
TempFile startTemp(const QString& path, const QFileInfo& target, const QByteArray& bytes)
{
    TempFile temp;
    temp.path = target.absolutePath() + QLatin1Char('/') + tempPrefix(target) + sharedio::uniqueTag()
                + QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(temp.path);
    temp.fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (temp.fd < 0)
        failWrite(path);
    if (!sharedio::writeAll(temp.fd, bytes)) {
        ::close(temp.fd);
        ::unlink(tempName.constData());
        failWrite(path);
    }
    // Only a hint: where the file system has no such call, fsync does it all.
    ::sync_file_range(temp.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return temp;
}

// Syncs and closes a started temporary file. Throws, having removed it, on
// any error.
void finishTemp(const TempFile& temp, const QString& path)
{
    const bool synced = ::fsync(temp.fd) == 0;
    const bool closed = ::close(temp.fd) == 0;
    if (!synced || !closed) {
        ::unlink(QFile::encodeName(temp.path).constData());
        failWrite(path);
    }
}

// Closes and removes a started temporary file that will not be used.
void dropStarted(const TempFile& temp)
{
    ::close(temp.fd);
    sharedio::unlinkRetrying(QFile::encodeName(temp.path));
}

// Writes `bytes` to a new hidden temporary file beside `target`, synced and
// closed. Returns its host path; throws (nothing left behind) on any error.
QString writeTemp(const QString& path, const QFileInfo& target, const QByteArray& bytes)
{
    const TempFile temp = startTemp(path, target, bytes);
    finishTemp(temp, path);
    return temp.path;
}

// Takes the temporary file's name away after a failed step and throws.
[[noreturn]] void dropTemp(const QString& temp, const QString& path)
{
    sharedio::unlinkRetrying(QFile::encodeName(temp));
    failWrite(path);
}

// When this process last read each folder's names, and whether a temporary
// file was among them. A temporary file is removed only once it is older
// than the stale time: one that appeared after a look that found none, less
// than the stale time ago, cannot be that old yet, so the folder (a year's
// record folder holds thousands of files) need not be read again.
class FolderLooks {
public:
    bool needed(const QString& folder)
    {
        const QMutexLocker locker(&mutex_);
        const auto found = looks_.constFind(folder);
        return found == looks_.constEnd() || found->sawTemps
               || found->since.hasExpired(FileLock::kDefaultStaleMs);
    }
    void remember(const QString& folder, bool sawTemps)
    {
        const QMutexLocker locker(&mutex_);
        Look& look = looks_[folder];
        look.since.start();
        look.sawTemps = sawTemps;
    }

private:
    struct Look {
        QElapsedTimer since;
        bool sawTemps = false;
    };
    QMutex mutex_;
    QHash<QString, Look> looks_;
};

FolderLooks& folderLooks()
{
    static FolderLooks looks;
    return looks;
}

// What a FUSE client (sshfs, and others that hide a file removed while it is
// open until its last close) leaves in a folder: .fuse_hidden<number>.
bool isClientLeftover(const char* name)
{
    return std::strncmp(name, ".fuse_hidden", 12) == 0;
}

// Removes the temporary files of `target` (or, with OfTheFolder, of every
// file of its folder) that other saves left behind (a terminal stopped in
// the middle of a save), and the files that a FUSE client left in the
// folder, once they are older than the stale-lock time. Their age is
// measured against the target just written, so both times come from the
// same (the share's) clock.
void removeLeftoverTemps(const QFileInfo& target, Leftovers whose = Leftovers::OfTheFile)
{
    const QString folderPath = target.absolutePath();
    if (!folderLooks().needed(folderPath))
        return;
    const QDateTime saved = QFileInfo(target.absoluteFilePath()).lastModified();
    if (!saved.isValid())
        return;
    const QString prefix = tempPrefix(target);
    const QDir folder(folderPath);
    // The names are read straight from the folder; only temporary files are
    // looked at more closely.
    DIR* dir = ::opendir(QFile::encodeName(folderPath).constData());
    if (!dir)
        return;
    bool sawTemps = false;
    while (const dirent* found = ::readdir(dir)) {
        const char* name = found->d_name;
        const std::size_t length = std::strlen(name);
        const bool clientLeftover = isClientLeftover(name);
        if (!clientLeftover && (name[0] != '.' || length < 5 || std::strcmp(name + length - 4, ".tmp") != 0))
            continue;
        sawTemps = true;
        const QString entry = QFile::decodeName(name);
        if (!clientLeftover && (whose == Leftovers::OfTheFolder ? !isAnyTemp(entry) : !isTempOf(entry, prefix)))
            continue;
        const QFileInfo temp(folder.filePath(entry));
        if (temp.isFile() && temp.lastModified().msecsTo(saved) > FileLock::kDefaultStaleMs)
            ::unlink(QFile::encodeName(temp.absoluteFilePath()).constData());
    }
    ::closedir(dir);
    folderLooks().remember(folderPath, sawTemps);
}

// Renames the finished temporary file over the target and makes it durable.
void commitTemp(const QString& temp, const QFileInfo& target, const QString& path,
                Leftovers whose = Leftovers::OfTheFile)
{
    if (sharedio::renameRetrying(QFile::encodeName(temp), QFile::encodeName(target.absoluteFilePath())) != 0)
        dropTemp(temp, path);
    if (!sharedio::syncFolder(target.absolutePath()))
        failUnconfirmed(path);
    removeLeftoverTemps(target, whose);
}

} // namespace

PlatformError::PlatformError(Kind kind, const QString& path)
    : std::runtime_error(path.toStdString()), kind_(kind), path_(path)
{
}

QString PlatformError::message() const
{
    const QString shown = windowsPath(path_);
    switch (kind_) {
    case Kind::Read:
        return QStringLiteral("ファイル %1 を開けません。").arg(shown);
    case Kind::Write:
        return QStringLiteral("ファイル %1 を作成できません。").arg(shown);
    case Kind::CreateFolder:
        return QStringLiteral("フォルダ %1 を作成できません。").arg(shown);
    case Kind::Unconfirmed:
        return QStringLiteral("ファイル %1 を保存しましたが、ディスクへの書き込みを確認できませんでした。").arg(shown);
    }
    return shown;
}

bool fileExists(const QString& path)
{
    struct stat st {};
    return sharedio::statRetrying(QFile::encodeName(hostPath(path)), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const QString& path)
{
    return QFileInfo(hostPath(path)).isDir();
}

void createFolder(const QString& path)
{
    const QString host = hostPath(path);
    if (QFileInfo(host).isDir())
        return;
    // Another terminal may create the same folder at the same moment.
    if (!QDir().mkdir(host) && !QFileInfo(host).isDir())
        throw PlatformError(PlatformError::Kind::CreateFolder, path);
}

QStringList listFiles(const QString& folder)
{
    // Read straight from the folder: a year's record folder holds thousands
    // of files, and the kind of most entries comes with its name.
    const QByteArray host = QFile::encodeName(hostPath(folder));
    DIR* dir = ::opendir(host.constData());
    if (!dir)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            file = ::stat((host + '/' + entry->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (file)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QByteArray> readFileIfPresent(const QString& path, const WholeCheck& whole)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    std::optional<QByteArray> notWhole;
    for (int waited = 0;; waited += kRetryStepMs) {
        const int fd = sharedio::openFreshFile(host);
        std::optional<QByteArray> bytes;
        int error = errno;
        if (fd >= 0) {
            bytes = sharedio::readAll(fd);
            error = errno;
            ::close(fd);
        }
        if (bytes && (!whole || whole(*bytes)))
            return bytes;
        if (bytes)
            notWhole = std::move(bytes); // a read that met a replace, or the file's own
        // A share can show a file missing for a moment while another
        // terminal replaces it.
        const bool gone = fd < 0 && error == ENOENT;
        if (gone && waited >= kMissingRetryMs)
            return std::nullopt;
        if (!gone && waited >= sharedio::shareRetryMs()) {
            if (notWhole)
                return notWhole;
            throw PlatformError(PlatformError::Kind::Read, path);
        }
        if (!gone && !notWhole && !sharedio::passingError(error))
            throw PlatformError(PlatformError::Kind::Read, path);
        QThread::msleep(kRetryStepMs);
    }
}

QByteArray readFile(const QString& path, const WholeCheck& whole)
{
    std::optional<QByteArray> bytes = readFileIfPresent(path, whole);
    if (!bytes)
        throw PlatformError(PlatformError::Kind::Read, path);
    return *bytes;
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(hostPath(path));
    if (target.isDir())
        failWrite(path);
    commitTemp(writeTemp(path, target, bytes), target, path);
}

bool writeFileAtomicLocked(const QString& path, const QByteArray& bytes, FileLock& lock)
{
    const QFileInfo target(hostPath(path));
    if (target.isDir())
        failWrite(path);
    const QString temp = writeTemp(path, target, bytes);
    if (!lock.stillMine()) {
        sharedio::unlinkRetrying(QFile::encodeName(temp));
        return false;
    }
    commitTemp(temp, target, path);
    return true;
}

CreateResult createFileLocked(const QString& path, const QByteArray& bytes, FileLock& lock)
{
    const QFileInfo target(hostPath(path));
    const QString temp = writeTemp(path, target, bytes);
    const QByteArray tempName = QFile::encodeName(temp);
    if (QFileInfo::exists(target.absoluteFilePath())) {
        sharedio::unlinkRetrying(tempName);
        return CreateResult::Exists;
    }
    if (!lock.stillMine()) {
        sharedio::unlinkRetrying(tempName);
        return CreateResult::LockLost;
    }
    commitTemp(temp, target, path, Leftovers::OfTheFolder);
    return CreateResult::Created;
}

CreateResult createThenReplaceLocked(const QString& newPath, const QByteArray& newBytes, const QString& path,
                                     const QByteArray& bytes, FileLock& lock)
{
    const QFileInfo created(hostPath(newPath));
    const QFileInfo target(hostPath(path));
    if (target.isDir())
        failWrite(path);
    // Both files are on their way to the disk before either is waited for,
    // so that one flush of the file system can serve both.
    const TempFile startedNew = startTemp(newPath, created, newBytes);
    TempFile started;
    try {
        started = startTemp(path, target, bytes);
    } catch (...) {
        dropStarted(startedNew);
        throw;
    }
    try {
        finishTemp(startedNew, newPath);
    } catch (...) {
        dropStarted(started);
        throw;
    }
    try {
        finishTemp(started, path);
    } catch (...) {
        sharedio::unlinkRetrying(QFile::encodeName(startedNew.path));
        throw;
    }
    const QString& newTemp = startedNew.path;
    const QString& temp = started.path;
    const auto dropBoth = [&] {
        sharedio::unlinkRetrying(QFile::encodeName(newTemp));
        sharedio::unlinkRetrying(QFile::encodeName(temp));
    };
    if (QFileInfo::exists(created.absoluteFilePath())) {
        dropBoth();
        return CreateResult::Exists;
    }
    if (!lock.stillMine()) {
        dropBoth();
        return CreateResult::LockLost;
    }
    const QByteArray createdName = QFile::encodeName(created.absoluteFilePath());
    if (sharedio::renameRetrying(QFile::encodeName(newTemp), createdName) != 0) {
        dropBoth();
        failWrite(newPath);
    }
    if (!lock.stillMine()) {
        sharedio::unlinkRetrying(createdName);
        sharedio::unlinkRetrying(QFile::encodeName(temp));
        return CreateResult::LockLost;
    }
    if (sharedio::renameRetrying(QFile::encodeName(temp), QFile::encodeName(target.absoluteFilePath())) != 0) {
        sharedio::unlinkRetrying(createdName);
        sharedio::unlinkRetrying(QFile::encodeName(temp));
        failWrite(path);
    }
    // Both names are in place, in that order; then the folders are made
    // durable. A failure now leaves both files whole and reaching each other.
    const bool createdSynced = sharedio::syncFolder(created.absolutePath());
    const bool targetSynced = sharedio::syncFolder(target.absolutePath());
    if (!createdSynced)
        failUnconfirmed(newPath);
    if (!targetSynced)
        failUnconfirmed(path);
    removeLeftoverTemps(created, Leftovers::OfTheFolder);
    removeLeftoverTemps(target);
    return CreateResult::Created;
}

bool removeFile(const QString& path)
{
    return sharedio::unlinkRetrying(QFile::encodeName(hostPath(path))) == 0 || errno == ENOENT;
}

bool createFileExclusive(const QString& path, const QByteArray& bytes)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    const int fd = sharedio::createExclusive(host);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        failWrite(path);
    }
    const bool written = sharedio::writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        sharedio::unlinkRetrying(host);
        failWrite(path);
    }
    if (!sharedio::syncFolder(QFileInfo(QFile::decodeName(host)).absolutePath())) {
        sharedio::unlinkRetrying(host);
        failWrite(path);
    }
    return true;
}

} // namespace plat
