/*
 * Tests the rules behind the settings dialog without opening it: how period cells become minutes,
 * how a period grid becomes file lines or a refusal, which user names and passwords are refused,
 * how the users file is saved, and where the desktop launcher points and when it is written. The
 * save tests compare the bytes read earlier with the file as it stands, so each save call is given
 * what an earlier ReadHokenUsers returned. HokenUserSaveTest and DesktopLinkTest prepare the data
 * tree or a temporary home before each test.
 */
#include "common/passscramble.h"
#include "carelog/desktoplink.h"
#include "carelog/timeconv.h"
#include "carelog/users.h"
#include "carelog/zigen.h"

#include "common/datatree.h"
#include "common/storedfield.h"
#include "platform/filelock.h"
#include "platform/paths.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"
#include "testsupport/temporaryhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace carelog;

// Two readings of one cell: the lenient minutes the grid computes and the strict time of day used
// for saving. For example "8:5" gives 8*60+5 = 485 for both, while "830" reads as 830 hours, 49800
// minutes, and is no time of day.
TEST(ZigenCell, MinutesAndTimesOfTheDay)
{
    struct Case {
        QString cell;
        int minutes;        // the grid's conversion
        int timeOfDay;      // -1: not a time of the day
    };
    // ':', ';', '/' and ',' all separate hours from minutes, and surrounding spaces are ignored.
    // "12:345" counts only 34 minutes (754), "12:60" and "24:00" are out of range, and "8.30"
    // stops at the dot (480).
    const Case cases[] = {
        {"08:50", 530, 530},  {"8:5", 485, 485},     {"8;30", 510, 510},   {"12/05", 725, 725},
        {"8,15", 495, 495},   {"23:59", 1439, 1439}, {"0:00", 0, 0},       {"9", 540, 540},
        {" 09:40 ", 580, 580}, {"830", 49800, -1},   {"8.30", 480, -1},    {QStringLiteral("8時30分"), 480, -1},
        {"24:00", 1440, -1},  {"12:60", 780, -1},    {"12:345", 754, -1},  {":30", 30, -1},
        {"hh:mm", 0, -1},     {"", 0, -1},           {"-1:00", -60, -1},   {"123:00", 7380, -1},
    };
    // The streamed cell text names the failing case in the test output.
    for (const Case& c : cases) {
        EXPECT_EQ(ZigenCellMinutes(c.cell), c.minutes) << c.cell.toStdString();
        EXPECT_EQ(ZigenTimeOfDay(c.cell).value_or(-1), c.timeOfDay) << c.cell.toStdString();
    }
}

namespace {
// Fills rows from the first one on, leaving later rows of the default table empty, and the rows
// given must fit the table.
ZigenTable gridOf(const std::vector<std::array<QString, 3>>& rows)
{
    ZigenTable grid;
    for (size_t r = 0; r < rows.size(); ++r) {
        grid.names[r] = rows[r][0];
        grid.starts[r] = rows[r][1];
        grid.ends[r] = rows[r][2];
    }
    return grid;
}
} // namespace

// Both refusals share their wording after the first line; the period one names the row, here
// always row 1.
const QString kUnstorableZigenName = QStringLiteral(
    "1 コマ目の時限名に保存できない文字が含まれています。\n"
    "半角のカンマ・スペース・制御文字、先頭の「\"」、Shift-JISにない文字は使用できません（全角スペースは使用できます）。");
const QString kUnstorableUserName = QStringLiteral(
    "ユーザー名に保存できない文字が含まれています。\n"
    "半角のカンマ・スペース・制御文字、先頭の「\"」、Shift-JISにない文字は使用できません（全角スペースは使用できます）。");
const QString kDuplicateUser = QStringLiteral("既に同名のユーザーが登録されています！");
const QString kBadPassword = QStringLiteral("使用できない文字が含まれています！");
const QString kTooLong = QStringLiteral("パスワードは半角２０文字以下です！");
const QString kNoUsers =
    QStringLiteral("ユーザーが１件も登録されていません！\nこのままでは誰もログインできないため、保存しません。");

// File lines are "name,startMinutes,endMinutes"; for example "08:50" to "09:40" becomes 530 and
// 580.
TEST(ZigenGrid, FileLinesAndRefusals)
{
    const ZigenTable three = gridOf({{QStringLiteral("1時間目"), "08:50", "09:40"},
                                     {QStringLiteral("2時間目"), "09:50", "10:40"},
                                     {QStringLiteral("昼休み"), "12:30", "13:10"}});
    const ZigenLines ok = ZigenFileLines(three);
    // Touching periods (one's end the next one's start) and gaps are fine.
    EXPECT_EQ(ZigenFileLines(gridOf({{"a", "8:00", "9:00"}, {"b", "9:00", "9:00"}, {"c", "9:30", "10:00"}})).lines,
              QStringList({"a,480,540", "b,540,540", "c,570,600"}));
    EXPECT_EQ(ok.refusal, "");
    EXPECT_EQ(ok.lines, QStringList({QStringLiteral("1時間目,530,580"), QStringLiteral("2時間目,590,640"),
                                     QStringLiteral("昼休み,750,790")}));
    // An empty grid is an empty timetable; rows without a name after the last
    // named one are not looked at.
    EXPECT_EQ(ZigenFileLines(ZigenTable{}).lines, QStringList{});
    // The unnamed trailing row is skipped even though its times are not times.
    EXPECT_EQ(ZigenFileLines(gridOf({{"a", "8:00", "9:00"}, {"", "x", "y"}})).lines, QStringList{"a,480,540"});

    struct Case {
        std::vector<std::array<QString, 3>> rows;
        QString refusal;
    };
    // An empty start is refused even though the grid reads "" as 0, and "830" is refused as an end
    // time despite its 49800 minutes. Each refusal must come with no lines at all.
    const Case cases[] = {
        {{{"a", "8:00", "9:00"}, {"", "", ""}, {"c", "10:00", "11:00"}},
         QStringLiteral("2 コマ目に時限名がありません！\n時限名のない行より後の時限は保存できません。")},
        {{{"a", "8:00", "9:00"}, {"b", "", "10:00"}},
         QStringLiteral("2 コマ目の開始時間が不正です！（hh:mm、00:00～23:59）")},
        {{{"a", "hh:mm", "9:00"}}, QStringLiteral("1 コマ目の開始時間が不正です！（hh:mm、00:00～23:59）")},
        {{{"a", "8:00", "24:10"}}, QStringLiteral("1 コマ目の終了時間が不正です！（hh:mm、00:00～23:59）")},
        {{{"a", "8:00", "830"}}, QStringLiteral("1 コマ目の終了時間が不正です！（hh:mm、00:00～23:59）")},
        {{{"a", "9:00", "8:59"}}, QStringLiteral("1 コマ目の終了時間が開始時間より前です！")},
        {{{"a,b", "8:00", "9:00"}}, kUnstorableZigenName},
        {{{QStringLiteral("朝 会"), "8:00", "9:00"}}, kUnstorableZigenName},
        // Rows out of time order, or overlapping, are refused.
        {{{QStringLiteral("2時間目"), "09:50", "10:40"}, {QStringLiteral("1時間目"), "08:50", "09:40"}},
         QStringLiteral("2 コマ目の開始時間が1 コマ目の終了時間より前です！\n"
                        "時限は時刻の順に、重ならないように設定して下さい。")},
        {{{"a", "8:00", "9:00"}, {"b", "9:00", "10:00"}, {"c", "9:59", "11:00"}},
         QStringLiteral("3 コマ目の開始時間が2 コマ目の終了時間より前です！\n"
                        "時限は時刻の順に、重ならないように設定して下さい。")},
    };
    for (const Case& c : cases) {
        const ZigenLines z = ZigenFileLines(gridOf(c.rows));
        EXPECT_EQ(z.refusal, c.refusal) << c.refusal.toStdString();
        EXPECT_TRUE(z.lines.isEmpty());
    }
    // Sixteen named rows: only fifteen fit in the file.
    std::vector<std::array<QString, 3>> sixteen;
    // Row r runs from r:00 to r:30, so rows are in order and never overlap and only their count
    // can be refused; the sixteenth row has index 15.
    for (int r = 0; r < 16; ++r)
        sixteen.push_back({QString::number(r), QStringLiteral("%1:00").arg(r), QStringLiteral("%1:30").arg(r)});
    EXPECT_EQ(ZigenFileLines(gridOf(sixteen)).refusal,
              QStringLiteral("16 コマ目に時限があります！\n時限は15コマ目までしか保存できません。"));
    // Fifteen rows, 0:00 up to 14:30, are all accepted.
    sixteen.pop_back();
    EXPECT_EQ(ZigenFileLines(gridOf(sixteen)).lines.size(), 15);
}

TEST(HokenUsers, RefusalsOfTheDialog)
{
    // HokenUserLine gives "name,storedPassword", the form the users file keeps.
    tavor::LineList list{{HokenUserLine("tanaka", "pass1"), HokenUserLine("suzuki", "pass2")},
                         tavor::Encoding::Ansi};
    EXPECT_EQ(list.lines.at(0), "tanaka,TDCFc");
    struct Case {
        QString user;
        QString password;
        // Index of the line being changed, excluded from the duplicate check; -1 adds a new line.
        qsizetype replacing;
        QString refusal;
    };
    // "aka" lies inside "tanaka" but is no duplicate, since names are compared whole. Passwords
    // may have twenty characters but not twenty-one, full-width letters are refused, and "$&@_-"
    // passes.
    const Case cases[] = {
        {"tanaka", "x", -1, kDuplicateUser},
        {"aka", "x", -1, ""},
        {"tanaka2", "x", -1, ""},
        {"tanaka", "x", 1, kDuplicateUser}, // suzuki's line changed to tanaka
        {"tanaka", "new", 0, ""},                  // tanaka's own line
        {"a,b", "x", -1, kUnstorableUserName},
        {"a b", "x", -1, kUnstorableUserName},
        {"a\tb", "x", -1, kUnstorableUserName},
        {"\"ab", "x", -1, kUnstorableUserName},
        {QStringLiteral("a😀"), "x", -1, kUnstorableUserName}, // not in the ANSI code page
        {QStringLiteral("養護"), "x", -1, ""},
        {"nurse", "abcdefghij0123456789", -1, ""},
        {"nurse", "abcdefghij0123456789x", -1, kTooLong},
        {"nurse", "pass word", -1, kBadPassword},
        {"nurse", QStringLiteral("ｐａｓｓ"), -1, kBadPassword},
        {"nurse", "$&@_-", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HokenUserRefusal(list, c.user, c.password, c.replacing), c.refusal)
            << c.user.toStdString() << " / " << c.password.toStdString();
}

// Builds the data tree before each test so the users file has its folder.
class HokenUserSaveTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
};

TEST_F(HokenUserSaveTest, SavedBytesAndAListThatWouldLockEveryoneOut)
{
    writeBytes(tavor::kHokenUserPath, "old\r\n");
    // These bytes are what each later save expects the file still to hold.
    const std::optional<QByteArray> old = ReadHokenUsers().bytes;
    ASSERT_EQ(old, QByteArray("old\r\n"));
    // An empty list and a list of only malformed lines (three fields, empty password) both leave
    // no usable account, so the old file stays.
    for (const QStringList& lines : {QStringList{}, QStringList{"broken,a,b", "nopass,"}}) {
        EXPECT_EQ(SaveHokenUsers({lines, tavor::Encoding::Ansi}, old).refusal, kNoUsers);
        EXPECT_EQ(readBytes(tavor::kHokenUserPath), "old\r\n");
    }
    const HokenUsersSaved saved = SaveHokenUsers(
        {{DefaultUserLine(), HokenUserLine(QStringLiteral("養護"), "kango1")}, tavor::Encoding::Ansi}, old);
    EXPECT_EQ(saved.refusal, "");
    const QByteArray written = "sickbaymgr,YRXEQQXPBK\r\n" + cp932(QStringLiteral("養護")) + ",JDTRY$\r\n";
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), written);
    // The returned bytes are the basis for the next save, passed back as `written` below.
    EXPECT_EQ(saved.file.bytes, written); // what the next save compares with
    // A file read with a byte-order mark is written back with it.
    EXPECT_EQ(SaveHokenUsers({{"a,d@"}, tavor::Encoding::Utf8}, written).refusal, "");
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "\xEF\xBB\xBF" "a,d@\r\n");
}

TEST_F(HokenUserSaveTest, AFileChangedSinceItWasReadIsNotOverwritten)
{
    const tavor::LineList mine{{DefaultUserLine(), HokenUserLine("nurse2", "kango2")}, tavor::Encoding::Ansi};
    const QString changed = QStringLiteral("他の端末でユーザーの一覧が変更されていたため、保存しませんでした。\n"
                                           "いまの一覧を表示しますので、もう一度変更して下さい。");
    // Read while missing, created meanwhile by another terminal.
    ASSERT_FALSE(ReadHokenUsers().bytes);
    writeBytes(tavor::kHokenUserPath, "sickbaymgr,YRXEQQXPBK\r\n");
    // The file now exists while the read saw none, so the save is refused.
    HokenUsersSaved saved = SaveHokenUsers(mine, std::nullopt);
    EXPECT_EQ(saved.refusal, changed);
    // A refusal also returns the file as it now stands, parsed into lines.
    EXPECT_EQ(saved.file.list.lines, QStringList{"sickbaymgr,YRXEQQXPBK"});
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\n");
    // Read, then changed by another terminal (even to a file of the same
    // size), then saved here: refused, and the other terminal's file stays.
    const std::optional<QByteArray> read = ReadHokenUsers().bytes;
    writeBytes(tavor::kHokenUserPath, "sickbaymgr,YRXEQQXPBL\r\n");
    saved = SaveHokenUsers(mine, read);
    EXPECT_EQ(saved.refusal, changed);
    EXPECT_EQ(saved.file.bytes, QByteArray("sickbaymgr,YRXEQQXPBL\r\n"));
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBL\r\n");
    // Removed by hand after it was read: refused as well.
    QFile::remove(host(tavor::kHokenUserPath));
    // The read had bytes and the file is gone, so the save is refused, and it does not create the
    // file.
    EXPECT_EQ(SaveHokenUsers(mine, read).refusal, changed);
    EXPECT_FALSE(QFile::exists(host(tavor::kHokenUserPath)));
}

TEST_F(HokenUserSaveTest, AHeldLockSavesNothing)
{
    writeBytes(tavor::kHokenUserPath, "sickbaymgr,YRXEQQXPBK\r\n");
    const std::optional<QByteArray> read = ReadHokenUsers().bytes;
    // Holding the lock here makes the save's own lock attempt fail; the lock stays held until
    // `held` leaves scope.
    const auto held = plat::FileLock::acquire(tavor::kHokenUserLockPath);
    ASSERT_TRUE(held);
    // The held lock gives its own message, not the one for a changed file.
    EXPECT_EQ(SaveHokenUsers({{"nurse2,JDTRYe"}, tavor::Encoding::Ansi}, read).refusal,
              QStringLiteral("他の端末が保存中です。もう一度保存して下さい。"));
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\n");
}

// ---------------------------------------------------------------- launcher

TEST(DesktopLink, PathsFromTheStartFolder)
{
    struct Case {
        QString start;
        bool unc;
        QString target, working;
    };
    // A drive-letter start always leads to \Tavor\Bin on that drive, whatever folder it was. A UNC
    // start is kept as it is, and a start without a drive letter gets paths from the root. Working
    // folders end in a backslash.
    const Case cases[] = {
        {"X:\\Tavor\\Bin", false, "X:\\Tavor\\Bin\\carelog.exe", "X:\\Tavor\\Bin\\"},
        {"X:\\Schule\\Programme", false, "X:\\Tavor\\Bin\\carelog.exe", "X:\\Tavor\\Bin\\"},
        {"d:\\", false, "d:\\Tavor\\Bin\\carelog.exe", "d:\\Tavor\\Bin\\"},
        {"\\\\server\\share\\Tavor\\Bin", true, "\\\\server\\share\\Tavor\\Bin\\carelog.exe",
         "\\\\server\\share\\Tavor\\Bin\\"},
        // A folder without a drive letter: the program folder of its drive.
        {"/mnt/school/Tavor/Bin", false, "\\Tavor\\Bin\\carelog.exe", "\\Tavor\\Bin\\"},
    };
    for (const Case& c : cases) {
        const DesktopLinkPaths p = DesktopLinkTarget(c.start, c.unc);
        EXPECT_EQ(p.target, c.target) << c.start.toStdString();
        EXPECT_EQ(p.workingFolder, c.working) << c.start.toStdString();
    }
}

// A temporary home gives each test its own Desktop folder for the launcher.
class DesktopLinkTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        home = std::make_unique<TemporaryHome>();
        desktop = home->path() + "/Desktop";
        link = desktop + "/Careview.desktop";
    }
    void TearDown() override
    {
        home.reset();
        TavorTest::TearDown();
    }
    // carelog's program file in D:\Tavor\Bin.
    void placeProgram()
    {
        // An empty program file made executable for its owner, enough for MakeDesktopLink to find
        // it.
        QFile program(host("D:\\Tavor\\Bin\\carelog"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A missing file reads as "<missing>", which no expected launcher text equals.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<TemporaryHome> home;
    QString desktop, link;
};

TEST_F(DesktopLinkTest, MadeOnceForTheProgramOfTheStartDrive)
{
    const QString bin = host("D:\\Tavor\\Bin");
    // A folder under the test drives maps back to its drive form, and a folder outside them stays
    // unchanged.
    EXPECT_EQ(SuiteFolderOf(bin), "D:\\Tavor\\Bin");
    EXPECT_EQ(SuiteFolderOf("/elsewhere/Tavor/Bin"), "/elsewhere/Tavor/Bin");

    // No desktop folder, or no program file: no launcher, nothing said.
    placeProgram();
    // Without a Desktop folder nothing is made, not even the folder.
    MakeDesktopLink(QDir::currentPath(), false);
    EXPECT_FALSE(QFileInfo::exists(desktop));
    ASSERT_TRUE(QDir().mkpath(desktop));
    QFile::remove(bin + "/carelog");
    // The Desktop now exists but the program was removed, so still no launcher.
    MakeDesktopLink(QDir::currentPath(), false);
    EXPECT_FALSE(QFileInfo::exists(link));

    // Started from another folder of drive D: the program of D:\Tavor\Bin.
    placeProgram();
    ASSERT_TRUE(QDir().mkpath(host("D:\\Schule")));
    MakeDesktopLink(host("D:\\Schule"), false);
    // Exec passes the test drives' location in TAVOR_DRIVES, and Path is the program's folder.
    EXPECT_EQ(bytesOf(link), QStringLiteral("[Desktop Entry]\nType=Application\nName=Careview\n"
                                            "Comment=保健室利用記録起動\nExec=env TAVOR_DRIVES=%1 %2/carelog\n"
                                            "Path=%2\nTerminal=false\n")
                                 .arg(drives->path(), bin)
                                 .toUtf8());
    EXPECT_TRUE(QFileInfo(link).isExecutable());

    // An existing launcher is kept as it is.
    QFile mine(link);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("[Desktop Entry]\nExec=/elsewhere\n");
    mine.close();
    // A launcher already present is left exactly as it was, even one pointing elsewhere.
    MakeDesktopLink(QDir::currentPath(), false);
    EXPECT_EQ(bytesOf(link), "[Desktop Entry]\nExec=/elsewhere\n");
}
