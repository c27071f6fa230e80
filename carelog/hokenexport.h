#pragma once
// The exports of the record list: the month's list (for the list print and
// the list CSV file) and one print line per marked visit (for the sheet
// print), written as export files (exportfile.h).
#include "kitiranlist.h"

#include <QString>
#include <QStringList>

namespace carelog {

// Result codes of the two writers.
constexpr int kExportWritten = 0;
constexpr int kExportMissing = -1;
constexpr int kNothingToExport = -9;

// What a writer did: its result code, and how many characters of what it
// wrote code page 932 cannot hold (each written as "?").
struct Exported {
    int result = kNothingToExport;
    int replaced = 0;
};
// The words that tell the nurse of replaced characters, to follow a success
// message; empty when none was replaced.
QString ReplacedCharactersNote(int replaced);

// ExportMonthList's modes: the CSV file, the list print without and with
// preview.
constexpr int kListCsv = 0;
constexpr int kListPrint = 1;
constexpr int kListPrintPreview = 2;

// What the list's title names: the texts of the year and month boxes and
// today's date (YYYY/MM/DD).
struct ListHeading {
    QString schoolYear;
    QString month;
    QString today;
};

// The title line "2019年度12月の保健室利用記録一覧,2019/12/05". The month is
// its number when the month text begins with digits ("12", "12月" and "012"
// give 12), else the text without one trailing "月". The fields are quoted
// as the rows' are, so no typed text can add a field.
QString MonthListTitle(const ListHeading& heading);
// The lines of the list form: title, the mode line of a print, the header and
// one line per row that is not locked. Empty when there is no such row.
QStringList MonthListLines(int mode, const KitiranList& list, const ListHeading& heading);
// Writes the list form to `path` (replacing it): kExportWritten,
// kExportMissing, or kNothingToExport (nothing written).
Exported ExportMonthList(int mode, const QString& path, const KitiranList& list, const ListHeading& heading);

// The 19 fields of the print line of record file `name` of the year, or the
// empty text when the file does not exist or is no record.
QString BuildKohyoLine(const QString& name, const QString& schoolYear, const ZigenTable& zigen,
                       KirokuCache& cache);
// The lines of the sheet form: title, mode line ("1,1" for preview 1, else
// "1,0") and the print lines of the marked rows that are not locked. Empty
// when no marked row gives a print line.
QStringList KohyoLines(int preview, const KitiranList& list, const QString& schoolYear, const QString& today,
                       const ZigenTable& zigen, KirokuCache& cache);
Exported ExportKohyo(int preview, const QString& path, const KitiranList& list, const QString& schoolYear,
                     const QString& today, const ZigenTable& zigen, KirokuCache& cache);

} // namespace carelog
