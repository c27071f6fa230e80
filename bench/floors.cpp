/*
 * Floors for the benchmark: the same kinds of file work the program does, done with plain POSIX
 * calls so their cost can be set beside the program's. The helpers report no errors to their
 * callers: on any system error they go through fail, which prints the error and ends the process,
 * so a timed floor never finishes half its work. RegistrationFloor reads a real record and the
 * history once, outside any timing. Each once() call then writes the record atomically under a
 * hidden name and appends the history's last line to a private copy of the history. ReadEachFile
 * shares a folder's files among threads, and CatEachFile and CountInLines give the shell and
 * in-memory counterparts.
 */
#include "floors.h"

#include "timing.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <latch>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

// Prints the system's text for the current errno, so it has to be called straight after the
// failing call; the process ends with status 1.
[[noreturn]] void fail(const QString& what, const QByteArray& path)
{
    QTextStream(stderr) << "floor: " << what << " " << QFile::decodeName(path) << ": " << std::strerror(errno)
                        << Qt::endl;
    std::exit(1);
}

// Sizes the buffer from fstat, then reads until read returns 0, growing the buffer by 4096 bytes
// whenever it is full. For a 100-byte file, 100 bytes are read, the buffer grows to 4196, the next
// read returns 0, and the buffer is cut back to 100. A file that grew after fstat is still read
// whole.
bool readAllOf(int fd, QByteArray& into)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    into.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (true) {
        if (done == into.size())
            into.resize(done + 4096);
        const ssize_t n = ::read(fd, into.data() + done, std::size_t(into.size() - done));
        // A read interrupted by a signal is retried, not taken as failure.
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

} // namespace

QByteArray ReadWhole(const QString& hostPath)
{
    const QByteArray name = QFile::encodeName(hostPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("cannot open"), name);
    QByteArray bytes;
    if (!readAllOf(fd, bytes))
        fail(QStringLiteral("cannot read"), name);
    ::close(fd);
    return bytes;
}

void WriteAtomic(const QString& hostPath, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(hostPath);
    // The temporary file goes in the target's own folder, so the rename stays within one file
    // system; with no slash the folder is the current one.
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? name.left(slash) : QByteArray(".");
    // The random hex part and O_EXCL below keep two writes from sharing a temporary file; its
    // leading dot keeps it out of listFiles and the shell's glob.
    const QByteArray temp = folder + "/." + name.mid(slash + 1) + '.'
                            + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(QStringLiteral("cannot create"), temp);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            fail(QStringLiteral("cannot write"), temp);
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        fail(QStringLiteral("cannot sync"), temp);
    // The rename replaces the target in one step, so a reader sees either the old bytes or the new
    // ones.
    if (::rename(temp.constData(), name.constData()) != 0)
        fail(QStringLiteral("cannot rename"), temp);
    // Syncing the folder makes the rename itself durable, not just the file's bytes.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        fail(QStringLiteral("cannot sync"), folder);
    ::close(dir);
}

void AppendSynced(const QString& hostPath, const QByteArray& line)
{
    const QByteArray name = QFile::encodeName(hostPath);
    // The file is opened without O_APPEND: its end is taken from fstat once, and each pwrite lands
    // at that size plus what has already been written.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        fail(QStringLiteral("cannot open"), name);
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::pwrite(fd, line.constData() + done, std::size_t(line.size() - done), st.st_size + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("cannot write"), name);
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        fail(QStringLiteral("cannot sync"), name);
}

QByteArray LastLine(const QByteArray& bytes)
{
    // For a, newline, b, newline (4 bytes), end is 3 and the newline found before it is at 1, so
    // the result is b with its newline; bytes with no newline are returned whole.
    const qsizetype end = bytes.endsWith('\n') ? bytes.size() - 1 : bytes.size();
    return bytes.mid(bytes.lastIndexOf('\n', end - 1) + 1);
}

RegistrationFloor::RegistrationFloor(const QString& hostRecord, const QString& hostHistory)
    : recordPath_(QFileInfo(hostRecord).path() + QStringLiteral("/.registration.floor")),
      record_(ReadWhole(hostRecord)),
      historyCopy_(hostHistory + QStringLiteral(".floor"))
{
    // The history is copied beside itself, so the appends in once() grow the copy and never the
    // real history.
    const QByteArray history = ReadWhole(hostHistory);
    line_ = LastLine(history);
    WriteAtomic(historyCopy_, history);
}

RegistrationFloor::~RegistrationFloor()
{
    ::unlink(QFile::encodeName(recordPath_).constData());
    ::unlink(QFile::encodeName(historyCopy_).constData());
}

// The previous round's record is removed before timing, so each round creates a new file rather
// than replacing one; only the write and the append are timed.
double RegistrationFloor::once()
{
    ::unlink(QFile::encodeName(recordPath_).constData());
    return timed([&] {
        WriteAtomic(recordPath_, record_);
        AppendSynced(historyCopy_, line_);
    });
}

namespace {

// The ordinary files of a host folder, hidden ones left out: their paths.
std::vector<QByteArray> listFiles(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        fail(QStringLiteral("cannot list"), folder);
    std::vector<QByteArray> paths;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG)
            paths.push_back(folder + '/' + entry->d_name);
    }
    ::closedir(dir);
    return paths;
}

// The threads carelog reads a batch of records with: one for every 64 files
// of a batch of at most 500, up to the machine's cores and at most four.
std::size_t recordReaders(std::size_t files)
{
    // hardware_concurrency may report 0, which the clamp raises to 1.
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    // 300 files give 300 / 64 = 4 readers on four or more cores, and 100 files give 1. 5000 files
    // count as 500 and give 7, which the core limit cuts to at most 4.
    return std::clamp<std::size_t>(std::min<std::size_t>(files, 500) / 64, 1, cores);
}

// Every `readers`-th of `paths` from `first` on, each opened, read whole,
// closed: the bytes read.
qint64 readShare(const std::vector<QByteArray>& paths, std::size_t first, std::size_t readers)
{
    qint64 total = 0;
    QByteArray bytes;
    for (std::size_t i = first; i < paths.size(); i += readers) {
        const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // gone meanwhile
        if (!readAllOf(fd, bytes))
            fail(QStringLiteral("cannot read"), paths[i]);
        ::close(fd);
        total += bytes.size();
    }
    return total;
}

} // namespace

qint64 ReadEachFile(const QString& hostFolder)
{
    const std::vector<QByteArray> paths = listFiles(QFile::encodeName(hostFolder));
    const std::size_t readers = recordReaders(paths.size());
    std::atomic<qint64> total = 0;
    // The latch counts only the pool tasks, since the calling thread reads share 0 itself; with
    // one reader it starts at 0 and no task is started.
    std::latch done(std::ptrdiff_t(readers - 1));
    for (std::size_t share = 1; share < readers; ++share) {
        // The tasks capture paths, total and done by reference; this relies on done.wait() below
        // keeping them alive until every task has counted down.
        QThreadPool::globalInstance()->start([&, share] {
            total += readShare(paths, share, readers);
            done.count_down();
        });
    }
    total += readShare(paths, 0, readers);
    done.wait();
    return total;
}

void CatEachFile(const QString& hostFolder)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    // The folder is passed as $0 and quoted in the script, so its characters are never parsed as
    // shell syntax; the glob skips hidden files, as listFiles does.
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\"/*"), hostFolder});
    // -1 waits with no time limit.
    p.waitForFinished(-1);
}

qsizetype CountInLines(const QStringList& lines, const QString& needle)
{
    qsizetype found = 0;
    for (const QString& line : lines)
        found += line.count(needle);
    return found;
}

} // namespace bench
