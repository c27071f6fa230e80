#pragma once
// The health room's calendar: day numbers of the school year, weekdays and the
// date texts fixed at start.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace carelog {

// 0 Sunday .. 6 Saturday (Zeller's congruence, Gregorian).
int32_t DayOfWeekIndex(int32_t year, int32_t month, int32_t day);
// 日 月 火 水 木 金 土 and "--" at index 7.
const QStringList& WeekNames();
// The name of a weekday index; "--" outside 0..7.
QString WeekName(int32_t index);

// 31 slots a month counted from April: 1 April is 0, 31 March is 371.
int32_t DayNumber(int32_t month, int32_t day);
int32_t DayNumberMonth(int32_t dayNumber);
int32_t DayNumberDay(int32_t dayNumber);

// The calendar state fixed by SetToday.
struct Today {
    int32_t year = 0, month = 0, day = 0;
    int32_t schoolYear = 0;
    QString schoolYearText;
    int32_t dayNumber = 0;
    int32_t weekday = 0;
    QString todayText;     // YYYY/MM/DD
    QString todayCode;     // YYYYMMDD
    QString todayWeekText; // YYYY/MM/DD(曜)
    std::array<int32_t, 15> admissionYears{}; // grades 1..14
};

Today MakeToday(const QDate& date);

} // namespace carelog
