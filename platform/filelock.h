#pragma once
// A short lock on a shared file, held by one terminal at a time: a lock
// folder beside the file (rireki_2019.lock), made with mkdir, which the
// server grants to one computer only, also through share clients that pass
// no exclusive file creation on (FUSE clients such as smbnetfs). Inside it a
// file, "holder", names its holder by a token (the computer's name, the
// process and a random part).
//
// While it holds the lock, the holder keeps the holder file fresh (a
// background beat rewrites its counter), and checks right before it commits
// a change that the lock is still its own (stillMine(), or
// plat::writeFileAtomicLocked which asks it right before the rename),
// reading the holder file past the client's caches. A lock that a waiting
// terminal has seen unchanged for the stale time is taken as left over from
// a terminal that stopped, and is broken: it is renamed aside (one breaker
// wins the rename), then removed. The time is this terminal's own, never a
// comparison of clocks. A lock taken between the waiter's last look and its
// rename is broken with it; its holder finds it lost. A terminal that gave
// up waiting before it could tell another terminal's lock stale goes on
// looking at it now and then in the background, and breaks it by the same
// rule, until it is gone, changes (its holder is alive) or is broken: a
// lock left by a terminal that stopped is broken about the stale time after
// the first terminal met it, whoever waits for it then.
// A holder that lost its lock gives its change up (the caller's busy message).
// A lock file of the earlier form (a plain file of the same name, holding
// the token) excludes the same way and is broken the same way when stale.
// Where the mount has byte-range locks that the server enforces (the kernel's
// SMB client, NFS), the holder also holds one on its holder file, and a lock
// whose holder still holds it is never broken.
// A waiter looks again soon, then less and less often (up to a few hundred
// milliseconds), each look a single attempt to make the folder; it reads the
// holder's beat only now and then.
// On a mount whose client may answer from its caches (FUSE), the taker waits
// out the client's cache time (kClientCacheWaitMs) before it goes on, so that
// what it reads under the lock is what the last holder left.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "leftovers.h"

namespace plat {

// Why a lock could not be had within its wait, as the last attempt found it.
enum class LockBusy {
    // Another terminal's lock stood at its name: a holder alive, or one not
    // yet seen unchanged for the stale time.
    HolderSeen,
    // The share would neither show nor make the lock: an outage, or a name
    // that the share refuses to make or show for good.
    NoAnswer,
};

class FileLock {
public:
    using Held = std::vector<std::unique_ptr<FileLock>>;

    static constexpr int kDefaultWaitMs = 5000;
    static constexpr int kDefaultStaleMs = kStaleMs;
    // How long a FUSE client (smbnetfs, sshfs, gvfs with their default
    // options) may show a file as it was before another computer changed
    // it: about a second, with a margin.
    static constexpr int kClientCacheWaitMs = 1500;

    // Takes the lock `lockPath` (a program path), waiting up to `waitMs`.
    // Null when another terminal held it all that time, or when a client's
    // outage lasted: the share would not show what stands at the lock's
    // name, or refused the holder file's create, write or close, or the look
    // after them, through the share retry time, one for each attempt and all
    // its steps (an outage that passes within it is waited out): the answer
    // comes within `waitMs` and one share retry time, whatever each failing
    // call costs. That is never taken for a lock that cannot be made; what
    // this call made is removed. A lock that cannot be made or written
    // (a missing or read-only folder, no right to write, a local disk's
    // failed write or close) is a failed write, not a busy lock: what this
    // call made is removed, and PlatformError naming the lock is thrown.
    // `staleMs` 0 means the default stale time. When null, `busy` (if given)
    // says why.
    static std::unique_ptr<FileLock> acquire(const QString& lockPath, int waitMs = kDefaultWaitMs,
                                             int staleMs = 0, LockBusy* busy = nullptr);
    // Takes the locks `lockPaths` in their order, each as acquire does, but
    // waits out a FUSE client's cache time once, after the last is taken: a
    // lock that cannot be had costs no cache wait, and those taken before it
    // are let go at once. Empty when one could not be had (`busy`, if given,
    // says why). Throws as acquire does.
    static Held acquireAll(const QStringList& lockPaths, int waitMs = kDefaultWaitMs, LockBusy* busy = nullptr);
    // The stale time a lock taken with the default uses: kDefaultStaleMs, or
    // the milliseconds of TAVOR_LOCK_STALE_MS (tests that stall a holder).
    static int defaultStaleMs();

    // True while the lock is still this holder's: its holder file read
    // afresh from the server (and refreshed), tried again through a share's
    // outage for the share retry time; a lock found another's is lost at
    // once. Ask it right before committing; when false, give the change up.
    bool stillMine();

    // Releases the lock: removes the lock folder only when it is still this
    // holder's. One that the share will not remove is moved aside, once it
    // is seen to be still this holder's (never another terminal's lock
    // taken meanwhile); what stays aside, a later save's look removes once
    // it is stale (see leftovers.h).
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    struct Holder;

private:
    explicit FileLock(std::shared_ptr<Holder> holder);
    // Takes the lock as acquire does, without the wait for a FUSE client's
    // caches (see settle).
    static std::unique_ptr<FileLock> take(const QString& lockPath, int waitMs, int staleMs, LockBusy* busy);
    // Waits out a FUSE client's cache time, once for all of `locks`, where
    // one of them is on such a mount.
    static void settle(const Held& locks);
    std::shared_ptr<Holder> holder_;
};

} // namespace plat
