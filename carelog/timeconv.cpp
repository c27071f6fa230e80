/*
 * Converts shown HH:MM times and slash dates into decimal-text minute counts and day numbers, and
 * back, and reads the time cells of the period grid. By these formulas a day number counts from
 * April 1 (0), and January 1 is 279. Arithmetic beyond 32 bits wraps rather than failing. The two
 * cell readers share one separator search, and ZigenTimeOfDay checks the whole cell's shape before
 * ZigenCellMinutes computes the value.
 */
#include "timeconv.h"

#include "common/textrules.h"

#include <QRegularExpression>

namespace carelog {

using tavor::DecimalValue;
using tavor::TwoDigits;

QString TimeToMinutes(const QString& time)
{
    const qsizetype colon = time.indexOf(u':');
    // Text without a colon is returned unchanged, so an already stored minute count passes
    // through.
    if (colon < 0)
        return time;
    const qint64 hours = DecimalValue(time.left(colon));
    const qint64 minutes = DecimalValue(time.mid(colon + 1, 2));
    // For example, "9:30" gives 9*60+30 = 570. Casting through uint32_t wraps an overflowing
    // result to 32 bits.
    return QString::number(int32_t(uint32_t(hours * 60 + minutes)));
}

QString MinutesToTime(QStringView minutes)
{
    if (minutes.isEmpty())
        return {};
    const int32_t m = DecimalValue(minutes);
    // For example, 570 gives TwoDigits(9) ":" TwoDigits(30), that is "09:30".
    return TwoDigits(m / 60) + u':' + TwoDigits(m % 60);
}

QString DateToDayNumber(const QString& date)
{
    QString commas = date;
    commas.replace(u'/', u',');
    // Field 0, the year, is not read; only month and day enter the day number.
    const QStringList f = tavor::SplitCommaText(commas);
    if (f.size() != 3)
        return date;
    const qint64 month = DecimalValue(f.at(1));
    const qint64 day = DecimalValue(f.at(2));
    // For example, 5/3 gives 31*5+3-125 = 33. Months 1 to 3 add 372, so 1/1 gives 279 and sorts
    // after the April-to-December days.
    qint64 n = 31 * month + day - 125;
    if (month < 4)
        n += 372;
    return QString::number(int32_t(uint32_t(n)));
}

QString DayNumberToDate(QStringView dayNumber)
{
    if (dayNumber.isEmpty())
        return {};
    const int32_t n = DecimalValue(dayNumber);
    // The formula is the inverse of DateToDayNumber: 33 gives month 33/31+4 = 5 and day 33%31+1 =
    // 3, and 279 gives month 1, day 1.
    const int32_t month = n < 279 ? n / 31 + 4 : n / 31 - 8;
    const int32_t day = n % 31 + 1;
    return TwoDigits(month) + u'/' + TwoDigits(day);
}

namespace {
qsizetype zigenSeparator(const QString& cell)
{
    // The separators are tried in this order, not by position: a ':' anywhere wins over an earlier
    // ';'.
    for (QChar separator : {u':', u';', u'/', u','}) {
        const qsizetype at = cell.indexOf(separator);
        if (at >= 0)
            return at;
    }
    return -1;
}
} // namespace

int32_t ZigenCellMinutes(const QString& cell)
{
    const int64_t hours = DecimalValue(cell);
    const qsizetype at = zigenSeparator(cell);
    // Only up to two characters after the separator are read, so "8:05" takes its minutes from
    // "05".
    const int64_t minutes = at < 0 ? 0 : DecimalValue(cell.mid(at + 1, 2));
    return int32_t(uint32_t(hours * 60 + minutes));
}

std::optional<int32_t> ZigenTimeOfDay(const QString& cell)
{
    static const QRegularExpression form(QStringLiteral("^[ \\t]*([0-9]+)(?:[:;/,]([0-9]{1,2}))?[ \\t]*$"));
    const QRegularExpressionMatch m = form.match(cell);
    // The hour is limited to two characters, so "007" is refused even though its value is 7.
    if (!m.hasMatch() || DecimalValue(m.captured(1)) > 23 || DecimalValue(m.captured(2)) > 59
        || m.captured(1).size() > 2)
        return std::nullopt;
    return ZigenCellMinutes(cell);
}

} // namespace carelog
