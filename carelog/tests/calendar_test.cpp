/*
 * Checks MakeToday's fields, the day-number slots, and the text conversions between clock times,
 * minutes, dates and day numbers, all in school year 2019, which starts on 1 April. Day numbers
 * give each month 31 slots counted from April. The day number is (months since April)*31 + day -
 * 1, so 6 June is 2*31 + 5 = 67 and 31 March is 11*31 + 30 = 371.
 */
#include "carelog/calendar.h"
#include "carelog/timeconv.h"
#include "testsupport/printers.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace carelog;

TEST(Calendar, TodayTable)
{
    struct Case {
        QDate date;
        int schoolYear, dayNumber, weekday;
    };
    // The weekday is dayOfWeek() % 7, so Sunday is 0 and Monday, 1 April 2019, is 1.
    const Case cases[] = {
        {QDate(2019, 4, 1), 2019, 0, 1},   {QDate(2019, 12, 31), 2019, 278, 2},
        {QDate(2020, 1, 1), 2019, 279, 3}, {QDate(2020, 2, 29), 2019, 338, 6},
        {QDate(2020, 3, 31), 2019, 371, 2}, {QDate(2020, 4, 1), 2020, 0, 3},
        {QDate(2019, 6, 6), 2019, 67, 4},
    };
    for (const Case& c : cases) {
        const Today t = MakeToday(c.date);
        EXPECT_EQ(t.schoolYear, c.schoolYear) << c.date.toString().toStdString();
        EXPECT_EQ(t.dayNumber, c.dayNumber) << c.date.toString().toStdString();
        EXPECT_EQ(t.weekday, c.weekday) << c.date.toString().toStdString();
        EXPECT_EQ(t.weekday, c.date.dayOfWeek() % 7);
    }
    const Today t = MakeToday(QDate(2019, 4, 1));
    EXPECT_EQ(t.todayWeekText, QStringLiteral("2019/04/01(月)"));
    EXPECT_EQ(t.todayCode, "20190401");
    EXPECT_EQ(t.todayText, "2019/04/01");
    EXPECT_EQ(t.schoolYearText, "2019");
    // admissionYears[g] is the school year minus g plus 1: [6] is 2014 and [14] is 2006.
    EXPECT_EQ(t.admissionYears[1], 2019);
    EXPECT_EQ(t.admissionYears[6], 2014);
    EXPECT_EQ(t.admissionYears[14], 2006);
    EXPECT_EQ(WeekNames().size(), 8);
    EXPECT_EQ(WeekName(7), "--");
}

TEST(Calendar, DayNumberSlots)
{
    EXPECT_EQ(DayNumber(5, 31), 61);
    EXPECT_EQ(DayNumber(3, 31), 371);
    // Slot 30 reads back as April 31, a slot no real date uses.
    EXPECT_EQ(DayNumberMonth(30), 4);
    EXPECT_EQ(DayNumberDay(30), 31);
    // Every real date of a school year maps to a distinct slot, none of the impossible ones.
    QSet<int> seen;
    for (QDate d(2019, 4, 1); d <= QDate(2020, 3, 31); d = d.addDays(1)) {
        const int n = DayNumber(d.month(), d.day());
        EXPECT_FALSE(seen.contains(n));
        seen.insert(n);
        EXPECT_EQ(DayNumberMonth(n), d.month());
        EXPECT_EQ(DayNumberDay(n), d.day());
    }
    // These are the impossible slots: 4/31 (30), 6/31 (92), 9/31 (185), 11/31 (247), 2/30 (339)
    // and 2/31 (340).
    for (int impossible : {30, 92, 185, 247, 339, 340})
        EXPECT_FALSE(seen.contains(impossible));
}

TEST(TimeConversions, Table)
{
    const std::pair<QString, QString> toMinutes[] = {
        {"08:35", "515"}, {"8:5", "485"}, {"23:59", "1439"}, {"12:345", "754"},
        {"--:--", "0"}, {"0835", "0835"}, {"", ""}};
    for (const auto& [in, out] : toMinutes)
        EXPECT_EQ(TimeToMinutes(in), out) << in.toStdString();
    const std::pair<QString, QString> toTime[] = {
        {"515", "08:35"}, {"0", "00:00"}, {"1439", "23:59"}, {"x", "00:00"}, {"", ""}};
    for (const auto& [in, out] : toTime)
        EXPECT_EQ(MinutesToTime(in), out) << in.toStdString();
    const std::pair<QString, QString> toDay[] = {
        {"2019/04/01", "0"}, {"2019/4/1", "0"}, {"2019/12/31", "278"}, {"2020/01/01", "279"},
        {"2020/03/31", "371"}, {"2019/10/12", "197"}, {"04/01", "04/01"}, {"", ""}};
    for (const auto& [in, out] : toDay)
        EXPECT_EQ(DateToDayNumber(in), out) << in.toStdString();
    const std::pair<QString, QString> toDate[] = {
        {"0", "04/01"}, {"197", "10/12"}, {"278", "12/31"}, {"279", "01/01"},
        {"371", "03/31"}, {"30", "04/31"}, {"", ""}};
    for (const auto& [in, out] : toDate)
        EXPECT_EQ(DayNumberToDate(in), out) << in.toStdString();
    // The round trip pads "8:05" back to two-digit hours.
    EXPECT_EQ(MinutesToTime(TimeToMinutes("8:05")), "08:05");
}
