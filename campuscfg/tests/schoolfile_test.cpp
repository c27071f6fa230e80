/*
 * Checks the school file mapping without the window. It covers the lines built from values, values
 * applied from lines by key, and the check for values that would not read back. It also reads and
 * writes real files through a LineList in the fixture's data folders.
 */
#include "campuscfg/schoolfile.h"

#include "platform/files.h"
#include "testsupport/tavortest.h"

using namespace campuscfg;

namespace {
// The period line is written with index -1 because its initial value selects no item.
const QStringList kDefaultLines = {"1,", "2,0,3", "3,1,10", QStringLiteral("4,0,３学期制"),
                                   QStringLiteral("5,-1,６時限（4+2)"), "6,"};
} // namespace

TEST(SchoolFileLines, DefaultsAndChoices)
{
    EXPECT_EQ(SchoolFileLines(SchoolValues{}), kDefaultLines);

    SchoolValues v;
    v.schname = QStringLiteral("青葉台　中学校");
    // Each combo keeps its own index in the written line, and -1 marks a typed value.
    v.gakunen = {2, "9"};
    v.kumi = {-1, "4"};
    v.gakki = {1, QStringLiteral("２学期制")};
    v.zigen = {3, QStringLiteral("８時限(4+4)")};
    v.bikou = QStringLiteral("備考");
    EXPECT_EQ(SchoolFileLines(v),
              QStringList({QStringLiteral("1,青葉台　中学校"), "2,2,9", "3,-1,4", QStringLiteral("4,1,２学期制"),
                           QStringLiteral("5,3,８時限(4+4)"), QStringLiteral("6,備考")}));
}

TEST(SchoolFileLines, ReadBackByKey)
{
    struct Case {
        const char* what;
        QStringList lines;
        SchoolValues expected;
    };
    SchoolValues nine;
    nine.gakunen = {2, "9"};
    SchoolValues typed;
    typed.gakunen = {-1, "4"};
    SchoolValues outside;
    outside.zigen = {-1, QStringLiteral("９時限")};
    SchoolValues itemWins;
    itemWins.kumi = {3, "20"};
    SchoolValues named;
    named.schname = QStringLiteral("青葉");
    named.bikou = QStringLiteral("二行目");
    SchoolValues fullWidth;
    fullWidth.schname = QStringLiteral("青葉　中学校");
    // Key "01" matches key 1 and a half-width blank ends the value. Of two key-6 lines, the later
    // one wins. Each line in the short-line case leaves the initial values unchanged.
    const Case cases[] = {
        {"chosen item", {"2,2,9"}, nine},
        {"typed count shows the stored text", {"2,-1,4"}, typed},
        {"index outside the items", {QStringLiteral("5,9,９時限")}, outside},
        {"a stored index shows its item", {"3,3,17"}, itemWins},
        {"too short lines and other keys", {"3,2", "2", "7,1,1", "0,x", "", "2,,"}, SchoolValues{}},
        {"key read as a number, blank cuts", {QStringLiteral("01,青葉 中学校"), QStringLiteral("6,一行目"),
                                              QStringLiteral("6,二行目")}, named},
        {"full-width blank stays", {QStringLiteral("1,青葉　中学校")}, fullWidth},
    };
    for (const Case& c : cases) {
        SchoolValues v;
        ApplySchoolLines(c.lines, v);
        EXPECT_EQ(v, c.expected) << c.what;
    }
}

TEST(SchoolFileLines, UnstorableValues)
{
    SchoolValues v;
    // With no encoding the initial values all pass.
    EXPECT_EQ(UnstorableValue(v, tavor::Encoding::None), "");
    v.schname = QStringLiteral("青葉　中学校");
    EXPECT_EQ(UnstorableValue(v, tavor::Encoding::Ansi), "");
    v.bikou = "a,b";
    // Later calls keep earlier bad values. The classes value comes before the notes in checking
    // order, and the school name before both, so each new failure is the one reported.
    EXPECT_EQ(UnstorableValue(v, tavor::Encoding::Ansi), QStringLiteral("備考"));
    v.kumi.text = "1 0";
    EXPECT_EQ(UnstorableValue(v, tavor::Encoding::Ansi), QStringLiteral("クラス数"));
    v.schname = "\"A";
    EXPECT_EQ(UnstorableValue(v, tavor::Encoding::Ansi), QStringLiteral("学校名"));
}

class SchoolFileTest : public TavorTest {
protected:
    const QString path = SchoolFilePath("");
};

TEST_F(SchoolFileTest, DefaultFileAsBytes)
{
    makeDataTree();
    tavor::LineList work;
    WriteSchoolFile(path, SchoolValues{}, work);
    // Writing shows no message; on failure the window reports the error itself.
    EXPECT_TRUE(takeMessages().isEmpty()); // the window tells the user
    EXPECT_EQ(readBytes("\\TavorData\\ENV\\tvsys_school.txt"),
              "1,\r\n2,0,3\r\n3,1,10\r\n4,0," + cp932(QStringLiteral("３学期制")) + "\r\n5,-1,"
                  + cp932(QStringLiteral("６時限（4+2)")) + "\r\n6,\r\n");
    EXPECT_EQ(readBytes("\\TavorData\\ENV\\tvsys_school.txt"), cp932Lines(kDefaultLines));
}

TEST_F(SchoolFileTest, ReadMissingEmptyAndMarkedFiles)
{
    SchoolValues v;
    v.schname = "kept";
    tavor::LineList work;
    // A missing file gives -1 and leaves the values as they were.
    EXPECT_EQ(ReadSchoolFile(path, v, work), -1);
    EXPECT_EQ(v.schname, "kept");

    makeDataTree();
    writeBytes(path, "");
    // An existing empty file gives 0 but changes nothing.
    EXPECT_EQ(ReadSchoolFile(path, v, work), 0);
    EXPECT_EQ(v.schname, "kept");

    // A file with a mark is written back with it.
    writeBytes(path, "\xEF\xBB\xBF" "1," + QStringLiteral("青葉").toUtf8() + "\r\n");
    EXPECT_EQ(ReadSchoolFile(path, v, work), 0);
    EXPECT_EQ(v.schname, QStringLiteral("青葉"));
    // The mark found when reading stays in `work`, so the rewritten file begins with it.
    WriteSchoolFile(path, v, work);
    EXPECT_TRUE(readBytes(path).startsWith("\xEF\xBB\xBF" "1," + QStringLiteral("青葉").toUtf8() + "\r\n2,0,3\r\n"));
}

TEST_F(SchoolFileTest, MissingFolderIsThePlatformErrorWithoutTheMessage)
{
    tavor::LineList work;
    // Without the settings folder the write throws `PlatformError`, shows no message and creates
    // no file.
    EXPECT_THROW(WriteSchoolFile(path, SchoolValues{}, work), plat::PlatformError);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_FALSE(plat::fileExists(path));
}
