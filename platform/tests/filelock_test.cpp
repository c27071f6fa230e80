#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "platform/paths.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <dlfcn.h>
#include <fcntl.h>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <thread>

class FileLockTest : public TavorTest {};

namespace {

QStringList everyEntry(const QString& hostFolder)
{
    return QDir(hostFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

// Sets the modification time of `hostPath` (a file or a folder) `seconds`
// back.
void age(const QString& hostPath, int seconds)
{
    const struct timespec now = {::time(nullptr) - seconds, 0};
    const struct timespec times[2] = {now, now};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(hostPath).constData(), times, 0), 0) << hostPath.toStdString();
}

} // namespace

TEST_F(FileLockTest, SecondTakerWaitsThenGivesUp)
{
    auto first = plat::FileLock::acquire("C:\\data.lock");
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo::exists(host("C:\\data.lock")));
    EXPECT_FALSE(plat::FileLock::acquire("C:\\data.lock", 100));
    EXPECT_TRUE(first->stillMine());
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(host("C:\\data.lock")));
    EXPECT_TRUE(plat::FileLock::acquire("C:\\data.lock", 100));
    // No folder for the lock file: a failed write at once, not a busy lock.
    EXPECT_THROW(plat::FileLock::acquire("C:\\no\\such.lock", 5000), plat::PlatformError);
}

// A left-over lock, in any form a stopped terminal leaves it (a lock file of
// the earlier form, a lock folder with its holder file, a lock folder whose
// taker stopped before it named itself), excludes until this terminal has
// seen it unchanged for the stale time, whatever its date says (a share whose
// clock was set back dates it in the future); then it is broken and nothing
// of it stays. A held lock is kept fresh at its own pace and never broken,
// also beside a lock held at a slower pace.
TEST_F(FileLockTest, LeftoverLockIsBrokenOnceSeenUnchangedForTheStaleTime)
{
    const auto slow = plat::FileLock::acquire("C:\\slow.lock");
    ASSERT_TRUE(slow);
    struct Leftover {
        const char* what;
        const char* holderFile; // none: an empty lock folder
    };
    const Leftover leftovers[] = {
        {"a lock file of the earlier form", "C:\\old.lock"},
        {"a lock folder", "C:\\old.lock\\holder"},
        {"a lock folder without its holder file", nullptr},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        if (leftover.holderFile) {
            writeBytes(leftover.holderFile, "tavor-lock GONE-1-0 0000000003\r\n");
            QFile file(host(leftover.holderFile));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        } else {
            ASSERT_TRUE(QDir().mkpath(host("C:\\old.lock")));
        }
        EXPECT_FALSE(plat::FileLock::acquire("C:\\old.lock", 50, 60000));
        auto taken = plat::FileLock::acquire("C:\\old.lock", 20000, 200);
        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->stillMine());
        taken.reset();
        EXPECT_EQ(everyEntry(host("C:\\")), QStringList{"slow.lock"});
    }

    auto held = plat::FileLock::acquire("C:\\held.lock", 100, 200);
    ASSERT_TRUE(held);
    EXPECT_FALSE(plat::FileLock::acquire("C:\\held.lock", 1500, 200));
    EXPECT_TRUE(held->stillMine());
}

// A waiter makes one call to the share per look (an attempt to make the lock
// folder), looks less and less often (5, 10, 20 ... up to 300 ms apart, about
// 15 looks in 3 s, where a look every 20 to 40 ms made 100, each an open, a
// read, a stat and a close), and reads the holder's beat only about once a
// second. The lock is held by this test program, the waiter is its child.
TEST_F(FileLockTest, AWaiterLooksLessAndLessOftenWithOneCallALook)
{
    const QString lock = qEnvironmentVariable("TAVOR_WAIT_LOCK");
    if (lock.isEmpty()) {
        const auto held = plat::FileLock::acquire("C:\\busy.lock");
        ASSERT_TRUE(held);
        RunsInChild({"TAVOR_WAIT_LOCK=" + host("C:\\busy.lock"), "TAVOR_COUNT_CALLS=/busy.lock"}, TAVOR_FAULT_SHIM);
        return;
    }
    EXPECT_FALSE(plat::FileLock::acquire(lock, 3000));
    const auto counted = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_DEFAULT, "tavorCountedCalls"));
    ASSERT_NE(counted, nullptr);
    EXPECT_GE(counted("mkdir"), 2);
    EXPECT_LE(counted("mkdir"), 25);
    EXPECT_LE(counted("open"), 5);
}

// A holder whose lock another terminal has taken (after breaking it) commits
// nothing and leaves the other terminal's lock alone.
TEST_F(FileLockTest, LostLockCommitsNothingAndIsNotReleased)
{
    writeBytes("C:\\rireki", "old\r\n");
    auto lock = plat::FileLock::acquire("C:\\rireki.lock");
    ASSERT_TRUE(lock);
    // Another terminal broke the lock (renamed it aside, removed it) and
    // holds it now.
    const QByteArray other = "tavor-lock OTHERPC-7-00000000000000aa 0000000001\r\n";
    ASSERT_TRUE(QDir(host("C:\\rireki.lock")).removeRecursively());
    writeBytes("C:\\rireki.lock\\holder", other);
    EXPECT_FALSE(lock->stillMine());
    EXPECT_FALSE(plat::writeFileAtomicLocked("C:\\rireki", "mine\r\n", *lock));
    EXPECT_EQ(plat::createFileLocked("C:\\new", "mine\r\n", *lock), plat::CreateResult::LockLost);
    EXPECT_EQ(plat::createThenReplaceLocked("C:\\new", "mine\r\n", "C:\\rireki", "mine\r\n", *lock),
              plat::CreateResult::LockLost);
    EXPECT_EQ(plat::createThenAppendLocked("C:\\new", "mine\r\n", "C:\\rireki", "old\r\nmine\r\n", 5, *lock),
              plat::CreateResult::LockLost);
    lock.reset();
    EXPECT_EQ(readBytes("C:\\rireki"), QByteArray("old\r\n"));
    EXPECT_EQ(readBytes("C:\\rireki.lock\\holder"), other);
    EXPECT_EQ(everyEntry(host("C:\\")), QStringList({"rireki", "rireki.lock"}));
    EXPECT_EQ(everyEntry(host("C:\\rireki.lock")), QStringList({"holder"}));
}

TEST_F(FileLockTest, CreateUnderLockTakesOnlyAFreeName)
{
    auto lock = plat::FileLock::acquire("C:\\rec.lock");
    ASSERT_TRUE(lock);
    writeBytes("C:\\r1", "taken");
    EXPECT_EQ(plat::createFileLocked("C:\\r1", "mine", *lock), plat::CreateResult::Exists);
    EXPECT_EQ(plat::createFileLocked("C:\\r2", "mine", *lock), plat::CreateResult::Created);
    // With the file that names it: nothing changes when the name is taken.
    writeBytes("C:\\list", "old");
    EXPECT_EQ(plat::createThenReplaceLocked("C:\\r2", "again", "C:\\list", "r2", *lock), plat::CreateResult::Exists);
    EXPECT_EQ(readBytes("C:\\list"), QByteArray("old"));
    EXPECT_EQ(plat::createThenReplaceLocked("C:\\r3", "mine", "C:\\list", "r3", *lock), plat::CreateResult::Created);
    EXPECT_EQ(readBytes("C:\\r1"), QByteArray("taken"));
    EXPECT_EQ(readBytes("C:\\r2"), QByteArray("mine"));
    EXPECT_EQ(readBytes("C:\\r3"), QByteArray("mine"));
    EXPECT_EQ(readBytes("C:\\list"), QByteArray("r3"));
    EXPECT_EQ(everyEntry(host("C:\\")), QStringList({"list", "r1", "r2", "r3", "rec.lock"}));

    // With bytes added at the end of the file that names it, in place. A file
    // that is not as long as the caller knows it is left to a whole save.
    EXPECT_EQ(plat::createThenAppendLocked("C:\\r3", "again", "C:\\list", "r3+r4", 2, *lock),
              plat::CreateResult::Exists);
    EXPECT_EQ(plat::createThenAppendLocked("C:\\r4", "mine", "C:\\list", "r3+r4", 2, *lock),
              plat::CreateResult::Created);
    EXPECT_EQ(plat::createThenAppendLocked("C:\\r5", "mine", "C:\\list", "r3+r5", 2, *lock), std::nullopt);
    EXPECT_EQ(plat::createThenAppendLocked("C:\\r5", "mine", "C:\\nolist", "+r5", 0, *lock), std::nullopt);
    EXPECT_EQ(readBytes("C:\\r3"), QByteArray("mine"));
    EXPECT_EQ(readBytes("C:\\r4"), QByteArray("mine"));
    EXPECT_EQ(readBytes("C:\\list"), QByteArray("r3+r4"));
    EXPECT_EQ(everyEntry(host("C:\\")), QStringList({"list", "r1", "r2", "r3", "r4", "rec.lock"}));
}

// Child mode: creates C:\sub\r1 under a lock through TAVOR_CREATE_KIND
// ("create", "pair": with the list C:\sub\list replaced, "append": with a
// line added to it), where the look at that name fails: the outcome,
// "exists" or "failed read" (naming the file), must be TAVOR_CREATE_EXPECT.
TEST(FileLockChild, CreateWhereTheNameCannotBeLookedAt)
{
    const QString kind = qEnvironmentVariable("TAVOR_CREATE_KIND");
    if (kind.isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    const auto lock = plat::FileLock::acquire("C:\\rec.lock");
    ASSERT_TRUE(lock);
    QString outcome;
    try {
        std::optional<plat::CreateResult> result;
        if (kind == "create")
            result = plat::createFileLocked("C:\\sub\\r1", "mine", *lock);
        else if (kind == "pair")
            result = plat::createThenReplaceLocked("C:\\sub\\r1", "mine", "C:\\sub\\list", "old+r1", *lock);
        else
            result = plat::createThenAppendLocked("C:\\sub\\r1", "mine", "C:\\sub\\list", "old+r1", 3, *lock);
        outcome = result == plat::CreateResult::Exists ? "exists" : "another result";
    } catch (const plat::PlatformError& error) {
        outcome = "failed read";
        EXPECT_EQ(error.message(), QStringLiteral("ファイル C:\\sub\\r1 を開けません。"));
    }
    EXPECT_EQ(outcome, qEnvironmentVariable("TAVOR_CREATE_EXPECT"));
}

// A new file created under a lock takes its name only when the name is
// seen free right before the rename. A name that cannot be looked at (a
// share's outage that lasts through the retry time, a local disk's error)
// is neither free, which would rename the new file over the one there, nor
// taken, which would send the caller on to the next name: it is a failed
// read naming the file, and nothing is changed or left behind. A look that
// the share refuses for a moment is looked at again.
TEST_F(FileLockTest, ANewFileNeverTakesANameThatCannotBeLookedAt)
{
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_STAT=/sub/r1$", "TAVOR_FAULT_ERRNO=EIO",
                            "TAVOR_SHARE_RETRY_MS=300"};
    const QStringList local{"TAVOR_FAULT_STAT=/sub/r1$", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1"};
    struct Case {
        const char* what;
        QStringList environment;
        bool taken;
        const char* outcome;
    };
    const Case cases[] = {
        {"a taken name, an outage that lasts", share, true, "failed read"},
        {"a free name, an outage that lasts", share, false, "failed read"},
        {"a taken name, an outage that passes", share + QStringList{"TAVOR_FAULT_TIMES=3"}, true, "exists"},
        {"a taken name, a local disk's error", local, true, "failed read"},
    };
    for (const char* kind : {"create", "pair", "append"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            QDir(host("C:\\")).removeRecursively();
            writeBytes("C:\\sub\\list", "old");
            if (c.taken)
                writeBytes("C:\\sub\\r1", "taken");
            QString output;
            EXPECT_TRUE(RunChildTests("FileLockChild.CreateWhereTheNameCannotBeLookedAt",
                                      c.environment + QStringList{QString("TAVOR_CREATE_KIND=") + kind,
                                                                  QString("TAVOR_CREATE_EXPECT=") + c.outcome},
                                      &output, TAVOR_FAULT_SHIM))
                << output.toStdString();
            EXPECT_EQ(readBytes("C:\\sub\\r1"), QByteArray(c.taken ? "taken" : "<missing>"));
            EXPECT_EQ(readBytes("C:\\sub\\list"), QByteArray("old"));
            EXPECT_EQ(everyEntry(host("C:\\sub")), c.taken ? QStringList({"list", "r1"}) : QStringList{"list"});
        }
    }
}

namespace {

// Child mode: appends TAVOR_LOCK_LINES lines "<child>-<n>" to the file
// TAVOR_LOCK_FILE, each under the lock beside it: read, line added, written
// back through the locked save. A lost lock or a busy lock is tried again,
// so every line is committed exactly once.
void appendLinesUnderLock()
{
    const QString path = qEnvironmentVariable("TAVOR_LOCK_FILE");
    const QString child = qEnvironmentVariable("TAVOR_LOCK_CHILD");
    const int count = qEnvironmentVariableIntValue("TAVOR_LOCK_LINES");
    for (int n = 0; n < count;) {
        auto lock = plat::FileLock::acquire(path + ".lock", 1000);
        if (!lock)
            continue;
        const QByteArray lines = plat::readFile(path);
        const QByteArray line = QStringLiteral("%1-%2\r\n").arg(child).arg(n).toUtf8();
        if (plat::writeFileAtomicLocked(path, lines + line, *lock))
            ++n;
    }
}

QProcess* startChild(const QString& filter, const QStringList& environment, QObject* parent)
{
    auto* child = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    return child;
}

int lineCount(const QString& hostFile)
{
    QFile file(hostFile);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

} // namespace

TEST(FileLockChild, AppendLinesUnderLock)
{
    if (qEnvironmentVariable("TAVOR_LOCK_FILE").isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    appendLinesUnderLock();
}

TEST_F(FileLockTest, ProcessesNeverLoseAnUpdate)
{
    writeBytes("C:\\lines", "");
    QObject owner;
    std::vector<QProcess*> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(startChild("FileLockChild.*",
                                      {"TAVOR_LOCK_FILE=" + host("C:\\lines"), QString("TAVOR_LOCK_CHILD=%1").arg(i),
                                       "TAVOR_LOCK_LINES=40"},
                                      &owner));
    for (QProcess* child : children) {
        child->waitForFinished(-1);
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
    EXPECT_EQ(lineCount(host("C:\\lines")), 160);
}

// One terminal's save stalls (its write hangs, then the whole process stops,
// so its lock goes stale) while the others go on and break its lock. When it
// comes back, it finds its lock lost and gives its stale copy up: no line of
// another terminal is lost, none is written twice.
TEST_F(FileLockTest, SaveStalledPastTheStaleTimeLosesNothing)
{
    const QString file = host("C:\\rireki");
    const QString mark = host("C:\\stalled");
    writeBytes("C:\\rireki", "");
    QObject owner;
    const auto childEnv = [&](int i) {
        return QStringList{"TAVOR_LOCK_FILE=" + file, QString("TAVOR_LOCK_CHILD=%1").arg(i), "TAVOR_LOCK_LINES=30",
                           "TAVOR_LOCK_STALE_MS=300"};
    };
    std::vector<QProcess*> children;
    children.push_back(startChild("FileLockChild.*",
                                  childEnv(0) + QStringList{"LD_PRELOAD=" TAVOR_FAULT_SHIM, "TAVOR_STALL_FSYNC=/.rireki.",
                                                            "TAVOR_STALL_MARK=" + mark,
                                                            "ASAN_OPTIONS=verify_asan_link_order=0:"
                                                                + qEnvironmentVariable("ASAN_OPTIONS")},
                                  &owner));
    while (!QFileInfo::exists(mark) && !children[0]->waitForFinished(10)) {
    }
    ASSERT_TRUE(QFileInfo::exists(mark)) << children[0]->readAll().toStdString();
    const qint64 stalled = children[0]->processId();
    ASSERT_EQ(::kill(pid_t(stalled), SIGSTOP), 0);
    // The others start now and can only go on by breaking the stalled
    // terminal's lock.
    for (int i = 1; i < 3; ++i)
        children.push_back(startChild("FileLockChild.*", childEnv(i), &owner));
    while (lineCount(file) < 5 && !children[1]->waitForFinished(10)) {
    }
    ASSERT_EQ(::kill(pid_t(stalled), SIGCONT), 0);
    QFile::remove(mark);
    for (QProcess* child : children) {
        child->waitForFinished(-1);
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
    QFile result(file);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = result.readAll().trimmed().split('\n');
    const std::set<QByteArray> distinct(lines.begin(), lines.end());
    EXPECT_EQ(lines.size(), 90);
    EXPECT_EQ(distinct.size(), 90u);
}

// Child mode: takes the lock TAVOR_TAKE_LOCK (a program path) through the
// fault library, waiting half a second: "taken", "busy" or "failed" (a failed
// write naming the lock) must be TAVOR_TAKE_EXPECT.
TEST(FileLockChild, TakeThroughAFaultyShare)
{
    const QString target = qEnvironmentVariable("TAVOR_TAKE_LOCK");
    if (target.isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    QString outcome;
    try {
        const auto lock = plat::FileLock::acquire(target, 500);
        outcome = lock ? "taken" : "busy";
        EXPECT_TRUE(!lock || lock->stillMine());
    } catch (const plat::PlatformError& error) {
        outcome = "failed";
        EXPECT_EQ(error.message(), plat::PlatformError(plat::PlatformError::Kind::Write, target).message());
    }
    EXPECT_EQ(outcome, qEnvironmentVariable("TAVOR_TAKE_EXPECT"));
}

// A share client's outage (smbnetfs gives EIO for a few seconds; here a
// kernel client's share, as the fault library makes it) refuses the lock's
// mkdir and the look at what stands there alike: the lock is looked at
// again, and while it cannot be seen the taker goes on trying within its wait,
// busy at its end, never a failed write; an outage that passes within the
// wait costs nothing. So it is when the outage meets the holder file once
// the lock folder is made (its create, write or close, or the read back
// after them): the step is tried again through the outage, and one that
// lasts gives up what the taker made and leaves the lock busy. A create that
// the share did without answering leaves no lock in anybody's way. A lock
// that truly cannot be made (a read-only folder, no right to write, a local
// disk's error) is a failed write; nothing is left.
TEST_F(FileLockTest, ALockTheShareWillNotShowIsBusyNeverAFailedWrite)
{
    const QStringList outage = {"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/x.lock$", "TAVOR_FAULT_STAT=/x.lock$",
                                "TAVOR_FAULT_ERRNO=EIO"};
    // The holder file's `call` failing on the share.
    const auto holderOutage = [](const QString& call) {
        return QStringList{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_" + call + "=/x.lock/holder$", "TAVOR_FAULT_ERRNO=EIO"};
    };
    const QStringList passes{"TAVOR_FAULT_TIMES=3"};
    const QStringList lasts{"TAVOR_SHARE_RETRY_MS=300"};
    const QStringList noRangeLock{"TAVOR_FAULT_RANGE_LOCK=/x.lock/holder$"};
    struct Case {
        const char* what;
        QStringList environment;
        const char* outcome;
    };
    const Case cases[] = {
        {"an outage through the whole wait", outage, "busy"},
        // Three refused attempts: the last one's look finds no lock.
        {"an outage that passes", outage + QStringList{"TAVOR_FAULT_TIMES=3"}, "taken"},
        {"a read-only folder", {"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/x.lock$", "TAVOR_FAULT_ERRNO=EROFS"},
         "failed"},
        {"no right to write", {"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/x.lock$"}, "failed"},
        {"a local disk's error", {"TAVOR_FAULT_MKDIR=/x.lock$", "TAVOR_FAULT_STAT=/x.lock$", "TAVOR_FAULT_ERRNO=EIO"},
         "failed"},
        {"the holder file's create in an outage that passes", holderOutage("OPEN") + passes, "taken"},
        {"the holder file's create in an outage that lasts", holderOutage("OPEN") + lasts, "busy"},
        {"the holder file's create done without an answer",
         {"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_CREATED=/x.lock/holder$", "TAVOR_FAULT_TIMES=1"}, "taken"},
        {"the holder file's write in an outage that passes", holderOutage("WRITE") + passes, "taken"},
        {"the holder file's write in an outage that lasts", holderOutage("WRITE") + lasts, "busy"},
        // A server without byte-range locks: the holder file is closed.
        {"the holder file's close in an outage that passes", holderOutage("CLOSE") + noRangeLock + passes, "taken"},
        {"the holder file's close in an outage that lasts", holderOutage("CLOSE") + noRangeLock + lasts, "busy"},
        {"the read back in an outage that passes", holderOutage("READ") + passes, "taken"},
        {"the read back in an outage that lasts", holderOutage("PWRITE") + lasts, "busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString output;
        EXPECT_TRUE(RunChildTests("FileLockChild.TakeThroughAFaultyShare",
                                  c.environment + QStringList{"TAVOR_TAKE_LOCK=C:\\x.lock",
                                                              QString("TAVOR_TAKE_EXPECT=") + c.outcome},
                                  &output, TAVOR_FAULT_SHIM))
            << output.toStdString();
        EXPECT_EQ(everyEntry(host("C:\\")), QStringList());
    }
}

namespace {

// The share retry time, the wait and the time each failing call takes of
// the child below.
constexpr int kSlowRetryMs = 1000;
constexpr int kSlowWaitMs = 100;
constexpr int kSlowCallMs = 100;

} // namespace

// Child mode: takes C:\x.lock waiting kSlowWaitMs, where the fault library
// refuses the holder file's steps, each call only after kSlowCallMs.
TEST(FileLockChild, TakeThroughASlowOutage)
{
    if (qEnvironmentVariable("TAVOR_SLOW_TAKE").isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    EXPECT_FALSE(plat::FileLock::acquire("C:\\x.lock", kSlowWaitMs));
    // The answer came within the wait and one share retry time (plus the
    // call under way then): no more calls of kSlowCallMs each, one after the
    // other, fit into it.
    EXPECT_GE(FaultLibraryCount("faults"), 2);
    EXPECT_LE(FaultLibraryCount("faults"), (kSlowWaitMs + kSlowRetryMs) / kSlowCallMs + 1);
}

// One attempt at a lock, all the steps of the holder file (create, write,
// read back) together, is tried through a share's outage for one share
// retry time, measured by the clock however long each failing call takes:
// taking a lock answers within its wait and one share retry time. Each step
// refused for most of a retry time makes the attempt busy, as does one step
// refused throughout; nothing is left behind.
TEST_F(FileLockTest, ALockAnswersWithinItsWaitAndOneRetryTimeHoweverSlowTheShareFails)
{
    const QStringList share{"TAVOR_SLOW_TAKE=1", "TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_ERRNO=EIO",
                            QString("TAVOR_FAULT_SLOW_MS=%1").arg(kSlowCallMs),
                            QString("TAVOR_SHARE_RETRY_MS=%1").arg(kSlowRetryMs)};
    struct Case {
        const char* what;
        QStringList faults;
    };
    const Case cases[] = {
        {"each step refused five times",
         {"TAVOR_FAULT_OPEN=/x.lock/holder$", "TAVOR_FAULT_WRITE=/x.lock/holder$",
          "TAVOR_FAULT_PWRITE=/x.lock/holder$", "TAVOR_FAULT_TIMES=5"}},
        {"the write refused throughout", {"TAVOR_FAULT_WRITE=/x.lock/holder$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString output;
        EXPECT_TRUE(RunChildTests("FileLockChild.TakeThroughASlowOutage", share + c.faults, &output, TAVOR_FAULT_SHIM))
            << output.toStdString();
        EXPECT_EQ(everyEntry(host("C:\\")), QStringList());
    }
}

// Child mode: takes C:\x.lock, then the fault library refuses its holder
// file by TAVOR_MINE_FAULT (the name of its variable): the holder's check
// right before a commit must answer TAVOR_MINE_EXPECT ("mine" or "not mine").
TEST(FileLockChild, StillMineThroughAnOutage)
{
    const QByteArray fault = qgetenv("TAVOR_MINE_FAULT");
    if (fault.isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    const auto lock = plat::FileLock::acquire("C:\\x.lock");
    ASSERT_TRUE(lock);
    qputenv(fault.constData(), "/x.lock/holder$");
    const bool mine = lock->stillMine();
    qunsetenv(fault.constData());
    EXPECT_EQ(QString(mine ? "mine" : "not mine"), qEnvironmentVariable("TAVOR_MINE_EXPECT"));
}

// The holder's check that its lock is still its own, right before a commit,
// goes through a share's outage that passes within the share retry time (a
// client's EIO or a stale handle for a moment, at the holder file's open,
// read or rewrite): the save goes on. An outage that lasts gives the change
// up.
TEST_F(FileLockTest, AHolderChecksItsLockThroughAShareOutage)
{
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_SHARE_RETRY_MS=300"};
    const QStringList passes{"TAVOR_FAULT_TIMES=3"};
    struct Case {
        const char* what;
        QStringList environment;
        const char* expected;
    };
    const Case cases[] = {
        {"the open refused for a moment", QStringList{"TAVOR_MINE_FAULT=TAVOR_FAULT_OPEN"} + passes, "mine"},
        {"the read refused for a moment", QStringList{"TAVOR_MINE_FAULT=TAVOR_FAULT_READ"} + passes, "mine"},
        {"the rewrite refused for a moment", QStringList{"TAVOR_MINE_FAULT=TAVOR_FAULT_PWRITE"} + passes, "mine"},
        {"the read refused throughout", {"TAVOR_MINE_FAULT=TAVOR_FAULT_READ"}, "not mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString output;
        EXPECT_TRUE(RunChildTests("FileLockChild.StillMineThroughAnOutage",
                                  share + c.environment + QStringList{QString("TAVOR_MINE_EXPECT=") + c.expected},
                                  &output, TAVOR_FAULT_SHIM))
            << output.toStdString();
        EXPECT_EQ(everyEntry(host("C:\\")), QStringList());
    }
}

// Child mode: a terminal that takes the school year's history lock, then the
// draft list's, as a registration does, waiting TAVOR_TERMINAL_WAIT_MS:
// "taken" or "busy" must be TAVOR_TERMINAL_EXPECT. It writes the file
// TAVOR_TERMINAL_ANSWERED once it has the answer, lets the locks go, and
// stays while the file TAVOR_TERMINAL_STAYS is there.
TEST(FileLockChild, RegisteringTerminal)
{
    const QString expected = qEnvironmentVariable("TAVOR_TERMINAL_EXPECT");
    if (expected.isEmpty())
        GTEST_SKIP() << "run by FileLockTest";
    plat::FileLock::Held locks = plat::FileLock::acquireAll({"C:\\rireki_2019.lock", "C:\\kakikake.lock"},
                                                            qEnvironmentVariableIntValue("TAVOR_TERMINAL_WAIT_MS"));
    EXPECT_EQ(QString(locks.empty() ? "busy" : "taken"), expected);
    locks.clear();
    QFile answered(qEnvironmentVariable("TAVOR_TERMINAL_ANSWERED"));
    EXPECT_TRUE(answered.open(QIODevice::WriteOnly));
    answered.close();
    while (QFileInfo::exists(qEnvironmentVariable("TAVOR_TERMINAL_STAYS")))
        QThread::msleep(10);
}

// A lock left by a terminal that stopped is broken about the stale time
// after the first terminal met it, also when that terminal gave up waiting
// for it before it could tell it stale and no terminal waits for it that
// long afterwards (the draft list's lock, waited for only while the history's
// lock is held, which passes from terminal to terminal): the terminal that
// gave up goes on looking at it and breaks it, so that a terminal that comes
// later takes it at once. A lock whose holder is alive (beating) is never
// broken so.
TEST_F(FileLockTest, ADeadLockIsBrokenAboutTheStaleTimeAfterTheFirstTerminalMetIt)
{
    // Long enough that a busy machine never keeps a live holder from its
    // beat that long.
    const int staleMs = 1000;
    const int waitMs = 100; // less than the stale time
    const QString stays = host("C:\\stays");
    const QString answered = host("C:\\answered");
    const auto terminal = [&](const char* expected) {
        return QStringList{QString("TAVOR_LOCK_STALE_MS=%1").arg(staleMs),
                           QString("TAVOR_TERMINAL_WAIT_MS=%1").arg(waitMs), QString("TAVOR_TERMINAL_EXPECT=") + expected,
                           "TAVOR_TERMINAL_ANSWERED=" + answered};
    };
    for (const bool holderAlive : {true, false}) {
        SCOPED_TRACE(holderAlive ? "a live holder" : "a dead holder");
        std::unique_ptr<plat::FileLock> held;
        if (holderAlive) {
            held = plat::FileLock::acquire("C:\\kakikake.lock", 100, staleMs);
            ASSERT_TRUE(held);
        } else {
            writeBytes("C:\\kakikake.lock\\holder", "tavor-lock GONE-1-0 0000000003\r\n");
        }
        writeBytes("C:\\stays", "");
        QObject owner;
        // The first terminal meets the lock and gives up; it stays on.
        QProcess* first = startChild("FileLockChild.RegisteringTerminal",
                                     terminal("busy") + QStringList{"TAVOR_TERMINAL_STAYS=" + stays}, &owner);
        while (!QFileInfo::exists(answered) && !first->waitForFinished(10)) {
        }
        ASSERT_TRUE(QFileInfo::exists(answered)) << first->readAll().toStdString();
        // Long after the first terminal's stale time, a terminal that waits
        // less than the stale time comes.
        QThread::msleep(5 * staleMs);
        QString output;
        EXPECT_TRUE(RunChildTests("FileLockChild.RegisteringTerminal", terminal(holderAlive ? "busy" : "taken"),
                                  &output))
            << output.toStdString();
        QFile::remove(stays);
        first->waitForFinished(-1);
        EXPECT_EQ(first->exitCode(), 0) << first->readAll().toStdString();
        EXPECT_TRUE(!held || held->stillMine());
        held.reset();
        QFile::remove(answered);
        EXPECT_EQ(everyEntry(host("C:\\")), QStringList());
    }
}

// A lock folder that the share will not remove at release (a file that a
// client left in it) is moved aside and removed while it is still this
// holder's. When the holder's rmdir meets another terminal's lock (this one
// was broken and taken meanwhile: the fault library holds the rmdir while
// the test does that), that lock is left alone.
TEST_F(FileLockTest, ALockThatWillNotGoIsMovedAsideOnlyWhileItIsThisHoldersOwn)
{
    if (!RunsInChild({"TAVOR_STALL_RMDIR=/x.lock$", "TAVOR_STALL_MARK=" + host("C:\\releasing"),
                      "TAVOR_SHARE_RETRY_MS=100"},
                     TAVOR_FAULT_SHIM))
        return;
    auto lock = plat::FileLock::acquire("C:\\y.lock");
    ASSERT_TRUE(lock);
    writeBytes("C:\\y.lock\\.fuse_hidden0000000100000002", "left by a client");
    lock.reset();
    EXPECT_EQ(everyEntry(host("C:\\")), QStringList());

    lock = plat::FileLock::acquire("C:\\x.lock");
    ASSERT_TRUE(lock);
    const QByteArray other = "tavor-lock OTHERPC-7-00000000000000aa 0000000001\r\n";
    std::thread otherTerminal([&] {
        const QString releasing = qEnvironmentVariable("TAVOR_STALL_MARK");
        while (!QFileInfo::exists(releasing))
            QThread::msleep(5);
        EXPECT_TRUE(QDir(host("C:\\x.lock")).removeRecursively());
        writeBytes("C:\\x.lock\\holder", other);
        QFile::remove(releasing);
    });
    lock.reset();
    otherTerminal.join();
    EXPECT_EQ(everyEntry(host("C:\\")), QStringList{"x.lock"});
    EXPECT_EQ(readBytes("C:\\x.lock\\holder"), other);
}

// What stays of a lock moved aside (a lock folder with its holder file and
// what a client left in it, or a lock file of the earlier form) is removed by
// a later save's look into its folder once it is older than the stale time,
// as a stopped save's temporary file is; one moved aside just now stays, as
// does a name that no move aside makes.
TEST_F(FileLockTest, LocksLeftAsideAreRemovedOnceStale)
{
    writeBytes("C:\\sub\\keep.txt", "old");
    const auto leaveAside = [&](const QString& name, const QStringList& files, int seconds) {
        for (const QString& file : files)
            writeBytes("C:\\sub\\" + name + "\\" + file, "tavor-lock OTHERPC-7-00000000000000aa 0000000001\r\n");
        if (files.isEmpty())
            writeBytes("C:\\sub\\" + name, "tavor-lock OTHERPC-7-00000000000000aa\r\n");
        age(host("C:\\sub\\" + name), seconds);
    };
    leaveAside(".rireki_2019.lock.OTHERPC-12-00ff00ff00ff00ff.stale", {"holder", ".fuse_hidden0000000100000002"}, 600);
    leaveAside(".kakikake.lock.OTHERPC-13-00ff00ff00ff00fe.stale", {}, 600);  // the earlier form
    leaveAside(".tvhoken_user.lock.OTHERPC-14-00ff00ff00ff00fd.stale", {"holder"}, 1); // being removed now
    leaveAside(".notes.stale", {"holder"}, 600);                                        // no lock's
    plat::writeFileAtomic("C:\\sub\\keep.txt", "new");
    plat::finishLeftoverLooks();
    EXPECT_EQ(everyEntry(host("C:\\sub")),
              QStringList({".notes.stale", ".tvhoken_user.lock.OTHERPC-14-00ff00ff00ff00fd.stale", "keep.txt"}));
}
