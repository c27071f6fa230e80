#pragma once
// What carelog hands over for printing (C:\TavorTmp\tavorHokenkiroku.$$$):
// a title line, a mode line and the lines to print, as an export file.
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

// Reads a hand-over file's bytes; none when they do not begin with a title
// line and a mode line of mode 0 or 1.
std::optional<HandOver> ParseHandOver(const QByteArray& bytes);

// The labels of the 19 fields of a sheet's print line.
const QStringList& SheetLabels();
// The columns of the list that are printed: fields 0 to 10 of a data line.
constexpr int kListPrintColumns = 11;

} // namespace kirokuprint
