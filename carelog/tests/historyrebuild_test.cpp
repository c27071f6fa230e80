/*
 * Checks RebuildHistory, which reads a year's record folder, keeps one scrambled line for each
 * finished record in record-number order, and writes those lines to the year's history file. The
 * fixture builds the data tree before each test, and utf16File gives the exact bytes that file
 * must hold. The progress callback receives the count done and the total; returning false ends the
 * rebuild as Cancelled. One test uses the callback to register a visit while the rebuild runs. The
 * last test covers each refusal, its message, and that no history file is left behind.
 */
#include "carelog/historyrebuild.h"

#include "carelog/historylist.h"
#include "carelog/record.h"
#include "carelog/registration.h"
#include "carelog/tests/visitfiles.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"

#include <QFile>

using namespace carelog;
using visitfiles::Visit;
using visitfiles::WriteVisit;

namespace {

// Runs the base setup first, then makeDataTree, so each test starts from a fresh data folder tree.
class HistoryRebuildTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
    KirokuCache cache;
};

// Two leading marker bytes come first. Each line then gets CRLF added and is appended as its raw
// UTF-16 code units at two bytes each: a 3-character line becomes 5 units, so 10 bytes.
QByteArray utf16File(const QStringList& lines)
{
    QByteArray bytes("\xFF\xFE");
    for (const QString& line : lines) {
        const QString text = line + "\r\n";
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    return bytes;
}

} // namespace

TEST_F(HistoryRebuildTest, FinishedRecordsGiveTheirLinesInFolderOrder)
{
    // Record 2 is written as a draft, so the expected history below has no 0002 line.
    WriteVisit("2019", 1, Visit());
    VisitEntry draft = Visit("20191206", 5);
    WriteVisit("2019", 2, draft, true);
    // An empty teacher leaves the twelfth field empty, and memoDay becomes the third field, 295.
    VisitEntry noTeacher = Visit("20200120", 1);
    noTeacher.memoDay = 295;
    noTeacher.tannin = "";
    WriteVisit("2019", 3, noTeacher);
    VisitEntry numberOnly = Visit();
    numberOnly.tannin = "1001";
    WriteVisit("2019", 4, numberOnly);
    // A visit opened and registered again keeps its teacher as one field.
    VisitEntry reopened = Visit();
    reopened.tannin = QStringLiteral("1003:高橋　健");
    WriteVisit("2019", 5, reopened);
    // Files that are not records give no line.
    const QString folder = tavor::RecordFolder("2019") + "\\";
    writeBytes(folder + "Thumbs.db", "\xD0\xCF\x11\xE0");
    writeBytes(folder + "2019_0006", "");
    writeBytes(folder + "2019_0001.bak", readBytes(tavor::RecordPath("2019", 1)));

    int calls = 0;
    const Rebuilt rebuilt = RebuildHistory("2019", cache, [&calls](int done, int total) {
        // Each call must see done equal to the number of earlier calls, starting from 0.
        EXPECT_EQ(done, calls++);
        // The total is 6 while only four lines come out, so it counts more folder entries than the
        // finished records.
        EXPECT_EQ(total, 6);
        return true;
    });
    EXPECT_EQ(rebuilt.result, RebuildResult::Done);
    const QStringList plain{
        QStringLiteral("0001,20191205,248,4,600,2,630,2,20190005,10105,山田　太郎,1001:佐藤　一郎,hoken1"),
        QStringLiteral("0003,20200120,295,1,600,2,630,2,20190005,10105,山田　太郎,,hoken1"),
        QStringLiteral("0004,20191205,248,4,600,2,630,2,20190005,10105,山田　太郎,1001,hoken1"),
        QStringLiteral("0005,20191205,248,4,600,2,630,2,20190005,10105,山田　太郎,1003:高橋　健,hoken1"),
    };
    QStringList scrambled;
    for (const QString& line : plain)
        scrambled << ScrambleText(line);
    // Both the returned lines and the file's bytes, encoded as utf16File does, must match the
    // scrambled expectation.
    EXPECT_EQ(rebuilt.history, scrambled);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), utf16File(scrambled));
    EXPECT_EQ(RebuildMessage(rebuilt.result, "2019"), QStringLiteral("2019年度の履歴ファイルを保存しました。"));
}

TEST_F(HistoryRebuildTest, AVisitRegisteredWhileTheRecordsAreReadIsInTheRebuiltHistory)
{
    WriteVisit("2019", 1, Visit());
    // Another terminal registers visit 2 once the rebuild has listed the
    // folder and begun to read it.
    const Rebuilt rebuilt = RebuildHistory("2019", cache, [](int done, int) {
        // Later calls return at once, so visit 2 is registered a single time, during the first
        // call.
        if (done > 0)
            return true;
        HistoryList history("2019");
        history.refresh();
        tavor::LineList drafts;
        Registration other(history, drafts);
        other.startNew("2019");
        VisitEntry e = Visit("20191209", 1);
        e.page = "0002";
        EXPECT_EQ(other.registerVisit(e, RegisterKind::Finished).outcome, RegisterOutcome::Done);
        return true;
    });
    ASSERT_EQ(rebuilt.result, RebuildResult::Done);
    // The first four characters of each unscrambled line are its record number.
    QStringList numbers;
    for (const QString& line : rebuilt.history)
        numbers << UnscrambleText(line).left(4);
    EXPECT_EQ(numbers, QStringList({"0001", "0002"}));
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), utf16File(rebuilt.history));
}

TEST_F(HistoryRebuildTest, RefusesWhatNamesNoYearOfRecordsAndWritesNothing)
{
    // This year's folder exists but holds no record file, so it must give NoRecords, not NoFolder.
    plat::createFolder(tavor::RecordFolder("2018"));
    writeBytes(tavor::RecordFolder("2018") + "\\Thumbs.db", "x"); // no record file all the same
    // An empty text gives NoYear; two digits, full-width digits and a relative path each give
    // BadYear.
    const std::pair<const char*, RebuildResult> cases[] = {
        {"", RebuildResult::NoYear},          {"19", RebuildResult::BadYear},
        {"２０１９", RebuildResult::BadYear},    {"..\\2019", RebuildResult::BadYear},
        {"2017", RebuildResult::NoFolder},    {"2018", RebuildResult::NoRecords},
    };
    for (const auto& [year, result] : cases)
        EXPECT_EQ(RebuildHistory(QString::fromUtf8(year), cache).result, result) << year;
    const std::tuple<RebuildResult, const char*, const char*> messages[] = {
        {RebuildResult::NoYear, "", "年度を指定して下さい。"},
        {RebuildResult::BadYear, "19", "年度は４桁の数字で指定して下さい。"},
        {RebuildResult::NoFolder, "2017", "2017年度のデータフォルダがありません。"},
        {RebuildResult::NoRecords, "2018", "2018年度の記録ファイルがありません。"},
        {RebuildResult::Busy, "2019", "他の端末が保存中です。もう一度実行して下さい。"},
    };
    for (const auto& [result, year, message] : messages)
        EXPECT_EQ(RebuildMessage(result, QString::fromUtf8(year)), QString::fromUtf8(message)) << message;
    for (const char* year : {"2017", "2018", "2019"})
        EXPECT_FALSE(QFile::exists(host(tavor::RirekiPath(year)))) << year;

    WriteVisit("2018", 1, Visit());
    // With a record present, a callback that declines at once gives Cancelled and still leaves no
    // history file.
    EXPECT_EQ(RebuildHistory("2018", cache, [](int, int) { return false; }).result, RebuildResult::Cancelled);
    EXPECT_FALSE(QFile::exists(host(tavor::RirekiPath("2018"))));
}
