#include "historysearch.h"

#include "record.h"
#include "common/textrules.h"

#include <algorithm>

namespace carelog {

namespace {

// Up to this many fields of a line, as views into the line (or into
// `slowFields` when the line needed the full splitter).
struct LineFields {
    std::array<QStringView, kHistoryFields + 1> at{};
    int count = 0; // at most kHistoryFields + 1: "more than 13"
    QStringList slowFields;
};

// Splits `line` into its first `wanted` fields. History lines hold neither
// blanks, control characters nor quotes as a rule; there a field is what
// lies between two commas. A line that holds one of them before the last
// wanted field is split by tavor::SplitCommaText.
void splitFields(QStringView line, int wanted, LineFields& f)
{
    const char16_t* units = line.utf16();
    const qsizetype n = line.size();
    f.count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? units[i] : u',';
        if (c <= 0x20 || c == u'"') {
            f.slowFields = tavor::SplitCommaText(line.toString());
            f.count = int(std::min<qsizetype>(f.slowFields.size(), wanted));
            for (int k = 0; k < f.count; ++k)
                f.at[std::size_t(k)] = f.slowFields.at(k);
            return;
        }
        if (c != u',')
            continue;
        if (i == n && n == 0)
            return; // an empty line has no field
        f.at[std::size_t(f.count++)] = line.sliced(start, i - start);
        if (f.count == wanted)
            return;
        start = i + 1;
    }
}

bool beginsAFieldFromDayNumberOn(const LineFields& f, const QString& text)
{
    return std::any_of(f.at.begin() + 2, f.at.begin() + kHistoryFields,
                       [&](QStringView field) { return field.startsWith(text); });
}

} // namespace

bool HistoryLineMatches(QStringView plainLine, const HistoryCriteria& c)
{
    LineFields fields;
    splitFields(plainLine, kHistoryFields + 1, fields);
    if (fields.count != kHistoryFields)
        return false;
    const QStringView date = fields.at[1];
    if (c.useStart && date.compare(c.startDate) < 0)
        return false;
    if (c.useEnd && date.compare(c.endDate) > 0)
        return false;
    if (c.useWeek && fields.at[3] != QString::number(c.weekIndex))
        return false;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
        if (c.useText[i] && !beginsAFieldFromDayNumberOn(fields, c.text[i]))
            return false;
    }
    return true;
}

QStringList SearchPlainHistory(const QStringList& plainLines, const HistoryCriteria& criteria)
{
    QStringList hits;
    for (const QString& line : plainLines) {
        if (HistoryLineMatches(line, criteria))
            hits << line;
    }
    return hits;
}

QString HistoryField(QStringView plainLine, int index)
{
    if (index < 0 || index > kHistoryFields)
        return tavor::fieldAt(tavor::SplitCommaText(plainLine.toString()), index);
    LineFields fields;
    splitFields(plainLine, index + 1, fields);
    return index < fields.count ? fields.at[std::size_t(index)].toString() : QString();
}

QStringList SearchHistory(const QStringList& history, const HistoryCriteria& criteria)
{
    return SearchPlainHistory(AllHistory(history), criteria);
}

QStringList AllHistory(const QStringList& history)
{
    QStringList plain;
    plain.reserve(history.size());
    for (const QString& line : history)
        plain << UnscrambleText(line);
    return plain;
}

} // namespace carelog
