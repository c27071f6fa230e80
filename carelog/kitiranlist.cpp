/*
 * Builds a month's record list from a year's record files and keeps its row states. A protected
 * record shows "***" in columns 5 to 10, while its real texts and PIN sit in the `copy` row that
 * its column 14 indexes. Column 0 holds the 1-based data row number, led by "*" when marked.
 * IsLocked goes only by column 2's text, so the marks and unlocks need a list made by
 * BuildMonthList.
 */
#include "kitiranlist.h"

#include "abbrev.h"
#include "calendar.h"
#include "history.h"
#include "timeconv.h"
#include "visitinput.h"

#include "common/datatree.h"
#include "common/textrules.h"

namespace carelog {

using tavor::DecimalValue;

const QStringList& ListTitles()
{
    static const QStringList titles{
        QStringLiteral("整理番号"), QStringLiteral("担当者"),   QStringLiteral("秘密"),
        QStringLiteral("データ番号"), QStringLiteral("年月日曜"), QStringLiteral("生徒情報/担任"),
        QStringLiteral("利用時刻"), QStringLiteral("利用時限"), QStringLiteral("症状"),
        QStringLiteral("処置"),     QStringLiteral("所見"),
    };
    return titles;
}

int MonthOfText(const QString& month)
{
    // An empty text, or one led by anything but an ASCII digit, gives 0, which BuildMonthList
    // reads as every month.
    if (month.isEmpty() || month.at(0) < u'0' || month.at(0) > u'9')
        return 0;
    return DecimalValue(month);
}

QString VisitDateText(const KirokuValues& v, const QString& open, const QString& close)
{
    const QString week = v.weekday ? WeekName(DecimalValue(*v.weekday)) : QString();
    // The date is read as eight digits of year, month and day: "20191205" with open "/" gives
    // "2019/12/05/" and then the weekday name.
    return v.date.mid(0, 4) + u'/' + v.date.mid(4, 2) + u'/' + v.date.mid(6, 2) + open + week + close;
}

QString VisitTimesText(const KirokuValues& v)
{
    return MinutesToTime(v.inMinutes) + u'～' + MinutesToTime(v.outMinutes);
}

QString VisitPeriodsText(const KirokuValues& v, const ZigenTable& zigen)
{
    return PeriodName(zigen, DecimalValue(v.inPeriod)) + u'～' + PeriodName(zigen, DecimalValue(v.outPeriod));
}

QString SymptomText(const KirokuValues& v)
{
    QString text;
    // Each part appears only when its text is not empty; the internal and surgical parts end in
    // "/" and the last part does not.
    if (const QString naika = NaikaText(v.naika); !naika.isEmpty())
        text += QStringLiteral("[内科]") + naika + QStringLiteral("/体温:") + v.temperature.toString() + u'/';
    if (const QString geka = GekaText(v.geka); !geka.isEmpty())
        text += QStringLiteral("[外科]") + geka + u'/' + DayNumberToDate(v.injuryDay) + u' '
                + MinutesToTime(v.injuryMinutes) + u'/' + BasyoText(v.geka) + u'/';
    if (const QString sonota = SonotaText(v.sonota); !sonota.isEmpty())
        text += QStringLiteral("[他]") + sonota;
    return text;
}

ListRow MonthListRow(const KirokuValues& v, const ZigenTable& zigen)
{
    // Columns 0, 2 and 11 to 14 stay empty here; BuildMonthList fills 0 and 2, and 14 for a
    // protected record.
    ListRow row;
    row[1] = v.staff.toString();
    row[3] = v.number;
    row[4] = VisitDateText(v, QStringLiteral("/"));
    row[5] = v.rosterKey.toString() + u':' + v.name.toString() + u'/' + v.pupilId.toString() + u'('
             + HomeroomText(v) + u')';
    row[6] = VisitTimesText(v);
    row[7] = VisitPeriodsText(v, zigen);
    row[8] = SymptomText(v);
    row[9] = SyotiText(v.syoti);
    row[10] = v.memo;
    return row;
}

KitiranList BuildMonthList(const QString& schoolYear, const QString& month, const ZigenTable& zigen,
                           KirokuCache& cache)
{
    KitiranList list;
    const int m = MonthOfText(month);
    const QString folder = tavor::RecordFolder(schoolYear);
    // A year is a number: any other text names no folder.
    if (schoolYear.isEmpty() || !std::all_of(schoolYear.begin(), schoolYear.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return list;
    list.files = RecordFileNames(schoolYear);
    const KirokuCache::Values values = *cache.readFolder(folder, list.files);
    for (const KirokuRecord& v : values) {
        // Records that did not read are null and skipped. With m at 0 every month passes;
        // otherwise the month is the date's fifth and sixth characters.
        if (!v || (m != 0 && DecimalValue(v->date.mid(4, 2)) != m))
            continue;
        ListRow row = MonthListRow(*v, zigen);
        // The count is taken before the append, so the first row kept reads "1".
        row[0] = QString::number(list.rows.size() + 1);
        if (v->pin >= 1) {
            ListRow hidden;
            for (int c = kFirstHiddenColumn; c <= kLastHiddenColumn; ++c) {
                hidden[c] = row[c];
                row[c] = kHiddenText;
            }
            hidden[kCopyIndexColumn] = QString::number(v->pin);
            row[2] = kLockedText;
            // This is the copy's size before the append: the first protected record points to copy
            // row 0, the second to row 1.
            row[kCopyIndexColumn] = QString::number(list.copy.size());
            list.copy << hidden;
        } else {
            row[2] = kOpenText;
        }
        list.rows << row;
    }
    return list;
}

bool IsLocked(const ListRow& row) { return row[2] == kLockedText; }
bool IsMarked(const ListRow& row) { return row[0].startsWith(u'*'); }

namespace {

void setMark(ListRow& row, int n, bool marked)
{
    // Column 0 is rewritten whole from n, so n must be the row's own number: row 3 marked reads
    // "*3".
    row[0] = (marked ? QStringLiteral("*") : QString()) + QString::number(n);
}

bool validRow(const KitiranList& list, int row) { return row >= 1 && row <= list.rows.size(); }

} // namespace

void ToggleMark(KitiranList& list, int row)
{
    // A locked row gets its mark only through UnlockRow.
    if (!validRow(list, row) || IsLocked(list.rows[row - 1]))
        return;
    ListRow& r = list.rows[row - 1];
    setMark(r, row, !IsMarked(r));
}

void SetAllMarks(KitiranList& list, bool marked)
{
    for (int n = 1; n <= list.rows.size(); ++n) {
        if (!IsLocked(list.rows[n - 1]))
            setMark(list.rows[n - 1], n, marked);
    }
}

int CopyIndex(const ListRow& row) { return DecimalValue(row[kCopyIndexColumn]); }

QString ExpectedPin(const KitiranList& list, int row)
{
    if (!validRow(list, row))
        return {};
    const int k = CopyIndex(list.rows[row - 1]);
    // An invalid row, or a copy index outside the copy list, gives an empty text.
    return k >= 0 && k < list.copy.size() ? list.copy[k][kCopyIndexColumn] : QString();
}

bool PinUnlocks(const QString& typed, const QString& expectedPin)
{
    return TypedPinMatches(typed, DecimalValue(expectedPin));
}

void UnlockRow(KitiranList& list, int row)
{
    if (!validRow(list, row) || !IsLocked(list.rows[row - 1]))
        return;
    ListRow& r = list.rows[row - 1];
    const int k = CopyIndex(r);
    if (k < 0 || k >= list.copy.size())
        return;
    for (int c = kFirstHiddenColumn; c <= kLastHiddenColumn; ++c)
        r[c] = list.copy[k][c];
    // Column 14 keeps its copy index, but the row now counts as open because of this text.
    r[2] = kOpenText;
    setMark(r, row, true);
}

} // namespace carelog
