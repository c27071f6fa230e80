/*
 * Tests how rostermk turns staff-file lines into a teacher list, and how that list is saved and
 * loaded. Each case in the table gives one input line and the teacher line expected from it, or
 * none. Per that table, a leading number below 1001, a negative number or a missing name drops the
 * line. Leading zeros and any text after the digits are removed, and the name keeps only its first
 * blank-separated word. The file tests show that a save creates the missing folder, and that a
 * file loaded in two-byte form is saved back in that same form.
 */
#include "rostermk/teacherlist.h"

#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QDir>

using namespace rostermk;

using TeacherListTest = TavorTest;

TEST_F(TeacherListTest, StaffLinesBecomeTeachers)
{
    struct Case {
        const char* line;
        const char* teacher; // nullptr: skipped
    };
    const Case cases[] = {
        {"1011,NAME,x,y", "1011,NAME"},
        {"0999,NAME", nullptr},
        {"12345,NAME", "12345,NAME"},
        {"ABC,NAME", nullptr},
        {"1012", nullptr},
        {"1000,NAME", nullptr},
        {"1001,NAME", "1001,NAME"},
        {"01011,NAME", "1011,NAME"},
        {"1013x,NAME", "1013,NAME"},
        {"1014,", "1014,"},
        {"\"1015\",\"AB   CD  E\"", "1015,AB"},
        {"1016,AB CD", "1016,AB"},
        {"", nullptr},
        {"-1017,NAME", nullptr},
    };
    for (const Case& c : cases) {
        // Each line is built on its own, so a skipped case can only give an empty list and never a
        // shorter one.
        const QStringList got = BuildSenseiList({QLatin1String(c.line)});
        if (c.teacher)
            EXPECT_EQ(got, QStringList({QLatin1String(c.teacher)})) << c.line;
        else
            EXPECT_TRUE(got.isEmpty()) << c.line;
    }
    // Order of the file, duplicates kept; full-width blanks stay.
    EXPECT_EQ(BuildSenseiList({QStringLiteral("1002,鈴木　花子"), "1001,A", "1002,B"}),
              QStringList({QStringLiteral("1002,鈴木　花子"), "1001,A", "1002,B"}));
}

TEST_F(TeacherListTest, SaveCreatesTheFolderAndLoadReadsItBack)
{
    makeDataTree();
    QDir(host(tavor::kSenseiFolder)).removeRecursively();
    tavor::LineList list;
    // The folder was just removed, so loading reports -1 and leaves the list as it was.
    EXPECT_EQ(LoadSenseiList(list), -1);
    list.lines = QStringList{QStringLiteral("1001,佐藤　一郎"), QStringLiteral("1002,髙橋　①")};
    EXPECT_TRUE(SaveSenseiList(list));
    // With no earlier load, the file is written as code page 932 text, one line per entry.
    EXPECT_EQ(readBytes(tavor::kTeacherListPath), cp932Lines(list.lines));

    tavor::LineList again;
    EXPECT_EQ(LoadSenseiList(again), 0);
    EXPECT_EQ(again.lines, list.lines);

    list.lines.clear(); // an import without teachers: an empty list
    EXPECT_TRUE(SaveSenseiList(list));
    // An empty list writes an empty file and still counts as a successful save.
    EXPECT_EQ(readBytes(tavor::kTeacherListPath), "");
}

TEST_F(TeacherListTest, SaveKeepsTheEncodingOfTheLastLoad)
{
    makeDataTree();
    // The file starts with a byte-order marker, and each character takes two bytes.
    writeBytes(tavor::kTeacherListPath, "\xFF\xFE" + QByteArray("1\0" "0\0" "0\0" "1\0" ",\0" "A\0" "\r\0" "\n\0", 16));
    tavor::LineList list;
    ASSERT_EQ(LoadSenseiList(list), 0);
    EXPECT_EQ(list.lines, QStringList({"1001,A"}));
    list.lines = QStringList{"1002,B"};
    SaveSenseiList(list);
    // The saved file keeps the marker and the two-byte form found by the load, instead of the code
    // page 932 form used above.
    EXPECT_EQ(readBytes(tavor::kTeacherListPath), QByteArray("\xFF\xFE" "1\0" "0\0" "0\0" "2\0" ",\0" "B\0" "\r\0" "\n\0", 18));
}

TEST_F(TeacherListTest, SaveWithoutTavorDataFails)
{
    tavor::LineList list{{"1001,A"}};
    // No data tree was made, so the save cannot reach its folder and throws instead of returning
    // false.
    EXPECT_THROW(SaveSenseiList(list), plat::PlatformError);
}
