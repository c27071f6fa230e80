#include "zigen.h"

#include "common/datatree.h"

#include "common/linefile.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

using tavor::DecimalValue;

namespace {
QString lastTwoDigits(int64_t v)
{
    return QString::number(v + 100).right(2);
}
} // namespace

QString ZigenTimeText(int32_t minutes)
{
    return lastTwoDigits(minutes / 60) + u':' + lastTwoDigits(minutes % 60);
}

void ApplyZigenLines(const QStringList& lines, ZigenTable& table)
{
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
        return -1;
    }
    tavor::LineList list;
    tavor::loadLineFile(tavor::kZigenPath, list);
    ApplyZigenLines(list.lines, table);
    return 0;
}

int32_t PeriodIndex(const ZigenTable& table, int32_t minutes, int32_t fallback)
{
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
    return index <= table.names.size() ? table.names.at(index - 1) : QString();
}

std::optional<TypedTime> ParseTypedTime(const QString& text)
{
    qsizetype at = -1;
    for (QChar separator : {u':', u';', u',', u'/', u'.'}) {
        at = text.indexOf(separator);
        if (at >= 0)
            break;
    }
    if (at < 0)
        return std::nullopt;
    const int64_t hours = DecimalValue(text.left(at));
    const int64_t minutes = DecimalValue(text.mid(at + 1, 2));
    const QString hh = QString::number(hours + 100).mid(1, 2);
    const QString mm = QString::number(minutes + 100).mid(1, 2);
    return TypedTime{hh + u':' + mm, int32_t(uint32_t(hours * 60 + minutes))};
}

} // namespace carelog
