#pragma once
// Registration of a visit on the shared folder ("登録" and "書きかけ登録"): the
// record file and where it goes, the history line of a finished visit, the
// draft line of a draft, under the locks that many terminals share. The
// window reads its controls into the visit, calls registerVisit and shows
// the outcome. A registration completes or leaves nothing behind: its locks
// are taken before anything is written, and a new record that could not be
// linked in is taken back, so no record exists without its history or draft
// line. A file once renamed into place is never taken back: a failure after
// the rename (the disk not confirming it) lets the registration go on to its
// end, and it is done, with the file named.
#include "entry.h"
#include "historylist.h"
#include "visitstore.h"
#include "zigen.h"

#include "common/linefile.h"
#include "platform/filelock.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace carelog {

enum class RegisterKind {
    Finished, // "登録"
    Draft,    // "書きかけ登録"
};

enum class RegisterOutcome {
    Done,
    Busy,        // another terminal holds a lock: press again
    NumbersFull, // no record number up to 9999 is free
    Failed,      // a file could not be written; `message` names it
    FinishedElsewhere, // a draft saved again that another terminal finished meanwhile
};

struct RegisterResult {
    RegisterOutcome outcome = RegisterOutcome::Done;
    QString message; // for Failed: the default error message naming the file
    // For Busy: why the locks could not be had (a lock lost meanwhile is
    // another terminal's doing).
    plat::LockBusy busyWait = plat::LockBusy::HolderSeen;
    // A new record stored under another number than the proposed one, which
    // another terminal took meanwhile.
    bool numberTaken = false;
    // Done, but these files are in place without the disk's confirmation
    // (their folder's sync failed after the rename).
    QStringList unconfirmed;
    // Done, the record in place, but its history line could not be written:
    // the start-up repair, or an idle terminal's, links it in.
    bool lineMissing = false;
    // Done, but the year's lists, which a write past a lost lock (or an
    // added line neither written nor cut back) may have damaged, could not
    // be mended yet: the locks could not be had (`mendWait` says why). The
    // mend is left to the window (see HistoryMend).
    bool historyMending = false;
    plat::LockBusy mendWait = plat::LockBusy::HolderSeen;
    // The mend is needed because the record's line was neither added nor
    // cut back (else because the lock was found lost): the line is confirmed
    // only once the mend writes the history whole.
    bool lineAwaitsMend = false;
    // The year's records were linked in again under fresh locks: what the
    // relink did. Any mend of the year left waiting is then done.
    std::optional<LinkInResult> relinked;
};

// Where the open entry is stored, once it is.
struct StoredRecord {
    QString path;
    int number = 0;
    QString schoolYear;  // the year whose folder holds the record
    QString draftLine;   // its line in the draft list, while it is a draft
};

class Registration {
public:
    // `history` is the history of the current school year in memory and
    // `drafts` the draft list: registrations keep them as merged with what
    // other terminals wrote.
    // `zigen` names the periods of the draft lines that a relink builds from
    // the records (none: no names).
    Registration(HistoryList& history, tavor::LineList& drafts, const ZigenTable* zigen = nullptr);

    // A new visit follows, filed under `schoolYear`, whose history is the
    // one in memory.
    void startNew(const QString& schoolYear);
    // The entry is a stored record (a history hit or a draft), written back
    // where it was read from.
    void startOpened(const StoredRecord& record, const QString& schoolYear);
    // The stored record of the entry, once there is one.
    const std::optional<StoredRecord>& record() const { return record_; }

    // Stores the visit. A new visit takes the number of `e.page`, or the
    // next free one when another terminal took it. A finished visit's history
    // line replaces any line of its record, so a record has one line however
    // often, and from however many terminals, it is finished or corrected; a
    // draft that is finished loses its draft line at the same time.
    RegisterResult registerVisit(const VisitEntry& e, RegisterKind kind);

private:
    using HeldLocks = plat::FileLock::Held;
    RegisterOutcome store(const VisitEntry& e, bool draft, RegisterResult& result);
    RegisterOutcome storeNewFinished(const VisitEntry& e, const QString& year, int proposed, HeldLocks& locks,
                                     RegisterResult& result);
    // After a write under `locks` whose outcome is not known (a lock found
    // lost after it, so that another terminal may have written meanwhile and
    // the write landed over its lines; an added line neither written nor cut
    // back), nothing known of the year's lists is kept: the locks are let go,
    // the year's records are linked in again under fresh locks (every
    // finished record given its one history line, every draft its draft
    // line, the records being the truth) and the lists read again. Sets
    // `result.historyMending` when the locks could not be had (the mend is
    // left to the window), `result.relinked` when it was done, and
    // `result.lineMissing` when it failed and record `number`, finished,
    // still has no line. `endUnknown`: the record's line was added at the
    // history's end without its sync; unless the relink wrote the history
    // again itself, the file is named in `result.unconfirmed`.
    void relinkYear(const QString& year, int number, bool finished, bool endUnknown, HeldLocks& locks,
                    RegisterResult& result);
    // Reads the year's lists again after a relink; returns its history as
    // read.
    HistoryList rereadLists(const QString& year);
    // Whether every lock of `locks` is still this terminal's.
    static bool stillHeld(HeldLocks& locks);
    // The period names of the lines a relink builds (none: no names).
    const ZigenTable& zigen() const;

    HistoryList& history_;
    tavor::LineList& drafts_;
    const ZigenTable* zigen_;
    QString schoolYear_;
    std::optional<StoredRecord> record_;
};

} // namespace carelog
