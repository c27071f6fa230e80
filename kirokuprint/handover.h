#pragma once
// What carelog hands over for printing (C:\TavorTmp\tavorHokenkiroku.$$$):
// a title line, a mode line and the lines to print, as an export file
// (written by carelog/exportfile.h).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kirokuprint {

struct HandOver {
    enum class Kind { MonthList, Sheets };
    Kind kind = Kind::MonthList;
    bool preview = false;         // field 1 of the mode line is "1"
    QString title;                // the title line's first field
    QString date;                 // its second: the day of the export
    QStringList header;           // the list's column titles
    QList<QStringList> lines;     // the list's data lines, or one print line per sheet
};

// The records of an export file's bytes (code page 932, CR LF, fields
// joined by "," and quoted as CSV quotes them), each as its fields: quoted
// fields come back whole, their line breaks included.
QList<QStringList> ReadExportFile(const QByteArray& bytes);

// Reads a hand-over file's bytes; none when they do not begin with a title
// line and a mode line of mode 0 or 1.
std::optional<HandOver> ParseHandOver(const QByteArray& bytes);

// The labels of the 19 fields of a sheet's print line.
const QStringList& SheetLabels();
// The columns of the list that are printed: fields 0 to 10 of a data line.
constexpr int kListPrintColumns = 11;

} // namespace kirokuprint
