/*
 * Tests the history and draft lines built from a sample visit, the visit counts taken from them,
 * the history file kept as a byte-order mark followed by UTF-16 lines ended by CR LF, the checks
 * that refuse any other file form, and the search for the last record number. Lines are scrambled
 * with ScrambleText before they reach the list or the file, so expected bytes are built from the
 * same scrambled text. The file-based tests build the data tree first, then read and write through
 * the tree's paths, using host() where Qt needs the real path.
 */
#include "common/datatree.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/visitstore.h"

#include "common/linefile.h"
#include "platform/files.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"
#include "samplevisit.h"

#include <QDir>
#include <QFile>

using namespace carelog;

namespace {

// Copies the string's UTF-16 code units with no mark and no terminator, two bytes per QChar, so it
// can be compared with file bytes after the mark.
QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

// Adds nothing to TavorTest, so each test that touches files calls makeDataTree itself.
class HistoryTest : public TavorTest {};

// The history line pads the record number to four digits (12 becomes 0012), and the draft line
// spells the same date, period and seat in words.
TEST(History, LinesOfAVisit)
{
    EXPECT_EQ(BuildRirekiLine(SampleVisit("20190005"), 12),
              QStringLiteral("0012,20190606,67,4,600,3,620,3,20190005,10105,山田　太郎,1001:佐藤　一郎,sickbaymgr"));
    EXPECT_EQ(BuildKakikakeLine(SampleVisit("20190005"), 12),
              QStringLiteral("0012,2019年06月06日,3時間目,1年01組05席,山田　太郎,20190005,1001:佐藤　一郎,sickbaymgr"));
    // Only the first comma of the homeroom text becomes a colon; characters
    // that would break the line do not reach it.
    VisitEntry e = SampleVisit("20190005");
    // Of "1,2,3" only the first comma becomes a colon ("1:2,3"), and CR and LF in the name each
    // become one '?'.
    e.tannin = "1,2,3";
    e.name = "a\r\nb";
    EXPECT_TRUE(BuildRirekiLine(e, 1).endsWith(",a??b,1:2,3,sickbaymgr"));
    EXPECT_TRUE(BuildKakikakeLine(e, 1).contains(",a??b,"));
}

// Visits are matched on the whole pupil field, so "2019", a prefix of every ID, counts nothing,
// and an empty ID counts nothing either.
TEST(History, CountVisitsByThePupilField)
{
    QStringList history;
    history = AddRirekiLine(history, SampleVisit("20190005"), 1);
    history = AddRirekiLine(history, SampleVisit("20190006"), 2);
    history = AddRirekiLine(history, SampleVisit("20190005"), 3);
    // A pupil whose ID equals a visit date is still counted by the ID field.
    history = AddRirekiLine(history, SampleVisit("20190606"), 4);
    history = AddRirekiLine(history, SampleVisit("20190005", "20190005"), 5);
    // Visits 1, 3 and 5 carry 20190005 in the pupil field, giving 3.
    EXPECT_EQ(CountVisits(history, "20190005"), 3);
    EXPECT_EQ(CountVisits(history, "20190006"), 1);
    // Visit 4's ID also appears as the date of every line, yet it counts once because only the
    // pupil field is compared.
    EXPECT_EQ(CountVisits(history, "20190606"), 1);
    EXPECT_EQ(CountVisits(history, "2019"), 0);
    EXPECT_EQ(CountVisits(history, ""), 0);
    // A quoted field with a comma before the pupil's field is one field.
    const QStringList quoted{QStringLiteral("0006,20190606,67,4,600,2,600,2,20190005,\"1,2\",20190007,x,y"),
                             QStringLiteral("0007,\"20190606,67\",4,600,2,600,2,20190005,20190007,a,x,y")};
    // If the quoted "20190606,67" were split at its comma, the second line's pupil field would
    // read 20190005 and this count would be 2, not 1.
    EXPECT_EQ(CountPlainVisits(quoted, "20190005"), 1);
    EXPECT_EQ(CountPlainVisits(quoted, "20190007"), 1);
}

// Insertion keeps the list sorted and keeps duplicate lines rather than dropping them.
TEST(History, ListStaysSorted)
{
    QStringList history;
    for (const char* line : {"b", "a", "c", "a"})
        InsertHistoryLine(history, QString::fromLatin1(line));
    EXPECT_EQ(history, QStringList({"a", "a", "b", "c"}));
}

namespace {
// Registers a visit's history line as the entry form does.
void RegisterHistoryLine(const QString& schoolYear, QStringList& history, const VisitEntry& e, int number)
{
    // A fatal assertion here ends only this helper, so a failed registration is still reported but
    // the calling test carries on.
    ASSERT_EQ(AddHistoryLineShared(schoolYear, history, ScrambleText(BuildRirekiLine(e, number))),
              SharedUpdate::Done);
}
} // namespace

TEST_F(HistoryTest, HistoryFileAsBytes)
{
    makeDataTree();
    QStringList history;
    // A missing history file loads as zero lines.
    EXPECT_EQ(LoadRireki("2019", history), 0);
    RegisterHistoryLine("2019", history, SampleVisit("20190005"), 12);
    const QString scrambled = ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 12));
    EXPECT_EQ(history, QStringList{scrambled});
    // The file is the FF FE mark followed by each line in UTF-16 with CR LF.
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), QByteArray("\xFF\xFE", 2) + utf16(scrambled + "\r\n"));

    RegisterHistoryLine("2019", history, SampleVisit("20190006"), 13);
    QStringList loaded;
    EXPECT_EQ(LoadRireki("2019", loaded), 2);
    EXPECT_EQ(loaded, history);
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
    EXPECT_EQ(CountVisits(loaded, "20190006"), 1);

    // A file without its mark and out of order loads sorted.
    const QString a = ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 1));
    const QString b = ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 2));
    // The bytes lack the mark and put b before a; loading still returns both lines in sorted
    // order.
    writeBytes(tavor::RirekiPath("2020"), utf16(b + "\r\n" + a + "\r\n"));
    EXPECT_EQ(LoadRireki("2020", loaded), 2);
    EXPECT_EQ(loaded, QStringList({a, b}));
}

TEST_F(HistoryTest, FailedHistoryWriteChangesNothing)
{
    makeDataTree();
    QStringList history;
    RegisterHistoryLine("2019", history, SampleVisit("20190005"), 1);
    const QByteArray before = readBytes(tavor::RirekiPath("2019"));
    // The history file's place is taken by a folder: the write fails.
    ASSERT_TRUE(QFile::remove(host(tavor::RirekiPath("2019"))));
    ASSERT_TRUE(QDir().mkdir(host(tavor::RirekiPath("2019"))));
    EXPECT_THROW(AddHistoryLineShared("2019", history, ScrambleText(BuildRirekiLine(SampleVisit("20190006"), 2))),
                 plat::PlatformError);
    // The list still holds only the first line, so a failed write adds nothing to memory either.
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(CountVisits(history, "20190006"), 0);
    ASSERT_TRUE(QDir().rmdir(host(tavor::RirekiPath("2019"))));
    // Once the file is restored, the same registration goes through, so the failure left no
    // lasting state behind.
    writeBytes(tavor::RirekiPath("2019"), before);
    RegisterHistoryLine("2019", history, SampleVisit("20190006"), 2);
    EXPECT_EQ(history.size(), 2);
}

// Nothing but the mark and whole history lines, each ended by CR LF, is ever
// written as a history file; anything else is a failed write naming it, and
// the file stays as it was.
TEST_F(HistoryTest, OnlyWholeHistoryLinesAreWritten)
{
    makeDataTree();
    const QString line = ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 1));
    const QByteArray written = HistoryFileBytes({line});
    QByteArray lineFeed = written;
    // Each UTF-16 CR LF pair ("\r\0\n\0") becomes a lone LF, which the check must refuse.
    lineFeed.replace(QByteArray("\r\0\n\0", 4), QByteArray("\n\0", 2));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool taken;
    };
    const Case cases[] = {
        {"the written form", written, true},
        {"no line", HistoryFileBytes({}), true},
        {"a line that carries no visit", HistoryFileBytes({ScrambleText("2"), line}), false},
        {"a line of too few fields", HistoryFileBytes({line, ScrambleText("0002,20190606,67")}), false},
        {"a cut line", written.chopped(4), false},
        {"an odd size", written.chopped(1), false},
        {"no mark", written.mid(2), false},
        {"a line feed alone", lineFeed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.taken) {
            EXPECT_EQ(CheckedHistoryBytes("2019", c.bytes), c.bytes);
            continue;
        }
        try {
            CheckedHistoryBytes("2019", c.bytes);
            ADD_FAILURE() << "taken";
        } catch (const plat::PlatformError& error) {
            // The message names the file by its tree path with backslashes, the same text for
            // every refused form.
            EXPECT_EQ(error.message(), QStringLiteral("ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を作成できません。"));
        }
    }
    // A line put into checked bytes: at the start of a line, whole.
    const QByteArray lineBytes = written.mid(2);
    const QByteArray two = HistoryFileBytes({line, line});
    // The offset and length name the inserted line's bytes: offset 2 is just after the mark, and
    // lineBytes.size() + 2 is the start of the second line.
    EXPECT_EQ(CheckedHistoryInsert("2019", two, 2, lineBytes.size()), two);
    EXPECT_EQ(CheckedHistoryInsert("2019", two, lineBytes.size() + 2, lineBytes.size()), two);
    QByteArray misplaced = written;
    // Offset 8 falls three characters into the existing line, so the insert is refused.
    misplaced.insert(8, lineBytes);
    EXPECT_THROW(CheckedHistoryInsert("2019", misplaced, 8, lineBytes.size()), plat::PlatformError);
    QByteArray cut = written;
    cut.insert(2, lineBytes.chopped(4));
    EXPECT_THROW(CheckedHistoryInsert("2019", cut, 2, lineBytes.size() - 4), plat::PlatformError);

    // The second save is refused and the file still holds the bytes of the first, proving a
    // refused save writes nothing.
    SaveHistory("2019", {line});
    EXPECT_THROW(SaveHistory("2019", {line, ScrambleText("2")}), plat::PlatformError);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), written);
}

TEST_F(HistoryTest, KeptLastRecordNumberSeesNewRecordsWithoutSearchingAgain)
{
    makeDataTree();
    const auto put = [this](int n) { writeBytes(tavor::RecordPath("2019", n), "x"); };
    for (int n = 1; n <= 40; ++n)
        put(n);
    put(100);
    int known = -1;
    // With known at -1 the folder is searched, and the 59 missing numbers between 40 and 100 hide
    // 100.
    EXPECT_EQ(KeptLastRecordNumber("2019", known), 40); // the first time by the folder's search
    EXPECT_EQ(known, 40);
    put(41);
    put(42); // written meanwhile, by this terminal or another
    // From a known number only the following numbers are probed one by one: 41 and 42 exist, so
    // the result is 42.
    EXPECT_EQ(KeptLastRecordNumber("2019", known), 42);
    put(44); // after a gap: not looked for
    // Probing stops at the first missing number, 43, so 44 is never seen.
    EXPECT_EQ(KeptLastRecordNumber("2019", known), 42);
    known = 9998;
    put(9999);
    EXPECT_EQ(KeptLastRecordNumber("2019", known), 9999);
    // 9999 is the last valid number, so nothing beyond it is probed.
    EXPECT_EQ(KeptLastRecordNumber("2019", known), 9999);
}

TEST_F(HistoryTest, LastRecordNumberOverGaps)
{
    makeDataTree();
    EXPECT_EQ(LastRecordNumber("2019"), 0); // no folder
    QDir().mkpath(host(tavor::RecordFolder("2019")));
    EXPECT_EQ(LastRecordNumber("2019"), 0);
    const auto put = [this](int n) { writeBytes(tavor::RecordPath("2019", n), "x"); };
    for (int n = 1; n <= 40; ++n)
        put(n);
    EXPECT_EQ(LastRecordNumber("2019"), 40);
    // The numbers 41 to 99 are missing, 59 in all, which ends the search before 100.
    put(100); // beyond 50 missing numbers: not seen
    EXPECT_EQ(LastRecordNumber("2019"), 40);
    put(60); // 19 missing before it
    EXPECT_EQ(LastRecordNumber("2019"), 60);
    // Missing numbers add up over all gaps: 19 before 60 plus 30 before 91 is 49, still under the
    // limit. The 8 more from 92 to 99 make 57, so 100 stays unseen.
    put(91); // 30 more missing: 49 in all, so 91 is still found
    EXPECT_EQ(LastRecordNumber("2019"), 91);
    writeBytes(tavor::RecordPath("2020", 9999), "x");
    for (int n = 9950; n < 9999; ++n)
        writeBytes(tavor::RecordPath("2020", n), "x");
    // Numbers 1 to 9949 are all missing, so the files near 9999 are never reached.
    EXPECT_EQ(LastRecordNumber("2020"), 0);
    // Names of other years and hidden files do not count.
    writeBytes(tavor::RecordFolder("2019") + "\\2018_0092", "x");
    writeBytes(tavor::RecordFolder("2019") + "\\.2019_0092.tmp", "x");
    EXPECT_EQ(LastRecordNumber("2019"), 91);
    // The 43 record files of this year plus the other year's name make 44; only the hidden file is
    // left out of the listing.
    EXPECT_EQ(ListKirokuFiles("2019").size(), 44);
    EXPECT_FALSE(ListKirokuFiles("2019").contains(".2019_0092.tmp"));
}

TEST_F(HistoryTest, RecordNumbersStopAt9999)
{
    EXPECT_EQ(tavor::RecordNumberText(12), "0012");
    EXPECT_EQ(tavor::RecordNumberText(9999), "9999");
    EXPECT_TRUE(tavor::ValidRecordNumber(9999));
    EXPECT_FALSE(tavor::ValidRecordNumber(10000));
    EXPECT_FALSE(tavor::ValidRecordNumber(0));
    makeDataTree();
    // Every number up to 9999 but 50 taken: the search reaches the end.
    QDir().mkpath(host(tavor::RecordFolder("2019")));
    const QString folder = host(tavor::RecordFolder("2019"));
    for (int n = 1; n <= 9999; ++n) {
        // Skipping every 200th number leaves only single-number gaps spread across the range, and
        // the search still reaches 9999.
        if (n % 200 != 0)
            QFile(folder + "/2019_" + tavor::RecordNumberText(n)).open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(LastRecordNumber("2019"), 9999);
}

TEST_F(HistoryTest, DraftListKeepsItsEncoding)
{
    makeDataTree();
    tavor::LineList drafts;
    // A missing draft list loads as -1, not zero.
    EXPECT_EQ(LoadDraftList(drafts), -1);
    drafts.lines << BuildKakikakeLine(SampleVisit("20190005"), 12);
    SaveDraftList(drafts);
    EXPECT_EQ(readBytes(tavor::kKakikakePath),
              cp932Lines({QStringLiteral("0012,2019年06月06日,3時間目,1年01組05席,山田　太郎,20190005,"
                                         "1001:佐藤　一郎,sickbaymgr")}));
    writeBytes(tavor::kKakikakePath, QByteArray("\xEF\xBB\xBF") + QStringLiteral("一,二").toUtf8() + "\r\n");
    tavor::LineList utf8;
    EXPECT_EQ(LoadDraftList(utf8), 1);
    // The list keeps the encoding it was read in, so a UTF-8 file with a BOM is saved back as
    // UTF-8 with the BOM instead of CP932.
    SaveDraftList(utf8);
    EXPECT_TRUE(readBytes(tavor::kKakikakePath).startsWith("\xEF\xBB\xBF"));
}
