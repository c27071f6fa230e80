#include "floors.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

[[noreturn]] void fail(const QString& what, const QByteArray& path)
{
    QTextStream(stderr) << "floor: " << what << " " << QFile::decodeName(path) << ": " << std::strerror(errno)
                        << Qt::endl;
    std::exit(1);
}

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
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? name.left(slash) : QByteArray(".");
    const QByteArray temp = folder + "/." + name.mid(slash + 1) + '.'
                            + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(QStringLiteral("cannot create"), temp);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("cannot write"), temp);
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        fail(QStringLiteral("cannot sync"), temp);
    if (::rename(temp.constData(), name.constData()) != 0)
        fail(QStringLiteral("cannot rename"), temp);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        fail(QStringLiteral("cannot sync"), folder);
    ::close(dir);
}

qint64 ReadEachFile(const QString& hostFolder)
{
    const QByteArray folder = QFile::encodeName(hostFolder);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        fail(QStringLiteral("cannot list"), folder);
    qint64 total = 0;
    QByteArray bytes;
    QByteArray path = folder + '/';
    const qsizetype base = path.size();
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_type != DT_REG)
            continue;
        path.truncate(base);
        path.append(entry->d_name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // gone meanwhile
        if (!readAllOf(fd, bytes))
            fail(QStringLiteral("cannot read"), path);
        ::close(fd);
        total += bytes.size();
    }
    ::closedir(dir);
    return total;
}

void CatEachFile(const QString& hostFolder)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\"/*"), hostFolder});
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
