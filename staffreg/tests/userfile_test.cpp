/*
 * Tests the staff file functions on their own. Loading sorts lines into records and kept lines,
 * and saving writes records then kept lines in the loaded encoding with CRLF. Also covered are the
 * path under a data root, the 999-record limit, and the results for a missing file, an empty
 * register and a missing folder. The school name is read from the school settings.
 */
#include "staffreg/userfile.h"

#include "common/datatree.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

using namespace staffreg;

namespace {

// Builds an 11-field record in file order, with fixed values except the number, the name and the
// optional stored password.
UserRecord record(const QString& usernum, const QString& name, const QString& password = {})
{
    return {usernum, name, QStringLiteral("ヨミ"), QStringLiteral("0:無所属"), QStringLiteral("0:無所属"),
            QStringLiteral("user"), password, QStringLiteral("0:一般"), QStringLiteral("0:有効"), QString(), QString()};
}

} // namespace

class UserFileTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
    // An empty data root gives the drive-less staff file path.
    const QString path = UserFilePath(QString());
};

TEST_F(UserFileTest, PathLiesUnderTheDataRoot)
{
    EXPECT_EQ(UserFilePath(QString()), QStringLiteral("\\TavorData\\ENV\\tvuser.txt"));
    EXPECT_EQ(UserFilePath(QStringLiteral("E:")), QStringLiteral("E:\\TavorData\\ENV\\tvuser.txt"));
}

TEST_F(UserFileTest, MissingFileLeavesTheRegisterAlone)
{
    StaffRegister reg;
    reg.rows.push_back(record("1001", "a"));
    // A missing file returns -1 and leaves the existing row in place.
    EXPECT_EQ(LoadUserFile(path, reg), -1);
    EXPECT_EQ(reg.rows.size(), 1u);
}

TEST_F(UserFileTest, LinesOfElevenFieldsBecomeRecordsTheRestIsKept)
{
    // Only 1001 and 1004 become records, and the empty line is dropped. Kept unchanged and in file
    // order are: 1002 with a half-width space in a field, 1003 with ten fields, the blank line,
    // and 1005 with a quoted field.
    writeBytes(path, cp932Lines({QStringLiteral("1001,佐藤　一郎,サトウ,2:国語,7:１学年,sato,YDFGcc$&,0:一般,0:有効,,"),
                                 "",
                                 QStringLiteral("1002,鈴木 花子,スズキ,0:無所属,0:無所属,s,,0:一般,0:有効,,"),
                                 "1003,a,b,c,d,e,f,g,h,i", "   ",
                                 QStringLiteral("1005,\"田中 一\",タナカ,0:無所属,0:無所属,t,,0:一般,0:有効,,"),
                                 QStringLiteral("1004,高橋,タカハシ,0:無所属,0:無所属,t,,0:一般,0:有効,2019/04/01,")}));
    StaffRegister reg;
    ASSERT_EQ(LoadUserFile(path, reg), 0);
    ASSERT_EQ(reg.rows.size(), 2u);
    EXPECT_EQ(reg.rows[0][kUsername], QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(reg.rows[0][kPassword], "YDFGcc$&");
    // Empty trailing fields load as empty strings.
    EXPECT_EQ(reg.rows[0][kTensyutu], "");
    EXPECT_EQ(reg.rows[1][kUsernum], "1004");
    EXPECT_EQ(reg.rows[1][kTennyuu], "2019/04/01");
    EXPECT_EQ(reg.keptLines, QStringList({QStringLiteral("1002,鈴木 花子,スズキ,0:無所属,0:無所属,s,,0:一般,0:有効,,"),
                                          "1003,a,b,c,d,e,f,g,h,i", "   ",
                                          QStringLiteral("1005,\"田中 一\",タナカ,0:無所属,0:無所属,t,,0:一般,0:有効,,")}));
    // A CP932 file loads with the Ansi encoding.
    EXPECT_EQ(reg.encoding, tavor::Encoding::Ansi);
}

TEST_F(UserFileTest, SaveWritesRecordsThenKeptLinesAsCp932WithCrLf)
{
    StaffRegister reg;
    // A register with the default encoding saves as CP932. The leading zero of 0100 and the empty
    // password are written as they are.
    reg.rows = {record("1001", QStringLiteral("佐藤　一郎"), "YDFGcc$&"), record("0100", QStringLiteral("鈴木"))};
    reg.keptLines = {QStringLiteral("1002,鈴木 花子,x"), "   "};
    ASSERT_EQ(SaveUserFile(path, reg), 0);
    EXPECT_EQ(readBytes(path),
              cp932(QStringLiteral("1001,佐藤　一郎,ヨミ,0:無所属,0:無所属,user,YDFGcc$&,0:一般,0:有効,,\r\n"
                                   "0100,鈴木,ヨミ,0:無所属,0:無所属,user,,0:一般,0:有効,,\r\n"
                                   "1002,鈴木 花子,x\r\n   \r\n")));
}

TEST_F(UserFileTest, LoadAndSaveKeepEveryLine)
{
    // 1000 records: the 1000th is kept, and a damaged line between them too.
    QStringList lines;
    for (int i = 1; i <= 1000; ++i) {
        lines.append(QStringLiteral("%1,名%1,ヨミ,0:無所属,0:無所属,u%1,,0:一般,0:有効,,").arg(1000 + i));
        if (i == 500)
            lines.append(QStringLiteral("\"壊れた,行"));
    }
    writeBytes(path, cp932Lines(lines));
    StaffRegister reg;
    ASSERT_EQ(LoadUserFile(path, reg), 0);
    // Only 999 records load; the damaged line and the 1000th record are kept, in that order.
    EXPECT_EQ(reg.rows.size(), std::size_t(kMaxUserRows));
    EXPECT_EQ(reg.keptLines, QStringList({QStringLiteral("\"壊れた,行"), lines.last()}));
    ASSERT_EQ(SaveUserFile(path, reg), 0);
    QStringList expected = lines;
    // On save, the damaged line read at index 500 moves behind the 999 records, just before the
    // 1000th line.
    expected.removeAt(500);
    expected.insert(999, QStringLiteral("\"壊れた,行"));
    EXPECT_EQ(readBytes(path), cp932Lines(expected));
}

TEST_F(UserFileTest, NothingToSaveLeavesTheFileUntouched)
{
    writeBytes(path, "old\r\n");
    StaffRegister reg;
    reg.keptLines = {"old"};
    // With no record, the save returns 9 and leaves the file as it was, even though kept lines
    // exist.
    EXPECT_EQ(SaveUserFile(path, reg), 9);
    EXPECT_EQ(readBytes(path), "old\r\n");
}

TEST_F(UserFileTest, SaveKeepsTheEncodingOfTheLoadedFile)
{
    const QByteArray line = QStringLiteral("1001,佐藤,サトウ,0:無所属,0:無所属,s,,0:一般,0:有効,,\r\n").toUtf8();
    writeBytes(path, "\xEF\xBB\xBF" + line);
    StaffRegister reg;
    ASSERT_EQ(LoadUserFile(path, reg), 0);
    ASSERT_EQ(SaveUserFile(path, reg), 0);
    // A UTF-8 file with a byte-order mark is saved back byte for byte.
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF" + line);
}

TEST_F(UserFileTest, SaveIntoAMissingFolderThrows)
{
    StaffRegister reg;
    reg.rows = {record("1001", "a")};
    // The C: root has no data tree, so the save throws.
    EXPECT_THROW(SaveUserFile(UserFilePath(QStringLiteral("C:")), reg), plat::PlatformError);
}

TEST_F(UserFileTest, SchoolNameFromTheSettingsUnderTheDataRoot)
{
    QString name = QStringLiteral("before");
    // Without a settings file the result is -1 and the name is unchanged.
    EXPECT_EQ(ReadSchoolName(QString(), name), -1);
    EXPECT_EQ(name, QStringLiteral("before"));
    writeBytes(tavor::kSchoolSettingsPath, cp932Lines({"2,0,3", "6,x"}));
    // A settings file that does not name the school returns 0 but leaves the name as it was.
    EXPECT_EQ(ReadSchoolName(QString(), name), 0);
    EXPECT_EQ(name, QStringLiteral("before"));
    writeBytes(QStringLiteral("C:") + tavor::kSchoolSettingsPath, cp932Lines({QStringLiteral("1,若葉小学校"), "2,0,6"}));
    // The C: root reads its own settings file.
    EXPECT_EQ(ReadSchoolName(QStringLiteral("C:"), name), 0);
    EXPECT_EQ(name, QStringLiteral("若葉小学校"));
}
