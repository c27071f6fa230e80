/*
 * Tests the terminal file. ParseTanmatuLines takes the drive from key 1 and the number from key 2,
 * but only from two-field lines. DataRootOfDrive turns a drive field into a data root.
 * LoadTanmatuInfo reads the file into a TanmatuInfo and a work list; it leaves both untouched when
 * the file is missing and records the encoding it found.
 */
#include "common/tanmatu.h"
#include "testsupport/tavortest.h"

using namespace tavor;

TEST(TanmatuLines, KeysFieldsAndOverrides)
{
    // "1,0,X" is skipped because it has three fields, and so is "2,16 x", which the blank splits
    // into three. "2" alone is skipped too, and "3,9" sets neither value, so the number stays 15.
    const TanmatuLines read = ParseTanmatuLines({"2,15", "1,E", "1,0,X", "3,9", "", "2", "2,16 x"});
    EXPECT_EQ(read.drive, QStringLiteral("E"));
    EXPECT_EQ(read.number, QStringLiteral("15"));

    // Later lines replace earlier ones, and the number stays text ("07"). The letter named by
    // "1,E" remains in namedDrive after "1,0".
    const TanmatuLines later = ParseTanmatuLines({"1,E", "1,0", "2,abc", "2,07"});
    EXPECT_EQ(later.drive, QStringLiteral("0"));
    EXPECT_EQ(later.namedDrive, QStringLiteral("E"));
    EXPECT_EQ(later.number, QStringLiteral("07"));

    // The key must read exactly 1 or 2, and the blanks around the commas still leave three fields,
    // so neither line sets anything.
    const TanmatuLines none = ParseTanmatuLines({"01,E", " 2 , 3 , 4"});
    EXPECT_FALSE(none.drive.has_value());
    EXPECT_FALSE(none.number.has_value());
    // "0" names no letter, so namedDrive stays unset.
    EXPECT_FALSE(ParseTanmatuLines({"1,0"}).namedDrive.has_value());
}

TEST(TanmatuLines, DataRootOfDrive)
{
    // "0" stands for the current drive and gives an empty root, while a letter gets a colon with
    // its case kept.
    EXPECT_EQ(DataRootOfDrive("0"), "");
    EXPECT_EQ(DataRootOfDrive("E"), "E:");
    EXPECT_EQ(DataRootOfDrive(""), ""); // a line "1," alone: never a lone colon
    EXPECT_EQ(DataRootOfDrive("e"), "e:");
    // Only a single letter A to Z names a drive: anything else is the current drive.
    for (const char* bad : {"", "/some/other/folder", "..", "EF", "1", "E:", "\\srv"}) {
        EXPECT_EQ(DataRootOfDrive(QString::fromLatin1(bad)), "") << bad;
        EXPECT_TRUE(IsBadDriveField(QString::fromLatin1(bad))) << bad;
    }
    // A full-width letter is not one of A to Z either.
    EXPECT_EQ(DataRootOfDrive(QStringLiteral("Ｅ")), "");
    EXPECT_FALSE(IsBadDriveField("0"));
    EXPECT_FALSE(IsBadDriveField("z"));
    // A bad drive field is not kept as namedDrive.
    EXPECT_FALSE(ParseTanmatuLines({"1,/x"}).namedDrive.has_value());
}

class LoadTanmatuInfoTest : public TavorTest {};

TEST_F(LoadTanmatuInfoTest, MissingFileChangesNothing)
{
    // The preset values show that a missing file (-1) leaves the info and the work list as they
    // were.
    TanmatuInfo info{"X:", QStringLiteral("4"), std::nullopt};
    LineList work;
    EXPECT_EQ(LoadTanmatuInfo(info, work), -1);
    EXPECT_EQ(info.dataRoot, "X:");
    EXPECT_EQ(info.number, QStringLiteral("4"));
    EXPECT_EQ(work.encoding, Encoding::None);
}

TEST_F(LoadTanmatuInfoTest, DriveAndNumberAreTaken)
{
    struct Case {
        QByteArray bytes;
        QString dataRoot;
        QString label;
    };
    const Case cases[] = {
        {"1,0\r\n2,7\r\n", "", QStringLiteral("端末番号：7")},
        {"1,E\r\n2,12\r\n", "E:", QStringLiteral("端末番号：12")},
        {"1,E\r\n", "E:", ""},                    // no line 2: the label stays empty
        {"2,3\r\n1,0,X\r\n", "", QStringLiteral("端末番号：3")}, // three fields: skipped
        {"1,\r\n2,1\r\n", "", QStringLiteral("端末番号：1")},
        {"1,/some/other/folder\r\n2,1\r\n", "", QStringLiteral("端末番号：1")},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        writeBytes(kTanmatuPath, c.bytes);
        // Each case starts from a fresh info; even an empty file returns 0 with an empty root and
        // label.
        TanmatuInfo info;
        EXPECT_EQ(LoadTanmatuInfo(info), 0) << c.bytes.constData();
        EXPECT_EQ(info.dataRoot, c.dataRoot) << c.bytes.constData();
        EXPECT_EQ(info.numberLabel(), c.label) << c.bytes.constData();
        // badDrive is set only for the empty drive field and the folder path, both of which still
        // fall back to the current drive.
        EXPECT_EQ(info.badDrive.has_value(), c.bytes.startsWith("1,\r") || c.bytes.startsWith("1,/"))
            << c.bytes.constData();
    }
}

TEST_F(LoadTanmatuInfoTest, WorkListRemembersTheEncoding)
{
    // The UTF-8 byte-order mark is kept as the work list's encoding and does not reach the first
    // line.
    writeBytes(kTanmatuPath, "\xEF\xBB\xBF" "1,D\r\n2,5\r\n");
    TanmatuInfo info;
    LineList work;
    EXPECT_EQ(LoadTanmatuInfo(info, work), 0);
    EXPECT_EQ(work.encoding, Encoding::Utf8);
    EXPECT_EQ(work.lines, QStringList({"1,D", "2,5"}));
    EXPECT_EQ(info.dataRoot, "D:");
}
