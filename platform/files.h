#pragma once
// Files and folders, addressed by the programs' own (Windows-style) paths.
// Failures of the system (a file that cannot be opened, created or written)
// throw PlatformError; the application shows its default error message for
// it (see app.h) and goes on running.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platformerror.h"

namespace plat {

class FileLock;

// Whether anything is at `path`: false only when the system says nothing is
// (see sharedio::isMissingError). A share's refusal for a moment is asked
// again (see sharedio::statRetrying); any other error throws PlatformError
// (Read), so that a file that cannot be looked at is never taken for
// missing. Something else in a file's place (a folder, a pipe) is there,
// and its read fails.
bool fileExists(const QString& path);
// Whether a folder is at `path`; false when nothing or something else is
// there. Throws as fileExists does.
bool folderExists(const QString& path);
// Creates one folder level; an existing folder is no error (also one that
// another terminal makes at the same moment). A look or a mkdir that a share
// refuses for a moment (a client's outage) is tried again (see
// sharedio::tryThroughOutage). Throws PlatformError (CreateFolder) when the
// folder cannot be created or looked at, or something else is in its place.
void createFolder(const QString& path);
// Every name in a folder but "." and "..", as the folder gives them (bytes,
// in no order), each passed to `take` with whether it is an ordinary file.
// False when the system says the folder is not there; a listing that a share
// refuses for a moment is tried again (see sharedio::tryThroughOutage). A
// folder that cannot be listed, or an entry whose kind cannot be looked at,
// throws PlatformError (Read): it is never taken for an empty folder.
bool forEachEntry(const QString& folder, const std::function<void(const char* name, bool file)>& take);
// Ordinary files of a folder in name order; hidden files (leading dot) are
// left out. An absent folder gives an empty list. Throws as forEachEntry.
QStringList listFiles(const QString& folder);
// The same files' names as the folder gives them (bytes, in no order), each
// passed to `take`: for a folder of thousands of files looked at for a few.
void forEachFileName(const QString& folder, const std::function<void(const char* name)>& take);

// Whether bytes read of a file are the whole file as its writer left it
// (for a file whose form tells it, such as whole lines).
using WholeCheck = std::function<bool(const QByteArray& bytes)>;

// The whole file, read and closed at once, as the server holds it now (see
// sharedio::openFresh). A file that a share shows missing for a moment while
// another terminal replaces it is looked for again briefly; a read that the
// share refuses for a moment (see sharedio::passingError), or whose bytes
// `whole` does not take, is tried again for the share retry time; bytes
// that stay not whole are the file's own and are returned, and the same
// bytes read again later are returned at once. Throws when it cannot be
// read (also a pipe or a folder in the file's place) or stays missing.
QByteArray readFile(const QString& path, const WholeCheck& whole = {});
// The same, but nullopt when the file stays missing.
std::optional<QByteArray> readFileIfPresent(const QString& path, const WholeCheck& whole = {});
// The same into `bytes`, read straight into the room they hold (see
// sharedio::readAllInto), for a large file read again and again: false when
// the file stays missing.
bool readFileInto(const QString& path, QByteArray& bytes, const WholeCheck& whole = {});
// The same into `bytes` that hold an earlier content of the file (as last read
// or written): the start of the file that is still the same is compared with
// them as it is read, not copied over them, which for a large file changed
// at its end is most of it. Returns how many bytes at the start are the same
// as before; nullopt when the file stays missing. Throws as readFile does;
// `bytes` then hold nothing to use.
std::optional<qsizetype> readFileOver(const QString& path, QByteArray& bytes, const WholeCheck& whole = {});

// Reads what another terminal added at the end of a file that this terminal
// knows as `bytes` (its whole content then), when it has only grown since:
// the file opened now still has the file number `fileNumber` (a save that
// replaces a file gives it a new one, and only an addition at the end
// changes a file in place), it is longer, and its last known block reads
// the same. The bytes added are appended to `bytes`. False, `bytes` as they
// were, when the file is not so or anything fails, and on a FUSE mount,
// whose file numbers need not follow a replace: the caller reads it whole.
bool readAppended(const QString& path, QByteArray& bytes, quint64 fileNumber);

// Replaces the whole file: the bytes go to a hidden temporary file in the same
// folder (its name unique across terminals), which is written, synced and
// closed, then renamed over the target, and the folder is synced. Every step
// is checked, and a step that a share refuses for a moment (an error that
// passes, see sharedio::passingError) is tried again for the share retry
// time: the temporary file is then written whole again (also when its
// create was done but its answer lost), never only synced again; a rename
// whose answer was lost is found done (see sharedio::renameThroughOutage).
// On any other error, or one that lasts, before the rename the temporary
// file is removed, the target keeps its old content and PlatformError is
// thrown; a folder sync that fails after the rename leaves the new content
// in place and throws PlatformError of kind Unconfirmed. A successful save
// also removes the temporary files of the same file that stopped saves left
// behind, and the files that a FUSE client left in its folder
// (.fuse_hidden…), once they are older than the stale-lock time (see
// leftovers.h: the folder is read after the save, on a thread of its own).
void writeFileAtomic(const QString& path, const QByteArray& bytes);
// writeFileAtomic for a file changed under `lock`: the new content is written
// to the temporary file, then, right before the rename, the lock is checked to
// be still this holder's. False (temporary file removed, target untouched)
// when another terminal has taken the lock meanwhile: the caller gives its
// change up. Throws as writeFileAtomic does.
bool writeFileAtomicLocked(const QString& path, const QByteArray& bytes, FileLock& lock);

enum class CreateResult { Created, Exists, LockLost };
// Creates a new file whole under a lock that serializes its creators: the
// content goes to a hidden temporary file first, which takes the final name
// only when that name is free and the lock is still this holder's, so the
// file is never seen empty or half written. Throws as writeFileAtomic does;
// a name that cannot be looked at (see fileExists) is neither free nor
// taken: nothing is changed, and PlatformError (Read) naming it is thrown.
// A stopped creator's temporary file may carry a name that no one saves
// again (another creator took it meanwhile): a successful creation removes
// the stale temporary files of every file of its folder.
CreateResult createFileLocked(const QString& path, const QByteArray& bytes, FileLock& lock);

// A new file and the replacement of another, committed as one step under
// `lock` (a record and the list line that reaches it): both temporary files
// are written and synced side by side; then, when the new file's name is free
// and the lock is still this holder's, the new file takes its name and right
// after it the replaced file; then both folders are synced. A stop in between leaves at worst the new file with nothing
// naming it yet, never the replaced file naming a missing one. Exists or
// LockLost: nothing is changed. On any error before the replaced file's
// rename the new file is taken back; PlatformError is thrown. A folder sync
// that fails after both renames leaves both files in place and throws
// PlatformError of kind Unconfirmed, naming the first file whose folder it is.
// Stale temporary files are removed as createFileLocked does.
CreateResult createThenReplaceLocked(const QString& newPath, const QByteArray& newBytes, const QString& path,
                                     const QByteArray& bytes, FileLock& lock);

// The same step where the replaced file's new content is its present content
// with bytes added at its end: `bytes` is the whole new content, and the file
// holds its first `knownSize` bytes as far as the caller knows. That is
// confirmed first by reading the file's end past the client's caches (see
// sharedio::endsAs): nullopt, nothing written, when it does not end there as
// `bytes` do, cannot be read, or is missing (the caller reads it again).
// Then the new file takes its name as createFileLocked does, its folder
// synced; then the added bytes are written at the file's end in place and
// synced, so a long file is never copied whole. A reader that meets the end
// half written sees a file that does not end with a whole line and reads it
// again (a stop there leaves such an end, which readers leave out and the
// next whole save drops). Exists or LockLost: nothing is changed. The file's
// open, the look at its end and the write pass a share's outage as
// writeFileAtomic's steps do: a write or sync refused for a moment is tried
// again by writing the same bytes at the same place again and syncing them.
// When the added bytes cannot be written or synced within that time, the
// file is cut back to `knownSize` bytes and the new file taken back, and
// PlatformError is thrown; should the cut fail too, the new file stays and
// PlatformError of kind EndUnknown names the file (and the new file among
// those unconfirmed beside it, when its folder's sync failed). A file that
// cannot be opened for writing is a failed write. A failed sync of the new file's
// folder, or a failed close once the added bytes were synced, leaves both in
// place and throws Unconfirmed, naming that file.
std::optional<CreateResult> createThenAppendLocked(const QString& newPath, const QByteArray& newBytes,
                                                   const QString& path, const QByteArray& bytes,
                                                   qsizetype knownSize, FileLock& lock);

// Runs `save`, a step that commits a file. A save whose file is in place
// although the disk did not confirm it (PlatformError of kind Unconfirmed)
// has committed all the same: it gives `done`, and its file is added to
// `unconfirmed`. Any other error is thrown on.
template <typename T, typename Save>
T keepCommitted(Save save, T done, QStringList& unconfirmed)
{
    try {
        return save();
    } catch (const PlatformError& error) {
        if (error.kind() != PlatformError::Kind::Unconfirmed)
            throw;
        unconfirmed << error.path();
        return done;
    }
}
template <typename Save>
void keepCommitted(Save save, QStringList& unconfirmed)
{
    keepCommitted(
        [&save] {
            save();
            return true;
        },
        true, unconfirmed);
}

// Removes a file, trying again for a few seconds while a share refuses
// because another computer has it open. True when it is gone (or was never
// there).
bool removeFile(const QString& path);

// Creates a new file holding `bytes`; false (nothing written) when the file
// already exists. Every step is checked: on any error the new file is
// removed and PlatformError is thrown.
bool createFileExclusive(const QString& path, const QByteArray& bytes);

} // namespace plat
