#pragma once
// The rows of the class grid: one class's pupils cell by cell, as the grid
// editor shows them, and the class list lines that a grid save writes.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace rostermk {

enum GridColumn { kColNumber = 0, kColGrade, kColClass, kColSeat, kColName, kColId };
constexpr int kGridColumns = 10;
// The grid shows at least this many pupil rows; a longer class list grows it.
constexpr int kGridPupilRows = 99;

using GridRow = std::array<QString, kGridColumns>;
// Row i of the vector is grid row i + 1.
using GridRows = std::vector<GridRow>;

struct KeyParts {
    QString grade, classNo, seat;
};
// Cuts a RosterKey from the right: the last two characters are the seat,
// the two before them the class, the rest the grade (10105: 1 / 01 / 05;
// 100105: 10 / 01 / 05). A key shorter than five characters is cut at the
// fixed places 1 / 2-3 / 4-5.
KeyParts SplitRosterKey(const QString& key);

// The rows of a class list: each line of three or more fields
// (RosterLineFields), in order, numbered from 1; the ID cell holds the rest
// of the line after the name. At least kGridPupilRows rows; empty rows fill the rest.
GridRows GridRowsOfClass(const QStringList& classLines);

// Deletes row `row` (1-based): empties it, moves the following filled rows
// up until the first row without a name, and numbers the filled rows from
// `row` on, going on from `row`.
void DeleteGridRow(GridRows& rows, int row);

struct GridLines {
    QStringList lines; // <RosterKey>,<name>,<PupilId>, in row order
    QString refusal;   // the first row that breaks a rule, and what it breaks
};
constexpr int kMaxSeat = 99;
// The class list lines of the grid: one per row with a name, in row order.
// The name and the ID are stored by the suite's rule (the name's blanks as
// "　"); the key is grade × 10000 + class × 100 + seat of columns 1 to 3,
// each a whole number (ASCII or full-width digits): grade 1 to 14, class 1 to
// 20, seat 1 to 99. The first row that breaks a rule refuses the whole grid.
GridLines GridClassLines(const GridRows& rows);

} // namespace rostermk
