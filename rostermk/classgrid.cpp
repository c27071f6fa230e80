/*
 * Converts between a class's stored roster lines and the editable rows of a grid, and edits those
 * rows. GridRowsOfClass splits each line's key into grade, class and seat cells and pads the grid
 * to a fixed number of rows. DeleteGridRow removes a row and closes the gap below it.
 * GridClassLines checks the named rows and builds class lines again, refusing the whole save at
 * the first bad row.
 */
#include "classgrid.h"

#include "rosterfiles.h"

#include "common/storedfield.h"

#include <optional>

namespace rostermk {

namespace {

// A row counts as used only by its name cell: rows without a name are skipped on save and end the
// shift in DeleteGridRow.
bool hasName(const GridRow& row) { return !row[kColName].isEmpty(); }

void clearRow(GridRow& row)
{
    for (QString& cell : row)
        cell.clear();
}

// A whole number from `low` to `high` (blanks around it allowed), or none.
std::optional<int> numberIn(const QString& cell, int low, int high)
{
    // NFKC turns full-width digits into ASCII ones, so "１２" reads as 12. More than four characters
    // is refused, which also keeps the value well within int.
    const QString text = cell.normalized(QString::NormalizationForm_KC).trimmed();
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

KeyParts SplitRosterKey(const QString& key)
{
    // Short keys are read from the left, and missing characters give empty cells. Longer keys are
    // read from the right, so the grade takes whatever precedes the last four digits: "30215"
    // gives 3, 02, 15 and "120305" gives 12, 03, 05.
    if (key.size() < 5)
        return {key.mid(0, 1), key.mid(1, 2), key.mid(3, 2)};
    const qsizetype n = key.size();
    return {key.left(n - 4), key.mid(n - 4, 2), key.right(2)};
}

GridRows GridRowsOfClass(const QStringList& classLines)
{
    GridRows rows;
    for (const QString& line : classLines) {
        const QStringList f = RosterLineFields(line);
        // Lines of fewer than three fields are dropped and take no number.
        if (f.size() < 3)
            continue;
        const KeyParts key = SplitRosterKey(f.at(0));
        GridRow row;
        row[kColNumber] = QString::number(rows.size() + 1);
        row[kColGrade] = key.grade;
        row[kColClass] = key.classNo;
        row[kColSeat] = key.seat;
        row[kColName] = f.at(1);
        // The rest of a line of more fields stays in view, so that its save
        // is refused rather than the end of the line dropped.
        row[kColId] = f.mid(2).join(u',');
        rows.push_back(row);
    }
    // The grid is padded with empty rows to kGridPupilRows; a longer class keeps all its rows.
    if (rows.size() < size_t(kGridPupilRows))
        rows.resize(kGridPupilRows);
    return rows;
}

void DeleteGridRow(GridRows& rows, int row)
{
    const int count = int(rows.size());
    // Rows are counted from 1; an out-of-range row does nothing.
    if (row < 1 || row > count)
        return;
    clearRow(rows[row - 1]);
    // Shifting stops at the first nameless row, so rows after a gap keep their places.
    for (int j = row; j < count; ++j) { // grid rows j and j + 1
        GridRow& next = rows[j];
        if (!hasName(next))
            break;
        rows[j - 1] = next;
        clearRow(next);
    }
    // With rows 1 to 3 named, deleting row 2 moves row 3 up, clears row 3, then numbers row 2 "2"
    // and leaves row 3 blank. Numbering starts at `row`, taking the rows above as already
    // numbered.
    int number = row;
    for (int j = row; j <= count; ++j) {
        GridRow& r = rows[j - 1];
        r[kColNumber] = hasName(r) ? QString::number(number++) : QString();
    }
}

GridLines GridClassLines(const GridRows& rows)
{
    GridLines out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const GridRow& row = rows[i];
        if (!hasName(row))
            continue;
        // Messages name the grid position, not the number cell.
        const int rowNo = int(i) + 1;
        const tavor::StoredField name =
            tavor::StoreField(row[kColName], tavor::FieldKind::Name, QStringLiteral("%1行目の氏名").arg(rowNo));
        const tavor::StoredField id =
            tavor::StoreField(row[kColId], tavor::FieldKind::Plain, QStringLiteral("%1行目の生徒ID").arg(rowNo));
        // The name's refusal is checked before the ID's; any refusal returns no lines, so nothing
        // of the class is saved.
        for (const QString& refusal : {name.refusal, id.refusal}) {
            if (!refusal.isEmpty())
                return {{}, refusal};
        }
        const auto grade = numberIn(row[kColGrade], 1, tavor::kMaxGrades);
        const auto classNo = numberIn(row[kColClass], 1, kMaxClasses);
        const auto seat = numberIn(row[kColSeat], 1, kMaxSeat);
        if (!grade || !classNo || !seat)
            return {{}, QStringLiteral("%1行目の年・組・席が正しくありません。年は1～14、組は1～20、席は1～99の数字で"
                                       "入力して下さい。保存していません。")
                            .arg(rowNo)};
        // Grade 1, class 12, seat 5 give the key 11205.
        const QString key = QString::number(*grade * 10000 + *classNo * 100 + *seat);
        out.lines << ClassLine(key, name.text, id.text);
    }
    return out;
}

} // namespace rostermk
