/*
 * Checks how a month's list of visit records is built from one year's record files, and how the
 * list is then worked on. The fixture writes records into a fresh data tree and names two periods
 * in a ZigenTable. It hands that table and one KirokuCache to every BuildMonthList call, so the
 * builds within a test share the cache. A built KitiranList holds every record file name of the
 * year in files, and one formatted row per readable record of the chosen month in rows. A
 * protected row is masked with *** and its full columns go to copy, which the row reaches through
 * its copy-index column. ToggleMark, SetAllMarks, ExpectedPin, PinUnlocks and UnlockRow then act
 * on the built list by 1-based row number.
 */
#include "carelog/kitiranlist.h"

#include "carelog/record.h"

#include "carelog/tests/visitfiles.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"

using namespace carelog;
using visitfiles::Visit;
using visitfiles::WriteVisit;

namespace {

// Fixture that gives each test an empty data tree, a period table with two names, and one cache
// that lives for the whole test.
class KitiranListTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // The record folders must exist before writeYear or writeBytes put files into them.
        makeDataTree();
        // Only indexes 1 and 2 get names; the expected rows below show index 0 of a record as 時間外.
        zigen.names[1] = QStringLiteral("2時間目");
        zigen.names[2] = QStringLiteral("3時間目");
    }
    // The year defaults to 2019, the year writeYear fills. Every call passes the same zigen and
    // cache, so a second build in one test goes through the cache the first build filled.
    KitiranList build(const QString& month, const QString& year = "2019") { return BuildMonthList(year, month, zigen, cache); }
    // Records 1 to 5 of 2019: 1 Dec 5 with an injury and a memo of two lines,
    // 2 Nov 20, 3 a draft of Dec 6 without a homeroom teacher, 4 and 5 Dec 9
    // protected by the PINs 0123 and 77.
    void writeYear()
    {
        VisitEntry one = Visit();
        one.geka[1] = true;
        one.place = 4;
        // The accident date and time reach the injury column shortened, as "12/04 15:30".
        one.zikoDay = "2019/12/04";
        one.zikoZikoku = "15:30";
        one.sonota[0] = true;
        // A comma, a line break and double quotes; the expected row keeps the comma and the quotes
        // and turns the break into CR LF.
        one.memo = QStringLiteral("発熱, 早退\n\"様子見\"");
        WriteVisit("2019", 1, one);
        WriteVisit("2019", 2, Visit("20191120", 3));
        VisitEntry three = Visit("20191206", 5);
        // An empty homeroom teacher shows as "()" after the ID, and an empty time out leaves
        // "10:00～" with nothing after the tilde.
        three.tannin = "";
        three.outTime = "";
        // Out-period index 0 reads as 時間外 in the period column.
        three.outPeriodIndex = 0;
        // The last argument writes the record as a draft.
        WriteVisit("2019", 3, three, true);
        VisitEntry four = Visit("20191209", 1);
        four.secu = true;
        // The leading zero matters: the copy table keeps this PIN as "123".
        four.secuPin = "0123";
        WriteVisit("2019", 4, four);
        // Record 5 copies record 4, so it shares the date and protection and differs only in PIN
        // and name.
        VisitEntry five = four;
        five.secuPin = "77";
        five.name = QStringLiteral("石井　結衣");
        WriteVisit("2019", 5, five);
    }

    // Period names passed to every build; only entries 1 and 2 are set in SetUp.
    ZigenTable zigen;
    // Shared by every build in one test, so later builds must still notice files changed on disk.
    KirokuCache cache;
};

// Copies the given texts into the leading cells of a ListRow in order. Cells not listed keep the
// value a fresh ListRow has, so an expected row may give only its first columns.
ListRow row(std::initializer_list<QString> texts)
{
    ListRow r;
    std::copy(texts.begin(), texts.end(), r.begin());
    return r;
}

} // namespace

TEST_F(KitiranListTest, TheMonthsRecordsInFolderOrderWithTheirColumns)
{
    writeYear();
    const KitiranList list = build("12");
    // files names all five record files of the year, the November record 2 included, while rows
    // hold only the four December records.
    EXPECT_EQ(list.files, QStringList({"2019_0001", "2019_0002", "2019_0003", "2019_0004", "2019_0005"}));
    // Row numbers in column 0 run 1 to 4 with no gap where record 2 was skipped; the record number
    // sits in column 3.
    ASSERT_EQ(list.rows.size(), 4);
    EXPECT_EQ(list.rows[0],
              row({"1", "hoken1", QStringLiteral("通常"), "0001", QStringLiteral("2019/12/05/木"),
                   QStringLiteral("10105:山田　太郎/20190005(1001:佐藤　一郎)"), QStringLiteral("10:00～10:30"),
                   QStringLiteral("2時間目～2時間目"),
                   QStringLiteral("[内科]頭痛/熱/体温:37.2/[外科]/打撲/12/04 15:30//運動場/[他]相談"),
                   QStringLiteral("/休養"), QStringLiteral("発熱, 早退\r\n\"様子見\"")}));
    // A draft is listed like a finished record; a time out left empty.
    EXPECT_EQ(list.rows[1],
              row({"2", "hoken1", QStringLiteral("通常"), "0003", QStringLiteral("2019/12/06/金"),
                   QStringLiteral("10105:山田　太郎/20190005()"), QStringLiteral("10:00～"),
                   QStringLiteral("2時間目～時間外"), QStringLiteral("[内科]頭痛/熱/体温:37.2/"), QStringLiteral("/休養"),
                   QStringLiteral("特記事項なし")}));
    // Protected rows keep only their number, staff, record number and date.
    const QString h = QStringLiteral("***");
    // Classification 秘密 and six masked columns; the last cell, "0", points at copy[0], which holds
    // this record's real columns.
    EXPECT_EQ(list.rows[2], row({"3", "hoken1", QStringLiteral("秘密"), "0004", QStringLiteral("2019/12/09/月"), h, h, h, h,
                                 h, h, "", "", "", "0"}));
    // Record 5, the second protected row, points at copy[1].
    EXPECT_EQ(list.rows[3][kCopyIndexColumn], "1");
    ASSERT_EQ(list.copy.size(), 2);
    EXPECT_EQ(list.copy[0][5], QStringLiteral("10105:山田　太郎/20190005(1001:佐藤　一郎)"));
    // The copy table keeps the PIN in the same column, where the row keeps its copy index; "0123"
    // was written and "123" is stored.
    EXPECT_EQ(list.copy[0][kCopyIndexColumn], "123");
    EXPECT_EQ(list.copy[1][5], QStringLiteral("10105:石井　結衣/20190005(1001:佐藤　一郎)"));
    EXPECT_EQ(list.copy[1][kCopyIndexColumn], "77");
}

TEST_F(KitiranListTest, RecordLinesWrittenByHandReadAsTheEntryFormReadsThem)
{
    // %-encoded values, a repeated line (the last counts), a second
    // protection line (the first counts), lines of no known tag, a date
    // without its weekday.
    const QString text = QStringLiteral(
        "0,0009,1///1,0///1,55///2,20191205///01,x///4%,2019%002C0005///6,a///6,b///16,y///7%,1001///"
        "25%,x%000Dy%0025///9,600");
    // Writes the raw record text through the same scramble and file framing the record writer
    // uses, so lines that writer never makes still reach the list.
    writeBytes(tavor::RecordPath("2019", 9), RecordFileBytes(ScrambleText(text)));
    const KitiranList list = build("12");
    ASSERT_EQ(list.rows.size(), 1);
    // Staff is empty and the weekday after the date is empty. The name column takes b, the last
    // tag-6 line, and the ID with %002C read as a comma. The memo shows %000D as CR LF and %0025
    // as a percent sign.
    EXPECT_EQ(list.rows[0], row({"1", "", QStringLiteral("通常"), "0009", QStringLiteral("2019/12/05/"),
                                 QStringLiteral(":b/2019,0005(1001)"), QStringLiteral("10:00～"),
                                 QStringLiteral("時間外～時間外"), "", "", "x\r\ny%"}));
}

TEST_F(KitiranListTest, TheMonthTextChoosesTheMonthOrEveryMonth)
{
    writeYear();
    // A number, with or without 月 and with leading zeros, picks that month, and April has no
    // records. An empty text, or one starting with a letter or 月, lists all five records.
    const std::pair<const char*, int> cases[] = {{"12", 4}, {"12月", 4}, {"012", 4}, {"11", 1}, {"11月", 1},
                                                 {"4月", 0}, {"", 5},     {"x12", 5}, {"月", 5}};
    for (const auto& [month, rows] : cases) {
        const KitiranList list = build(QString::fromUtf8(month));
        ASSERT_EQ(list.rows.size(), rows) << month;
        // Row numbers restart at 1 and run without gaps in every case.
        for (int n = 1; n <= rows; ++n)
            EXPECT_EQ(list.rows[n - 1][0], QString::number(n)) << month;
    }
    // A year with no record folder gives no rows.
    EXPECT_TRUE(build("12", "2018").rows.isEmpty());
    // A year text holding a parent-folder step finds no record files.
    EXPECT_TRUE(build("", "..\\2019").files.isEmpty());
}

TEST_F(KitiranListTest, WeekdaysOutOfRangeOrMissing)
{
    // Weekday index 9 is outside the weekday names and shows as "--".
    WriteVisit("2019", 1, Visit("20191205", 9));
    // A record with only its header, a blank line and a date: no weekday, name, ID or teacher.
    plat::writeFileAtomic(tavor::RecordPath("2019", 2),
                          RecordFileBytes(ScrambleText(JoinRecordLines({"0,0002,1", "1,0", "2,20191205"}))));
    const KitiranList list = build("12");
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0][4], "2019/12/05/--");
    EXPECT_EQ(list.rows[1][4], "2019/12/05/");
    // Every missing name field leaves its separator: an empty grade-class-number, name, ID and
    // teacher make ":/()".
    EXPECT_EQ(list.rows[1][5], ":/()");
}

TEST_F(KitiranListTest, MarksAndThePinOfALockedRow)
{
    writeYear();
    KitiranList list = build("12");
    // Toggling adds a "*" before the row number, and a second toggle takes it off.
    ToggleMark(list, 1);
    EXPECT_EQ(list.rows[0][0], "*1");
    ToggleMark(list, 1);
    EXPECT_EQ(list.rows[0][0], "1");
    // Row 3 is protected, so the toggle leaves it unmarked.
    ToggleMark(list, 3); // locked: no mark
    ToggleMark(list, 9); // below the list
    EXPECT_EQ(list.rows[2][0], "3");
    // Setting all marks skips both protected rows, 3 and 4.
    SetAllMarks(list, true);
    EXPECT_EQ((QStringList{list.rows[0][0], list.rows[1][0], list.rows[2][0], list.rows[3][0]}),
              QStringList({"*1", "*2", "3", "4"}));

    // Only ASCII digits of the PIN's value open it; leading zeros may stand.
    const std::pair<const char*, bool> pins[] = {
        {"123", true},     {"0123", true},  {"00123", true}, {"124", false},        {"", false},
        {"abc", false},    {"0", false},    {"123abc", false}, {" 123", false},     {"123 ", false},
        {"+123", false},   {"-123", false}, {"12 3", false},   {"4294967419", false}, {"１２３", false},
        {"1230", false},   {"00", false},
    };
    // ExpectedPin reads row 3's PIN from its copy entry, "123". 4294967419 is 2^32 + 123, so a
    // value that would wrap to 123 in 32 bits still fails, and so do a trailing zero and
    // full-width digits.
    for (const auto& [typed, opens] : pins)
        EXPECT_EQ(PinUnlocks(QString::fromUtf8(typed), ExpectedPin(list, 3)), opens) << typed;
    EXPECT_EQ(ExpectedPin(list, 4), "77");

    // Unlocking fills columns 5 to 10 from copy[0], puts 通常 in place of 秘密 and marks the row.
    UnlockRow(list, 3);
    EXPECT_EQ(list.rows[2], row({"*3", "hoken1", QStringLiteral("通常"), "0004", QStringLiteral("2019/12/09/月"),
                                 list.copy[0][5], list.copy[0][6], list.copy[0][7], list.copy[0][8], list.copy[0][9],
                                 list.copy[0][10], "", "", "", "0"}));
    // The unlocked row shows the real visit times rather than ***.
    EXPECT_EQ(list.rows[2][6], QStringLiteral("10:00～10:30"));
    // Clearing all marks also clears the mark that unlocking set.
    SetAllMarks(list, false);
    EXPECT_EQ((QStringList{list.rows[0][0], list.rows[1][0], list.rows[2][0], list.rows[3][0]}),
              QStringList({"1", "2", "3", "4"}));
}

TEST_F(KitiranListTest, AnotherTerminalsChangesShowAtTheNextBuild)
{
    writeYear();
    EXPECT_EQ(build("12").rows.size(), 4);
    VisitEntry changed = Visit();
    changed.name = QStringLiteral("山田　太郎（再）");
    WriteVisit("2019", 1, changed);
    // Same date, PIN and name as before, with only the time out changed, so a cache that checked
    // size alone would miss the change.
    VisitEntry sameSize = Visit("20191209", 1); // record 5 again, of the same size
    sameSize.secu = true;
    sameSize.secuPin = "77";
    sameSize.name = QStringLiteral("石井　結衣");
    sameSize.outTime = "10:31";
    WriteVisit("2019", 5, sameSize);
    plat::writeFileAtomic(tavor::RecordPath("2019", 3), {}); // emptied: no record line
    // A deleted record file drops its row at the next build.
    QFile::remove(host(tavor::RecordPath("2019", 4)));
    WriteVisit("2019", 6, Visit("20191210", 2));
    const KitiranList list = build("12");
    // Records 1, 5 and 6 are left: 3 has no record line and 4 is gone.
    ASSERT_EQ(list.rows.size(), 3);
    EXPECT_EQ(list.rows[0][5], QStringLiteral("10105:山田　太郎（再）/20190005(1001:佐藤　一郎)"));
    EXPECT_EQ(list.rows[1][3], "0005");
    // Record 5 is now the only protected row, so its columns are in copy[0], showing the new time
    // out.
    EXPECT_EQ(list.copy[0][6], QStringLiteral("10:00～10:31"));
    EXPECT_EQ(list.rows[2][3], "0006");
}

TEST_F(KitiranListTest, OnlyFilesNamedAndReadAsRecordsMakeRows)
{
    writeYear();
    const QString folder = tavor::RecordFolder("2019") + "\\";
    // A file whose name is not year_number is neither listed nor read.
    writeBytes(folder + "Thumbs.db", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    writeBytes(folder + "2019_0006", ""); // an empty record file
    // These two files have record names and so appear in files, but give no row because no record
    // line can be read from them.
    writeBytes(folder + "2019_0007", "\xFF\xFE"); // only the mark
    // A copy of a real record under names of another form.
    const QByteArray record = readBytes(tavor::RecordPath("2019", 2));
    // Each name differs from the year_four-digit form, or carries number 0000, and none of them
    // gives a row even though each holds a real record.
    for (const char* name : {"2019_0002.bak", "2019_12", "2018_0002", "2019_0000", "2019_00002", "copy of 2019_0002",
                             "2019x0002", "20190_002"})
        writeBytes(folder + name, record);
    const KitiranList all = build("");
    // files lists only names of the year_four-digit form with a non-zero number, in order.
    EXPECT_EQ(all.files, QStringList({"2019_0001", "2019_0002", "2019_0003", "2019_0004", "2019_0005", "2019_0006",
                                      "2019_0007"}));
    QStringList numbers;
    for (const ListRow& r : all.rows)
        numbers << r[3];
    EXPECT_EQ(numbers, QStringList({"0001", "0002", "0003", "0004", "0005"}));
}
