#include "registration.h"

#include "history.h"
#include "record.h"
#include "visitstore.h"

#include "common/datatree.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <algorithm>
#include <utility>

namespace carelog {

Registration::Registration(HistoryList& history, tavor::LineList& drafts, const ZigenTable* zigen)
    : history_(history), drafts_(drafts), zigen_(zigen)
{
}

void Registration::startNew(const QString& schoolYear)
{
    schoolYear_ = schoolYear;
    record_.reset();
}

void Registration::startOpened(const StoredRecord& record, const QString& schoolYear)
{
    schoolYear_ = schoolYear;
    record_ = record;
}

RegisterResult Registration::registerVisit(const VisitEntry& e, RegisterKind kind)
{
    RegisterResult result;
    try {
        result.outcome = store(e, kind == RegisterKind::Draft, result);
    } catch (const plat::PlatformError& error) {
        result.outcome = RegisterOutcome::Failed;
        result.message = error.message();
    }
    if (result.outcome != RegisterOutcome::Done)
        result.unconfirmed.clear(); // what was not confirmed was taken back, or is told by the failure
    return result;
}

RegisterOutcome Registration::store(const VisitEntry& e, bool draft, RegisterResult& result)
{
    const QString year = record_ ? record_->schoolYear : schoolYear_;
    const int proposed = tavor::DecimalValue(e.page);
    if (!record_ && !tavor::ValidRecordNumber(proposed))
        return RegisterOutcome::NumbersFull;
    const QString oldDraftLine = record_ ? record_->draftLine : QString();
    const bool draftsChange = draft || !oldDraftLine.isEmpty();

    // The locks first: a busy lock leaves nothing written.
    QStringList lockPaths{tavor::RirekiLockPath(year)};
    if (draftsChange)
        lockPaths << tavor::kKakikakeLockPath;
    HeldLocks locks = plat::FileLock::acquireAll(lockPaths, plat::FileLock::kDefaultWaitMs, &result.busyWait);
    if (locks.empty())
        return RegisterOutcome::Busy;
    plat::FileLock& historyLock = *locks.front();
    if (!record_ && !draft)
        return storeNewFinished(e, year, proposed, locks, result);
    plat::FileLock* draftLock = draftsChange ? locks.back().get() : nullptr;

    // The record, then its lines. A file whose rename has happened stays,
    // also when the disk did not confirm it: the steps go on, and a failure
    // takes back only what is not yet committed.
    StoredRecord record;
    bool created = false;
    if (record_) {
        record = *record_;
        // An opened draft that another terminal finished meanwhile stays
        // finished: saving it as a draft again would leave a draft with a
        // history line.
        if (draft && !record.draftLine.isEmpty()) {
            HistoryList history(year);
            history.refresh();
            if (HistoryHasRecord(history.lines(), record.number))
                return RegisterOutcome::FinishedElsewhere;
        }
        plat::keepCommitted([&] { RewriteRecordFile(record.path, BuildHokenRecord(e, record.number, draft)); },
                            result.unconfirmed);
    } else {
        const NewRecord made = CreateRecordFile(
            year, proposed, [&e, draft](int n) { return BuildHokenRecord(e, n, draft); }, historyLock);
        if (made.outcome == NewRecord::Outcome::NumbersFull)
            return RegisterOutcome::NumbersFull;
        if (made.outcome == NewRecord::Outcome::LockLost)
            return RegisterOutcome::Busy;
        record.path = tavor::RecordPath(year, made.number);
        record.number = made.number;
        record.schoolYear = year;
        created = true;
        result.numberTaken = made.number != proposed;
        result.unconfirmed << made.unconfirmed;
    }

    // Its lines, read afresh under the locks and written back.
    const auto linkIn = [&]() -> bool {
        if (!draft) {
            // The history is written back whole from the file as it stands,
            // read again under the lock.
            const bool current = year == history_.schoolYear();
            HistoryList history = current ? history_ : HistoryList(year);
            history.rereadLocked();
            history.put(record.number, ScrambleText(BuildRirekiLine(e, record.number)));
            if (!plat::keepCommitted([&] { return history.saveLocked(historyLock); }, true, result.unconfirmed))
                return false;
            if (current)
                history_ = history;
        }
        if (draftsChange) {
            tavor::LineList drafts;
            drafts.encoding = drafts_.encoding;
            LoadDraftList(drafts);
            if (!oldDraftLine.isEmpty())
                RemoveDraftLine(drafts.lines, oldDraftLine);
            record.draftLine = draft ? BuildKakikakeLine(e, record.number) : QString();
            if (draft)
                PutDraftLine(drafts.lines, record.draftLine);
            if (!plat::keepCommitted([&] { return SaveDraftListLocked(drafts, *draftLock); }, true,
                                     result.unconfirmed))
                return false;
            drafts_ = drafts;
        }
        return true;
    };
    bool linked = false;
    try {
        linked = linkIn();
    } catch (const plat::PlatformError&) {
        if (created)
            RemoveRecordFile(record.path);
        throw;
    }
    if (!linked) {
        if (created)
            RemoveRecordFile(record.path);
        return RegisterOutcome::Busy;
    }
    record_ = record;
    if (!stillHeld(locks))
        relinkYear(year, record.number, !draft, false, locks, result);
    return RegisterOutcome::Done;
}

RegisterOutcome Registration::storeNewFinished(const VisitEntry& e, const QString& year, int proposed,
                                               HeldLocks& locks, RegisterResult& result)
{
    // The record file and the history with its line are written as one step;
    // the history in memory is brought up to date under the lock first (see
    // HistoryList::saveWithNewRecordLocked).
    HistoryList other;
    HistoryList& history = year == history_.schoolYear() ? history_ : (other = HistoryList(year));
    int tried = 0;
    bool endUnknown = false;
    NewRecord made;
    try {
        made = ClaimRecordNumber(year, proposed, [&](int number, const QString& path) {
            tried = number;
            return history.saveWithNewRecordLocked(number, ScrambleText(BuildRirekiLine(e, number)), path,
                                                   RecordFileBytes(BuildHokenRecord(e, number, false)),
                                                   *locks.front());
        });
    } catch (const plat::PlatformError& error) {
        if (error.kind() != plat::PlatformError::Kind::EndUnknown)
            throw;
        // The record is in place, but its line could be neither added nor
        // cut back: the history may end with part of it.
        made = {NewRecord::Outcome::Created, tried, error.unconfirmedBeside()};
        endUnknown = true;
    }
    if (made.outcome == NewRecord::Outcome::NumbersFull)
        return RegisterOutcome::NumbersFull;
    if (made.outcome == NewRecord::Outcome::LockLost)
        return RegisterOutcome::Busy;
    StoredRecord record;
    record.path = tavor::RecordPath(year, made.number);
    record.number = made.number;
    record.schoolYear = year;
    record_ = record;
    result.numberTaken = made.number != proposed;
    result.unconfirmed = made.unconfirmed;
    if (endUnknown || !stillHeld(locks))
        relinkYear(year, made.number, true, endUnknown, locks, result);
    return RegisterOutcome::Done;
}

const ZigenTable& Registration::zigen() const
{
    static const ZigenTable noZigen;
    return zigen_ ? *zigen_ : noZigen;
}

bool Registration::stillHeld(HeldLocks& locks)
{
    return std::all_of(locks.begin(), locks.end(), [](const auto& lock) { return lock->stillMine(); });
}

void Registration::relinkYear(const QString& year, int number, bool finished, bool endUnknown, HeldLocks& locks,
                              RegisterResult& result)
{
    locks.clear();
    if (year == history_.schoolYear())
        history_.forget();
    try {
        const LinkInResult linked = LinkInUnreachedRecords(year, zigen());
        const HistoryList fresh = rereadLists(year);
        if (linked.busy) {
            result.historyMending = true;
            result.mendWait = linked.busyWhy;
            result.lineAwaitsMend = endUnknown;
            return;
        }
        result.relinked = linked;
        result.unconfirmed << linked.unconfirmed;
        const bool lined = fresh.numbers().contains(number);
        result.lineMissing = finished && !lined;
        // A line added without its sync is on the disk only once a whole
        // write of the history, synced, has followed.
        if (endUnknown && lined && linked.historyLines == 0)
            result.unconfirmed << tavor::RirekiPath(year);
    } catch (const plat::PlatformError&) {
        // The record is stored all the same; whether its line is there is
        // not known, and the next repair sees to it.
        result.lineMissing = finished;
    }
}

HistoryList Registration::rereadLists(const QString& year)
{
    HistoryList fresh(year);
    fresh.refresh();
    if (year == history_.schoolYear())
        history_ = fresh;
    tavor::LineList drafts;
    drafts.encoding = drafts_.encoding;
    LoadDraftList(drafts);
    drafts_ = drafts;
    return fresh;
}

} // namespace carelog
