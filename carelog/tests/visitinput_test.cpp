/*
 * Tests how typed input is read for a sickbay visit, each test feeding fixed strings to one parser
 * and checking which are accepted and the values they yield: visit times, security PINs,
 * eight-digit date codes, designated days, draft list lines and the PIN stored in a record. The
 * last test walks the mode table, checking for each mode state which controls are enabled and
 * which label is shown. No test touches files or shared state.
 */
#include "carelog/modetable.h"
#include "carelog/record.h"
#include "carelog/visitinput.h"

#include "testsupport/printers.h"

#include <gtest/gtest.h>

using namespace carelog;

// A dot also separates hour from minute: "9.5" reads as 9 h 5 min, 9*60+5 = 545. In "12.30:45" the
// shown result is 12:45, 12*60+45 = 765. Hours run 0 to 23 and minutes 0 to 59, so "24:00" and
// "9:75" are refused.
TEST(VisitInput, TypedVisitTimesOfTheDay)
{
    const struct {
        const char* typed;
        const char* shown; // nullptr: not a time of the day
        int minutes;
    } cases[] = {
        {"8:50", "08:50", 530}, {"9.5", "09:05", 545},  {"23:59", "23:59", 1439}, {"0:00", "00:00", 0},
        {":30", "00:30", 30},   {"12.30:45", "12:45", 765},
        {"24:00", nullptr, 0},  {"9:75", nullptr, 0},   {"25:00", nullptr, 0},    {"123:45", nullptr, 0},
        {"-1:00", nullptr, 0},  {"1230", nullptr, 0},   {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto time = ParseVisitTime(QString::fromUtf8(c.typed));
        // ASSERT ends the test when the presence is wrong, so the values below are only read from
        // a time that was actually returned.
        ASSERT_EQ(time.has_value(), c.shown != nullptr) << c.typed;
        if (time) {
            EXPECT_EQ(time->text, c.shown) << c.typed;
            EXPECT_EQ(time->minutes, c.minutes) << c.typed;
        }
    }
    // The text must be the zero-padded form of exactly those minutes; "9:05" fails even though it
    // means 545 too.
    EXPECT_TRUE(TimeTextAgrees("09:05", 545));
    EXPECT_FALSE(TimeTextAgrees("9:05", 545));
    EXPECT_FALSE(TimeTextAgrees("09:06", 545));
    EXPECT_FALSE(TimeTextAgrees("25:00", 1500));
}

TEST(VisitInput, SecurityPins)
{
    // One to four ASCII digits that are not all zeros; full-width digits, signs and spaces are
    // refused.
    for (const char* good : {"1", "0042", "1234", "9999"})
        EXPECT_TRUE(ValidSecuPin(good)) << good;
    for (const char* bad : {"", "0", "0000", "12345", "12a", " 12", "１２", "-1"})
        EXPECT_FALSE(ValidSecuPin(QString::fromUtf8(bad))) << bad;
}

TEST(VisitInput, SearchDates)
{
    // 20200229 passes because 2020 is a leap year; 20190230 fails as a date that does not exist.
    EXPECT_EQ(DateOfCode("20190606"), QDate(2019, 6, 6));
    EXPECT_EQ(DateOfCode("20200229"), QDate(2020, 2, 29));
    for (const char* bad : {"", "2019066", "201906061", "20190230", "20191301", "2019-6-6", "2019060a"})
        EXPECT_FALSE(DateOfCode(bad)) << bad;
}

// The school year runs from 2019/4/1 (day number 0) up to today, so 2019/03/31 and tomorrow are
// both refused. Single-digit month and day are accepted, other separators and a two-digit year are
// not.
TEST(VisitInput, DesignatedDayLiesInTheSchoolYearUpToToday)
{
    const Today today = MakeToday(QDate(2020, 1, 15));
    const auto day = ParseDesignatedDay("2020/01/15", today);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->code, "20200115");
    EXPECT_EQ(day->dayNumber, 293);
    EXPECT_EQ(day->weekday, 3);
    EXPECT_EQ(day->weekText, QStringLiteral("2020/01/15(水)"));
    const auto first = ParseDesignatedDay("2019/4/1", today);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, "20190401");
    EXPECT_EQ(first->dayNumber, 0);
    for (const char* bad : {"", "2020/01/16", "2019/03/31", "2019/02/30", "2019/13/01", "19/06/06", "2019-06-06",
                            "2019/06/06x"})
        EXPECT_FALSE(ParseDesignatedDay(bad, today)) << bad;
}

TEST(VisitInput, DraftLinesNameTheirRecord)
{
    // The first field gives the number (0012 -> 12). A line needs at least five fields, a nonzero
    // numeric number and a date.
    const auto june = DraftRefOf(QStringLiteral("0012,2019年06月06日,3時間目,1年01組05席,山田,20190005,1001:佐藤,hoken"));
    ASSERT_TRUE(june);
    EXPECT_EQ(june->number, 12);
    EXPECT_EQ(june->schoolYear, "2019");
    // A visit of 10 February 2020 belongs to the school year 2019.
    const auto february = DraftRefOf(QStringLiteral("0007,2020年02月10日,,,"));
    ASSERT_TRUE(february);
    EXPECT_EQ(february->schoolYear, "2019");
    EXPECT_EQ(DraftLineFieldCount("a,b,c,d"), 4);
    for (const char* bad : {"0012,2019年06月06日,a,b", "x,2019年06月06日,a,b,c", "0000,2019年06月06日,a,b,c",
                            "0012,,a,b,c"})
        EXPECT_FALSE(DraftRefOf(QString::fromUtf8(bad))) << bad;
}

TEST(VisitInput, RecordProtection)
{
    // The PIN is the second field of the record's second line: "0" means none, "0042" reads as 42;
    // "0000", an empty field, an extra field or a missing line give -1.
    const auto pinOf = [](const QString& line1) {
        return RecordPin({QStringLiteral("0,0001,1"), line1, QStringLiteral("2,20190606,4")});
    };
    EXPECT_EQ(pinOf("1,0"), 0);
    EXPECT_EQ(pinOf("1,1234"), 1234);
    EXPECT_EQ(pinOf("1,0042"), 42);
    EXPECT_EQ(pinOf("1,0000"), -1);
    EXPECT_EQ(pinOf("1,"), -1);
    EXPECT_EQ(pinOf("1,12,34"), -1);
    EXPECT_EQ(RecordPin({QStringLiteral("0,0001,1")}), -1);
}

TEST(VisitInput, OnlyTheDigitsOfThePinOpenARecord)
{
    // Leading zeros are allowed, signs and spaces are not. 4294967419 is 2^32 + 123, and it still
    // does not match 123.
    const std::pair<const char*, bool> typed[] = {
        {"123", true},    {"0123", true},   {"000123", true}, {"", false},       {"0", false},
        {"124", false},   {"1230", false},  {"123abc", false}, {" 123", false},  {"123 ", false},
        {"+123", false},  {"-123", false},  {"1 23", false},  {"4294967419", false}, {"１２３", false},
    };
    for (const auto& [text, opens] : typed)
        EXPECT_EQ(TypedPinMatches(QString::fromUtf8(text), 123), opens) << text;
    EXPECT_FALSE(TypedPinMatches("0", 0)); // no PIN: nothing typed opens
    EXPECT_FALSE(TypedPinMatches("", 0));
}

// Each row gives a mode state and the expected enabled flags of ten controls plus the status
// label.
TEST(ModeTable, EveryStateEnablesItsControls)
{
    // entry, history, designated day, opened -> the controls of the state table.
    struct Row {
        const char* state;
        ModeState mode;
        bool timer, prireki, pid, pcal, siteibi, syoken, okCancel, kakikake, menus, searchPanel;
        QString label;
    };
    const Row rows[] = {
        {"normal idle", {false, false, false, false}, true, true, true, true, true, false, false, false, true, false,
         QStringLiteral("通常モードで実行中")},
        {"normal entry", {true, false, false, false}, true, true, true, true, false, true, true, true, false, false,
         QStringLiteral("通常モードで実行中")},
        {"draft opened", {true, false, false, true}, true, true, false, false, false, true, true, true, false, false,
         QStringLiteral("通常モードで実行中")},
        {"designated day idle", {false, false, true, false}, false, true, true, true, false, false, false, false, false, false,
         QStringLiteral("指定日入力モードで実行中")},
        {"designated day entry", {true, false, true, false}, false, true, true, true, false, true, true, true, false, false,
         QStringLiteral("指定日入力モードで実行中")},
        {"history idle", {false, true, false, false}, false, false, false, true, false, false, false, false, false, true,
         QStringLiteral("履歴モードで実行中")},
        {"history entry", {true, true, false, true}, false, false, false, false, false, true, true, false, false, false,
         QStringLiteral("履歴モードで実行中")},
    };
    for (const Row& r : rows) {
        // The second argument marks the user as logged in; the last check passes false.
        const ModeControls c = ControlsFor(r.mode, true);
        EXPECT_EQ(c.label, r.label) << r.state;
        const std::pair<bool, bool> pairs[] = {{c.timer, r.timer},       {c.prireki, r.prireki},
                                               {c.pid, r.pid},           {c.pcal, r.pcal},
                                               {c.siteibi, r.siteibi},   {c.syoken, r.syoken},
                                               {c.okCancel, r.okCancel}, {c.kakikake, r.kakikake},
                                               {c.menus, r.menus},       {c.searchPanel, r.searchPanel}};
        // The index in the failure message shows which control in the pairs list differs.
        for (std::size_t i = 0; i < std::size(pairs); ++i)
            EXPECT_EQ(pairs[i].first, pairs[i].second) << r.state << " control " << i;
    }
    // Before login the menus stay disabled.
    EXPECT_FALSE(ControlsFor(ModeState{}, false).menus);
}
