#pragma once
// What kind of file system a folder lies on, as far as several terminals
// sharing it are concerned. Host paths.
#include <QString>

namespace plat {

enum class MountKind {
    Local,       // a local disk (or anything not named below)
    ServerLocks, // the kernel's SMB/CIFS client or NFS: the server enforces byte-range locks
    Fuse,        // a FUSE file system (smbnetfs, sshfs, gvfs…): its client may answer from
                 // its caches what another computer has changed meanwhile
};

MountKind mountKindOf(const QString& hostPath);
// The kind of mount an open file lies on.
MountKind mountKindOfFile(int fd);
// The mount point that holds `hostPath` (from /proc/self/mountinfo); the path
// itself when it cannot be found.
QString mountPointOf(const QString& hostPath);

} // namespace plat
