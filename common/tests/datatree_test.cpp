#include "common/datatree.h"

#include <gtest/gtest.h>
#include <limits>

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
