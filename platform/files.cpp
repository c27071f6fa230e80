#include "files.h"

#include "filelock.h"
#include "leftovers.h"
#include "paths.h"
#include "sharedio.h"
#include "sharewait.h"
#include "mounts.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

constexpr int kMissingRetryMs = 500;

[[noreturn]] void failWrite(const QString& path)
{
    throw PlatformError(PlatformError::Kind::Write, path);
}

[[noreturn]] void failUnconfirmed(const QString& path)
{
    throw PlatformError(PlatformError::Kind::Unconfirmed, path);
}

// A temporary file being written: its host path, the bytes it is to hold
// and, while it is open, its descriptor.
struct TempFile {
    QString path;
    QByteArray bytes;
    int fd = -1;
};

// One try to write the temporary file's bytes whole, left open and on their
// way to the disk. The first try creates it; a try after a refused one opens
// it again from its start, also as made by a create whose answer was lost
// (its name is this save's alone). Closed after a refusal.
sharedio::Attempt writeTempOnce(TempFile& temp, bool again)
{
    const QByteArray name = QFile::encodeName(temp.path);
    temp.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (again ? O_TRUNC : O_EXCL), 0644);
    if (temp.fd < 0)
        return sharedio::writeAttemptAfter(errno, name);
    if (!sharedio::writeAll(temp.fd, temp.bytes)) {
        const int error = errno;
        ::close(std::exchange(temp.fd, -1));
        return sharedio::writeAttemptAfter(error, name);
    }
    // Only a hint: where the file system has no such call, fsync does it all.
    ::sync_file_range(temp.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return sharedio::Attempt::Done;
}

// One try to have the temporary file's bytes on the disk: synced and closed.
// After a refused try it is written whole again first: a second fsync after
// a failed one confirms nothing.
sharedio::Attempt finishTempOnce(TempFile& temp)
{
    if (temp.fd < 0) {
        const sharedio::Attempt written = writeTempOnce(temp, true);
        if (written != sharedio::Attempt::Done)
            return written;
    }
    const bool synced = ::fsync(temp.fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(std::exchange(temp.fd, -1)) == 0;
    if (synced && closed)
        return sharedio::Attempt::Done;
    return sharedio::writeAttemptAfter(synced ? errno : syncError, QFile::encodeName(temp.path));
}

// Removes a temporary file that could not be written, if it was made, and
// throws.
[[noreturn]] void dropUnwritten(const TempFile& temp, const QString& path)
{
    ::unlink(QFile::encodeName(temp.path).constData());
    failWrite(path);
}

// Writes `bytes` to a new hidden temporary file beside `target` and starts
// its way to the disk; it stays open. A step that a share refuses for a
// moment is tried again (see sharedio::tryThroughOutage). Throws (nothing
// left behind) on any other error, or one that lasts.
TempFile startTemp(const QString& path, const QFileInfo& target, const QByteArray& bytes)
{
    TempFile temp{newTemporaryPath(target), bytes};
    bool again = false;
    if (!sharedio::tryThroughOutage([&] { return writeTempOnce(temp, std::exchange(again, true)); }))
        dropUnwritten(temp, path);
    return temp;
}

// Syncs and closes a started temporary file, through an outage as
// startTemp does. Throws, having removed it, on any other error.
void finishTemp(TempFile& temp, const QString& path)
{
    if (!sharedio::tryThroughOutage([&temp] { return finishTempOnce(temp); }))
        dropUnwritten(temp, path);
}

// Closes and removes a started temporary file that will not be used.
void dropStarted(const TempFile& temp)
{
    if (temp.fd >= 0)
        ::close(temp.fd);
    sharedio::unlinkRetrying(QFile::encodeName(temp.path));
}

// Writes `bytes` to a new hidden temporary file beside `target`, synced and
// closed. Returns its host path; throws (nothing left behind) on any error.
QString writeTemp(const QString& path, const QFileInfo& target, const QByteArray& bytes)
{
    TempFile temp = startTemp(path, target, bytes);
    finishTemp(temp, path);
    return temp.path;
}

// Takes the temporary file's name away after a failed step and throws.
[[noreturn]] void dropTemp(const QString& temp, const QString& path)
{
    sharedio::unlinkRetrying(QFile::encodeName(temp));
    failWrite(path);
}

// Renames the finished temporary file `temp` over `to` through an outage
// (see sharedio::renameThroughOutage); false when it cannot.
bool renameTemp(const QString& temp, const QString& to)
{
    return sharedio::renameThroughOutage(QFile::encodeName(temp), QFile::encodeName(to)) == 0;
}

// Renames the finished temporary file over the target (throws, having taken
// the temporary file away, when it cannot); then syncs the folder: false when
// the disk did not confirm the rename.
bool renameIntoPlace(const QString& temp, const QFileInfo& target, const QString& path)
{
    if (!renameTemp(temp, target.absoluteFilePath()))
        dropTemp(temp, path);
    return sharedio::syncFolder(target.absolutePath());
}

// Renames the finished temporary file over the target and makes it durable.
void commitTemp(const QString& temp, const QFileInfo& target, const QString& path,
                Leftovers whose = Leftovers::OfTheFile)
{
    if (!renameIntoPlace(temp, target, path))
        failUnconfirmed(path);
    removeLeftoversSoon(target, whose);
}

// Finished temporary files, the first for the new file `path` created under
// `lock`: Exists when the name is taken meanwhile, LockLost when the lock is
// no longer this holder's, the temporary files then removed; none when it
// may take its name. A name that cannot be looked at is neither free nor
// taken: the temporary files are removed and PlatformError (Read) naming it
// is thrown (see fileExists).
std::optional<CreateResult> refuseTakenName(std::initializer_list<QString> temps, const QString& path,
                                            FileLock& lock)
{
    const auto removeTemps = [temps] {
        for (const QString& temp : temps)
            sharedio::unlinkRetrying(QFile::encodeName(temp));
    };
    std::optional<CreateResult> refused;
    try {
        if (fileExists(path))
            refused = CreateResult::Exists;
    } catch (...) {
        removeTemps();
        throw;
    }
    if (!refused && !lock.stillMine())
        refused = CreateResult::LockLost;
    if (refused)
        removeTemps();
    return refused;
}

// A file opened to be written in place, closed with its owner unless it was
// closed on purpose.
struct OpenFile {
    int fd = -1;
    explicit OpenFile(int openFd) : fd(openFd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes it now; false when the close reported an error.
    bool close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

// Opens the file `host` to write it in place; an open that a share refuses
// for a moment is tried again (see sharedio::tryThroughOutage). -1 with
// errno set when it cannot be opened (missing: see sharedio::isMissingError).
int openToWrite(const QByteArray& host)
{
    return sharedio::callThroughOutage(host, [&host] { return ::open(host.constData(), O_WRONLY | O_CLOEXEC); });
}

// One look whether the file `host` ends where `knownSize` says, as the first
// `knownSize` bytes of `bytes` end, read past a client's caches: Done, with
// `ends` set, once the end was read.
sharedio::Attempt lookAtEnd(const QByteArray& host, const QByteArray& bytes, qsizetype knownSize, bool& ends)
{
    const int fd = sharedio::openFresh(host);
    if (fd < 0)
        return sharedio::attemptAfter(errno, host);
    const std::optional<bool> read = sharedio::endsAs(fd, bytes, knownSize);
    const int error = errno;
    ::close(fd);
    if (!read)
        return sharedio::attemptAfter(error, host);
    ends = *read;
    return sharedio::Attempt::Done;
}

// Whether the file `host` ends as known (see lookAtEnd); a look that a share
// refuses for a moment is made again. False when it cannot be read.
bool endsAsKnown(const QByteArray& host, const QByteArray& bytes, qsizetype knownSize)
{
    bool ends = false;
    return sharedio::tryThroughOutage([&] { return lookAtEnd(host, bytes, knownSize, ends); }) && ends;
}

// Writes `bytes` at `offset` of the open file and syncs it; false on an error
// (errno set).
bool writeSyncedAt(int fd, const QByteArray& bytes, qsizetype offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return ::fsync(fd) == 0;
}

// writeSyncedAt through an outage of the file `host`: a try after a refused
// one writes the same bytes at the same place again before it syncs (a
// second fsync after a failed one confirms nothing). False when they are
// not on the disk.
bool writeSyncedThroughOutage(int fd, const QByteArray& bytes, qsizetype offset, const QByteArray& host)
{
    return sharedio::tryThroughOutage([&] {
        return writeSyncedAt(fd, bytes, offset) ? sharedio::Attempt::Done : sharedio::writeAttemptAfter(errno, host);
    });
}

// What stands at `path`: its mode, or 0 when the system says nothing is
// there. Throws PlatformError (Read) when it cannot say (see
// sharedio::statRetrying).
mode_t modeAt(const QString& path)
{
    struct stat st {};
    if (sharedio::statRetrying(QFile::encodeName(hostPath(path)), &st) == 0)
        return st.st_mode;
    if (sharedio::isMissingError(errno))
        return 0;
    throw PlatformError(PlatformError::Kind::Read, path);
}

// What a look at `host` says of a folder there: Done when one is there,
// Failed when something else is or the look fails, Passing when the look is
// refused for a moment (see sharedio::passingError); none when the system
// says nothing is there.
std::optional<sharedio::Attempt> folderThere(const QByteArray& host)
{
    struct stat st {};
    if (::stat(host.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? sharedio::Attempt::Done : sharedio::Attempt::Failed;
    if (sharedio::isMissingError(errno))
        return std::nullopt;
    return sharedio::attemptAfter(errno, host);
}

// One try to have the folder `host`: a folder that is there is done, also
// one that another terminal makes at the same moment, or that a share
// refuses to make because it is there. A mkdir refused by an error that
// passes, where the look finds nothing, is tried again.
sharedio::Attempt makeFolder(const QByteArray& host)
{
    if (const std::optional<sharedio::Attempt> there = folderThere(host))
        return *there;
    if (::mkdir(host.constData(), 0755) == 0)
        return sharedio::Attempt::Done;
    const int refused = errno;
    if (const std::optional<sharedio::Attempt> there = folderThere(host))
        return *there;
    return sharedio::writeAttemptAfter(refused, host);
}

} // namespace

bool fileExists(const QString& path)
{
    return modeAt(path) != 0;
}

bool folderExists(const QString& path)
{
    return S_ISDIR(modeAt(path));
}

void createFolder(const QString& path)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    if (!sharedio::tryThroughOutage([&host] { return makeFolder(host); }))
        throw PlatformError(PlatformError::Kind::CreateFolder, path);
}

namespace {

// Whether the entry `entry` of the open folder `dir` is an ordinary file. Its
// kind comes with its name, except on file systems that leave it unknown
// (and for a link), where it is looked at: one gone meanwhile is none, one
// that cannot be looked at throws.
bool isOrdinaryFile(DIR* dir, const dirent& entry, const QString& folder)
{
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0)
        return S_ISREG(st.st_mode);
    if (sharedio::isMissingError(errno))
        return false;
    throw PlatformError(PlatformError::Kind::Read, folder);
}

} // namespace

bool forEachEntry(const QString& folder, const std::function<void(const char* name, bool file)>& take)
{
    // Read straight from the folder: a year's record folder holds thousands
    // of files.
    const QByteArray host = QFile::encodeName(hostPath(folder));
    DIR* dir = nullptr;
    int error = 0;
    const bool opened = sharedio::tryThroughOutage([&] {
        dir = ::opendir(host.constData());
        if (dir)
            return sharedio::Attempt::Done;
        error = errno;
        return sharedio::attemptAfter(error, host);
    });
    if (!opened) {
        if (sharedio::isMissingError(error))
            return false;
        throw PlatformError(PlatformError::Kind::Read, folder);
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closing(dir, ::closedir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            take(name, isOrdinaryFile(dir, *entry, folder));
    }
    if (errno != 0)
        throw PlatformError(PlatformError::Kind::Read, folder);
    return true;
}

void forEachFileName(const QString& folder, const std::function<void(const char* name)>& take)
{
    forEachEntry(folder, [&take](const char* name, bool file) {
        if (file && name[0] != '.')
            take(name);
    });
}

QStringList listFiles(const QString& folder)
{
    QStringList names;
    forEachFileName(folder, [&names](const char* name) { names << QFile::decodeName(name); });
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The files this process has found ending otherwise than whole and unchanged
// through a whole wait (a cut end that only a new save mends): the same
// bytes read again are taken as they are at once.
class CutEnds {
public:
    bool known(const QByteArray& host, const QByteArray& bytes)
    {
        const std::lock_guard guard(mutex_);
        const auto it = cuts_.constFind(host);
        return it != cuts_.cend() && *it == fingerprint(bytes);
    }
    void remember(const QByteArray& host, const QByteArray& bytes)
    {
        const std::lock_guard guard(mutex_);
        cuts_.insert(host, fingerprint(bytes));
    }

private:
    static QPair<qsizetype, size_t> fingerprint(const QByteArray& bytes) { return {bytes.size(), qHash(bytes)}; }
    std::mutex mutex_;
    QHash<QByteArray, QPair<qsizetype, size_t>> cuts_;
};

CutEnds& cutEnds()
{
    static CutEnds instance;
    return instance;
}

// Reads a whole file as readFile says into `bytes`, through `readOpen`, which
// reads the open file into them (false on a read error); `isWhole` tells
// whether they are whole. False when the file stays missing.
bool readRetrying(const QString& path, const QByteArray& bytes, const std::function<bool(int fd)>& readOpen,
                  const std::function<bool()>& isWhole)
{
    const QByteArray host = QFile::encodeName(hostPath(path));
    const QDeadlineTimer missingUntil(kMissingRetryMs, Qt::PreciseTimer);
    const QDeadlineTimer until = sharedio::shareRetryDeadline();
    ShareWait wait;
    // Whether the bytes hold a read that was not whole: one that met a
    // replace, or the file's own.
    bool notWhole = false;
    for (;;) {
        const int fd = sharedio::openFreshFile(host);
        bool read = false;
        int error = errno;
        if (fd >= 0) {
            read = readOpen(fd);
            error = errno;
            ::close(fd);
        }
        if (read && (isWhole() || cutEnds().known(host, bytes)))
            return true;
        notWhole = read || (notWhole && fd < 0);
        if (fd < 0 && sharedio::isMissingError(error)) {
            // A share can show a file missing for a moment while another
            // terminal replaces it; a local disk never does.
            if (missingUntil.hasExpired() || mountKindOf(QFile::decodeName(host)) == MountKind::Local)
                return false;
        } else if (until.hasExpired()) {
            if (!notWhole)
                throw PlatformError(PlatformError::Kind::Read, path);
            cutEnds().remember(host, bytes);
            return true;
        } else if (!notWhole && !sharedio::passingErrorAt(error, host)) {
            throw PlatformError(PlatformError::Kind::Read, path);
        }
        wait.begin();
        sharedio::pauseBeforeRetry(until);
    }
}

} // namespace

bool readFileInto(const QString& path, QByteArray& bytes, const WholeCheck& whole)
{
    return readRetrying(
        path, bytes, [&bytes](int fd) { return sharedio::readAllInto(fd, bytes); },
        [&] { return !whole || whole(bytes); });
}

std::optional<qsizetype> readFileOver(const QString& path, QByteArray& bytes, const WholeCheck& whole)
{
    // A read that met a replace and is read again is compared with what the
    // first read left: the start still the same as the known bytes is the
    // shorter of the two.
    qsizetype same = bytes.size();
    const bool present = readRetrying(
        path, bytes,
        [&](int fd) {
            const qsizetype read = sharedio::readAllOver(fd, bytes);
            same = read < 0 ? 0 : std::min(same, read);
            return read >= 0;
        },
        [&] { return !whole || whole(bytes); });
    if (!present)
        return std::nullopt;
    return same;
}

bool readAppended(const QString& path, QByteArray& bytes, quint64 fileNumber)
{
    const int fd = sharedio::openFreshFile(QFile::encodeName(hostPath(path)));
    if (fd < 0)
        return false;
    const qsizetype knownSize = bytes.size();
    const qsizetype from = sharedio::lastBlockStart(knownSize);
    struct stat st {};
    QByteArray read;
    const bool grown = mountKindOfFile(fd) != MountKind::Fuse && ::fstat(fd, &st) == 0
                       && quint64(st.st_ino) == fileNumber && st.st_size > knownSize
                       && sharedio::readFrom(fd, from, read);
    ::close(fd);
    const qsizetype same = knownSize - from;
    if (!grown || read.size() <= same || std::memcmp(read.constData(), bytes.constData() + from, size_t(same)) != 0)
        return false;
    bytes.append(read.constData() + same, read.size() - same);
    return true;
}

std::optional<QByteArray> readFileIfPresent(const QString& path, const WholeCheck& whole)
{
    QByteArray bytes;
    if (!readFileInto(path, bytes, whole))
        return std::nullopt;
    return bytes;
}

QByteArray readFile(const QString& path, const WholeCheck& whole)
{
    QByteArray bytes;
    if (!readFileInto(path, bytes, whole))
        throw PlatformError(PlatformError::Kind::Read, path);
    return bytes;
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
    if (const std::optional<CreateResult> refused = refuseTakenName({temp}, path, lock))
        return *refused;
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
    TempFile startedNew = startTemp(newPath, created, newBytes);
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
    // One look at the lock serves both renames, which follow at once.
    if (const std::optional<CreateResult> refused = refuseTakenName({newTemp, temp}, newPath, lock))
        return *refused;
    const QByteArray createdName = QFile::encodeName(created.absoluteFilePath());
    if (!renameTemp(newTemp, created.absoluteFilePath())) {
        sharedio::unlinkRetrying(QFile::encodeName(newTemp));
        sharedio::unlinkRetrying(QFile::encodeName(temp));
        failWrite(newPath);
    }
    if (!renameTemp(temp, target.absoluteFilePath())) {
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
    removeLeftoversSoon(created, Leftovers::OfTheFolder);
    removeLeftoversSoon(target, Leftovers::OfTheFile);
    return CreateResult::Created;
}

std::optional<CreateResult> createThenAppendLocked(const QString& newPath, const QByteArray& newBytes,
                                                   const QString& path, const QByteArray& bytes,
                                                   qsizetype knownSize, FileLock& lock)
{
    const QFileInfo created(hostPath(newPath));
    const QFileInfo target(hostPath(path));
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    OpenFile file(openToWrite(targetName));
    struct stat st {};
    if (file.fd < 0 && sharedio::isMissingError(errno))
        return std::nullopt;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        failWrite(path);
    if (!endsAsKnown(targetName, bytes, knownSize))
        return std::nullopt;
    const QString temp = writeTemp(newPath, created, newBytes);
    if (const std::optional<CreateResult> refused = refuseTakenName({temp}, newPath, lock))
        return *refused;
    const bool createdSynced = renameIntoPlace(temp, created, newPath);
    if (!writeSyncedThroughOutage(file.fd, bytes.sliced(knownSize), knownSize, targetName)) {
        // Once cut back, the file ends as before for every reader, and
        // nothing names the new file.
        const bool cut = ::ftruncate(file.fd, off_t(knownSize)) == 0;
        if (cut)
            ::fsync(file.fd);
        file.close();
        if (!cut)
            throw PlatformError(PlatformError::Kind::EndUnknown, path,
                                createdSynced ? QStringList() : QStringList{newPath});
        sharedio::unlinkRetrying(QFile::encodeName(created.absoluteFilePath()));
        failWrite(path);
    }
    if (!file.close())
        failUnconfirmed(path);
    removeLeftoversSoon(created, Leftovers::OfTheFolder);
    removeLeftoversSoon(target, Leftovers::OfTheFile);
    if (!createdSynced)
        failUnconfirmed(newPath);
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
