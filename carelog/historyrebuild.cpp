#include "historyrebuild.h"

#include "history.h"
#include "record.h"

#include "common/datatree.h"
#include "common/linefile.h"
#include "platform/filelock.h"
#include "platform/filestamp.h"
#include "platform/files.h"

namespace carelog {

QString RebuildHistoryLine(const KirokuValues& v)
{
    const QString homeroom = HomeroomText(v);
    const QStringView fields[] = {
        v.number,  v.date,      v.dayNumber, v.weekday ? QStringView(*v.weekday) : QStringView(),
        v.inMinutes, v.inPeriod, v.outMinutes, v.outPeriod,
        v.pupilId, v.rosterKey, v.name,      homeroom,
        v.staff};
    QString line = fields[0].toString();
    for (std::size_t i = 1; i < std::size(fields); ++i) {
        line += u',';
        line += fields[i];
    }
    return line;
}

namespace {

bool fourDigits(const QString& text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The history lines of the finished records among `values`, in order; a
// record whose values make no history line (a damaged number) gives none.
QStringList historyOf(const KirokuCache::Values& values)
{
    QStringList history;
    for (const KirokuRecord& v : values) {
        if (!v || !v->finished)
            continue;
        const QString line = RebuildHistoryLine(*v);
        if (IsHistoryLine(line))
            history << ScrambleText(line);
    }
    return history;
}

} // namespace

Rebuilt RebuildHistory(const QString& schoolYear, KirokuCache& cache,
                      const std::function<bool(int done, int total)>& progress)
{
    if (schoolYear.isEmpty())
        return {RebuildResult::NoYear, {}};
    if (!fourDigits(schoolYear))
        return {RebuildResult::BadYear, {}};
    const QString folder = tavor::RecordFolder(schoolYear);
    if (!plat::folderExists(folder))
        return {RebuildResult::NoFolder, {}};
    // The folder and the history as the reading begins: a save into the
    // folder changes the one, and every visit finished changes the other.
    const std::optional<plat::FileStamp> folderBefore = plat::folderStamp(folder);
    const std::optional<plat::FileStamp> historyBefore = plat::fileStamp(tavor::RirekiPath(schoolYear));
    const QStringList names = RecordFileNames(schoolYear);
    if (names.isEmpty())
        return {RebuildResult::NoRecords, {}};
    // The long read happens before the lock.
    std::optional<KirokuCache::Values> values = cache.readFolder(folder, names, progress);
    if (!values)
        return {RebuildResult::Cancelled, {}};
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath(schoolYear));
    if (!lock)
        return {RebuildResult::Busy, {}};
    // Under the lock the reading stands when neither changed since; else the
    // folder is read once more, which parses only the records added or
    // changed meanwhile.
    if (plat::folderStamp(folder) != folderBefore || plat::fileStamp(tavor::RirekiPath(schoolYear)) != historyBefore)
        values = cache.readFolder(folder, RecordFileNames(schoolYear));
    Rebuilt rebuilt;
    rebuilt.history = historyOf(*values);
    if (!SaveHistoryLocked(schoolYear, rebuilt.history, *lock))
        return {RebuildResult::Busy, {}};
    return rebuilt;
}

QString RebuildMessage(RebuildResult result, const QString& schoolYear)
{
    switch (result) {
    case RebuildResult::Done:
        return schoolYear + QStringLiteral("年度の履歴ファイルを保存しました。");
    case RebuildResult::NoYear:
        return QStringLiteral("年度を指定して下さい。");
    case RebuildResult::BadYear:
        return QStringLiteral("年度は４桁の数字で指定して下さい。");
    case RebuildResult::NoFolder:
        return schoolYear + QStringLiteral("年度のデータフォルダがありません。");
    case RebuildResult::NoRecords:
        return schoolYear + QStringLiteral("年度の記録ファイルがありません。");
    case RebuildResult::Busy:
        return QStringLiteral("他の端末が保存中です。もう一度実行して下さい。");
    case RebuildResult::Cancelled:
        return {};
    }
    return {};
}

} // namespace carelog
