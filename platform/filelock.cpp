#include "filelock.h"

#include "app.h"
#include "paths.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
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

qint64 ageMs(const QString& host)
{
    const QFileInfo info(host);
    if (!info.exists())
        return -1;
    return info.lastModified().msecsTo(QDateTime::currentDateTime());
}

// Moves a stale lock aside (only one waiter can win the rename) and removes it.
void breakIfStale(const QString& host, int staleMs)
{
    if (ageMs(host) <= staleMs)
        return;
    const QString aside = host + QStringLiteral(".stale.%1").arg(::getpid());
    if (::rename(QFile::encodeName(host).constData(), QFile::encodeName(aside).constData()) != 0)
        return;
    if (ageMs(aside) <= staleMs) // taken afresh in the meantime: put it back
        ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(host).constData());
    else
        QFile::remove(aside);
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
