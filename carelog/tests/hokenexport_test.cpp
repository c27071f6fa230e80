/*
 * Checks the exports of the month list. ExportField quotes a field only where needed, and
 * ExportFileBytes encodes lines with CRLF endings. ExportMonthList writes the list as CSV or as
 * the print handover file, while ExportKohyo and KohyoLines give the sheet lines of marked rows.
 * writeThree stores three December records and builds their KitiranList through BuildMonthList;
 * the row with a PIN stays out of every export until UnlockRow opens it. Each result tells whether
 * a file was written and how many characters the code page could not hold, a count that
 * ReplacedCharactersNote turns into a message suffix.
 */
#include "carelog/hokenexport.h"

#include "carelog/exportfile.h"
#include "common/linefile.h"
#include "carelog/tests/visitfiles.h"
#include "kirokuprint/handover.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"

#include <QFile>

using namespace carelog;
using visitfiles::Visit;
using visitfiles::WriteVisit;

namespace {

const ListHeading kHeading{"2019", QStringLiteral("12月"), "2019/12/05"};
const QString kCsv = QStringLiteral("\\TavorData\\list.csv");

// Makes the data tree and the print folder, and gives zigen.names index 1 the text that fills the
// period column.
class HokenExportTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
        plat::createFolder(tavor::kPrintFolder);
        zigen.names[1] = QStringLiteral("2時間目");
    }
    // Three visits of December: 1 with a memo of commas, quotes and a line
    // break, 2 protected by the PIN 4321, 3 without a homeroom teacher's name
    // and without injury data.
    KitiranList writeThree()
    {
        VisitEntry one = Visit();
        one.memo = QStringLiteral("発熱, 早退\n\"様子見\"");
        WriteVisit("2019", 1, one);
        VisitEntry two = Visit("20191206", 5);
        two.secu = true;
        two.secuPin = "4321";
        two.geka[0] = true;
        two.place = 1;
        two.zikoDay = "2019/12/06";
        two.zikoZikoku = "08:10";
        WriteVisit("2019", 2, two);
        VisitEntry three = Visit("20191209", 1);
        // A tannin with a number only shows as (1001) in the pupil field, and the empty naika
        // below leaves row 3's symptom field empty.
        three.tannin = "1001";
        three.naika = {};
        WriteVisit("2019", 3, three);
        return BuildMonthList("2019", "12", zigen, cache);
    }

    ZigenTable zigen;
    KirokuCache cache;
};

// Row 1 as the CSV holds it: the memo's line break is written as CRLF inside a quoted field, and
// its quotes are doubled.
const QString kOneLine = QStringLiteral(
    "1,hoken1,通常,0001,2019/12/05/木,10105:山田　太郎/20190005(1001:佐藤　一郎),10:00～10:30,2時間目～2時間目,"
    "[内科]頭痛/熱/体温:37.2/,/休養,\"発熱, 早退\r\n\"\"様子見\"\"\",,,,,,,,,,,");

} // namespace

TEST(ExportFile, FieldsAreQuotedOnlyWhenTheyNeedIt)
{
    // Only a comma, a quote, CR or LF makes a field quoted; blanks, slashes and an empty field are
    // written as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"a b", "a b"},         {" ", " "},     {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""}, {"a\r\nb", "\"a\r\nb\""}, {"a\nb", "\"a\nb\""}, {"/体温:37.2/", "/体温:37.2/"},
    };
    for (const auto& [field, written] : cases)
        EXPECT_EQ(ExportField(QString::fromUtf8(field)), QString::fromUtf8(written)) << field;
    // Each line ends with CRLF, the empty last line included.
    EXPECT_EQ(ExportFileBytes({QStringLiteral("保健,a"), ""}), QByteArray("\x95\xdb\x8c\x92,a\r\n\r\n"));
}

TEST_F(HokenExportTest, TheListCsvHoldsTheUnlockedRowsNumberedFromOne)
{
    KitiranList list = writeThree();
    // Locked row 2 is left out, and the written rows are renumbered 1 and 2, while the data number
    // column still shows 0003.
    ASSERT_EQ(ExportMonthList(kListCsv, kCsv, list, kHeading).result, kExportWritten);
    const QString three = QStringLiteral(
        "2,hoken1,通常,0003,2019/12/09/月,10105:山田　太郎/20190005(1001),10:00～10:30,2時間目～2時間目,,/休養,"
        "特記事項なし,,,,,,,,,,,");
    const QStringList head{QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05"),
                           QStringLiteral("整理番号,担当者,秘密,データ番号,年月日曜,生徒情報/担任,利用時刻,利用時限,症状,処置,所見,")};
    EXPECT_EQ(readBytes(kCsv), cp932Lines(head + QStringList{kOneLine, three}));

    // Unlocked, the protected visit is exported with its hidden-copy index.
    UnlockRow(list, 2);
    ASSERT_EQ(ExportMonthList(kListPrintPreview, tavor::kPrintHandOverPath, list, {"2019", "12", "2019/12/05"}).result,
              kExportWritten);
    const QStringList lines = tavor::decodeLines(readBytes(tavor::kPrintHandOverPath));
    ASSERT_EQ(lines.size(), 7); // the memo's line break splits a line here
    EXPECT_EQ(lines[0], head[0]);
    // The second line holds two flags. The first is 0 for a list, where sheets give 1. The second
    // is 1 for the preview output here and 0 for kListPrint, as the last check shows.
    EXPECT_EQ(lines[1], "0,1");
    // ReadExportFile joins the quoted line break back, so index 4 is the second data row after the
    // title, flags and header. The unlocked row keeps its number 2.
    const QStringList second = kirokuprint::ReadExportFile(readBytes(tavor::kPrintHandOverPath)).at(4);
    ASSERT_EQ(second.size(), 22);
    EXPECT_EQ(second.mid(0, 6), QStringList({"2", "hoken1", QStringLiteral("通常"), "0002",
                                             QStringLiteral("2019/12/06/金"),
                                             QStringLiteral("10105:山田　太郎/20190005(1001:佐藤　一郎)")}));
    // Row 2's symptom field adds the surgical part, with the injury day, time and place, after the
    // internal part.
    EXPECT_EQ(second[8], QStringLiteral("[内科]頭痛/熱/体温:37.2/[外科]外傷/12/06 08:10/道路/"));
    EXPECT_EQ(second[14], "0");
    EXPECT_EQ(MonthListLines(kListPrint, list, kHeading).at(1), "0,0");
}

TEST_F(HokenExportTest, NothingToExportLeavesTheFileAlone)
{
    writeBytes(kCsv, "old");
    KitiranList list;
    EXPECT_EQ(ExportMonthList(kListCsv, kCsv, list, kHeading).result, kNothingToExport);
    list = writeThree();
    // Index 2 goes first so that index 0 still names row 1.
    list.rows.removeAt(2);
    list.rows.removeAt(0); // only the locked row is left
    EXPECT_EQ(ExportMonthList(kListCsv, kCsv, list, kHeading).result, kNothingToExport);
    EXPECT_EQ(readBytes(kCsv), "old");
    // The only row left is locked and unmarked, so there are no sheets either.
    EXPECT_EQ(ExportKohyo(0, kCsv, list, "2019", "2019/12/05", zigen, cache).result, kNothingToExport);
}

TEST_F(HokenExportTest, ThePrintLinesOfTheMarkedRows)
{
    KitiranList list = writeThree();
    ToggleMark(list, 3);
    UnlockRow(list, 2); // unlocking marks the row
    // The sheets come in row order, after a title and the flags 1,1: the first 1 for sheets and
    // the second for the preview argument.
    ASSERT_EQ(ExportKohyo(1, tavor::kPrintHandOverPath, list, "2019", "2019/12/10", zigen, cache).result, kExportWritten);
    const QString two = QStringLiteral(
        "0002,秘密,2019/12/06(金),20190005,1年01組05席,山田　太郎,佐藤　一郎,1001,hoken1,10:00～10:30,"
        "2時間目～2時間目,12/06 08:10,道路,37.2,頭痛/熱,外傷,,/休養,特記事項なし");
    const QString three = QStringLiteral(
        "0003,通常,2019/12/09(月),20190005,1年01組05席,山田　太郎,1001,,hoken1,10:00～10:30,"
        "2時間目～2時間目, ,,37.2,,,,/休養,特記事項なし");
    EXPECT_EQ(readBytes(tavor::kPrintHandOverPath),
              cp932Lines({QStringLiteral("保健室利用記録・個票印刷,2019/12/10"), "1,1", two, three}));

    // The memo comes whole; a record deleted meanwhile gives no line.
    ToggleMark(list, 1);
    QFile::remove(host(tavor::RecordPath("2019", 3)));
    // Rows 1 and 2 are marked and record 3's file is gone, so the four lines are the title, the
    // flags, row 1 and row 2.
    const QStringList lines = KohyoLines(0, list, "2019", "2019/12/10", zigen, cache);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "1,0");
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",\"発熱, 早退\r\n\"\"様子見\"\"\"")));
    EXPECT_TRUE(lines[3].startsWith("0002,"));
    SetAllMarks(list, false);
    ToggleMark(list, 3);
    // With only the deleted record marked, not even the title line is returned.
    EXPECT_TRUE(KohyoLines(0, list, "2019", "2019/12/10", zigen, cache).isEmpty());
}

TEST_F(HokenExportTest, TypedYearAndMonthTextsAddNoFieldToTheTitle)
{
    KitiranList list = writeThree();
    struct Case {
        QString year;
        QString month;
        QString title; // the title line as written
    };
    // Only the title field is quoted, and only when it holds a comma or quote, so the file still
    // reads back as two fields. The year text is kept as typed.
    const Case cases[] = {
        {"2019", "12", QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05")},
        {"2019", QStringLiteral("12月"), QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05")},
        {"2019", "012", QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05")},
        {"2019", "12,\"x", QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05")},
        {"2019", "", QStringLiteral("2019年度月の保健室利用記録一覧,2019/12/05")},
        {"2019", QStringLiteral("全,月"), QStringLiteral("\"2019年度全,月の保健室利用記録一覧\",2019/12/05")},
        {"20\"19", "12", QStringLiteral("\"20\"\"19年度12月の保健室利用記録一覧\",2019/12/05")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ExportMonthList(kListCsv, kCsv, list, {c.year, c.month, "2019/12/05"}).result, kExportWritten);
        EXPECT_EQ(tavor::decodeLines(readBytes(kCsv)).at(0), c.title) << c.month.toStdString();
        // The title reads back as its two fields.
        EXPECT_EQ(kirokuprint::ReadExportFile(readBytes(kCsv)).at(0).size(), 2) << c.month.toStdString();
    }
}

TEST_F(HokenExportTest, CharactersTheCodePageCannotHoldAreCounted)
{
    VisitEntry one = Visit();
    // Of these four characters, the emoji and é have no place in the code page. Each becomes one
    // ?, so replaced is 2 even though the emoji takes two UTF-16 units.
    one.memo = QStringLiteral("熱😀é①");
    WriteVisit("2019", 1, one);
    KitiranList list = BuildMonthList("2019", "12", zigen, cache);
    const Exported csv = ExportMonthList(kListCsv, kCsv, list, kHeading);
    EXPECT_EQ(csv.result, kExportWritten);
    EXPECT_EQ(csv.replaced, 2);
    EXPECT_TRUE(tavor::decodeLines(readBytes(kCsv)).at(2).contains(QStringLiteral(",熱??①,")));
    SetAllMarks(list, true);
    EXPECT_EQ(ExportKohyo(0, tavor::kPrintHandOverPath, list, "2019", "2019/12/05", zigen, cache).replaced, 2);
    // A zero count gives no note; otherwise the note starts with a line break and states the
    // count.
    EXPECT_EQ(ReplacedCharactersNote(0), "");
    EXPECT_EQ(ReplacedCharactersNote(2), QStringLiteral("\n（Shift-JISにない文字 2 文字は「?」に置き換えました。）"));
}
