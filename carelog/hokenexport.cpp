/*
 * Builds the text of the month list export and of the individual sheet (個票) export, and writes
 * each to its file in one atomic replacement. Both take only the list rows that are not locked;
 * the sheet export further keeps the marked rows and reads each one's record file through the
 * cache. Lines are joined by ExportLine, and ExportFileBytes counts the characters it had to
 * replace, which ReplacedCharactersNote turns into the nurse's note. When no line results, no file
 * is written.
 */
#include "hokenexport.h"

#include "abbrev.h"
#include "exportfile.h"
#include "timeconv.h"

#include "common/datatree.h"
#include "platform/files.h"

namespace carelog {

namespace {

// Field 0 is the sequence number, fields 1 to 10 and kCopyIndexColumn come from the row, and every
// other field stays empty.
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

// The sequence counts exported rows only, from 1, so locked rows leave no gaps in the numbering.
QString listLine(int sequence, const ListRow& row)
{
    QStringList fields(kListLineFields);
    fields[0] = QString::number(sequence);
    for (int c = 1; c <= 10; ++c)
        fields[c] = row[c];
    fields[kCopyIndexColumn] = row[kCopyIndexColumn];
    return ExportLine(fields);
}

// With no lines nothing is written and the result is left as default-constructed; after a write,
// the file's presence decides between written and missing.
Exported writeExport(const QString& path, const QStringList& lines)
{
    Exported exported;
    if (lines.isEmpty())
        return exported;
    plat::writeFileAtomic(path, ExportFileBytes(lines, &exported.replaced));
    exported.result = plat::fileExists(path) ? kExportWritten : kExportMissing;
    return exported;
}

// Splits the roster key as 1, 2 and 2 characters, e.g. "10305" gives "1年03組05席"; a shorter key
// gives shorter or empty pieces.
QString seatText(QStringView key)
{
    return key.mid(0, 1).toString() + u'年' + key.mid(1, 2).toString() + u'組' + key.mid(3, 2).toString() + u'席';
}

} // namespace

QString ReplacedCharactersNote(int replaced)
{
    if (replaced <= 0)
        return {};
    return QStringLiteral("\n（Shift-JISにない文字 %1 文字は「?」に置き換えました。）").arg(replaced);
}

// A month that MonthOfText recognises becomes its number; otherwise a trailing "月" is cut so the
// title does not carry it twice.
QString MonthListTitle(const ListHeading& heading)
{
    QString month = heading.month;
    if (const int m = MonthOfText(month); m != 0)
        month = QString::number(m);
    else if (month.endsWith(u'月'))
        month.chop(1);
    return ExportLine({heading.schoolYear + QStringLiteral("年度") + month + QStringLiteral("月の保健室利用記録一覧"),
                       heading.today});
}

QStringList MonthListLines(int mode, const KitiranList& list, const ListHeading& heading)
{
    const QList<const ListRow*> rows = exportedRows(list);
    if (rows.isEmpty())
        return {};
    QStringList lines{MonthListTitle(heading)};
    // The second line tells print from preview ("0,0" or "0,1"); any other mode adds no such line.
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

Exported ExportMonthList(int mode, const QString& path, const KitiranList& list, const ListHeading& heading)
{
    return writeExport(path, MonthListLines(mode, list, heading));
}

// An unreadable or missing record gives an empty line, which KohyoLines drops. With a homeroom
// name, that name fills the teacher field and the homeroom text the next; without one, the
// homeroom text comes first and the next field is empty.
QString BuildKohyoLine(const QString& name, const QString& schoolYear, const ZigenTable& zigen,
                       KirokuCache& cache)
{
    const KirokuRecord found = cache.read(tavor::RecordFolder(schoolYear) + u'\\' + name);
    if (!found)
        return {};
    const KirokuValues& v = *found;
    return ExportLine({
        v.number,
        v.pin >= 1 ? kLockedText : kOpenText,
        VisitDateText(v, QStringLiteral("("), QStringLiteral(")")),
        v.pupilId.toString(),
        seatText(v.rosterKey),
        v.name.toString(),
        v.homeroomName.value_or(v.homeroom).toString(),
        v.homeroomName ? v.homeroom.toString() : QString(),
        v.staff.toString(),
        VisitTimesText(v),
        VisitPeriodsText(v, zigen),
        DayNumberToDate(v.injuryDay) + u' ' + MinutesToTime(v.injuryMinutes),
        BasyoText(v.geka),
        v.temperature.toString(),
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
        // The record file name is the school year, "_" and the row's column 3.
        const QString line = BuildKohyoLine(schoolYear + u'_' + (*row)[3], schoolYear, zigen, cache);
        if (!line.isEmpty())
            printLines << line;
    }
    if (printLines.isEmpty())
        return {};
    // The header's second line is "1,1" only when preview is 1; any other value gives "1,0".
    return QStringList{QStringLiteral("保健室利用記録・個票印刷,") + today,
                       preview == 1 ? QStringLiteral("1,1") : QStringLiteral("1,0")}
           + printLines;
}

Exported ExportKohyo(int preview, const QString& path, const KitiranList& list, const QString& schoolYear,
                     const QString& today, const ZigenTable& zigen, KirokuCache& cache)
{
    return writeExport(path, KohyoLines(preview, list, schoolYear, today, zigen, cache));
}

} // namespace carelog
