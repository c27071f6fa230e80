#include "historysearch.h"

#include "record.h"
#include "common/textrules.h"

#include <algorithm>

namespace carelog {

namespace {
bool beginsAFieldFromDayNumberOn(const QStringList& fields, const QString& text)
{
    return std::any_of(fields.begin() + 2, fields.end(),
                       [&](const QString& field) { return field.startsWith(text); });
}
} // namespace

bool HistoryLineMatches(const QString& plainLine, const HistoryCriteria& c)
{
    const QStringList fields = tavor::SplitCommaText(plainLine);
    if (fields.size() != kHistoryFields)
        return false;
    const QString& date = fields.at(1);
    if (c.useStart && date < c.startDate)
        return false;
    if (c.useEnd && date > c.endDate)
        return false;
    if (c.useWeek && fields.at(3) != QString::number(c.weekIndex))
        return false;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
        if (c.useText[i] && !beginsAFieldFromDayNumberOn(fields, c.text[i]))
            return false;
    }
    return true;
}

QStringList SearchHistory(const QStringList& history, const HistoryCriteria& criteria)
{
    QStringList hits;
    for (const QString& line : history) {
        const QString plain = UnscrambleText(line);
        if (HistoryLineMatches(plain, criteria))
            hits << plain;
    }
    return hits;
}

QStringList AllHistory(const QStringList& history)
{
    QStringList plain;
    for (const QString& line : history)
        plain << UnscrambleText(line);
    return plain;
}

} // namespace carelog
