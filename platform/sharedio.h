#pragma once
// Low-level file steps on a folder that other computers share, with the rules
// of a Windows-style share: a replace or delete refused because the file is
// open elsewhere is tried again for a few seconds; "already exists" comes as
// EEXIST or as a refusal; nothing relies on hard links, a rename that refuses
// to replace, or sub-second file times. Host paths (already mapped).
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <optional>

#include "mounts.h"

struct stat;

namespace plat::sharedio {

// A part of a file name that no other process on any computer uses at the
// same moment: the computer's name, the process ID and 64 random bits.
QString uniqueTag();

// How long a step that the share refuses for a moment is tried again: 3000
// ms, or the milliseconds of TAVOR_SHARE_RETRY_MS.
int shareRetryMs();
// When a step refused for a moment from now on is given up: the end of the
// share retry time by the monotonic clock. Every retry through a share's
// outage is bounded by the time it has taken, whatever each failing call
// costs, never by a count of its pauses.
QDeadlineTimer shareRetryDeadline();
// The pause before the next try of a step refused for a moment: a short
// one, never past `until`.
void pauseBeforeRetry(const QDeadlineTimer& until);
// What the system says of a file that is looked for or read, by one rule
// for every reader of the suite:
// - missing: ENOENT, or ENOTDIR for a folder of the path that is missing;
// - failed for now: an error that the file system holding the file gives
//   for a moment (passingError), tried again for the share retry time;
// - failed: any other error, or one failed for now that lasts.
// An error that a share gives for a moment while another computer replaces,
// deletes or holds open the same file (a sharing violation, a delete
// pending, a handle gone stale, a network client's passing I/O error). A
// local disk makes none of these pass: there only an interrupted call is
// tried again.
bool passingError(int error, MountKind mount);
// The same for the file system that holds `path` (a host path).
bool passingErrorAt(int error, const QByteArray& path);
bool isMissingError(int error);
// Whether a refused creation or write (a mkdir, a file's create, write or
// close) may pass: an error that passes (passingError), such as a client's
// lost contact (EIO), but not a refusal of the right to write there (EACCES,
// EPERM), which a share also gives for a folder where nothing may be made.
bool refusalMayPass(int error, MountKind mount);

// What one try of a step on a file came to.
enum class Attempt {
    Done,
    Passing, // refused by an error that passes
    Failed,
};
// What a look or a read of `path` (a host path) refused by `error` comes to:
// Passing for an error that passes there (passingErrorAt), Failed for any
// other, "missing" too (the caller tells that apart).
Attempt attemptAfter(int error, const QByteArray& path);
// What a creation or a write at `path` (a file's create, write, sync or
// close) refused by `error` comes to: Passing where the refusal may pass
// (refusalMayPass), Failed for any other.
Attempt writeAttemptAfter(int error, const QByteArray& path);
// Tries `step` again while it is refused by an error that passes, until
// `until` (the share retry time from now by default; its last try starts
// by then), the wait shown meanwhile (see ShareWait). True when it is done;
// false when it failed, or was still refused at the end.
bool tryThroughOutage(const std::function<Attempt()>& step, const QDeadlineTimer& until = shareRetryDeadline());

// write() until every byte is written; false on an error (errno set).
bool writeAll(int fd, const QByteArray& bytes);
// Opens `path` (O_RDONLY or O_RDWR) to read what the server holds now: on a
// mount whose client may answer from its caches (FUSE), reads bypass the
// client's page cache and its cached file size, which may still be those of
// the file before another computer replaced it. -1 with errno set.
int openFresh(const QByteArray& path, int access = 0);
// The same for reading an ordinary file: opened without waiting, so that a
// pipe or a device in the file's place is refused (-1, errno EINVAL), never
// waited on or read without end.
int openFreshFile(const QByteArray& path);
// The whole content of an open file (also one opened by openFresh);
// nullopt on a read error (errno set).
std::optional<QByteArray> readAll(int fd);
// The same into `into`, read straight into the room it holds, which it keeps
// for the next read (bytes shared with a copy are left to the copy): false
// on a read error (errno set; `into` then holds no content to use).
bool readAllInto(int fd, QByteArray& into);
// The same into `bytes` that hold an earlier content of the file: the file is
// read in pieces, each compared with the bytes at its place, and only from
// the first difference on are the bytes written (and their size then set to
// the file's). The number of bytes at the start that were the same, or -1 on
// a read error (errno set; the bytes then hold no content to use).
qsizetype readAllOver(int fd, QByteArray& bytes);
// Where the last whole block of a file `size` bytes long starts, at least
// a block (more than a line) before its end: a multiple of the block size,
// as reads that bypass a client's caches need.
qsizetype lastBlockStart(qsizetype size);
// Whether the open file `fd` (opened by openFresh, so that its reads go past
// a FUSE client's caches) is `size` bytes long and ends as `bytes` does
// before `size`: its last block (more than a line) is read and compared, and
// nothing may follow it. The size that the client keeps of the file is never
// asked. Nullopt on a read error (errno set).
std::optional<bool> endsAs(int fd, const QByteArray& bytes, qsizetype size);
// Reads the open file `fd` from `from` to its end, appending to `into`;
// false on a read error.
bool readFrom(int fd, qsizetype from, QByteArray& into);
// A system call on `path` that answers -1 with errno set when it fails (an
// open, a look), tried again while it is refused by an error that passes
// (attemptAfter), for the share retry time. Its answer, or -1 with errno set.
int callThroughOutage(const QByteArray& path, const std::function<int()>& call);
// stat(), tried again for the share retry time while the share refuses for
// a moment (see passingError). 0, or -1 with errno set (ENOENT or ENOTDIR:
// nothing there, see isMissingError).
int statRetrying(const QByteArray& path, struct stat* st);

// rename() and unlink(), tried again for the share retry time while the
// share refuses them because the file is open elsewhere. 0 or -1 with errno set.
int renameRetrying(const QByteArray& from, const QByteArray& to);
int unlinkRetrying(const QByteArray& path);
// rmdir(), tried again the same way, and while the folder still holds a
// file that another process has open (a share removes it at its close).
int removeFolderRetrying(const QByteArray& path);
// rename() of `from`, a name that no other process uses (a save's temporary
// file), over `to`, by the one rule: refused by an error that passes
// (passingError), it is tried again for the share retry time; any other
// error fails at once. Before each new try, what stands on the share is
// looked at: `from` missing while `to` is there is a rename that was done
// though its answer was lost, which is done, never done twice. A look that
// the share refuses for a moment is made again within the same time. 0, or
// -1 with errno set.
int renameThroughOutage(const QByteArray& from, const QByteArray& to);

// Makes a finished rename in `folder` durable. A file system that cannot sync
// a folder (EINVAL, ENOTSUP, EROFS…) is no error.
bool syncFolder(const QString& folder);

// Creates `path` exclusively and opens it for writing. -1 with errno EEXIST
// when something is already there, whatever the share answered.
int createExclusive(const QByteArray& path);

} // namespace plat::sharedio
