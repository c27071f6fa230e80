#pragma once
// Visits written by many terminals into one shared folder. Every registration
// of a school year holds that year's history lock (rireki_<year>.lock), which
// serializes the new record files of the year and the changes of its history
// file; a registration that changes the draft list holds the draft-list lock
// (kakikake.lock) as well, taken after the history lock. Under its locks a
// registration reads the shared files afresh, applies its change and writes
// them atomically, checking right before each commit that its locks are
// still its own.
#include "zigen.h"

#include "common/linefile.h"
#include "platform/filelock.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace plat {
enum class CreateResult;
}

namespace carelog {

class HistoryList;


// A new record file of `schoolYear`, created under the year's history lock:
// the record's content goes to a hidden temporary file that takes the
// proposed number, or, when that number is taken, the next free one. A
// record in place whose folder the disk did not confirm is created all the
// same: its file is named in `unconfirmed`.
struct NewRecord {
    enum class Outcome { Created, NumbersFull, LockLost } outcome = Outcome::Created;
    int number = 0;
    QStringList unconfirmed;
};
NewRecord CreateRecordFile(const QString& schoolYear, int proposed,
                           const std::function<QString(int number)>& build, plat::FileLock& historyLock);
// The same search for the number, with the file made by `create` (which
// creates the record file at `path` and whatever goes with it, under the
// history lock).
NewRecord ClaimRecordNumber(const QString& schoolYear, int proposed,
                            const std::function<plat::CreateResult(int number, const QString& path)>& create);

// Replaces an existing record file (a visit opened from the history or the
// draft list is written back where it was read from), atomically.
void RewriteRecordFile(const QString& path, const QString& scrambled);
// Takes back a record file that a registration created and could not link
// in. Best effort: a file that stays is found by the start-up repair.
void RemoveRecordFile(const QString& path);

// The history with the line of record `number` replaced by `scrambledLine`:
// any line of that record taken out, the new line put in its sorted place.
void PutHistoryLine(QStringList& history, int number, const QString& scrambledLine);
// True when the history holds a line of record `number`.
bool HistoryHasRecord(const QStringList& history, int number);

enum class SharedUpdate {
    Done,
    Busy, // the lock could not be had in time, or was lost; nothing was changed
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

// What a repair of a school year's lists did.
struct LinkInResult {
    // Another terminal held a lock all the wait, or took it meanwhile:
    // nothing (more) was changed, and the repair is still to be done.
    bool busy = false;
    // Why it was busy: another terminal's lock seen, or a share that does
    // not answer.
    plat::LockBusy busyWhy = plat::LockBusy::HolderSeen;
    int historyLines = 0; // history lines put in: the history file written whole
    int draftLines = 0;   // draft lines put in or taken out
    // Files written in place whose folder's sync failed (see
    // plat::keepCommitted).
    QStringList unconfirmed;
    int changes() const { return historyLines + draftLines; }
};

// The start-up repair of a school year, under the locks, for a terminal that
// stopped between writing a record and its lines: every finished record gets
// exactly one history line and loses any draft line (a draft finished up to
// its record only), and a draft that no draft line reaches gets its draft
// line; the lines are built from the record with the period names of
// `zigen`. A draft stays a draft, and no record file is changed. Empty or
// unreadable record files are passed over. The locks are waited for up to
// `lockWaitMs` (0: a single attempt); busy when they could not be had.
LinkInResult LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen,
                                    int lockWaitMs = plat::FileLock::kDefaultWaitMs);
// The same, with the history and draft lines that the caller has just read
// for the first look; the locked pass reads them again.
LinkInResult LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen,
                                    const HistoryList& knownHistory, const QStringList& knownDrafts,
                                    int lockWaitMs = plat::FileLock::kDefaultWaitMs);
// The locked pass alone, without that first look: for a year known to need
// it, so that a mend waiting for the locks reads nothing while they are
// busy.
LinkInResult LinkInUnreachedRecordsLocked(const QString& schoolYear, const ZigenTable& zigen, int lockWaitMs);
// That first look alone, without the locks: true when the year's record
// files (their numbers taken straight from the folder's names) and the lists
// as `history` and `drafts` hold them show a record to link in or a line to
// take out (a record that a draft line names is read to tell).
bool UnreachedRecordsSeen(const QString& schoolYear, const HistoryList& history, const QStringList& drafts);

// The highest record number of `schoolYear` that the history (plain lines)
// or the draft list holds; 0 when none.
int HighestListedNumber(const QString& schoolYear, const QStringList& plainHistory, const QStringList& drafts);

// Shown when the lock could not be had (`why`): the form stays as it was,
// so the nurse can press the button again.
QString SharedBusyMessage(plat::LockBusy why = plat::LockBusy::HolderSeen);

} // namespace carelog
