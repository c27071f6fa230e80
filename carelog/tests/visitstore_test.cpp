#include "common/datatree.h"
#include "carelog/record.h"
#include "carelog/rireki.h"
#include "carelog/visitstore.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"
#include "testsupport/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

using namespace carelog;

namespace {

VisitEntry visitOf(const QString& pupilId)
{
    VisitEntry e;
    e.eid = pupilId;
    e.memoId = pupilId;
    e.memoDate = "20190606";
    e.memoDay = 67;
    e.memoWeek = 4;
    e.gcn = "10105";
    e.name = QStringLiteral("青木　蓮");
    e.tannin = QStringLiteral("1001,佐藤　一郎");
    e.tantousya = "sickbaymgr";
    e.inTime = "10:00";
    e.inMinutes = 600;
    e.syoti[0] = true;
    return e;
}

// What registering one visit does with the shared files: the record under a
// fresh number, then its history line (a finished visit) or its draft line.
int registerVisit(const VisitEntry& e, bool draft, QStringList& history, tavor::LineList& drafts)
{
    const int number = CreateRecordFile("2019", LastRecordNumber("2019") + 1,
                                        [&](int n) { return BuildHokenRecord(e, n, draft); });
    if (number == 0)
        return 0;
    for (;;) {
        const SharedUpdate done =
            draft ? UpdateKakikakeShared(drafts, [&](QStringList& lines) {
                        PutKakikakeLine(lines, BuildKakikakeLine(e, number));
                    })
                  : AddRirekiLineShared("2019", history, ScrambleText(BuildRirekiLine(e, number)));
        if (done == SharedUpdate::Done)
            return number;
    }
}

} // namespace

class VisitStoreTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
};

TEST_F(VisitStoreTest, TakenNumberMovesOnAndNeverOverwrites)
{
    plat::createFolder(tavor::RecordFolder("2019"));
    writeBytes(tavor::RecordPath("2019", 5), "other terminal");
    const VisitEntry e = visitOf("20190005");
    const int number = CreateRecordFile("2019", 5, [&](int n) { return BuildHokenRecord(e, n, false); });
    EXPECT_EQ(number, 6);
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 5)), QByteArray("other terminal"));
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 6)), RecordFileBytes(BuildHokenRecord(e, 6, false)));

    writeBytes(tavor::RecordPath("2019", 9999), "last");
    EXPECT_EQ(CreateRecordFile("2019", 9999, [&](int n) { return BuildHokenRecord(e, n, false); }), 0);
}

TEST_F(VisitStoreTest, HistoryMergesWhatOtherTerminalsWrote)
{
    QStringList mine;
    const QString first = ScrambleText(BuildRirekiLine(visitOf("20190001"), 1));
    ASSERT_EQ(AddRirekiLineShared("2019", mine, first), SharedUpdate::Done);
    // Another terminal adds its line to the file meanwhile.
    QStringList theirs;
    const QString second = ScrambleText(BuildRirekiLine(visitOf("20190002"), 2));
    ASSERT_EQ(AddRirekiLineShared("2019", theirs, second), SharedUpdate::Done);
    const QString third = ScrambleText(BuildRirekiLine(visitOf("20190003"), 3));
    ASSERT_EQ(AddRirekiLineShared("2019", mine, third), SharedUpdate::Done);

    QStringList expected{first, second, third};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(mine, expected);
    QStringList onFile;
    LoadRireki("2019", onFile);
    EXPECT_EQ(onFile, expected);
}

TEST_F(VisitStoreTest, BusyLockChangesNothing)
{
    QStringList history{"x"};
    const auto held = plat::FileLock::acquire(tavor::RirekiPath("2019") + ".lock");
    ASSERT_TRUE(held);
    EXPECT_EQ(AddRirekiLineShared("2019", history, "y"), SharedUpdate::Busy);
    EXPECT_EQ(history, QStringList({"x"}));
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    EXPECT_EQ(SharedBusyMessage(), QStringLiteral("他の端末が保存中です。もう一度登録して下さい。"));
}

TEST_F(VisitStoreTest, FailedHistoryWriteLeavesMemory)
{
    QStringList history{"x"};
    plat::createFolder(tavor::RirekiPath("2019")); // a folder where the file should be: cannot be written
    EXPECT_THROW(AddRirekiLineShared("2019", history, "y"), plat::PlatformError);
    EXPECT_EQ(history, QStringList({"x"}));
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019") + ".lock")); // the lock is released
}

TEST_F(VisitStoreTest, DraftLinesAreReplacedAndRemovedByNumberAndDate)
{
    tavor::LineList drafts;
    const VisitEntry e = visitOf("20190005");
    ASSERT_EQ(UpdateKakikakeShared(drafts, [&](QStringList& l) { PutKakikakeLine(l, BuildKakikakeLine(e, 3)); }),
              SharedUpdate::Done);
    VisitEntry later = e;
    later.memoDate = "20200110"; // same number in another school year's folder
    ASSERT_EQ(UpdateKakikakeShared(drafts, [&](QStringList& l) { PutKakikakeLine(l, BuildKakikakeLine(later, 3)); }),
              SharedUpdate::Done);
    VisitEntry changed = e;
    changed.name = QStringLiteral("石井　結衣");
    ASSERT_EQ(UpdateKakikakeShared(drafts, [&](QStringList& l) { PutKakikakeLine(l, BuildKakikakeLine(changed, 3)); }),
              SharedUpdate::Done);
    EXPECT_EQ(drafts.lines, QStringList({BuildKakikakeLine(later, 3), BuildKakikakeLine(changed, 3)}));
    ASSERT_EQ(UpdateKakikakeShared(drafts, [&](QStringList& l) { RemoveKakikakeLine(l, BuildKakikakeLine(later, 3)); }),
              SharedUpdate::Done);
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({BuildKakikakeLine(changed, 3)}));
}

// Child mode of the test below: one terminal registering visits.
TEST(VisitStoreChild, RegisterVisits)
{
    const QString terminal = qEnvironmentVariable("TAVOR_VISIT_TERMINAL");
    if (terminal.isEmpty())
        GTEST_SKIP() << "run by VisitStoreTest.TerminalsRegisteringAtOnceLoseNothing";
    QStringList history;
    tavor::LineList drafts;
    for (int i = 0; i < 12; ++i) {
        const QString pupilId = QStringLiteral("2019%1%2").arg(terminal).arg(i, 3, 10, QChar('0'));
        ASSERT_NE(registerVisit(visitOf(pupilId), i % 3 == 2, history, drafts), 0);
    }
}

TEST_F(VisitStoreTest, TerminalsRegisteringAtOnceLoseNothing)
{
    const int terminals = 5;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int t = 1; t <= terminals; ++t) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVOR_VISIT_TERMINAL", QString::number(t));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VisitStoreChild.*"});
        children.push_back(std::move(child));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }

    // Every visit has its own record file holding its pupil.
    QSet<QString> recorded;
    const QStringList files = ListKirokuFiles("2019");
    for (const QString& name : files) {
        const auto text = ReadRecordFile(tavor::RecordFolder("2019") + "\\" + name);
        ASSERT_TRUE(text.has_value()) << name.toStdString();
        const auto values = RecordValues(SplitRecordLines(*text));
        for (const RecordValue& v : values) {
            if (v.value.startsWith("2019") && v.value.size() == 8)
                recorded.insert(v.value);
        }
    }
    EXPECT_EQ(files.size(), terminals * 12);
    EXPECT_EQ(recorded.size(), terminals * 12);

    // Every finished visit has exactly one history line, every draft its line.
    QStringList history;
    LoadRireki("2019", history);
    QSet<QString> finished;
    for (const QString& line : history)
        finished.insert(tavor::SplitCommaText(UnscrambleText(line)).value(8));
    EXPECT_EQ(history.size(), terminals * 8);
    EXPECT_EQ(finished.size(), terminals * 8);
    tavor::LineList drafts;
    LoadKakikake(drafts);
    EXPECT_EQ(drafts.lines.size(), terminals * 4);
    EXPECT_EQ(QSet<QString>(drafts.lines.begin(), drafts.lines.end()).size(), terminals * 4);
}
