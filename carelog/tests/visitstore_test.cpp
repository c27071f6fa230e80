#include "common/datatree.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historysearch.h"
#include "carelog/registration.h"
#include "carelog/visitinput.h"
#include "carelog/visitstore.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "platform/paths.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"
#include "testsupport/printers.h"
#include "samplevisit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <QProcess>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <QSet>

using namespace carelog;

namespace {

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
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
    ASSERT_TRUE(lock);
    const auto build = [&](int n) { return BuildHokenRecord(e, n, false); };
    const NewRecord made = CreateRecordFile("2019", 5, build, *lock);
    EXPECT_EQ(made.outcome, NewRecord::Outcome::Created);
    EXPECT_EQ(made.number, 6);
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 5)), QByteArray("other terminal"));
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 6)), RecordFileBytes(BuildHokenRecord(e, 6, false)));

    writeBytes(tavor::RecordPath("2019", 9999), "last");
    EXPECT_EQ(CreateRecordFile("2019", 9999, build, *lock).outcome, NewRecord::Outcome::NumbersFull);
}

TEST_F(VisitStoreTest, ARecordTakesItsNumberOnlyUnderItsLock)
{
    const VisitEntry e = SampleVisit("20190005");
    const auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
    ASSERT_TRUE(lock);
    // Another terminal broke this terminal's lock and holds its own.
    ASSERT_TRUE(QDir(host(tavor::RirekiLockPath("2019"))).removeRecursively());
    writeBytes(tavor::RirekiLockPath("2019") + "\\holder", "tavor-lock OTHERPC-7-00000000000000aa 0000000001\r\n");
    const NewRecord made = CreateRecordFile("2019", 1, [&](int n) { return BuildHokenRecord(e, n, false); }, *lock);
    EXPECT_EQ(made.outcome, NewRecord::Outcome::LockLost);
    // Nothing is left in the folder, not even a hidden temporary file.
    EXPECT_TRUE(QDir(host(tavor::RecordFolder("2019"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
    EXPECT_FALSE(QFileInfo::exists(host(tavor::RirekiLockPath("2019")))); // the lock is released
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

// How many history lines and draft lines of a school year each record
// number has.
struct LinesOfRecords {
    QMap<int, int> history, drafts;
    qsizetype historyLines = 0, draftLines = 0;
};

LinesOfRecords linesOfRecords(const QString& schoolYear)
{
    LinesOfRecords lines;
    QStringList history;
    LoadRireki(schoolYear, history);
    for (const QString& line : history)
        ++lines.history[tavor::SplitCommaText(UnscrambleText(line)).value(0).toInt()];
    lines.historyLines = history.size();
    tavor::LineList drafts;
    LoadDraftList(drafts);
    for (const QString& line : drafts.lines) {
        const std::optional<DraftRef> ref = DraftRefOf(line);
        if (ref && ref->schoolYear == schoolYear) {
            ++lines.drafts[ref->number];
            ++lines.draftLines;
        }
    }
    return lines;
}

// The drafts that the terminals below open and finish: those of pupils with
// an odd number; the others stay drafts.
bool finishedLater(const QString& pupilId)
{
    return pupilId.right(3).toInt() % 2 == 1;
}

// Opens the draft of `line` and finishes it, as the draft panel and "登録" do.
void finishDraft(Registration& registration, const QString& line)
{
    const std::optional<DraftRef> ref = DraftRefOf(line);
    ASSERT_TRUE(ref.has_value()) << line.toStdString();
    StoredRecord record;
    record.path = tavor::RecordPath(ref->schoolYear, ref->number);
    record.number = ref->number;
    record.schoolYear = ref->schoolYear;
    record.draftLine = line;
    const std::optional<QString> text = ReadRecordFile(record.path);
    ASSERT_TRUE(text.has_value()) << record.path.toStdString();
    VisitEntry e;
    RecordToForm(SplitRecordLines(*text), ZigenTable(), 2019, e);
    registration.startOpened(record, "2019");
    RegisterOutcome outcome;
    do {
        outcome = registration.registerVisit(e, RegisterKind::Finished).outcome;
    } while (outcome == RegisterOutcome::Busy);
    ASSERT_EQ(outcome, RegisterOutcome::Done);
}

} // namespace

// Child mode of the test below: one terminal registering visits and drafts,
// then finishing the drafts to be finished that the draft list shows, its own
// and the other terminals' (several terminals may finish one draft at once).
TEST(VisitStoreChild, RegisterVisits)
{
    const QString terminal = qEnvironmentVariable("TAVOR_VISIT_TERMINAL");
    if (terminal.isEmpty())
        GTEST_SKIP() << "run by VisitStoreTest.TerminalsRegisteringAtOnceLoseNothing";
    HistoryList history("2019");
    tavor::LineList drafts;
    Registration registration(history, drafts);
    for (int i = 0; i < 12; ++i) {
        const QString pupilId = QStringLiteral("2019%1%2").arg(terminal).arg(i, 3, 10, QChar('0'));
        RegisterNewVisit(registration, SampleVisit(pupilId), i % 3 == 2 ? RegisterKind::Draft : RegisterKind::Finished);
    }
    tavor::LineList listed;
    LoadDraftList(listed);
    for (const QString& line : listed.lines) {
        if (finishedLater(tavor::SplitCommaText(line).value(5)))
            finishDraft(registration, line);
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

    // The lines of each record number in the history and the draft list.
    QStringList history;
    LoadRireki("2019", history);
    tavor::LineList drafts;
    LoadDraftList(drafts);
    QMap<int, QStringList> historyOf, draftsOf;
    for (const QString& line : history) {
        const QStringList fields = tavor::SplitCommaText(UnscrambleText(line));
        historyOf[fields.value(0).toInt()] << fields.value(8);
    }
    for (const QString& line : drafts.lines) {
        const QStringList fields = tavor::SplitCommaText(line);
        draftsOf[fields.value(0).toInt()] << fields.value(5);
    }

    // Every visit has exactly one record; a finished record exactly one
    // history line and no draft line, a draft exactly one draft line and no
    // history line: no record without its line.
    QSet<QString> pupils;
    int finished = 0;
    const QStringList files = ListKirokuFiles("2019");
    for (const QString& name : files) {
        const auto text = ReadRecordFile(tavor::RecordFolder("2019") + "\\" + name);
        ASSERT_TRUE(text.has_value()) << name.toStdString();
        QString pupil, head;
        for (const RecordValue& v : RecordValues(SplitRecordLines(*text))) {
            if (v.tag == 0)
                head = v.value;
            if (v.tag == 4)
                pupil = v.value;
        }
        pupils.insert(pupil);
        const int number = head.left(4).toInt();
        const bool isFinished = head.endsWith(",1");
        finished += isFinished ? 1 : 0;
        EXPECT_EQ(isFinished, finishedLater(pupil) || pupil.right(3).toInt() % 3 != 2) << name.toStdString();
        EXPECT_EQ(historyOf.value(number), isFinished ? QStringList{pupil} : QStringList()) << name.toStdString();
        EXPECT_EQ(draftsOf.value(number), isFinished ? QStringList() : QStringList{pupil}) << name.toStdString();
    }
    EXPECT_EQ(files.size(), terminals * 12);
    EXPECT_EQ(pupils.size(), terminals * 12);
    EXPECT_EQ(finished, terminals * 10);
    EXPECT_EQ(history.size(), terminals * 10);
    EXPECT_EQ(drafts.lines.size(), terminals * 2);
}

// Child mode of the test below: a terminal registering visits and drafts
// until it is killed.
TEST(VisitStoreChild, RegisterUntilKilled)
{
    if (qEnvironmentVariable("TAVOR_VISIT_CRASH").isEmpty())
        GTEST_SKIP() << "run by VisitStoreTest.TerminalsKilledWhileRegisteringLeaveEveryVisitReachable";
    HistoryList history("2019");
    tavor::LineList drafts;
    Registration registration(history, drafts);
    const QString round = qEnvironmentVariable("TAVOR_VISIT_CRASH");
    for (int i = 0;; ++i) {
        const QString pupilId = QStringLiteral("2%1%2").arg(round.toInt(), 3, 10, QChar('0')).arg(i, 4, 10, QChar('0'));
        RegisterNewVisit(registration, SampleVisit(pupilId), i % 3 == 2 ? RegisterKind::Draft : RegisterKind::Finished);
        // The oldest draft listed is finished.
        tavor::LineList listed;
        LoadDraftList(listed);
        if (!listed.lines.isEmpty())
            finishDraft(registration, listed.lines.first());
    }
}

TEST_F(VisitStoreTest, TerminalsKilledWhileRegisteringLeaveEveryVisitReachable)
{
    // A lock left by a killed terminal is broken soon.
    qputenv("TAVOR_LOCK_STALE_MS", "300");
    QRandomGenerator random(17);
    for (int round = 1; round <= 20; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVOR_VISIT_CRASH", QString::number(round));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VisitStoreChild.RegisterUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // It is killed while it registers: once its first record is there,
        // however slowly it started.
        const qsizetype before = ListKirokuFiles("2019").size();
        while (ListKirokuFiles("2019").size() == before && child.state() == QProcess::Running)
            QThread::msleep(5);
        QThread::msleep(random.bounded(40, 250));
        child.kill();
        child.waitForFinished();
    }

    // Every record file is whole: never empty, always readable.
    const QStringList files = ListKirokuFiles("2019");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QByteArray bytes = readBytes(tavor::RecordFolder("2019") + "\\" + name);
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_TRUE(RecordTextOfBytes(bytes).has_value()) << name.toStdString();
    }

    // After the start-up repair every finished record has exactly one
    // history line and no draft line, every draft exactly one draft line and
    // no history line; no record file is changed, so a draft stays a draft.
    QMap<QString, QByteArray> records;
    for (const QString& name : files)
        records[name] = readBytes(tavor::RecordFolder("2019") + "\\" + name);
    LinkInUnreachedRecords("2019", ZigenTable());
    const LinesOfRecords lines = linesOfRecords("2019");
    for (const QString& name : files) {
        const QByteArray bytes = readBytes(tavor::RecordFolder("2019") + "\\" + name);
        EXPECT_EQ(bytes, records.value(name)) << name.toStdString();
        const std::optional<QString> text = RecordTextOfBytes(bytes);
        ASSERT_TRUE(text.has_value()) << name.toStdString();
        const bool finished = RecordIsFinished(SplitRecordLines(*text)).value_or(false);
        const int number = name.mid(5).toInt();
        EXPECT_EQ(lines.history.value(number), finished ? 1 : 0) << name.toStdString();
        EXPECT_EQ(lines.drafts.value(number), finished ? 0 : 1) << name.toStdString();
    }
    EXPECT_EQ(lines.historyLines + lines.draftLines, files.size());
    qunsetenv("TAVOR_LOCK_STALE_MS");
}

// A terminal that stopped while finishing a draft leaves the record finished
// with only its draft line reaching it, or with its history line and its
// draft line both. The start-up repair gives every finished record exactly
// one history line and no draft line, and leaves a draft a draft with its
// line; a draft of another school year under the same number is not touched.
TEST_F(VisitStoreTest, RepairGivesEveryFinishedRecordOneHistoryLineAndNoDraftLine)
{
    struct Stored {
        int number;
        bool finished;
        bool historyLine;
        bool draftLine;
    };
    const Stored stored[] = {
        {1, true, false, true},   // finished up to its record
        {2, true, true, true},    // finished up to its history line
        {3, false, false, true},  // a draft
        {4, true, true, false},   // a finished visit
        {5, false, false, false}, // a draft whose line was never written
        {6, true, false, false},  // a finished visit whose line was never written
    };
    plat::createFolder(tavor::RecordFolder("2019"));
    QStringList history;
    tavor::LineList drafts;
    QMap<int, QByteArray> records;
    for (const Stored& s : stored) {
        const VisitEntry e = SampleVisit(QStringLiteral("2019%1").arg(s.number, 4, 10, QChar('0')));
        records[s.number] = RecordFileBytes(BuildHokenRecord(e, s.number, !s.finished));
        writeBytes(tavor::RecordPath("2019", s.number), records[s.number]);
        if (s.historyLine)
            InsertHistoryLine(history, ScrambleText(BuildRirekiLine(e, s.number)));
        if (s.draftLine)
            drafts.lines << BuildKakikakeLine(e, s.number);
    }
    const QString nextYearsDraft = BuildKakikakeLine(SampleVisit("20200001", "20200606", 67, 6), 1);
    drafts.lines << nextYearsDraft;
    SaveHistory("2019", history);
    SaveDraftList(drafts);

    EXPECT_GT(LinkInUnreachedRecords("2019", ZigenTable()).changes(), 0);
    const LinesOfRecords lines = linesOfRecords("2019");
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.number);
        EXPECT_EQ(lines.history.value(s.number), s.finished ? 1 : 0);
        EXPECT_EQ(lines.drafts.value(s.number), s.finished ? 0 : 1);
        EXPECT_EQ(readBytes(tavor::RecordPath("2019", s.number)), records[s.number]);
    }
    tavor::LineList after;
    LoadDraftList(after);
    EXPECT_TRUE(after.lines.contains(nextYearsDraft));
    // A second start finds nothing to do.
    EXPECT_EQ(LinkInUnreachedRecords("2019", ZigenTable()).changes(), 0);
}

// A terminal killed while creating a record leaves the record's temporary
// file, and the next visit takes its number at once: no save of that record
// comes again. A later registration, finished or draft, clears such
// temporaries of the record folder once they are stale.
TEST_F(VisitStoreTest, ARecordsLeftoverTemporaryIsClearedByALaterRegistration)
{
    writeBytes(tavor::RecordPath("2019", 1), RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), 1, false)));
    HistoryList history("2019");
    tavor::LineList drafts;
    Registration registration(history, drafts);
    const QString folder = host(tavor::RecordFolder("2019"));
    for (const RegisterKind kind : {RegisterKind::Draft, RegisterKind::Finished}) {
        const QString last = QDir(folder).entryList(QDir::Files).last();
        QFile temp(folder + "/." + last + ".OTHERPC-7-00ff00ff00ff00ff.tmp");
        ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
        temp.write("partial");
        temp.flush();
        ASSERT_TRUE(temp.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        temp.close();
        RegisterNewVisit(registration, SampleVisit("20190006"), kind);
        plat::finishLeftoverLooks();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"2019_0001", "2019_0002", "2019_0003"}));
}

// The repair's first look takes the record numbers straight from the
// folder's names: a file whose name is no record's of the year (a copy,
// another year's, a temporary file, full-width digits) is never taken for a
// record that lacks its line.
TEST_F(VisitStoreTest, TheFirstLookTakesOnlyRecordNamesForRecords)
{
    const auto record = [](int number) {
        return RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), number, false));
    };
    writeBytes(tavor::RecordPath("2019", 1), record(1));
    SaveHistory("2019", {ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 1))});
    for (const QString& name : {QStringLiteral("2019_0007.bak"), QStringLiteral("2018_0007"),
                                QStringLiteral(".2019_0007.OTHERPC-3-00ff00ff00ff00ff.tmp"), QStringLiteral("2019_07"),
                                QStringLiteral("2019_００07")})
        writeBytes(tavor::RecordFolder("2019") + "\\" + name, record(7));
    HistoryList history("2019");
    history.refresh();
    EXPECT_FALSE(UnreachedRecordsSeen("2019", history, {}));
    writeBytes(tavor::RecordPath("2019", 7), record(7));
    EXPECT_TRUE(UnreachedRecordsSeen("2019", history, {}));
    EXPECT_EQ(LinkInUnreachedRecords("2019", ZigenTable()).changes(), 1);
    history.refresh();
    EXPECT_EQ(history.numbers(), QList<int>({1, 7}));
    EXPECT_FALSE(UnreachedRecordsSeen("2019", history, {}));
}

TEST(VisitStore, HighestListedNumberOfTheYear)
{
    const QStringList history{QStringLiteral("0003,20190606,67,4,600,2,600,2,20190005,10105,a,b,c"),
                              QStringLiteral("0012,20190607,68,5,600,2,600,2,20190005,10105,a,b,c"),
                              QStringLiteral("x12,broken")};
    const QStringList drafts{QStringLiteral("0015,2019年06月08日,2時間目,1年01組05席,a,20190005,b,c"),
                             QStringLiteral("0040,2020年06月08日,2時間目,1年01組05席,a,20190005,b,c")};
    EXPECT_EQ(HighestListedNumber("2019", history, drafts), 15);
    EXPECT_EQ(HighestListedNumber("2019", history, {}), 12);
    EXPECT_EQ(HighestListedNumber("2020", history, drafts), 40);
    EXPECT_EQ(HighestListedNumber("2019", {}, {}), 0);
}

// A draft list that is there but cannot be looked at (the share refuses its
// stat longer than the share retry time) is a failed read: the draft is not
// stored, and the list is never saved from nothing over the other drafts.
TEST_F(VisitStoreTest, ADraftListThatCannotBeLookedAtIsNeverSavedFromNothing)
{
    if (!RunsInChild({"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_STAT=/data/kakikake.txt$", "TAVOR_FAULT_ERRNO=EIO",
                      "TAVOR_SHARE_RETRY_MS=200"},
                     TAVOR_FAULT_SHIM))
        return;
    const QByteArray drafts = cp932Lines({QStringLiteral("0007,2019年06月06日,1時限,1年01組01席,他の下書き,20190001,1001:佐藤,保健")});
    writeBytes(tavor::kKakikakePath, drafts);
    HistoryList history("2019");
    tavor::LineList draftList;
    Registration registration(history, draftList);
    registration.startNew("2019");
    VisitEntry e = SampleVisit("20190005");
    e.page = tavor::RecordNumberText(8);
    const RegisterResult result = registration.registerVisit(e, RegisterKind::Draft);
    EXPECT_EQ(result.outcome, RegisterOutcome::Failed);
    EXPECT_EQ(result.message, QStringLiteral("ファイル \\TavorData\\HOKENSITU\\data\\kakikake.txt を開けません。"));
    EXPECT_EQ(readBytes(tavor::kKakikakePath), drafts);
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
}

namespace {

// The hidden temporary files anywhere in the data tree (names ending .tmp).
QStringList temporaryFiles()
{
    QStringList found;
    QDirIterator it(plat::hostPath(tavor::kTavorDataFolder), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        if (name.endsWith(".tmp"))
            found << name;
    }
    return found;
}

} // namespace

// A share client's outage (EIO for a few hundred milliseconds) at one step
// of a registration's save: a temporary file's create (also one done whose
// answer was lost), write, sync or close, its rename (also one done whose
// answer was lost), the open, write or sync of the line added at the
// history's end. Two visits are registered, the second a finished visit or
// a draft (TAVOR_SECOND): each step is tried again, and both are stored,
// each record once with its one line, no temporary file left. A local
// disk's EIO fails at once, naming the file (TAVOR_FAILS): the second visit
// leaves nothing of itself.
TEST_F(VisitStoreTest, EveryStepOfARegistrationPassesAShareOutage)
{
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_FOR_MS=300"};
    const QStringList draft{"TAVOR_SECOND=draft"};
    // A local disk makes no EIO pass: the second try, which would do, is
    // never made.
    const QStringList local{"TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1"};
    const QString record = "TAVOR_FAILS=\\TavorData\\HOKENSITU\\data\\2019\\2019_0002";
    const QString history = "TAVOR_FAILS=\\TavorData\\HOKENSITU\\rireki\\rireki_2019";
    if (!RunsInChildren({
                            // The record's temporary file: its create refused,
                            // or done with its answer lost; its write, sync
                            // and close refused.
                            share + QStringList{"TAVOR_FAULT_OPEN=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_CREATED=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_WRITE=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_FSYNC=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_CLOSE=/data/2019/.2019_0002."},
                            // Its rename refused, or done with its answer
                            // lost, also while the look at the temporary
                            // file is refused.
                            share + QStringList{"TAVOR_FAULT_RENAME=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_RENAMED=/data/2019/.2019_0002."},
                            share + QStringList{"TAVOR_FAULT_RENAMED=/data/2019/.2019_0002.",
                                                "TAVOR_FAULT_STAT=/data/2019/.2019_0002."},
                            // The line added at the history's end: the open,
                            // the write and the sync refused.
                            share + QStringList{"TAVOR_FAULT_OPEN_WRITE=/rireki/rireki_2019$"},
                            share + QStringList{"TAVOR_FAULT_PWRITE=/rireki/rireki_2019$"},
                            share + QStringList{"TAVOR_FAULT_FSYNC=/rireki/rireki_2019$"},
                            // The history written whole (the first visit's).
                            share + QStringList{"TAVOR_FAULT_OPEN=/rireki/.rireki_2019."},
                            share + QStringList{"TAVOR_FAULT_RENAMED=/rireki/.rireki_2019."},
                            // A draft: its record and the draft list's rewrite.
                            share + draft + QStringList{"TAVOR_FAULT_OPEN=/data/2019/.2019_0002."},
                            share + draft + QStringList{"TAVOR_FAULT_OPEN=/data/.kakikake.txt."},
                            share + draft + QStringList{"TAVOR_FAULT_RENAME=/data/.kakikake.txt."},
                            share + draft + QStringList{"TAVOR_FAULT_RENAMED=/data/.kakikake.txt."},
                            // A local disk.
                            local + QStringList{"TAVOR_FAULT_OPEN=/data/2019/.2019_0002.", record},
                            local + QStringList{"TAVOR_FAULT_RENAME=/data/2019/.2019_0002.", record},
                            local + QStringList{"TAVOR_FAULT_OPEN_WRITE=/rireki/rireki_2019$", history},
                            local + draft + QStringList{"TAVOR_FAULT_RENAME=/data/.kakikake.txt.",
                                                        "TAVOR_FAILS=\\TavorData\\HOKENSITU\\data\\kakikake.txt"},
                        },
                        TAVOR_FAULT_SHIM))
        return;
    const bool secondIsDraft = qEnvironmentVariable("TAVOR_SECOND") == "draft";
    const QString fails = qEnvironmentVariable("TAVOR_FAILS");
    HistoryList historyList("2019");
    tavor::LineList drafts;
    Registration registration(historyList, drafts);
    RegisterNewVisit(registration, SampleVisit("20190001"), RegisterKind::Finished);
    registration.startNew("2019");
    VisitEntry second = SampleVisit("20190002");
    second.page = tavor::RecordNumberText(2);
    const RegisterResult result =
        registration.registerVisit(second, secondIsDraft ? RegisterKind::Draft : RegisterKind::Finished);

    const bool stored = fails.isEmpty();
    EXPECT_EQ(result.outcome, stored ? RegisterOutcome::Done : RegisterOutcome::Failed);
    EXPECT_EQ(result.message, stored ? QString() : QStringLiteral("ファイル %1 を作成できません。").arg(fails));
    EXPECT_EQ(result.unconfirmed, QStringList());
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")),
              stored ? QStringList({"2019_0001", "2019_0002"}) : QStringList({"2019_0001"}));
    const LinesOfRecords lines = linesOfRecords("2019");
    QMap<int, int> historyLines{{1, 1}}, draftLines;
    if (stored)
        (secondIsDraft ? draftLines : historyLines)[2] = 1;
    EXPECT_EQ(lines.history, historyLines);
    EXPECT_EQ(lines.drafts, draftLines);
    EXPECT_TRUE(IsWholeHistoryFile(readBytes(tavor::RirekiPath("2019"))));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

// Two terminals whose share client answers the history's status as it first
// saw it (a size and times that never follow another terminal's lines): each
// registration still adds its line after every line the file holds, never
// over another terminal's, and leaves no part of a line and no NUL.
TEST_F(VisitStoreTest, AStatusAnsweredStaleNeverLetsALineGoOverAnother)
{
    if (!RunsInChild({"TAVOR_STALE_STAT=/rireki/rireki_2019$"}, TAVOR_FAULT_SHIM))
        return;
    HistoryList historyA("2019"), historyB("2019");
    tavor::LineList draftsA, draftsB;
    Registration a(historyA, draftsA), b(historyB, draftsB);
    RegisterNewVisit(a, SampleVisit("20190001"), RegisterKind::Finished);
    historyB.refresh();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i)
            RegisterNewVisit(b, SampleVisit("20190002"), RegisterKind::Finished);
        RegisterNewVisit(a, SampleVisit("20190001"), RegisterKind::Finished);
    }
    const QByteArray bytes = readBytes(tavor::RirekiPath("2019"));
    EXPECT_TRUE(IsWholeHistoryFile(bytes));
    const QStringList lines = Utf16LELines(bytes);
    QStringList numbers;
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QChar(0)));
        const QString plain = UnscrambleText(line);
        EXPECT_TRUE(IsHistoryLine(plain)) << plain.toStdString();
        numbers << plain.left(4);
    }
    QStringList expected;
    for (int n = 1; n <= 16; ++n)
        expected << tavor::RecordNumberText(n);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(historyA.numbers().size(), 16);
}

// A terminal whose share client answers the history's status from its caches:
// the path's status alone (the open file's status is the file's own, as a
// kernel client revalidates a file at its open), or the open file's too. A
// registers 80 visits of one pupil; B corrects the second record, more than a
// block before the file's end and without changing its line's length, to
// another pupil; A registers twice more. A's counts, brought up to date as
// the entry form does, are the file's.
TEST_F(VisitStoreTest, ACorrectionBeforeTheEndIsSeenThroughAStatusAnsweredStale)
{
    if (!RunsInChildren({{"TAVOR_STALE_PATH_STAT=/rireki/rireki_2019$"},
                         {"TAVOR_STALE_STAT=/rireki/rireki_2019$", "TAVOR_FAKE_MOUNT=cifs"}},
                        TAVOR_FAULT_SHIM))
        return;
    HistoryList historyA("2019"), historyB("2019");
    tavor::LineList draftsA, draftsB;
    Registration a(historyA, draftsA), b(historyB, draftsB);
    for (int i = 0; i < 80; ++i)
        RegisterNewVisit(a, SampleVisit("20190001"), RegisterKind::Finished);
    ASSERT_GT(readBytes(tavor::RirekiPath("2019")).size(), 2 * 4096);
    historyB.refresh();
    b.startOpened({tavor::RecordPath("2019", 2), 2, "2019", {}}, "2019");
    VisitEntry corrected = SampleVisit("20190002");
    corrected.page = tavor::RecordNumberText(2);
    ASSERT_EQ(b.registerVisit(corrected, RegisterKind::Finished).outcome, RegisterOutcome::Done);
    for (int i = 0; i < 2; ++i)
        RegisterNewVisit(a, SampleVisit("20190001"), RegisterKind::Finished);

    QStringList pupils;
    for (const QString& line : Utf16LELines(readBytes(tavor::RirekiPath("2019"))))
        pupils << HistoryField(UnscrambleText(line), 8);
    ASSERT_EQ(pupils.count("20190002"), 1);
    ASSERT_EQ(pupils.count("20190001"), 81);
    historyA.refresh();
    EXPECT_EQ(historyA.visitsOf("20190002"), 1);
    EXPECT_EQ(historyA.visitsOf("20190001"), 81);
}

// A record folder that cannot be listed (a local disk's error) is a failed
// read: the repair never takes it for a folder without records, which would
// leave a record without its line while telling that nothing was to do.
TEST_F(VisitStoreTest, ARecordFolderThatCannotBeListedIsNeverTakenForEmpty)
{
    if (!RunsInChild({"TAVOR_FAULT_OPENDIR=/HOKENSITU/data/2019$", "TAVOR_FAULT_ERRNO=EIO"}, TAVOR_FAULT_SHIM))
        return;
    plat::createFolder(tavor::RecordFolder("2019"));
    writeBytes(tavor::RecordPath("2019", 1), RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), 1, false)));
    try {
        LinkInUnreachedRecords("2019", ZigenTable());
        ADD_FAILURE() << "the repair went on without the folder's records";
    } catch (const plat::PlatformError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ファイル \\TavorData\\HOKENSITU\\data\\2019 を開けません。"));
    }
    EXPECT_THROW(LastRecordNumber("2019"), plat::PlatformError);
}
