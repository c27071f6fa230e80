#include "visitstore.h"

#include "common/datatree.h"
#include "history.h"
#include "record.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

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

bool folderWritable(const QString& path)
{
    const QFileInfo lock(plat::hostPath(path));
    const QFileInfo folder(lock.absolutePath());
    return folder.isDir() && folder.isWritable();
}

} // namespace

std::unique_ptr<plat::FileLock> TakeSharedLock(const QString& lockPath)
{
    auto lock = plat::FileLock::acquire(lockPath);
    if (!lock && !folderWritable(lockPath))
        throw plat::PlatformError(plat::PlatformError::Kind::Write, lockPath);
    return lock;
}

NewRecord CreateRecordFile(const QString& schoolYear, int proposed,
                           const std::function<QString(int number)>& build, plat::FileLock& historyLock)
{
    plat::createFolder(tavor::RecordFolder(schoolYear));
    for (int number = std::max(proposed, 1); number <= tavor::kMaxRecordNumber; ++number) {
        const QString path = tavor::RecordPath(schoolYear, number);
        if (plat::fileExists(path))
            continue;
        switch (plat::createFileLocked(path, RecordFileBytes(build(number)), historyLock)) {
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
    QFile::remove(plat::hostPath(path));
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
    const auto lock = TakeSharedLock(tavor::RirekiLockPath(schoolYear));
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
    const auto lock = TakeSharedLock(tavor::kKakikakeLockPath);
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

QString SharedBusyMessage()
{
    return QStringLiteral("他の端末が保存中です。もう一度登録して下さい。");
}

} // namespace carelog
