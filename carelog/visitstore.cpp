#include "visitstore.h"

#include "common/datatree.h"
#include "history.h"
#include "record.h"
#include "visitinput.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <QFile>
#include <QSet>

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
        switch (create(number, path)) {
        case plat::CreateResult::Created:
            return {NewRecord::Outcome::Created, number};
        case plat::CreateResult::Exists:
            continue;
        case plat::CreateResult::LockLost:
            return {NewRecord::Outcome::LockLost, 0};
        }
    }
    return {NewRecord::Outcome::NumbersFull, 0};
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

// The record numbers of a year that its history or the draft list reaches.
QSet<int> reachedNumbers(const QString& schoolYear, const QStringList& history, const QStringList& drafts)
{
    QSet<int> reached;
    for (const QString& line : history)
        reached.insert(historyLineNumber(line));
    for (const QString& line : drafts) {
        const std::optional<DraftRef> ref = DraftRefOf(line);
        if (ref && ref->schoolYear == schoolYear)
            reached.insert(ref->number);
    }
    return reached;
}

// The record numbers of the year's record files that nothing reaches.
QList<int> unreachedNumbers(const QString& schoolYear, const QStringList& history, const QStringList& drafts)
{
    const QSet<int> reached = reachedNumbers(schoolYear, history, drafts);
    const QString prefix = schoolYear + u'_';
    QList<int> unreached;
    for (const QString& name : ListKirokuFiles(schoolYear)) {
        const QString digits = name.mid(prefix.size());
        const int number = tavor::DecimalValue(digits);
        if (name.startsWith(prefix) && digits == tavor::RecordNumberText(number) && tavor::ValidRecordNumber(number)
            && !reached.contains(number))
            unreached << number;
    }
    return unreached;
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

int LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen)
{
    QStringList history;
    tavor::LineList drafts;
    LoadRireki(schoolYear, history);
    LoadDraftList(drafts);
    return LinkInUnreachedRecords(schoolYear, zigen, history, drafts.lines);
}

int LinkInUnreachedRecords(const QString& schoolYear, const ZigenTable& zigen, const QStringList& knownHistory,
                           const QStringList& knownDrafts)
{
    // A first look without the locks: most starts find nothing to do.
    if (unreachedNumbers(schoolYear, knownHistory, knownDrafts).isEmpty())
        return 0;
    QStringList history;
    tavor::LineList drafts;

    const auto historyLock = plat::FileLock::acquire(tavor::RirekiLockPath(schoolYear));
    if (!historyLock)
        return 0;
    const auto draftLock = plat::FileLock::acquire(tavor::kKakikakeLockPath);
    if (!draftLock)
        return 0;
    LoadRireki(schoolYear, history);
    LoadDraftList(drafts);
    int linkedHistory = 0, linkedDrafts = 0;
    for (int number : unreachedNumbers(schoolYear, history, drafts.lines)) {
        const std::optional<QByteArray> bytes = plat::readFileIfPresent(tavor::RecordPath(schoolYear, number));
        const std::optional<QString> text = bytes ? RecordTextOfBytes(*bytes) : std::nullopt;
        if (!text)
            continue;
        const QStringList lines = SplitRecordLines(*text);
        const std::optional<bool> finished = RecordIsFinished(lines);
        if (!finished)
            continue;
        const VisitEntry e = VisitOfRecord(lines, zigen, tavor::DecimalValue(schoolYear));
        if (*finished) {
            PutHistoryLine(history, number, ScrambleText(BuildRirekiLine(e, number)));
            ++linkedHistory;
        } else {
            PutDraftLine(drafts.lines, BuildKakikakeLine(e, number));
            ++linkedDrafts;
        }
    }
    if (linkedHistory > 0 && !SaveHistoryLocked(schoolYear, history, *historyLock))
        return 0;
    if (linkedDrafts > 0 && !SaveDraftListLocked(drafts, *draftLock))
        return linkedHistory;
    return linkedHistory + linkedDrafts;
}

QString SharedBusyMessage()
{
    return QStringLiteral("他の端末が保存中です。もう一度登録して下さい。");
}

} // namespace carelog
