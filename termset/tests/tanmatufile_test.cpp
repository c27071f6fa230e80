/*
 * Tests the terminal-file and registry functions without the window. First come the pure helpers:
 * one picks the smallest free terminal number from registry lines, one replaces or appends a
 * registry line by key, one builds the registry entry, and one builds the two terminal-file lines.
 * Then come the file functions that read the terminal file into a TermsetState, write it, search
 * the registry under a data root and register this computer there. The fixture tests run on the
 * test-support host tree, where the registry path is relative to a data root given as a drive
 * prefix such as "C:".
 */
#include "termset/tanmatufile.h"

#include "common/tanmatu.h"
#include "platform/host.h"
#include "platform/app.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QDir>

using namespace termset;

namespace {
// Builds lines "n,PCn" for n from `from` to `to` inclusive; for example, (0, 2) gives "0,PC0",
// "1,PC1" and "2,PC2".
QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int n = from; n <= to; ++n)
        lines << QStringLiteral("%1,PC%1").arg(n);
    return lines;
}

// Prepends the byte-order mark FF FE and appends two bytes for each UTF-16 code unit of the text.
QByteArray utf16le(const QString& text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
} // namespace

TEST(FreeTanmatuNum, SmallestNumberNoLineTakes)
{
    struct Case {
        const char* what;
        QStringList lines;
        int32_t free;
    };
    // Traces of the cases: 0 to 999 all taken yields 0. 1000 and -1 are ignored while "0,A" takes
    // 0, giving 1. "5,PC 05" marks nothing after 0 to 4, giving 5. "abc" counts as 0, giving 1.
    // "0", "" and "1," mark nothing, giving 0. " 0 " and "001" take 0 and 1, giving 2.
    const Case cases[] = {
        {"gap at 2", {"0,PC01", "1,PC02", "3,PC03"}, 2},
        {"0 is free", {"1,PC02"}, 0},
        {"all taken", numbered(0, 999), 0},
        {"out of range marks nothing", {"0,A", "1000,PC09", "-1,PC09"}, 1},
        {"three fields mark nothing", numbered(0, 4) << "5,PC 05", 5},
        {"not a number marks 0", {"abc,PC10"}, 1},
        {"one field marks nothing", {"0", "", "1,"}, 0},
        {"leading zeros and blanks", {" 0 , A", "001,B"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeTanmatuNum(c.lines), c.free) << c.what;
}

TEST(RegistryEntry, ReplacedInPlaceOrAppended)
{
    const QStringList registry = {"1,PC02", "7,OLDPC", "9,PC09", "7,SECOND"};
    // Only the first line with key 7 is replaced; the later "7,SECOND" stays.
    EXPECT_EQ(WithRegistryEntry(registry, "7", "7,NEWPC"),
              QStringList({"1,PC02", "7,NEWPC", "9,PC09", "7,SECOND"}));
    // Keys match as text, so "07" finds no line and the entry is appended at the end.
    EXPECT_EQ(WithRegistryEntry(registry, "07", "07,NEWPC"),
              QStringList({"1,PC02", "7,OLDPC", "9,PC09", "7,SECOND", "07,NEWPC"}));
    // The blank line is kept, and "3,PC 3" still matches key 3.
    EXPECT_EQ(WithRegistryEntry({"", "3,PC 3"}, "3", "3,NEW"), QStringList({"", "3,NEW"}));
    EXPECT_EQ(WithRegistryEntry({}, "0", "0,NEW"), QStringList({"0,NEW"}));
}

TEST(RegistryEntry, UnknownComputerNameIsDashes)
{
    // An empty computer name is written as four dashes.
    EXPECT_EQ(RegistryEntry("4", "PC01"), "4,PC01");
    EXPECT_EQ(RegistryEntry("4", ""), "4,----");
    EXPECT_EQ(RegistryEntry("4", plat::computerNameOf("localhost")), "4,----");
}

TEST(ComputerName, FirstLabelInCapitalsOrUnknown)
{
    // The name is the part before the first dot, in capitals. The four unknown names give an empty
    // string.
    EXPECT_EQ(plat::computerNameOf("pc01.school.local"), "PC01");
    EXPECT_EQ(plat::computerNameOf("Hoken-2"), "HOKEN-2");
    for (const char* unknown : {"", "localhost", "localhost.localdomain", "(none)"})
        EXPECT_EQ(plat::computerNameOf(unknown), "") << unknown;
}

TEST(TanmatuFileLines, LineOneByTheBox)
{
    // A ticked box writes 0 in the drive field whatever letter is given. The number is written as
    // given, even when it is not numeric.
    EXPECT_EQ(TanmatuFileLines(true, "E", "12"), QStringList({"1,0", "2,12"}));
    EXPECT_EQ(TanmatuFileLines(false, "E", "12"), QStringList({"1,E", "2,12"}));
    EXPECT_EQ(TanmatuFileLines(false, "E", "x7"), QStringList({"1,E", "2,x7"}));
}

class TanmatuFileTest : public TavorTest {
protected:
    const QString registry = QStringLiteral("\\TavorData\\ENV\\tanmatuList.txt");
};

TEST_F(TanmatuFileTest, MissingFileIsCreatedWithDefaults)
{
    // The drive letter is preset to show that creating the defaults leaves it unchanged.
    TermsetState state;
    state.driveLetter = "E";
    EXPECT_EQ(ReadTanmatuFile(state), 0);
    EXPECT_EQ(readBytes(tavor::kTanmatuPath), "1,0\r\n2,0\r\n");
    EXPECT_TRUE(takeMessages().isEmpty()); // the window tells the user
    EXPECT_TRUE(state.createdDefaults);
    EXPECT_TRUE(state.noDriveName);
    EXPECT_EQ(state.driveLabel, QStringLiteral("ドライブ名を使用しない"));
    EXPECT_EQ(state.dataRoot, "");
    EXPECT_EQ(state.driveLetter, "E");
    EXPECT_EQ(state.tanmatuNum, "0");

    // Read again: nothing is created or said.
    TermsetState again;
    // The file now exists, so the second read creates nothing but still finds drive field 0.
    EXPECT_EQ(ReadTanmatuFile(again), 0);
    EXPECT_FALSE(again.createdDefaults);
    EXPECT_TRUE(again.noDriveName);
}

TEST_F(TanmatuFileTest, FileIsReadIntoTheState)
{
    struct Case {
        QByteArray bytes;
        bool noDriveName;
        QString driveLetter, dataRoot, label, number;
    };
    const QString design = kDesignDriveText;
    // Traces: a later "1,0" overrides "1,E" for the box but leaves letter E with no data root. The
    // UTF-16 file with a byte-order mark is decoded. An empty field, a path or ".." gives no
    // letter and the request label. A lowercase letter is kept as it is. Three fields, or an empty
    // file, leave the design-time label.
    const Case cases[] = {
        {"2,15\r\n1,E\r\n", false, "E", "E:", QStringLiteral("E: ドライブに配置"), "15"},
        {"1,0\r\n2,7", true, "", "", QStringLiteral("ドライブ名を使用しない"), "7"},
        {"1,0,X\r\n", false, "", "", design, "0"},               // three fields: skipped
        {"1,E\r\n1,0\r\n2,abc\r\n", true, "E", "", QStringLiteral("ドライブ名を使用しない"), "abc"},
        {utf16le("1,F\r\n2,3"), false, "F", "F:", QStringLiteral("F: ドライブに配置"), "3"},
        {"1,\r\n", false, "", "", QStringLiteral("ドライブ名を指定して下さい。"), "0"}, // never a lone colon
        // A path is no drive letter: read as none, never a data root elsewhere.
        {"1,/some/other/folder\r\n2,1\r\n", false, "", "", QStringLiteral("ドライブ名を指定して下さい。"), "1"},
        {"1,..\r\n", false, "", "", QStringLiteral("ドライブ名を指定して下さい。"), "0"},
        {"1,e\r\n", false, "e", "e:", QStringLiteral("e: ドライブに配置"), "0"},
        {"", false, "", "", design, "0"},
    };
    for (const Case& c : cases) {
        writeBytes(tavor::kTanmatuPath, c.bytes);
        TermsetState state;
        EXPECT_EQ(ReadTanmatuFile(state), 0);
        const std::string what = c.bytes.toHex().toStdString();
        EXPECT_EQ(state.noDriveName, c.noDriveName) << what;
        EXPECT_EQ(state.driveLetter, c.driveLetter) << what;
        EXPECT_EQ(state.dataRoot, c.dataRoot) << what;
        EXPECT_EQ(state.driveLabel, c.label) << what;
        EXPECT_EQ(state.tanmatuNum, c.number) << what;
        EXPECT_FALSE(state.createdDefaults);
        // Each case compares the file bytes after reading to show that the read wrote nothing.
        EXPECT_EQ(readBytes(tavor::kTanmatuPath), c.bytes) << what; // reading writes nothing
    }
}

TEST_F(TanmatuFileTest, NoDriveCIsThePlatformError)
{
    // Removing the whole C: tree leaves no place for the terminal file, which is reported as a
    // PlatformError.
    QDir(host("C:\\")).removeRecursively();
    TermsetState state;
    EXPECT_THROW(ReadTanmatuFile(state), plat::PlatformError);
}

TEST_F(TanmatuFileTest, WriteGivesTheTwoLines)
{
    QDir().mkpath(host("C:\\Tavor\\ENV"));
    EXPECT_EQ(WriteTanmatuFile(false, "F", "12"), 0);
    EXPECT_EQ(readBytes(tavor::kTanmatuPath), "1,F\r\n2,12\r\n");
    // The fullwidth digits are written in code page 932.
    EXPECT_EQ(WriteTanmatuFile(true, "F", QStringLiteral("１２")), 0);
    EXPECT_EQ(readBytes(tavor::kTanmatuPath), "1,0\r\n2," + cp932(QStringLiteral("１２")) + "\r\n");
}

TEST_F(TanmatuFileTest, FreeNumberFromTheRegistry)
{
    // -1 means there is no registry file yet, before the data tree exists.
    EXPECT_EQ(GetFreeTanmatuNum(""), -1);
    makeDataTree();
    writeBytes(registry, "");
    // -2 means the registry exists but is empty.
    EXPECT_EQ(GetFreeTanmatuNum(""), -2);
    writeBytes(registry, "0,PC01\r\n1,PC02\r\n3,PC03\r\n");
    EXPECT_EQ(GetFreeTanmatuNum(""), 2);
    // The registry of another data root.
    EXPECT_EQ(GetFreeTanmatuNum("C:"), -1);
    // Another root has its own registry, where only 0 is taken, so 1 is free.
    writeBytes("C:" + registry, "0,PC01\r\n");
    EXPECT_EQ(GetFreeTanmatuNum("C:"), 1);
}

TEST_F(TanmatuFileTest, RegistrationInPlaceOrAppended)
{
    const QByteArray name = cp932(plat::computerName());
    // No data folders yet: they are created.
    EXPECT_EQ(RegistTanmatuList("", "4"), 0);
    EXPECT_EQ(readBytes(registry), "4," + name + "\r\n");

    writeBytes(registry, "1,PC02\r\n7,OLDPC\r\n9,PC09\r\n");
    EXPECT_EQ(RegistTanmatuList("", "7"), 0);
    EXPECT_EQ(readBytes(registry), "1,PC02\r\n7," + name + "\r\n9,PC09\r\n");
    // "07" is a different key from "7", so it is appended after the in-place replacement.
    EXPECT_EQ(RegistTanmatuList("", "07"), 0);
    EXPECT_EQ(readBytes(registry), "1,PC02\r\n7," + name + "\r\n9,PC09\r\n07," + name + "\r\n");

    // A registry with a mark keeps it.
    writeBytes(registry, "\xEF\xBB\xBF" "1,PC02\r\n");
    // With a UTF-8 byte-order mark the mark is kept and the new entry is written in UTF-8, not
    // code page 932.
    RegistTanmatuList("", "2");
    EXPECT_EQ(readBytes(registry), "\xEF\xBB\xBF" "1,PC02\r\n2," + plat::computerName().toUtf8() + "\r\n");

    // On a data drive that does not exist the folder cannot be created.
    EXPECT_THROW(RegistTanmatuList("Q:", "1"), plat::PlatformError);
}
