#include "historyrebuild.h"

#include "history.h"
#include "record.h"

#include "common/datatree.h"
#include "common/linefile.h"
#include "platform/filelock.h"
#include "platform/files.h"

namespace carelog {

QString RebuildHistoryLine(const KirokuValues& v)
{
    return QStringList{v.number,     v.date,       v.dayNumber, v.weekday.value_or(QString()),
                       v.inMinutes,  v.inPeriod,   v.outMinutes, v.outPeriod,
                       v.pupilId,    v.rosterKey,  v.name,       HomeroomText(v),
                       v.staff}
        .join(u',');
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
    for (const std::optional<KirokuValues>& v : values) {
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
    const QStringList names = RecordFileNames(schoolYear);
    if (names.isEmpty())
        return {RebuildResult::NoRecords, {}};
    // The long read happens before the lock; under it the folder is read once
    // more, which parses only the records added or changed meanwhile.
    if (!cache.readFolder(folder, names, progress))
        return {RebuildResult::Cancelled, {}};
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath(schoolYear));
    if (!lock)
        return {RebuildResult::Busy, {}};
    Rebuilt rebuilt;
    rebuilt.history = historyOf(*cache.readFolder(folder, RecordFileNames(schoolYear)));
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
