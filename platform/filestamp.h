#pragma once
// What tells a file's versions apart without reading it: its size, its
// modification and status-change times (in nanoseconds) and its file number.
// A file replaced by a rename (an atomic save) gets a new file number.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace plat {

struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 fileNumber = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an ordinary file (a program path or a host path); none when
// there is no such file. A share's refusal for a moment is asked again (see
// sharedio::statRetrying); one that lasts, or something else in the file's
// place (a folder, a pipe), throws PlatformError (Read), so that a file that
// is there is never taken for missing.
std::optional<FileStamp> fileStamp(const QString& path);
// The same taken from the file opened now, as a share's client revalidates
// what it knows of a file when it is opened (the kernel's SMB and NFS
// clients do; a FUSE client may still answer from its caches).
std::optional<FileStamp> openedFileStamp(const QString& path);
// Whether the stamp of the file at `path` comes from the disk that holds it
// (a local disk), never from a client's caches: a share's client (the
// kernel's or a FUSE one) may answer a file's status as it kept it, also the
// status of a version of the file that was replaced since.
bool stampIsFirstHand(const QString& path);
// The stamp of a folder: it changes whenever a file in it is made, renamed
// or removed (a save into it included).
std::optional<FileStamp> folderStamp(const QString& path);

// A file's whole content with the stamp of the very file read (taken from the
// open file, so a file replaced meanwhile cannot mix the two).
struct StampedBytes {
    QByteArray bytes;
    FileStamp stamp;
};
// The content of an ordinary file (a program path or a host path); none when
// there is no such file, as fileStamp says. Throws PlatformError
// when it exists but cannot be read (a pipe or a folder in its place too).
std::optional<StampedBytes> readStamped(const QString& path);

} // namespace plat
