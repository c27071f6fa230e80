#include "historylist.h"

#include "common/datatree.h"
#include "record.h"
#include "history.h"
#include "platform/files.h"

#include <algorithm>

namespace carelog {

HistoryList::HistoryList(QString schoolYear) : year_(std::move(schoolYear)) {}

bool HistoryList::refresh()
{
    const QString path = tavor::RirekiPath(year_);
    // The stamp is taken before the read: a file replaced in between is read
    // once more at the next refresh, never missed.
    const std::optional<plat::FileStamp> now = plat::fileStamp(path);
    if (now == stamp_)
        return false;
    const std::optional<QByteArray> bytes = now ? plat::readFileIfPresent(path) : std::nullopt;
    QStringList lines = bytes ? Utf16LELines(*bytes) : QStringList();
    if (!std::is_sorted(lines.begin(), lines.end()))
        std::stable_sort(lines.begin(), lines.end());
    QStringList plain;
    plain.reserve(lines.size());
    for (const QString& line : lines)
        plain << UnscrambleText(line);
    lines_ = std::move(lines);
    plain_ = std::move(plain);
    stamp_ = now;
    return true;
}

void HistoryList::put(int number, const QString& scrambledLine)
{
    // A line is the record's when its first field is the record number.
    const QString numberText = tavor::RecordNumberText(number);
    const auto isTheRecords = [&](const QString& line) {
        return line.startsWith(numberText) && (line.size() == numberText.size() || line.at(numberText.size()) == u',')
               && HistoryLineNumber(line) == number;
    };
    for (qsizetype i = plain_.size() - 1; i >= 0; --i) {
        if (isTheRecords(plain_.at(i))) {
            plain_.removeAt(i);
            lines_.removeAt(i);
        }
    }
    const auto at = std::upper_bound(lines_.begin(), lines_.end(), scrambledLine) - lines_.begin();
    lines_.insert(at, scrambledLine);
    plain_.insert(at, UnscrambleText(scrambledLine));
}

bool HistoryList::saveLocked(plat::FileLock& lock)
{
    if (!SaveHistoryLocked(year_, lines_, lock))
        return false;
    stamp_ = plat::fileStamp(tavor::RirekiPath(year_));
    return true;
}

plat::CreateResult HistoryList::saveWithNewRecordLocked(const QString& recordPath, const QByteArray& recordBytes,
                                                       plat::FileLock& lock)
{
    const QString path = tavor::RirekiPath(year_);
    const plat::CreateResult result
        = plat::createThenReplaceLocked(recordPath, recordBytes, path, HistoryFileBytes(lines_), lock);
    if (result == plat::CreateResult::Created)
        stamp_ = plat::fileStamp(path);
    return result;
}

} // namespace carelog
