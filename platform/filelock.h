#pragma once
// A short lock on a shared file, held by one terminal at a time: a lock file
// beside the file, created exclusively, holding its holder's token (the
// computer's name, the process and a random part).
//
// While it holds the lock, the holder keeps the lock file fresh (a background
// beat rewrites its counter), and checks right before it commits a change
// that the lock file is still its own (stillMine(), or plat::writeFileAtomicLocked
// which asks it right before the rename). A lock file that a waiting terminal
// has seen unchanged for the stale time is taken as left over from a terminal
// that stopped, and is broken; the time is this terminal's own, never a
// comparison of clocks. Breaking is safe against a lock taken meanwhile: a
// lock moved aside that turns out not to be the stale one is put back when
// its place is still free, and otherwise its holder finds it lost.
// A holder that lost its lock gives its change up (the caller's busy message).
// Where the mount has byte-range locks that the server enforces (the kernel's
// SMB client, NFS), the holder also holds one on the lock file, and a lock
// whose holder still holds it is never broken.
#include <QString>
#include <memory>

namespace plat {

class FileLock {
public:
    static constexpr int kDefaultWaitMs = 5000;
    static constexpr int kDefaultStaleMs = 30000;

    // Takes the lock `lockPath` (a program path), waiting up to `waitMs`.
    // Null when another terminal held it all that time. A lock file that
    // cannot be made or written (a missing or read-only folder, a write or a
    // close that fails) is a failed write, not a busy lock: what this call
    // made is removed, and PlatformError naming the lock file is thrown.
    // `staleMs` 0 means the default stale time.
    static std::unique_ptr<FileLock> acquire(const QString& lockPath, int waitMs = kDefaultWaitMs,
                                             int staleMs = 0);
    // The stale time a lock taken with the default uses: kDefaultStaleMs, or
    // the milliseconds of TAVOR_LOCK_STALE_MS (tests that stall a holder).
    static int defaultStaleMs();

    // True while the lock file is still this holder's: read afresh from the
    // folder (and refreshed). Ask it right before committing; when false,
    // give the change up.
    bool stillMine();

    // Releases the lock: removes the lock file only when it is still this
    // holder's.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    struct Holder;

private:
    explicit FileLock(std::shared_ptr<Holder> holder);
    std::shared_ptr<Holder> holder_;
};

} // namespace plat
