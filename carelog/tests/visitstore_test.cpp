#include "common/datatree.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/registration.h"
#include "carelog/visitstore.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"
#include "testsupport/printers.h"
#include "samplevisit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

using namespace carelog;

namespace {

// Registers a new visit as "登録" or "書きかけ登録" does, pressing again while
// another terminal holds a lock.
void registerVisit(Registration& registration, VisitEntry e, RegisterKind kind)
{
    registration.startNew("2019");
    e.page = tavor::RecordNumberText(LastRecordNumber("2019") + 1);
    RegisterOutcome outcome;
    do {
        outcome = registration.registerVisit(e, kind, false).outcome;
    } while (outcome == RegisterOutcome::Busy);
    ASSERT_EQ(outcome, RegisterOutcome::Done);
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
    const VisitEntry e = SampleVisit("20190005");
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
    const QString first = ScrambleText(BuildRirekiLine(SampleVisit("20190001"), 1));
    ASSERT_EQ(AddHistoryLineShared("2019", mine, first), SharedUpdate::Done);
    // Another terminal adds its line to the file meanwhile.
    QStringList theirs;
    const QString second = ScrambleText(BuildRirekiLine(SampleVisit("20190002"), 2));
    ASSERT_EQ(AddHistoryLineShared("2019", theirs, second), SharedUpdate::Done);
    const QString third = ScrambleText(BuildRirekiLine(SampleVisit("20190003"), 3));
    ASSERT_EQ(AddHistoryLineShared("2019", mine, third), SharedUpdate::Done);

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
    EXPECT_EQ(AddHistoryLineShared("2019", history, "y"), SharedUpdate::Busy);
    EXPECT_EQ(history, QStringList({"x"}));
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    EXPECT_EQ(SharedBusyMessage(), QStringLiteral("他の端末が保存中です。もう一度登録して下さい。"));
}

TEST_F(VisitStoreTest, FailedHistoryWriteLeavesMemory)
{
    QStringList history{"x"};
    plat::createFolder(tavor::RirekiPath("2019")); // a folder where the file should be: cannot be written
    EXPECT_THROW(AddHistoryLineShared("2019", history, "y"), plat::PlatformError);
    EXPECT_EQ(history, QStringList({"x"}));
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019") + ".lock")); // the lock is released
}

TEST_F(VisitStoreTest, DraftLinesAreReplacedAndRemovedByNumberAndDate)
{
    tavor::LineList drafts;
    const VisitEntry e = SampleVisit("20190005");
    ASSERT_EQ(UpdateDraftListShared(drafts, [&](QStringList& l) { PutDraftLine(l, BuildKakikakeLine(e, 3)); }),
              SharedUpdate::Done);
    VisitEntry later = e;
    later.memoDate = "20200110"; // same number in another school year's folder
    ASSERT_EQ(UpdateDraftListShared(drafts, [&](QStringList& l) { PutDraftLine(l, BuildKakikakeLine(later, 3)); }),
              SharedUpdate::Done);
    VisitEntry changed = e;
    changed.name = QStringLiteral("石井　結衣");
    ASSERT_EQ(UpdateDraftListShared(drafts, [&](QStringList& l) { PutDraftLine(l, BuildKakikakeLine(changed, 3)); }),
              SharedUpdate::Done);
    EXPECT_EQ(drafts.lines, QStringList({BuildKakikakeLine(later, 3), BuildKakikakeLine(changed, 3)}));
    ASSERT_EQ(UpdateDraftListShared(drafts, [&](QStringList& l) { RemoveDraftLine(l, BuildKakikakeLine(later, 3)); }),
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
    Registration registration(history, drafts);
    for (int i = 0; i < 12; ++i) {
        const QString pupilId = QStringLiteral("2019%1%2").arg(terminal).arg(i, 3, 10, QChar('0'));
        registerVisit(registration, SampleVisit(pupilId), i % 3 == 2 ? RegisterKind::Draft : RegisterKind::Finished);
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
    LoadDraftList(drafts);
    EXPECT_EQ(drafts.lines.size(), terminals * 4);
    EXPECT_EQ(QSet<QString>(drafts.lines.begin(), drafts.lines.end()).size(), terminals * 4);
}
