#include "filelock.h"

#include "host.h"
#include "paths.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace plat {

namespace {

bool tryCreate(const QString& host)
{
    const QByteArray name = QFile::encodeName(host);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray owner = (computerName() + QStringLiteral(":%1").arg(::getpid())).toUtf8();
    [[maybe_unused]] const ssize_t n = ::write(fd, owner.constData(), size_t(owner.size()));
    ::close(fd);
    return true;
}

// The folder's own idea of now: the modification time of a file just written
// there. A share whose clock differs from this terminal's then still ages a
// lock file right.
QDateTime folderNow(const QString& host)
{
    const QFileInfo lock(host);
    const QString probe = lock.absolutePath() + QStringLiteral("/.") + lock.fileName()
                          + QStringLiteral(".probe.%1").arg(::getpid());
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return QDateTime::currentDateTime();
    file.close();
    const QDateTime now = QFileInfo(probe).lastModified();
    QFile::remove(probe);
    return now;
}

qint64 ageMs(const QString& host, const QDateTime& now)
{
    const QFileInfo info(host);
    if (!info.exists())
        return -1;
    return info.lastModified().msecsTo(now);
}

// Moves a stale lock aside (only one waiter can win the rename) and removes it.
void breakIfStale(const QString& host, int staleMs)
{
    const QDateTime now = folderNow(host);
    if (ageMs(host, now) <= staleMs)
        return;
    const QByteArray lockName = QFile::encodeName(host);
    const QByteArray asideName = QFile::encodeName(host + QStringLiteral(".stale.%1").arg(::getpid()));
    if (::rename(lockName.constData(), asideName.constData()) != 0)
        return;
    // Taken afresh in the meantime: put it back, unless yet another terminal
    // holds the lock by now.
    if (ageMs(QString::fromLocal8Bit(asideName), now) <= staleMs
        && ::renameat2(AT_FDCWD, asideName.constData(), AT_FDCWD, lockName.constData(), RENAME_NOREPLACE) == 0)
        return;
    ::unlink(asideName.constData());
}

} // namespace

std::unique_ptr<FileLock> FileLock::acquire(const QString& lockPath, int waitMs, int staleMs)
{
    const QString host = hostPath(lockPath);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (tryCreate(host))
            return std::unique_ptr<FileLock>(new FileLock(host));
        if (errno != EEXIST)
            return nullptr; // the folder is missing or not writable
        breakIfStale(host, staleMs);
        if (timer.elapsed() >= waitMs)
            return nullptr;
        QThread::msleep(20);
    }
}

FileLock::FileLock(QString hostPath) : hostPath_(std::move(hostPath)) {}

FileLock::~FileLock()
{
    QFile::remove(hostPath_);
}

} // namespace plat
