/*
 * Turns the period timetable file's comma lines into minute bounds and the settings grid's texts,
 * and maps a time of day to a period index and name. LoadZigenTable reads the file through
 * ApplyZigenLines, which fills the bounds that PeriodIndex searches and the names that PeriodName
 * looks up, so names follow the last load or grid edit. The grid helpers move, empty and clear
 * 1-based rows in place. ZigenFileLines checks the grid and gives back the file's lines or one
 * refusal, which SaveZigenFile then writes.
 */
#include "zigen.h"

#include "common/datatree.h"

#include "common/linefile.h"
#include "common/storedfield.h"
#include "timeconv.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

using tavor::DecimalValue;

namespace {
QString lastTwoDigits(int64_t v)
{
    // Adding 100 keeps a leading zero: 9 gives "109", then "09"; 23 gives "123", then "23".
    return QString::number(v + 100).right(2);
}
} // namespace

QString ZigenTimeText(int32_t minutes)
{
    return lastTwoDigits(minutes / 60) + u':' + lastTwoDigits(minutes % 60);
}

void ApplyZigenLines(const QStringList& lines, ZigenTable& table)
{
    // Only bounds and names are reset; a row whose line lacks a start or end keeps its earlier
    // start or end text.
    table.bounds.fill(0);
    for (QString& name : table.names)
        name.clear();
    // Slot k + 1 takes the end of line k, so line 48 is the last one the bounds hold.
    for (int k = 0; k < lines.size() && k + 1 < kZigenSlots; ++k) {
        const QStringList f = tavor::SplitCommaText(lines.at(k));
        const bool inGrid = k < kZigenGridRows;
        if (f.size() >= 1 && inGrid)
            table.names[k] = f.at(0);
        if (f.size() >= 2) {
            const int32_t s = DecimalValue(f.at(1));
            table.bounds[k] = int16_t(s);
            if (inGrid)
                table.starts[k] = ZigenTimeText(s);
        }
        if (f.size() >= 3) {
            const int32_t e = DecimalValue(f.at(2));
            // The next line's start then overwrites this slot: "1限,540,590" and "2限,600,650" leave
            // bounds 540, 600, 650.
            table.bounds[k + 1] = int16_t(e);
            if (inGrid)
                table.ends[k] = ZigenTimeText(e);
        }
    }
}

int LoadZigenTable(ZigenTable& table)
{
    if (!plat::fileExists(tavor::kZigenPath)) {
        table.bounds.fill(0);
        // The grid and the encoding keep what they held.
        return -1;
    }
    tavor::LineList list;
    tavor::loadLineFile(tavor::kZigenPath, list);
    ApplyZigenLines(list.lines, table);
    table.encoding = list.encoding;
    return 0;
}

int32_t PeriodIndex(const ZigenTable& table, int32_t minutes, int32_t fallback)
{
    // With bounds 540, 600, 650 and zeros after: 500 gives 0, 595 gives 1 (a gap counts with the
    // period before), 620 gives 2, 700 finds no slot and gives `fallback`.
    for (int slot = 0; slot < kZigenSlots; ++slot) {
        if (table.bounds[slot] > minutes)
            return slot;
    }
    return fallback;
}

QString PeriodName(const ZigenTable& table, int32_t index)
{
    if (index <= 0 || index > 45)
        return kOutsideHours;
    // Index 1 is grid row 1; an index above the list's size gives an empty name, not "時間外".
    return index <= table.names.size() ? table.names.at(index - 1) : QString();
}

std::optional<TypedTime> ParseTypedTime(const QString& text)
{
    qsizetype at = -1;
    // The list's order decides, not the position in the text: in "10.30:5" the ":" is taken.
    for (QChar separator : {u':', u';', u',', u'/', u'.'}) {
        at = text.indexOf(separator);
        if (at >= 0)
            break;
    }
    if (at < 0)
        return std::nullopt;
    const int64_t hours = DecimalValue(text.left(at));
    const int64_t minutes = DecimalValue(text.mid(at + 1, 2));
    // "9.5" gives "09:05" and 545 minutes; only the last two digits of each part are shown.
    const QString hh = QString::number(hours + 100).mid(1, 2);
    const QString mm = QString::number(minutes + 100).mid(1, 2);
    return TypedTime{hh + u':' + mm, int32_t(uint32_t(hours * 60 + minutes))};
}

namespace {
constexpr int kMovingRows = 20; // insert and delete move rows up to row 20 (21)

void copyRow(ZigenTable& grid, int from, int to)
{
    grid.names[to - 1] = grid.names.at(from - 1);
    grid.starts[to - 1] = grid.starts.at(from - 1);
    grid.ends[to - 1] = grid.ends.at(from - 1);
}

void emptyRow(ZigenTable& grid, int row)
{
    grid.names[row - 1].clear();
    grid.starts[row - 1].clear();
    grid.ends[row - 1].clear();
}
} // namespace

QString ZigenRowLabel(int row)
{
    return QString::number(row) + QStringLiteral(" コマ目");
}

void InsertZigenRow(ZigenTable& grid, int row)
{
    if (row < 1 || row > kZigenGridRows)
        return;
    // Walking down from row 20 copies each row before the row above overwrites it; for a row of 21
    // to 24 nothing moves and that row is only emptied.
    for (int r = kMovingRows; r >= row; --r)
        copyRow(grid, r, r + 1);
    emptyRow(grid, row);
}

void DeleteZigenRow(ZigenTable& grid, int row)
{
    if (row < 1)
        return;
    for (int i = row; i < kMovingRows; ++i) {
        copyRow(grid, i + 1, i);
        // The next step copies the row below over this emptied row, so only row 20 ends empty.
        emptyRow(grid, i + 1);
    }
}

void ClearZigenRows(ZigenTable& grid)
{
    for (int r = 1; r <= kZigenSavedRows; ++r)
        emptyRow(grid, r);
}

ZigenLines ZigenFileLines(const ZigenTable& grid)
{
    ZigenLines out;
    int firstUnnamed = 0;
    // Starts at -1 so the first named row may start at 00:00; a start equal to the previous end is
    // accepted.
    int previousEnd = -1; // of the named row before, which `previousRow` is
    int previousRow = 0;
    for (int r = 1; r <= kZigenGridRows; ++r) {
        const QString& name = grid.names.at(r - 1);
        if (name.isEmpty()) {
            if (firstUnnamed == 0)
                firstUnnamed = r;
            continue;
        }
        QString refusal;
        const auto start = ZigenTimeOfDay(grid.starts.at(r - 1));
        const auto end = ZigenTimeOfDay(grid.ends.at(r - 1));
        if (firstUnnamed != 0)
            refusal = QStringLiteral("%1に時限名がありません！\n時限名のない行より後の時限は保存できません。")
                          .arg(ZigenRowLabel(firstUnnamed));
        else if (r > kZigenSavedRows)
            refusal = QStringLiteral("%1に時限があります！\n時限は15コマ目までしか保存できません。").arg(ZigenRowLabel(r));
        else if (!tavor::ReadsBackAsField(name, grid.encoding))
            refusal = tavor::UnstorableFieldMessage(ZigenRowLabel(r) + QStringLiteral("の時限名"));
        else if (!start)
            refusal = QStringLiteral("%1の開始時間が不正です！（hh:mm、00:00～23:59）").arg(ZigenRowLabel(r));
        else if (!end)
            refusal = QStringLiteral("%1の終了時間が不正です！（hh:mm、00:00～23:59）").arg(ZigenRowLabel(r));
        else if (*end < *start)
            refusal = QStringLiteral("%1の終了時間が開始時間より前です！").arg(ZigenRowLabel(r));
        else if (*start < previousEnd)
            refusal = QStringLiteral("%1の開始時間が%2の終了時間より前です！\n時限は時刻の順に、重ならないように設定して下さい。")
                          .arg(ZigenRowLabel(r), ZigenRowLabel(previousRow));
        // The first refusal stops the walk and no lines are given back.
        if (!refusal.isEmpty())
            return {{}, refusal};
        previousEnd = *end;
        previousRow = r;
        // A line reads like "1限,540,590".
        out.lines << name + u',' + QString::number(*start) + u',' + QString::number(*end);
    }
    return out;
}

void SaveZigenFile(const QStringList& lines, tavor::Encoding encoding)
{
    tavor::saveLineFile(tavor::kZigenPath, tavor::LineList{lines, encoding});
}

} // namespace carelog
