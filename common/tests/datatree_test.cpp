#include "common/datatree.h"

#include <gtest/gtest.h>
#include <limits>
#include <utility>

// A history line's number field may be damaged and huge: its text is made
// without overflow (the sanitizer build traps one), and it never passes as a
// valid record number.
TEST(DataTree, RecordNumberTextOfAnyNumber)
{
    EXPECT_EQ(tavor::RecordNumberText(12), "0012");
    EXPECT_EQ(tavor::RecordNumberText(std::numeric_limits<int>::max()), "1474");
    EXPECT_EQ(tavor::RecordNumberText(std::numeric_limits<int>::min()), "2147");
    EXPECT_FALSE(tavor::ValidRecordNumber(std::numeric_limits<int>::max()));
}

// A record file's name is "<year>_" and four digits of a valid number, by one
// rule for the names as the program holds them and as the folder gives them.
TEST(DataTree, RecordFileNamesByOneRule)
{
    const std::pair<const char*, int> cases[] = {
        {"2019_0001", 1},      {"2019_9999", 9999},          {"2019_0000", 0},     {"2019_001", 0},
        {"2019_00012", 0},     {"2018_0001", 0},             {"2019-0001", 0},     {"2019_00a1", 0},
        {"2019_0001.bak", 0},  {".2019_0001.PC-1-00ff00ff00ff00ff.tmp", 0}, {"2019_\xef\xbc\x90\xef\xbc\x90\xef\xbc\x90\xef\xbc\x91", 0},
    };
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(tavor::RecordNumberOfFileName("2019", QString::fromUtf8(name)), number) << name;
        EXPECT_EQ(tavor::RecordNumberOfFileName("2019", QLatin1StringView(name)), number) << name;
    }
}
