#include "visitstore.h"

#include "common/datatree.h"
#include "record.h"
#include "history.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"

namespace carelog {

namespace {

// Fields 0 and 1 of a draft-list line: its record number and visit date.
QStringList draftKey(const QString& line)
{
    const QStringList fields = tavor::SplitCommaText(line);
    return {tavor::fieldAt(fields, 0), tavor::fieldAt(fields, 1)};
}

} // namespace

int CreateRecordFile(const QString& schoolYear, int proposed,
                     const std::function<QString(int number)>& build)
{
    plat::createFolder(tavor::RecordFolder(schoolYear));
    for (int number = std::max(proposed, 1); number <= tavor::kMaxRecordNumber; ++number) {
        if (plat::createFileExclusive(tavor::RecordPath(schoolYear, number), RecordFileBytes(build(number))))
            return number;
    }
    return 0;
}

void RewriteRecordFile(const QString& path, const QString& scrambled)
{
    plat::writeFileAtomic(path, RecordFileBytes(scrambled));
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
    SaveHistory(schoolYear, merged);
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
    SaveDraftList(fresh);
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
