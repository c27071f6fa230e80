#include "visitstore.h"

#include "common/datatree.h"
#include "history.h"
#include "historylist.h"
#include "record.h"
#include "visitinput.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <QFile>
#include <vector>

namespace carelog {

namespace {

// Fields 0 and 1 of a draft-list line: its record number and visit date.
QStringList draftKey(const QString& line)
{
    const QStringList fields = tavor::SplitCommaText(line);
    return {tavor::fieldAt(fields, 0), tavor::fieldAt(fields, 1)};
}

// The record number of a scrambled history line: its first field, when it is
// a record number written as one.
int historyLineNumber(const QString& scrambledLine)
{
    return HistoryLineNumber(UnscrambleText(scrambledLine));
}

} // namespace

NewRecord CreateRecordFile(const QString& schoolYear, int proposed,
                           const std::function<QString(int number)>& build, plat::FileLock& historyLock)
{
    return ClaimRecordNumber(schoolYear, proposed, [&](int number, const QString& path) {
        return plat::createFileLocked(path, RecordFileBytes(build(number)), historyLock);
    });
}

NewRecord ClaimRecordNumber(const QString& schoolYear, int proposed,
                            const std::function<plat::CreateResult(int number, const QString& path)>& create)
{
    plat::createFolder(tavor::RecordFolder(schoolYear));
    for (int number = std::max(proposed, 1); number <= tavor::kMaxRecordNumber; ++number) {
        const QString path = tavor::RecordPath(schoolYear, number);
        if (plat::fileExists(path))
            continue;
        QStringList unconfirmed;
        switch (plat::keepCommitted([&] { return create(number, path); }, plat::CreateResult::Created, unconfirmed)) {
        case plat::CreateResult::Created:
            return {NewRecord::Outcome::Created, number, unconfirmed};
        case plat::CreateResult::Exists:
            continue;
        case plat::CreateResult::LockLost:
            return {NewRecord::Outcome::LockLost, 0, {}};
        }
    }
    return {NewRecord::Outcome::NumbersFull, 0, {}};
}

void RewriteRecordFile(const QString& path, const QString& scrambled)
{
    plat::writeFileAtomic(path, RecordFileBytes(scrambled));
}

void RemoveRecordFile(const QString& path)
{
    plat::removeFile(path);
}

void PutHistoryLine(QStringList& history, int number, const QString& scrambledLine)
{
    history.removeIf([number](const QString& line) { return historyLineNumber(line) == number; });
    InsertHistoryLine(history, scrambledLine);
}

bool HistoryHasRecord(const QStringList& history, int number)
{
    return std::any_of(history.begin(), history.end(),
                       [number](const QString& line) { return historyLineNumber(line) == number; });
}

SharedUpdate AddHistoryLineShared(const QString& schoolYear, QStringList& history,
                                 const QString& scrambledLine)
{
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath(schoolYear));
    if (!lock)
        return SharedUpdate::Busy;
    QStringList merged;
    LoadRireki(schoolYear, merged);
    InsertHistoryLine(merged, scrambledLine);
    if (!SaveHistoryLocked(schoolYear, merged, *lock))
        return SharedUpdate::Busy;
    history = merged;
    return SharedUpdate::Done;
}

SharedUpdate UpdateDraftListShared(tavor::LineList& drafts,
                                  const std::function<void(QStringList& lines)>& change)
{
    const auto lock = plat::FileLock::acquire(tavor::kKakikakeLockPath);
    if (!lock)
        return SharedUpdate::Busy;
    tavor::LineList fresh;
    fresh.encoding = drafts.encoding;
    LoadDraftList(fresh);
    change(fresh.lines);
    if (!SaveDraftListLocked(fresh, *lock))
        return SharedUpdate::Busy;
    drafts = fresh;
    return SharedUpdate::Done;
}

void RemoveDraftLine(QStringList& lines, const QString& line)
{
    const QStringList key = draftKey(line);
    lines.removeIf([&](const QString& other) { return draftKey(other) == key; });
}

void PutDraftLine(QStringList& lines, const QString& line)
{
    RemoveDraftLine(lines, line);
    lines << line;
}

namespace {

// A set of record numbers of a year, one place for each number.
using RecordNumbers = std::vector<bool>;

RecordNumbers noRecordNumbers()
{
    return RecordNumbers(tavor::kMaxRecordNumber + 1, false);
}

void addNumber(RecordNumbers& numbers, int number)
{
    if (tavor::ValidRecordNumber(number))
        numbers[std::size_t(number)] = true;
}

// The record numbers of a year's record files, taken straight from the
// names the folder gives.
RecordNumbers recordNumbers(const QString& schoolYear)
{
    RecordNumbers numbers = noRecordNumbers();
    plat::forEachFileName(tavor::RecordFolder(schoolYear), [&](const char* name) {
        addNumber(numbers, tavor::RecordNumberOfFileName(schoolYear, QLatin1StringView(name)));
    });
    return numbers;
}

// The record numbers of a year that the history's lines (their numbers)
// reach.
RecordNumbers historyNumbers(const QList<int>& lineNumbers)
{
    RecordNumbers numbers = noRecordNumbers();
    for (int number : lineNumbers)
        addNumber(numbers, number);
    return numbers;
}

RecordNumbers historyNumbers(const QStringList& scrambledLines)
{
    RecordNumbers numbers = noRecordNumbers();
    for (const QString& line : scrambledLines)
        addNumber(numbers, historyLineNumber(line));
    return numbers;
}

// The record numbers of a year that the draft list names.
RecordNumbers draftNumbers(const QString& schoolYear, const QStringList& drafts)
{
    RecordNumbers numbers = noRecordNumbers();
    for (const QString& line : drafts) {
        const std::optional<DraftRef> ref = DraftRefOf(line);
        if (ref && ref->schoolYear == schoolYear)
            addNumber(numbers, ref->number);
    }
    return numbers;
}

// A record file as the repair sees it: its lines, and whether it is
// finished; nullopt for an empty or unreadable file, which is passed over.
struct RecordSeen {
    QStringList lines;
    bool finished = false;
};

std::optional<RecordSeen> seeRecord(const QString& schoolYear, int number)
{
    const std::optional<QByteArray> bytes = plat::readFileIfPresent(tavor::RecordPath(schoolYear, number));
    const std::optional<QString> text = bytes ? RecordTextOfBytes(*bytes) : std::nullopt;
    if (!text)
        return std::nullopt;
    RecordSeen seen{SplitRecordLines(*text)};
    const std::optional<bool> finished = RecordIsFinished(seen.lines);
    if (!finished)
        return std::nullopt;
    seen.finished = *finished;
    return seen;
}

// What the lists of a year lack or hold wrongly: every finished record has
// exactly one history line and no draft line, every draft its draft line.
// A record that a history line reaches and no draft line is as it should be,
// and is not read; one that a draft line names is read, since a terminal
// that stopped while finishing a draft leaves the record finished with its
// draft line still there.
class ListRepair {
public:
    ListRepair(const QString& schoolYear, RecordNumbers history, const QStringList& drafts)
        : year_(schoolYear), history_(std::move(history)), drafts_(draftNumbers(schoolYear, drafts))
    {
    }

    // Calls `repair(number, record)` for each record whose lines are not as
    // they should be, in the order of their numbers; stops early when
    // `repair` returns false.
    template <typename Repair>
    void forEach(Repair repair) const
    {
        const RecordNumbers records = recordNumbers(year_);
        for (int number = 1; number <= tavor::kMaxRecordNumber; ++number) {
            if (!records[std::size_t(number)])
                continue;
            const bool lined = inHistory(number);
            const bool drafted = inDrafts(number);
            if (lined && !drafted)
                continue;
            const std::optional<RecordSeen> record = seeRecord(year_, number);
            if (!record)
                continue;
            const bool wrong = record->finished ? !lined || drafted : !drafted;
            if (wrong && !repair(number, *record))
                return;
        }
    }

    bool needed() const
    {
        bool found = false;
        forEach([&found](int, const RecordSeen&) {
            found = true;
            return false;
        });
        return found;
    }

    bool inHistory(int number) const { return history_[std::size_t(number)]; }
    bool inDrafts(int number) const { return drafts_[std::size_t(number)]; }

private:
    QString year_;
    RecordNumbers history_;
    RecordNumbers drafts_;
};

// Takes out of the draft list every line of record `number` of `schoolYear`.
void removeDraftLinesOf(QStringList& drafts, const QString& schoolYear, int number)
{
    drafts.removeIf([&](const QString& line) {
        const std::optional<DraftRef> ref = DraftRefOf(line);
        return ref && ref->schoolYear == schoolYear && ref->number == number;
    });
}

} // namespace

int HighestListedNumber(const QString& schoolYear, const QStringList& plainHistory, const QStringList& drafts)
{
    int highest = 0;
    for (const QString& line : plainHistory)
        highest = std::max(highest, HistoryLineNumber(line));
    for (const QString& line : drafts) {
        const std::optional<DraftRef> ref = DraftRefOf(line);
        if (ref && ref->schoolYear == schoolYear)
            highest = std::max(highest, ref->number);
    }
    return highest;
}

bool UnreachedRecordsSeen(const QString& schoolYear, const HistoryList& history, const QStringList& drafts)
{
    return ListRepair(schoolYear, historyNumbers(history.numbers()), drafts).needed();
}

LinkInResult LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen, int lockWaitMs)
{
    HistoryList history(schoolYear);
    history.refresh();
    tavor::LineList drafts;
    LoadDraftList(drafts);
    return LinkInUnreachedRecords(schoolYear, zigen, history, drafts.lines, lockWaitMs);
}

LinkInResult LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen,
                                    const HistoryList& knownHistory, const QStringList& knownDrafts, int lockWaitMs)
{
    // A first look without the locks: most starts find nothing to do.
    if (!UnreachedRecordsSeen(schoolYear, knownHistory, knownDrafts))
        return {};
    return LinkInUnreachedRecordsLocked(schoolYear, zigen, lockWaitMs);
}

LinkInResult LinkInUnreachedRecordsLocked(const QString& schoolYear, const ZigenTable& zigen, int lockWaitMs)
{
    QStringList history;
    tavor::LineList drafts;

    LinkInResult result;
    result.busy = true;
    const plat::FileLock::Held locks
        = plat::FileLock::acquireAll({tavor::RirekiLockPath(schoolYear), tavor::kKakikakeLockPath}, lockWaitMs,
                                     &result.busyWhy);
    if (locks.empty())
        return result;
    plat::FileLock& historyLock = *locks.front();
    plat::FileLock& draftLock = *locks.back();
    LoadRireki(schoolYear, history);
    LoadDraftList(drafts);
    const ListRepair repair(schoolYear, historyNumbers(history), drafts.lines);
    int historyChanges = 0, draftChanges = 0;
    repair.forEach([&](int number, const RecordSeen& record) {
        const VisitEntry e = VisitOfRecord(record.lines, zigen, tavor::DecimalValue(schoolYear));
        if (!record.finished) {
            PutDraftLine(drafts.lines, BuildKakikakeLine(e, number));
            ++draftChanges;
            return true;
        }
        if (!repair.inHistory(number)) {
            PutHistoryLine(history, number, ScrambleText(BuildRirekiLine(e, number)));
            ++historyChanges;
        }
        if (repair.inDrafts(number)) {
            removeDraftLinesOf(drafts.lines, schoolYear, number);
            ++draftChanges;
        }
        return true;
    });
    // The history first: a finished record keeps its draft line until its
    // history line is there.
    const auto saved = [&result](const auto& save) { return plat::keepCommitted(save, true, result.unconfirmed); };
    if (historyChanges > 0 && !saved([&] { return SaveHistoryLocked(schoolYear, history, historyLock); }))
        return result;
    result.historyLines = historyChanges;
    if (draftChanges > 0 && !saved([&] { return SaveDraftListLocked(drafts, draftLock); }))
        return result;
    result.draftLines = draftChanges;
    result.busy = false;
    return result;
}

QString SharedBusyMessage(plat::LockBusy why)
{
    if (why == plat::LockBusy::NoAnswer)
        return QStringLiteral("共有フォルダが応答しません。もう一度登録して下さい。");
    return QStringLiteral("他の端末が保存中です。もう一度登録して下さい。");
}

} // namespace carelog
