#pragma once
// What saves leave behind when they stop half-way (a terminal killed or cut
// off during a save): their hidden temporary files, and what a FUSE client
// leaves of a file removed while it was open (.fuse_hidden…). A successful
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

// Whose temporary files a look removes.
enum class Leftovers {
    OfTheFile,   // the saved file's own
    OfTheFolder, // those of every file of its folder
};

// Asks for a look into the folder of `target`, just saved, unless one is not
// due: it removes the temporary files that stopped saves left (of `target`,
// or with OfTheFolder of any file of the folder) and the files that a FUSE
// client left in the folder, once they are older than the stale-lock time.
// Their age is measured against `target`, so both times come from the same
// (the share's) clock. A folder is read at most once per stale time in each
// process, unless its last look saw such files: one that appears after a
// look that found none cannot be that old before the next look is due.
void removeLeftoversSoon(const QFileInfo& target, Leftovers whose);

// Waits until every look asked for so far is done. A process also waits for
// them when it ends.
void finishLeftoverLooks();

} // namespace plat
