#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/record.h"
#include "carelog/visitstore.h"
#include "common/datatree.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

using namespace carelog;

namespace {

QString visit(const char* number, const char* pupil)
{
    return ScrambleText(QStringLiteral("%1,20190606,67,4,600,2,600,2,%2,10105,山田　太郎,1001:佐藤　一郎,hoken")
                            .arg(QLatin1String(number), QLatin1String(pupil)));
}

QStringList unscrambled(const QStringList& lines)
{
    QStringList plain;
    for (const QString& line : lines)
        plain << UnscrambleText(line);
    return plain;
}

QStringList sortedLines(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

QByteArray writtenForm(const QStringList& lines)
{
    return tavor::encodeLines(lines, tavor::Encoding::Utf16LE);
}

} // namespace

class HistoryListTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
    // Another terminal's registration: its own list, read from the file.
    static void otherTerminalAdds(const QString& line)
    {
        QStringList theirs;
        ASSERT_EQ(AddHistoryLineShared("2019", theirs, line), SharedUpdate::Done);
    }
    static QStringList onFile()
    {
        HistoryList fresh("2019");
        fresh.refresh();
        return fresh.lines();
    }
};

TEST_F(HistoryListTest, FollowsWhatOtherTerminalsWriteAndReadsOnlyChanges)
{
    HistoryList mine("2019");
    EXPECT_FALSE(mine.refresh());
    EXPECT_TRUE(mine.isEmpty());

    otherTerminalAdds(visit("0002", "20190005"));
    EXPECT_TRUE(mine.refresh());
    EXPECT_EQ(mine.lines(), QStringList{visit("0002", "20190005")});
    EXPECT_FALSE(mine.refresh());

    // This terminal's own line: the list knows the file it wrote.
    {
        const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
        ASSERT_TRUE(lock);
        mine.put(1, visit("0001", "20190006"));
        ASSERT_TRUE(mine.saveLocked(*lock));
    }
    EXPECT_FALSE(mine.refresh());
    EXPECT_EQ(mine.lines(), onFile());
    EXPECT_EQ(mine.size(), 2);

    // Another terminal's line lands in its sorted place; the plain lines follow.
    otherTerminalAdds(visit("0003", "20190005"));
    EXPECT_TRUE(mine.refresh());
    EXPECT_EQ(mine.lines(), onFile());
    EXPECT_EQ(mine.size(), 3);
    EXPECT_TRUE(std::is_sorted(mine.lines().begin(), mine.lines().end()));
    EXPECT_EQ(mine.plain(), unscrambled(mine.lines()));

    // A rewrite of the same size (the history rebuilt from the records) and
    // a removed file are seen too.
    const QByteArray bytes = plat::readFile(tavor::RirekiPath("2019"));
    QByteArray same = bytes;
    same[same.indexOf(QByteArray("\n\0", 2)) + 2] = same.at(same.indexOf(QByteArray("\n\0", 2)) + 2) + 1;
    plat::writeFileAtomic(tavor::RirekiPath("2019"), same);
    EXPECT_TRUE(mine.refresh());
    EXPECT_EQ(mine.lines(), onFile());
    ASSERT_TRUE(QFile::remove(host(tavor::RirekiPath("2019"))));
    EXPECT_TRUE(mine.refresh());
    EXPECT_TRUE(mine.isEmpty());
    EXPECT_TRUE(mine.plain().isEmpty());
}

TEST_F(HistoryListTest, UnsortedFileIsTakenSorted)
{
    const QStringList lines{visit("0009", "1"), visit("0001", "2"), visit("0005", "3")};
    plat::writeFileAtomic(tavor::RirekiPath("2019"), tavor::encodeLines(lines, tavor::Encoding::Utf16LE));
    HistoryList list("2019");
    list.refresh();
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list.lines(), sorted);
    EXPECT_EQ(list.plain(), unscrambled(sorted));
}

TEST_F(HistoryListTest, PutReplacesTheRecordsEarlierLine)
{
    HistoryList list("2019");
    list.put(2, visit("0002", "20190005"));
    list.put(1, visit("0001", "20190005"));
    list.put(2, visit("0002", "20190006"));
    EXPECT_EQ(list.plain(), unscrambled(QStringList{visit("0001", "20190005"), visit("0002", "20190006")}));
    QStringList sorted{visit("0001", "20190005"), visit("0002", "20190006")};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list.lines(), sorted);
}

// A new record's line written into the file as one step with the record: the
// file is, byte for byte, the sorted lines as the history is written, whatever
// form the file had before, and a step that fails leaves list and file as
// they were.
TEST_F(HistoryListTest, NewRecordLineWritesTheFileInItsWrittenForm)
{
    const QStringList before{visit("0009", "1"), visit("0001", "2"), visit("0005", "3")};
    const auto encoded = [](QStringList lines) {
        std::sort(lines.begin(), lines.end());
        return tavor::encodeLines(lines, tavor::Encoding::Utf16LE);
    };
    const QByteArray written = encoded(before);
    QByteArray lineFeeds = written;
    lineFeeds.replace(QByteArray("\r\0\n\0", 4), QByteArray("\n\0", 2));
    // Lines that carry no visit: the junk "2" lines that a read cut by a
    // replace once left at the head of a school's history, an empty line, a
    // line of too few fields, a line without a record number.
    QByteArray junk = written;
    junk.insert(2, tavor::encodeLines({ScrambleText("2"), ScrambleText("2"), QString(),
                                       ScrambleText("0011,20190606,67"),
                                       ScrambleText("x011,20190606,67,4,600,2,600,2,1,10105,a,b,c")},
                                      tavor::Encoding::Utf16LE)
                       .mid(2));
    QStringList sorted = before;
    std::sort(sorted.begin(), sorted.end());
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        QStringList lines; // what the list holds after reading it
    };
    const Case cases[] = {
        {"as written", written, before},
        {"unsorted", tavor::encodeLines(before, tavor::Encoding::Utf16LE), before},
        {"line feeds only", lineFeeds, before},
        {"no mark", written.mid(2), before},
        {"no line end at the end: a cut line", written.chopped(4), sorted.mid(0, 2)},
        {"an odd size: a cut line", written.chopped(5), sorted.mid(0, 2)},
        {"lines that carry no visit", junk, before},
        {"an old line of the new number", encoded(before + QStringList{visit("0007", "4")}), before},
        {"no file", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDataTree();
        plat::createFolder(tavor::RecordFolder("2019"));
        QFile::remove(host(tavor::RirekiPath("2019")));
        if (c.file)
            writeBytes(tavor::RirekiPath("2019"), *c.file);
        HistoryList list("2019");
        list.refresh();
        const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
        ASSERT_TRUE(lock);
        QStringList expected = c.lines;
        for (const auto& [number, pupil] : {std::pair{7, "20190005"}, std::pair{3, "20190006"}}) {
            const QString line = visit(qPrintable(tavor::RecordNumberText(number)), pupil);
            const QString recordPath = tavor::RecordPath("2019", number);
            QFile::remove(host(recordPath));
            ASSERT_EQ(list.saveWithNewRecordLocked(number, line, recordPath, "record", *lock),
                      plat::CreateResult::Created);
            expected << line;
            EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), encoded(expected));
            EXPECT_EQ(readBytes(recordPath), "record");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(list.lines(), expected);
        EXPECT_EQ(list.plain(), unscrambled(expected));
        EXPECT_FALSE(list.refresh());
    }
}

TEST_F(HistoryListTest, FailedNewRecordLineChangesNothing)
{
    const QStringList before{visit("0001", "2"), visit("0005", "3")};
    plat::writeFileAtomic(tavor::RirekiPath("2019"), tavor::encodeLines(before, tavor::Encoding::Utf16LE));
    plat::createFolder(tavor::RecordFolder("2019"));
    HistoryList list("2019");
    list.refresh();
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
    ASSERT_TRUE(lock);
    const QByteArray file = readBytes(tavor::RirekiPath("2019"));
    const QString line = visit("0003", "20190005");

    // The number was taken meanwhile.
    writeBytes(tavor::RecordPath("2019", 3), "theirs");
    EXPECT_EQ(list.saveWithNewRecordLocked(3, line, tavor::RecordPath("2019", 3), "mine", *lock),
              plat::CreateResult::Exists);
    // The history cannot be written.
    ASSERT_TRUE(QFile::remove(host(tavor::RirekiPath("2019"))));
    ASSERT_TRUE(QDir().mkdir(host(tavor::RirekiPath("2019"))));
    EXPECT_THROW(list.saveWithNewRecordLocked(4, line, tavor::RecordPath("2019", 4), "mine", *lock),
                 plat::PlatformError);
    EXPECT_FALSE(QFile::exists(host(tavor::RecordPath("2019", 4))));
    ASSERT_TRUE(QDir().rmdir(host(tavor::RirekiPath("2019"))));
    writeBytes(tavor::RirekiPath("2019"), file);
    EXPECT_EQ(list.lines(), before);

    // The next one writes exactly its own line in.
    ASSERT_EQ(list.saveWithNewRecordLocked(4, visit("0004", "20190005"), tavor::RecordPath("2019", 4), "mine", *lock),
              plat::CreateResult::Created);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")),
              tavor::encodeLines({visit("0001", "2"), visit("0004", "20190005"), visit("0005", "3")},
                                 tavor::Encoding::Utf16LE));
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 3)), "theirs");
}

// Whatever another terminal (or the rebuild) made of the file, the list that
// follows it holds what reading the file whole gives, the lines it still
// shares with the file are not decoded again, the visit counts follow, and
// the next registration writes the file in its written form.
TEST_F(HistoryListTest, FollowsEveryChangeAsReadingTheFileWholeWould)
{
    const QStringList base{visit("0001", "20190005"), visit("0003", "20190006"), visit("0005", "20190005")};
    const QByteArray start = writtenForm(sortedLines(base));
    QByteArray lineFeeds = writtenForm(sortedLines(base + QStringList{visit("0007", "20190007")}));
    lineFeeds.replace(QByteArray("\r\0\n\0", 4), QByteArray("\n\0", 2));
    struct Case {
        const char* name;
        QByteArray file;
        int kept; // the lines at the start still the ones decoded before
    };
    const Case cases[] = {
        {"a line added at the end", writtenForm(sortedLines(base + QStringList{visit("0007", "20190007")})), 3},
        {"a line added between", writtenForm(sortedLines(base + QStringList{visit("0002", "20190005")})), 1},
        {"the first line changed",
         writtenForm(sortedLines({visit("0001", "20190009"), visit("0003", "20190006"), visit("0005", "20190005")})),
         0},
        {"the last line gone", start.chopped((visit("0005", "20190005").size() + 2) * 2), 2},
        {"cut inside the last line", start.chopped(7), 2},
        {"the same bytes saved again", start, 3},
        {"a line end of CR alone", QByteArray(start).remove(start.indexOf(QByteArray("\n\0", 2)), 2), 0},
        {"a line added out of order at the end",
         writtenForm(sortedLines(base) + QStringList{visit("0002", "20190005")}), 0},
        {"lines out of order", writtenForm({visit("0009", "20190005"), visit("0001", "20190005")}), 0},
        {"line feeds only", lineFeeds, 0},
        {"without its mark", start.mid(2), 0},
        {"empty", QByteArray(), 0},
    };
    const QStringList pupils{"20190005", "20190006", "20190007", "20190009"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDataTree();
        plat::createFolder(tavor::RecordFolder("2019"));
        QFile::remove(host(tavor::RecordPath("2019", 8)));
        plat::writeFileAtomic(tavor::RirekiPath("2019"), start);
        HistoryList mine("2019");
        mine.refresh();
        ASSERT_EQ(mine.visitsOf("20190005"), 2);
        const QStringList before = mine.plain();

        plat::writeFileAtomic(tavor::RirekiPath("2019"), c.file);
        EXPECT_TRUE(mine.refresh());
        HistoryList whole("2019");
        whole.refresh();
        EXPECT_EQ(mine.lines(), whole.lines());
        EXPECT_EQ(mine.plain(), unscrambled(whole.lines()));
        int kept = 0;
        while (kept < std::min(before.size(), mine.size()) && mine.plain().at(kept).isSharedWith(before.at(kept)))
            ++kept;
        EXPECT_EQ(kept, c.kept);
        for (const QString& pupil : pupils)
            EXPECT_EQ(mine.visitsOf(pupil), CountPlainVisits(whole.plain(), pupil)) << pupil.toStdString();

        const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
        ASSERT_TRUE(lock);
        const QString line = visit("0008", "20190006");
        ASSERT_EQ(mine.saveWithNewRecordLocked(8, line, tavor::RecordPath("2019", 8), "record", *lock),
                  plat::CreateResult::Created);
        EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), writtenForm(sortedLines(whole.lines() + QStringList{line})));
        EXPECT_EQ(mine.visitsOf("20190006"), CountPlainVisits(whole.plain(), "20190006") + 1);
        EXPECT_FALSE(mine.refresh());
    }
}

// The counts kept per pupil follow the terminal's own lines too: a record
// corrected to another pupil moves its visit, and an empty ID counts nothing.
TEST_F(HistoryListTest, VisitCountsFollowTheTerminalsOwnLines)
{
    HistoryList list("2019");
    EXPECT_EQ(list.visitsOf("20190005"), 0);
    list.put(1, visit("0001", "20190005"));
    list.put(2, visit("0002", "20190005"));
    EXPECT_EQ(list.visitsOf("20190005"), 2);
    list.put(2, visit("0002", "20190006"));
    EXPECT_EQ(list.visitsOf("20190005"), 1);
    EXPECT_EQ(list.visitsOf("20190006"), 1);
    EXPECT_EQ(list.visitsOf("2019"), 0);
    EXPECT_EQ(list.visitsOf(""), 0);
    list.put(3, ScrambleText(QStringLiteral("0003,20190606,67,4,600,2,600,2,,10105,a,b,c")));
    EXPECT_EQ(list.visitsOf(""), 0);
}
