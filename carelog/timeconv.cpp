#include "timeconv.h"

#include "common/textrules.h"

namespace carelog {

using tavor::DecimalValue;
using tavor::TwoDigits;

QString TimeToMinutes(const QString& time)
{
    const qsizetype colon = time.indexOf(u':');
    if (colon < 0)
        return time;
    const qint64 hours = DecimalValue(time.left(colon));
    const qint64 minutes = DecimalValue(time.mid(colon + 1, 2));
    return QString::number(int32_t(uint32_t(hours * 60 + minutes)));
}

QString MinutesToTime(const QString& minutes)
{
    if (minutes.isEmpty())
        return {};
    const int32_t m = DecimalValue(minutes);
    return TwoDigits(m / 60) + u':' + TwoDigits(m % 60);
}

QString DateToDayNumber(const QString& date)
{
    QString commas = date;
    commas.replace(u'/', u',');
    const QStringList f = tavor::SplitCommaText(commas);
    if (f.size() != 3)
        return date;
    const qint64 month = DecimalValue(f.at(1));
    const qint64 day = DecimalValue(f.at(2));
    qint64 n = 31 * month + day - 125;
    if (month < 4)
        n += 372;
    return QString::number(int32_t(uint32_t(n)));
}

QString DayNumberToDate(const QString& dayNumber)
{
    if (dayNumber.isEmpty())
        return {};
    const int32_t n = DecimalValue(dayNumber);
    const int32_t month = n < 279 ? n / 31 + 4 : n / 31 - 8;
    const int32_t day = n % 31 + 1;
    return TwoDigits(month) + u'/' + TwoDigits(day);
}

} // namespace carelog
