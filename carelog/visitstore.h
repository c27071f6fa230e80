#pragma once
// Visits written by many terminals into one shared folder. A new record file
// is created exclusively, so no terminal ever overwrites another's record;
// the history file and the draft list are changed under a short lock file
// beside them: read again, this terminal's change applied, written
// atomically, and the merged list taken into memory.
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace carelog {

// Writes a new record file of `schoolYear`: under the proposed number, or,
// when another terminal has taken that number meanwhile, under the next free
// one. `build` gives the scrambled record text for a number. Returns the
// number used, or 0 when no number up to 9999 is free. Throws
// plat::PlatformError when the file cannot be written.
int CreateRecordFile(const QString& schoolYear, int proposed,
                     const std::function<QString(int number)>& build);

// Replaces an existing record file (a visit opened from the history or the
// draft list is written back where it was read from), atomically.
void RewriteRecordFile(const QString& path, const QString& scrambled);

enum class SharedUpdate {
    Done,
    Busy, // the lock could not be had in time; nothing was changed
};

// Adds a scrambled history line to the year's history file under its lock;
// `history` then holds the merged, sorted list. A failed write throws
// plat::PlatformError and leaves `history` and the file as they were.
SharedUpdate AddHistoryLineShared(const QString& schoolYear, QStringList& history,
                                 const QString& scrambledLine);

// Changes the draft list under its lock: the file is read again (when it
// exists), `change` is applied to its lines, the file is written atomically
// and `drafts` takes the result. A failed write throws plat::PlatformError
// and leaves `drafts` as it was.
SharedUpdate UpdateDraftListShared(tavor::LineList& drafts,
                                  const std::function<void(QStringList& lines)>& change);

// Draft-list changes. A draft is known by its record number and visit date
// (fields 0 and 1: the list serves every school year): the lines of the
// draft of `line` taken out; a draft's line put in at the end, replacing an
// earlier line of the same draft.
void RemoveDraftLine(QStringList& lines, const QString& line);
void PutDraftLine(QStringList& lines, const QString& line);

// Shown when the lock could not be had: the form stays as it was, so the
// nurse can press the button again.
QString SharedBusyMessage();

} // namespace carelog
