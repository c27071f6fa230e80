#pragma once
// A short lock on a shared file, held by one terminal at a time: a lock file
// beside the file, created exclusively, removed when the lock is released. A
// lock file older than the stale limit is left over from a terminal that
// stopped while holding it, and is broken.
#include <QString>
#include <memory>

namespace plat {

class FileLock {
public:
    static constexpr int kDefaultWaitMs = 5000;
    static constexpr int kDefaultStaleMs = 30000;

    // Takes the lock `lockPath` (a program path), waiting up to `waitMs`.
    // Null when it could not be had in that time.
    static std::unique_ptr<FileLock> acquire(const QString& lockPath, int waitMs = kDefaultWaitMs,
                                             int staleMs = kDefaultStaleMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(QString hostPath);
    QString hostPath_;
};

} // namespace plat
