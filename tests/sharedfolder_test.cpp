// The health room's registrations on one shared folder, through the program's
// own registration code, when a terminal stalls in the middle of a save.
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historymend.h"
#include "carelog/record.h"
#include "carelog/registration.h"
#include "carelog/tests/samplevisit.h"
#include "common/datatree.h"
#include "common/startup.h"
#include "common/textrules.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <signal.h>

using namespace carelog;

namespace {

// Registers `e` as a new visit, pressing again while another terminal holds a
// lock (or took it from this one). A visit not stored is told on standard
// error, with the message the nurse would see.
bool registerNew(Registration& registration, VisitEntry e, RegisterKind kind)
{
    registration.startNew("2019");
    e.page = tavor::RecordNumberText(LastRecordNumber("2019") + 1);
    for (;;) {
        const RegisterResult result = registration.registerVisit(e, kind);
        if (result.outcome == RegisterOutcome::Busy)
            continue;
        if (result.outcome != RegisterOutcome::Done)
            std::fprintf(stderr, "%s not stored (outcome %d): %s\n", qPrintable(e.memoId), int(result.outcome),
                         result.message.toLocal8Bit().constData());
        // A mend of the lists left waiting for the locks is tried again until
        // it is done, as the entry form does.
        HistoryMend mend;
        if (result.historyMending)
            mend.add("2019", registration.record()->number, result.mendWait, result.lineAwaitsMend,
                     QDateTime::currentDateTime());
        while (mend.pending()) {
            for (const auto& [year, error] : mend.tryOnce(ZigenTable(), 0, QDateTime::currentDateTime()).failed)
                std::fprintf(stderr, "%s: the mend of %s failed: %s\n", qPrintable(e.memoId), qPrintable(year),
                             error.toLocal8Bit().constData());
            QThread::msleep(50);
        }
        return result.outcome == RegisterOutcome::Done;
    }
}

QProcess* startTerminal(const QString& filter, const QStringList& environment, QObject* parent,
                        const QString& workingFolder = QDir::currentPath())
{
    auto* child = new QProcess(parent);
    child->setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    return child;
}

// The pupils a terminal reported registered on its standard output.
QStringList reportedPupils(const QByteArray& output)
{
    QStringList pupils;
    for (const QString& line : QString::fromLatin1(output).split('\n')) {
        if (line.startsWith("registered "))
            pupils << line.mid(11);
    }
    return pupils;
}

QStringList preloaded(const QString& stallText, const QString& mark)
{
    return {"LD_PRELOAD=" TAVOR_FAULT_SHIM, "TAVOR_STALL_FSYNC=" + stallText, "TAVOR_STALL_MARK=" + mark,
            "ASAN_OPTIONS=verify_asan_link_order=0:" + qEnvironmentVariable("ASAN_OPTIONS")};
}

// What the shared folder holds for the year: the pupils of the history lines
// by record number, and the pupil of each record file.
struct SharedState {
    QMap<int, QStringList> historyOf;
    QMap<int, QString> recordOf;
    QStringList damaged; // what is not whole
};

SharedState readSharedState()
{
    SharedState s;
    const QByteArray historyBytes = plat::readFileIfPresent(tavor::RirekiPath("2019")).value_or(QByteArray());
    if (!historyBytes.isEmpty() && (!historyBytes.startsWith("\xFF\xFE") || historyBytes.size() % 2 != 0))
        s.damaged << "history file";
    for (const QString& line : Utf16LELines(historyBytes)) {
        const QStringList fields = tavor::SplitCommaText(UnscrambleText(line));
        const int number = tavor::DecimalValue(fields.value(0));
        if (fields.size() < 13 || !tavor::ValidRecordNumber(number))
            s.damaged << "history line " + line;
        s.historyOf[number] << fields.value(8);
    }
    for (const QString& name : ListKirokuFiles("2019")) {
        const QString path = tavor::RecordFolder("2019") + "\\" + name;
        const std::optional<QString> text = ReadRecordFile(path);
        if (!text) {
            s.damaged << "record " + name;
            continue;
        }
        QString head, pupil;
        for (const RecordValue& v : RecordValues(SplitRecordLines(*text))) {
            if (v.tag == 0)
                head = v.value;
            if (v.tag == 4)
                pupil = v.value;
        }
        const int number = head.left(4).toInt();
        if (name != tavor::RecordFileName("2019", number))
            s.damaged << "record " + name + " holds " + head;
        s.recordOf[number] = pupil;
    }
    return s;
}

// Waits for the terminals' ends: each ended well, and every visit they report
// has exactly one record and exactly one history line, nothing damaged.
// `settleMs` gives a client's caches time to show what the other computer
// wrote last.
void expectEveryVisitOnceWithItsLine(const std::vector<QProcess*>& terminals, int visits, int settleMs = 0)
{
    QStringList registered;
    for (QProcess* terminal : terminals) {
        terminal->waitForFinished(-1);
        const QByteArray output = terminal->readAllStandardOutput();
        EXPECT_EQ(terminal->exitCode(), 0) << terminal->readAllStandardError().toStdString() << output.toStdString();
        registered << reportedPupils(output);
    }
    QThread::msleep(settleMs);
    EXPECT_EQ(registered.size(), visits);
    const SharedState s = readSharedState();
    EXPECT_TRUE(s.damaged.isEmpty()) << s.damaged.join('\n').toStdString();
    QStringList inHistory;
    for (const QStringList& pupils : s.historyOf)
        inHistory << pupils;
    inHistory.sort();
    registered.sort();
    EXPECT_EQ(inHistory, registered);
    EXPECT_EQ(s.recordOf.size(), visits);
    for (auto it = s.recordOf.cbegin(); it != s.recordOf.cend(); ++it)
        EXPECT_EQ(s.historyOf.value(it.key()), QStringList{it.value()}) << it.key();
}

class SharedFolderTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
};

} // namespace

// Child mode: one terminal registering TAVOR_TERMINAL_VISITS finished visits,
// each pupil told on standard output once its registration is done.
TEST(SharedFolderTerminal, Register)
{
    const QString terminal = qEnvironmentVariable("TAVOR_TERMINAL");
    if (terminal.isEmpty())
        GTEST_SKIP() << "run by SharedFolderTest";
    const int visits = qEnvironmentVariableIntValue("TAVOR_TERMINAL_VISITS");
    HistoryList history("2019");
    tavor::LineList drafts;
    Registration registration(history, drafts);
    for (int i = 0; i < visits; ++i) {
        const QString pupilId = terminal + QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
        ASSERT_TRUE(registerNew(registration, SampleVisit(pupilId), RegisterKind::Finished));
        std::printf("registered %s\n", qPrintable(pupilId));
        std::fflush(stdout);
    }
}

// One terminal's history save stalls (its write hangs, then the whole process
// stops, so its lock goes stale) while the others go on and break its lock.
// Back again, it finds the lock lost, takes its registration back and
// registers again: no visit is lost, none is there twice.
TEST_F(SharedFolderTest, SaveStalledPastTheStaleTimeLosesNothing)
{
    const QString mark = host("C:\\stalled");
    QObject owner;
    const auto terminalEnv = [](int t) {
        return QStringList{QString("TAVOR_TERMINAL=201%1").arg(t), "TAVOR_TERMINAL_VISITS=8", "TAVOR_LOCK_STALE_MS=300"};
    };
    std::vector<QProcess*> terminals;
    terminals.push_back(startTerminal("SharedFolderTerminal.*", terminalEnv(1) + preloaded("/.rireki_2019.", mark), &owner));
    while (!QFileInfo::exists(mark) && !terminals[0]->waitForFinished(10)) {
    }
    ASSERT_TRUE(QFileInfo::exists(mark)) << terminals[0]->readAllStandardError().toStdString();
    const pid_t stalled = pid_t(terminals[0]->processId());
    ASSERT_EQ(::kill(stalled, SIGSTOP), 0);
    // The others start now and can only go on by breaking the stalled
    // terminal's lock.
    for (int t = 2; t <= 3; ++t)
        terminals.push_back(startTerminal("SharedFolderTerminal.*", terminalEnv(t), &owner));
    const auto lines = [] {
        QStringList history;
        LoadRireki("2019", history);
        return history.size();
    };
    while (lines() < 3 && !terminals[1]->waitForFinished(10)) {
    }
    ASSERT_EQ(::kill(stalled, SIGCONT), 0);
    QFile::remove(mark);

    expectEveryVisitOnceWithItsLine(terminals, 24);
}

// One terminal's whole share hangs while it adds a history line (its write
// and its lock's beats wait), past the stale time: the others break its lock
// and add their lines at the end it knew. Its write then lands over theirs.
// Back again, it finds its lock lost after the write and links the year's
// records in again before it tells its visit stored: once every terminal
// has ended, without any restart or repair, every visit reported has its
// record and exactly one history line.
TEST_F(SharedFolderTest, ALineWrittenPastTheStaleTimeIsMendedBeforeTheVisitIsTold)
{
    const QString mark = host("C:\\hung");
    QObject owner;
    const auto terminalEnv = [](int t) {
        return QStringList{QString("TAVOR_TERMINAL=301%1").arg(t), "TAVOR_TERMINAL_VISITS=8", "TAVOR_LOCK_STALE_MS=300"};
    };
    const QStringList hung{"LD_PRELOAD=" TAVOR_FAULT_SHIM, "TAVOR_STALL_PWRITE=/rireki/rireki_2019$",
                           "TAVOR_STALL_SHARE=/HOKENSITU/", "TAVOR_STALL_MARK=" + mark,
                           "ASAN_OPTIONS=verify_asan_link_order=0:" + qEnvironmentVariable("ASAN_OPTIONS")};
    std::vector<QProcess*> terminals;
    terminals.push_back(startTerminal("SharedFolderTerminal.*", terminalEnv(1) + hung, &owner));
    while (!QFileInfo::exists(mark) && !terminals[0]->waitForFinished(10)) {
    }
    ASSERT_TRUE(QFileInfo::exists(mark)) << terminals[0]->readAllStandardError().toStdString();
    const auto lines = [] {
        QStringList history;
        LoadRireki("2019", history);
        return history.size();
    };
    const int before = lines();
    for (int t = 2; t <= 3; ++t)
        terminals.push_back(startTerminal("SharedFolderTerminal.*", terminalEnv(t), &owner));
    while (lines() < before + 4 && !terminals[1]->waitForFinished(10)) {
    }
    QFile::remove(mark);

    expectEveryVisitOnceWithItsLine(terminals, 24);
}

// Terminals registering at once on a real Windows-style share: a folder that
// Samba serves on this machine, mounted several times through a FUSE SMB
// client, each mount a computer of its own with its own client and caches
// (run by scripts/sharetest.sh, which gives the mounted folders and how many
// terminals run: with fewer mounts than terminals, a mount's caches are also
// refreshed by its neighbour's writes; with one terminal per mount, only by
// what the terminal reads). The terminals take the mounts in turn. Nothing is
// lost, nothing is there twice, and no save fails that a retry would have
// absorbed (a failed registration fails its terminal).
TEST_F(SharedFolderTest, TerminalsOnASambaShareLoseNothing)
{
    const QStringList shares = qEnvironmentVariable("TAVOR_SHARE_FOLDERS").split('|', Qt::SkipEmptyParts);
    const int terminalCount = qEnvironmentVariableIntValue("TAVOR_SHARE_TERMINALS");
    if (shares.size() < 2 || terminalCount < 1)
        GTEST_SKIP() << "run by scripts/sharetest.sh on a share mounted more than once";
    // The drives folder on the share: drive D and the data tree live there,
    // seen by each computer through its own mount.
    const QString drivesName = "/drives-" + QString::number(QCoreApplication::applicationPid());
    QStringList drivesOnShares;
    for (const QString& share : shares)
        drivesOnShares << share + drivesName;
    ASSERT_TRUE(QDir().mkpath(drivesOnShares[0] + "/D/Tavor/Bin"));
    qputenv("TAVOR_DRIVES", drivesOnShares[0].toLocal8Bit());
    ASSERT_TRUE(QDir::setCurrent(drivesOnShares[0] + "/D/Tavor/Bin"));
    makeDataTree();
    const std::optional<QString> notice = tavor::FuseDataDriveNotice(host("\\TavorData"));
    EXPECT_EQ(notice, QStringLiteral("データドライブ %1 は FUSE でマウントされています。\n"
                                     "複数の端末で使えますが、保健室の登録は 1 回ごとに 1.5～3 秒長くかかり、"
                                     "他の端末の記録が履歴検索や件数に現れるまで数分かかることがあります。\n"
                                     "共有フォルダはカーネルの CIFS クライアントか NFS でマウントすることをお勧めします。")
                          .arg(qEnvironmentVariable("TAVOR_SHARE_MOUNT")));
    for (const QString& drives : drivesOnShares) {
        while (!QFileInfo::exists(drives + "/D/Tavor/Bin")) // the other clients' caches
            QThread::msleep(50);
    }

    constexpr int kVisits = 60;
    QObject owner;
    std::vector<QProcess*> terminals;
    for (int t = 1; t <= terminalCount; ++t) {
        const QString& drives = drivesOnShares[(t - 1) % drivesOnShares.size()];
        terminals.push_back(startTerminal("SharedFolderTerminal.*",
                                          {QString("TAVOR_TERMINAL=40%1").arg(t, 2, 10, QChar('0')),
                                           QString("TAVOR_TERMINAL_VISITS=%1").arg(kVisits / terminalCount),
                                           "TAVOR_DRIVES=" + drives},
                                          &owner, drives + "/D/Tavor/Bin"));
    }
    expectEveryVisitOnceWithItsLine(terminals, kVisits / terminalCount * terminalCount, 3000);
    // No lock, no lock broken aside, no temporary file is left.
    EXPECT_EQ(QDir(host("\\TavorData\\HOKENSITU\\rireki"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"rireki_2019"});
    QDir(drivesOnShares[0]).removeRecursively();
}
