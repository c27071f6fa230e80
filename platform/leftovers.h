#pragma once
// What saves leave behind when they stop half-way (a terminal killed or cut
// off during a save): their hidden temporary files, and what a FUSE client
// leaves of a file removed while it was open (.fuse_hidden…); and the locks
// moved aside that their mover could not remove. A successful
// save asks for a look into its folder; the look runs on a thread of its own
// (beside the saving one, see startBeside) after the save, so that a save
// never waits for a folder of thousands of files to be read. Host paths.
#include <QString>

class QFileInfo;

namespace plat {

// The path of a new hidden temporary file for a save of `target`:
// .<name>.<tag>.tmp beside it, its tag made by sharedio::uniqueTag, unique
// across terminals.
QString newTemporaryPath(const QFileInfo& target);

// The path a lock (a lock folder, or a lock file of the earlier form) is
// moved aside to, which frees its name at once: .<lock name>.<tag>.stale
// beside it, its tag made as a temporary file's.
QByteArray newLockAsidePath(const QByteArray& lock);

// How long what a terminal leaves on the share may stay unchanged before it
// is taken as left over by a terminal that stopped: a lock (the lock's
// default stale time, see FileLock), a save's temporary file, a lock moved
// aside.
constexpr int kStaleMs = 30000;

// Removes a file, or a folder with the files in it (a lock folder with its
// holder file, and what a client may have left in it, such as .fuse_hidden
// files).
void removeWithItsFiles(const QByteArray& path);

// Whose temporary files a look removes.
enum class Leftovers {
    OfTheFile,   // the saved file's own
    OfTheFolder, // those of every file of its folder
};

// Asks for a look into the folder of `target`, just saved, unless one is not
// due: it removes the temporary files that stopped saves left (of `target`,
// or with OfTheFolder of any file of the folder), the files that a FUSE
// client left in the folder and the locks moved aside in it (of any lock),
// once they are older than the stale-lock time.
// Their age is measured against `target`, so both times come from the same
// (the share's) clock. A folder is read at most once per stale time in each
// process, unless its last look saw such files: one that appears after a
// look that found none cannot be that old before the next look is due.
void removeLeftoversSoon(const QFileInfo& target, Leftovers whose);

// Waits until every look asked for so far is done. A process also waits for
// them when it ends.
void finishLeftoverLooks();

} // namespace plat
