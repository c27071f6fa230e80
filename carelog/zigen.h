#pragma once
// The school's period timetable (tvsys_zigenkubun.txt): the period bounds, the
// names of the periods, and the period of a time.
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace carelog {

constexpr int kZigenSlots = 50;    // ZigenBounds: at most 49 lines and the last end
constexpr int kZigenGridRows = 24; // rows 1..24 of the settings dialog's period grid

// What LoadZigenTable fills: the bounds and the settings dialog's period grid
// (rows 1..24, index 0 here is row 1). The name of a period index is looked
// up in `names` as it stands at that moment.
struct ZigenTable {
    std::array<int16_t, kZigenSlots> bounds{};
    QStringList names = QStringList(kZigenGridRows, QString());  // column 1
    QStringList starts = QStringList(kZigenGridRows, QString()); // column 2, HH:MM
    QStringList ends = QStringList(kZigenGridRows, QString());   // column 3, HH:MM
    tavor::Encoding encoding = tavor::Encoding::None;            // found by the last load
};

// Reads the timetable: 0, or -1 when the file is missing (all bounds 0, the
// grid keeps what it shows). Lines beyond the table's reach are not taken.
int LoadZigenTable(ZigenTable& table);
void ApplyZigenLines(const QStringList& lines, ZigenTable& table);

// Minutes as HH:MM, each part the last two digits of the value + 100.
QString ZigenTimeText(int32_t minutes);

// The first slot whose bound is greater than `minutes`; `fallback` when none.
int32_t PeriodIndex(const ZigenTable& table, int32_t minutes, int32_t fallback);
// "時間外" for an index of 0 or less or above 45; otherwise the grid's name.
QString PeriodName(const ZigenTable& table, int32_t index);
inline const QString kOutsideHours = QStringLiteral("時間外");

// A time typed into a time edit: the separator is the first of ":", ";",
// ",", "/", "." that occurs; hours before it and at most two characters of
// minutes after it, read as decimal values. None when the text has no
// separator.
struct TypedTime {
    QString text;    // HH:MM as shown
    int32_t minutes; // hours * 60 + minutes, no range tested
};
std::optional<TypedTime> ParseTypedTime(const QString& text);

// ---- the settings dialog's period grid (rows counted from 1)

constexpr int kZigenSavedRows = 15; // the rows the timetable file takes

// A row's label in the grid's fixed column: "3 コマ目".
QString ZigenRowLabel(int row);

// "▼1行挿入": rows `row` to 20 move one row down (row 21's content is lost,
// rows 22 to 24 stay) and row `row` is emptied.
void InsertZigenRow(ZigenTable& grid, int row);
// "■1行削除": rows `row` + 1 to 20 move one row up and row 20 is emptied;
// nothing for a row of 20 or more.
void DeleteZigenRow(ZigenTable& grid, int row);
// "リセット": rows 1 to 15 are emptied; rows 16 to 24 keep their content.
void ClearZigenRows(ZigenTable& grid);

// The timetable file's lines for the grid (name, start and end minutes), or
// the refusal naming the row: a named row whose name would not read back,
// whose start or end is not a time of the day, that ends before it starts
// or that starts before the row above it ends (rows out of time order or
// overlapping would give visits the wrong period); a named row after a row
// without a name; a named row after row 15.
struct ZigenLines {
    QStringList lines;
    QString refusal;
};
ZigenLines ZigenFileLines(const ZigenTable& grid);
// Replaces the timetable file by `lines` at once, in the encoding the grid's
// last load found. Throws when it cannot be written.
void SaveZigenFile(const QStringList& lines, tavor::Encoding encoding);

} // namespace carelog
