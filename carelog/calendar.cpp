/*
 * Date arithmetic for the health room: weekday indexes and names, and a day numbering of the
 * school year with 31 slots a month. MakeToday gathers all of it into one Today value of texts and
 * numbers.
 */
#include "calendar.h"

#include "common/schoolsettings.h"
#include "common/textrules.h"

namespace carelog {

int32_t DayOfWeekIndex(int32_t year, int32_t month, int32_t day)
{
    // January and February count as months 13 and 14 of the year before, as the formula needs.
    if (month == 1 || month == 2) {
        month += 12;
        year -= 1;
    }
    // Example: 1 January 2024 becomes month 13 of 2023, giving 2023 + 505 - 20 + 5 + 35 + 1 =
    // 2549, and 2549 % 7 is 1, Monday.
    const int32_t w = (year + year / 4 - year / 100 + year / 400 + (13 * month + 8) / 5 + day) % 7;
    // Keeps the result in 0..6 if the remainder comes out negative.
    return w < 0 ? w + 7 : w;
}

const QStringList& WeekNames()
{
    static const QStringList names{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                   QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                   QStringLiteral("土"), QStringLiteral("--")};
    return names;
}

QString WeekName(int32_t index)
{
    return index >= 0 && index <= 7 ? WeekNames().at(index) : WeekNames().at(7);
}

int32_t DayNumber(int32_t month, int32_t day)
{
    return month >= 4 ? (month - 4) * 31 + (day - 1) : (month + 8) * 31 + (day - 1);
}

int32_t DayNumberMonth(int32_t n)
{
    // Slot 278 is 31 December, (12 - 4) * 31 + 30. From 279 on the slots belong to January to
    // March, so 279 gives 9 - 8 = 1.
    return n <= 278 ? n / 31 + 4 : n / 31 - 8;
}

int32_t DayNumberDay(int32_t n)
{
    // DayNumber adds day - 1 to a multiple of 31, so the remainder gives the day back.
    return n % 31 + 1;
}

Today MakeToday(const QDate& date)
{
    Today t;
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.schoolYear = tavor::SchoolYearOf(date);
    t.schoolYearText = QString::number(t.schoolYear);
    t.dayNumber = DayNumber(t.month, t.day);
    const QString y = QString::number(t.year);
    const QString m = tavor::TwoDigits(t.month);
    const QString d = tavor::TwoDigits(t.day);
    t.todayText = y + u'/' + m + u'/' + d;
    t.todayCode = y + m + d;
    t.weekday = DayOfWeekIndex(t.year, t.month, t.day);
    t.todayWeekText = t.todayText + u'(' + WeekName(t.weekday) + u')';
    // Grade 0 of admissionYears is left at 0; only grades 1 to 14 are copied.
    const auto years = tavor::AdmissionYearsOf(t.schoolYear);
    for (int g = 1; g <= 14; ++g)
        t.admissionYears[g] = years[g];
    return t;
}

} // namespace carelog
