#pragma once
// The record list of one month: the rows the list grid shows, the hidden copy
// of the protected records' texts, the marks and the PIN unlock.
#include "kiroku.h"
#include "zigen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace carelog {

constexpr int kListColumns = 15;
using ListRow = std::array<QString, kListColumns>;

// Row 0 of the grid: the titles of columns 0 to 10 (11 to 14 have none).
const QStringList& ListTitles();
inline const QString kLockedText = QStringLiteral("秘密");
inline const QString kOpenText = QStringLiteral("通常");
inline const QString kHiddenText = QStringLiteral("***");
constexpr int kFirstHiddenColumn = 5; // columns 5 to 10 are hidden while locked
constexpr int kLastHiddenColumn = 10;
constexpr int kCopyIndexColumn = 14;

struct KitiranList {
    QStringList files;      // the year's record file names, in folder order
    QList<ListRow> rows;    // data row n of the grid is rows[n - 1]
    // Row k holds the real texts of the k-th protected record (columns 5 to
    // 10) and its PIN as the decimal text of its value (column 14).
    QList<ListRow> copy;
};

// The month of a month text: "12", "12月" and "012" give 12; a text that does
// not begin with a digit gives 0, which lists every month.
int MonthOfText(const QString& month);

// The row of a record, before its protection: columns 0 and 2 are left to
// the caller.
ListRow MonthListRow(const KirokuValues& v, const ZigenTable& zigen);
// The symptom text of column 8.
QString SymptomText(const KirokuValues& v);
// The visit date, `open`, its weekday's name and `close`: the list's
// "2019/12/05/木" (open "/"), the sheet's "2019/12/05(木)". The name is "--"
// for an index outside 0 to 6 and empty for a date line without a weekday.
QString VisitDateText(const KirokuValues& v, const QString& open, const QString& close = {});
// The time in "～" the time out, and the names of their periods likewise.
QString VisitTimesText(const KirokuValues& v);
QString VisitPeriodsText(const KirokuValues& v, const ZigenTable& zigen);

// The records of a school year dated in `month` (all when the month text
// gives 0), every one of them, in the order of the folder listing. Only the
// files named as records (RecordFileNames) that read as records make rows.
KitiranList BuildMonthList(const QString& schoolYear, const QString& month, const ZigenTable& zigen,
                           KirokuCache& cache);

// Row states; `row` counts from 1 as the grid's data rows do.
bool IsLocked(const ListRow& row);
bool IsMarked(const ListRow& row);
// Switches the mark of an unlocked row.
void ToggleMark(KitiranList& list, int row);
// Marks or unmarks every row that is not locked.
void SetAllMarks(KitiranList& list, bool marked);
// The hidden-copy row of a locked row.
int CopyIndex(const ListRow& row);
// The PIN a locked row waits for, as the decimal text of its value.
QString ExpectedPin(const KitiranList& list, int row);
// A typed PIN opens the record as TypedPinMatches says (ASCII digits of the
// record's PIN value, leading zeros allowed).
bool PinUnlocks(const QString& typed, const QString& expectedPin);
// Puts back the real texts of a locked row, marks it and reads it "通常".
void UnlockRow(KitiranList& list, int row);

} // namespace carelog
