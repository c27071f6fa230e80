#include "hokenexport.h"

#include "abbrev.h"
#include "calendar.h"
#include "exportfile.h"
#include "timeconv.h"

#include "common/datatree.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

using tavor::DecimalValue;

namespace {

constexpr int kListLineFields = 22;

// The data rows that the exports take: every row that is not locked.
QList<const ListRow*> exportedRows(const KitiranList& list)
{
    QList<const ListRow*> rows;
    for (const ListRow& row : list.rows) {
        if (!IsLocked(row))
            rows << &row;
    }
    return rows;
}

QString listLine(int sequence, const ListRow& row)
{
    QStringList fields(kListLineFields);
    fields[0] = QString::number(sequence);
    for (int c = 1; c <= 10; ++c)
        fields[c] = row[c];
    fields[kCopyIndexColumn] = row[kCopyIndexColumn];
    return ExportLine(fields);
}

int writeExport(const QString& path, const QStringList& lines)
{
    if (lines.isEmpty())
        return kNothingToExport;
    plat::writeFileAtomic(path, ExportFileBytes(lines));
    return plat::fileExists(path) ? kExportWritten : kExportMissing;
}

QString seatText(const QString& key)
{
    return key.mid(0, 1) + u'年' + key.mid(1, 2) + u'組' + key.mid(3, 2) + u'席';
}

} // namespace

QString MonthListTitle(const ListHeading& heading)
{
    QString month = heading.month;
    if (month.endsWith(u'月'))
        month.chop(1);
    return heading.schoolYear + QStringLiteral("年度") + month + QStringLiteral("月の保健室利用記録一覧,")
           + heading.today;
}

QStringList MonthListLines(int mode, const KitiranList& list, const ListHeading& heading)
{
    const QList<const ListRow*> rows = exportedRows(list);
    if (rows.isEmpty())
        return {};
    QStringList lines{MonthListTitle(heading)};
    if (mode == kListPrint)
        lines << QStringLiteral("0,0");
    else if (mode == kListPrintPreview)
        lines << QStringLiteral("0,1");
    lines << ListTitles().join(u',') + u',';
    int sequence = 0;
    for (const ListRow* row : rows)
        lines << listLine(++sequence, *row);
    return lines;
}

int ExportMonthList(int mode, const QString& path, const KitiranList& list, const ListHeading& heading)
{
    return writeExport(path, MonthListLines(mode, list, heading));
}

QString BuildKohyoLine(const QString& name, const QString& schoolYear, const ZigenTable& zigen,
                       KirokuCache& cache)
{
    const std::optional<KirokuValues> found = cache.read(tavor::RecordFolder(schoolYear) + u'\\' + name);
    if (!found)
        return {};
    const KirokuValues& v = *found;
    const QString week = v.weekday ? WeekName(DecimalValue(*v.weekday)) : QString();
    return ExportLine({
        v.number,
        v.pin >= 1 ? kLockedText : kOpenText,
        v.date.mid(0, 4) + u'/' + v.date.mid(4, 2) + u'/' + v.date.mid(6, 2) + u'(' + week + u')',
        v.pupilId,
        seatText(v.rosterKey),
        v.name,
        v.homeroomName.value_or(v.homeroom),
        v.homeroomName ? v.homeroom : QString(),
        v.staff,
        MinutesToTime(v.inMinutes) + u'～' + MinutesToTime(v.outMinutes),
        PeriodName(zigen, DecimalValue(v.inPeriod)) + u'～' + PeriodName(zigen, DecimalValue(v.outPeriod)),
        DayNumberToDate(v.injuryDay) + u' ' + MinutesToTime(v.injuryMinutes),
        BasyoText(v.geka),
        v.temperature,
        NaikaText(v.naika),
        GekaText(v.geka),
        SonotaText(v.sonota),
        SyotiText(v.syoti),
        v.memo,
    });
}

QStringList KohyoLines(int preview, const KitiranList& list, const QString& schoolYear, const QString& today,
                       const ZigenTable& zigen, KirokuCache& cache)
{
    QStringList printLines;
    for (const ListRow* row : exportedRows(list)) {
        if (!IsMarked(*row))
            continue;
        const QString line = BuildKohyoLine(schoolYear + u'_' + (*row)[3], schoolYear, zigen, cache);
        if (!line.isEmpty())
            printLines << line;
    }
    if (printLines.isEmpty())
        return {};
    return QStringList{QStringLiteral("保健室利用記録・個票印刷,") + today,
                       preview == 1 ? QStringLiteral("1,1") : QStringLiteral("1,0")}
           + printLines;
}

int ExportKohyo(int preview, const QString& path, const KitiranList& list, const QString& schoolYear,
                const QString& today, const ZigenTable& zigen, KirokuCache& cache)
{
    return writeExport(path, KohyoLines(preview, list, schoolYear, today, zigen, cache));
}

} // namespace carelog
