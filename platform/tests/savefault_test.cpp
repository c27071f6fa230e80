#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/leftovers.h"
#include "platform/nocase.h"
#include "platform/paths.h"
#include "platform/sharedio.h"
#include "platform/sharewait.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// Runs the test `filter` of this program again in a child process with the
// fault library preloaded and `environment` set; true when it passed.
bool runFaulted(const QString& filter, const QStringList& environment, QString* output)
{
    return RunChildTests(filter, environment, output, TAVOR_FAULT_SHIM);
}

QStringList everyFile(const QString& hostFolder)
{
    return QDir(hostFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList everyEntry(const QString& hostFolder)
{
    return QDir(hostFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

} // namespace

// Child mode: one save of TAVOR_SAVE_TARGET (a host path) that must throw.
TEST(SaveFaultChild, SaveThrows)
{
    const QString target = qEnvironmentVariable("TAVOR_SAVE_TARGET");
    if (target.isEmpty())
        GTEST_SKIP() << "run by SaveFaultTest";
    const QString kind = qEnvironmentVariable("TAVOR_SAVE_KIND");
    if (kind == "create") {
        EXPECT_THROW(plat::createFileExclusive(target, "new content"), plat::PlatformError);
    } else if (kind == "pair") {
        // A new file beside the target, then the target, under a lock kept
        // one folder up.
        const QString folder = QFileInfo(target).absolutePath();
        auto lock = plat::FileLock::acquire(QFileInfo(folder).absolutePath() + "/pair.lock");
        ASSERT_TRUE(lock);
        EXPECT_THROW(plat::createThenReplaceLocked(folder + "/fresh.txt", "new file", target, "new content", *lock),
                     plat::PlatformError);
    } else if (kind == "append") {
        // The same with the target's new content added at its end in place.
        const QString folder = QFileInfo(target).absolutePath();
        auto lock = plat::FileLock::acquire(QFileInfo(folder).absolutePath() + "/pair.lock");
        ASSERT_TRUE(lock);
        EXPECT_THROW(plat::createThenAppendLocked(folder + "/fresh.txt", "new file", target, "old content added",
                                                  11, *lock),
                     plat::PlatformError);
    } else
        EXPECT_THROW(plat::writeFileAtomic(target, "new content"), plat::PlatformError);
}

// Child mode: takes the lock TAVOR_LOCK_TARGET (a program path) whose file cannot
// be written, then takes it again: TAVOR_LOCK_AGAIN "taken" when the fault
// was passing, "fails" when it lasts. A failure is a failed write naming the
// lock file, never a busy lock, and leaves no lock file behind.
TEST(SaveFaultChild, LockFileCannotBeWritten)
{
    const QString target = qEnvironmentVariable("TAVOR_LOCK_TARGET");
    if (target.isEmpty())
        GTEST_SKIP() << "run by SaveFaultTest";
    const QString failure = QStringLiteral("ファイル %1 を作成できません。").arg(target);
    const auto takeFails = [&] {
        try {
            auto lock = plat::FileLock::acquire(target, 2000);
            ADD_FAILURE() << (lock ? "taken" : "busy");
        } catch (const plat::PlatformError& error) {
            EXPECT_EQ(error.message(), failure);
        }
        EXPECT_FALSE(QFileInfo::exists(plat::hostPath(target)));
    };
    takeFails();
    if (qEnvironmentVariable("TAVOR_LOCK_AGAIN") == "fails") {
        takeFails();
        return;
    }
    auto lock = plat::FileLock::acquire(target, 100);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->stillMine());
}

// Child mode: reads TAVOR_READ_TARGET (a program path) holding "content",
// which the share refuses for a moment or, with TAVOR_READ_FAILS, for good.
// Child mode: reads TAVOR_READ_TARGET (TAVOR_LOOK "exists": looks for it),
// which must give "content" (true when it looks), or fail naming it when
// TAVOR_READ_FAILS is set; with TAVOR_WAIT_SHOWN set, the wait must be
// shown and ended once.
TEST(SaveFaultChild, ReadRefusedByTheShare)
{
    const QString target = qEnvironmentVariable("TAVOR_READ_TARGET");
    if (target.isEmpty())
        GTEST_SKIP() << "run by SaveFaultTest";
    QStringList heard;
    plat::setShareWaitHook([&heard](bool waiting) { heard << (waiting ? "wait" : "end"); });
    const bool looks = qEnvironmentVariable("TAVOR_LOOK") == "exists";
    try {
        if (looks) {
            EXPECT_TRUE(plat::fileExists(target));
        } else {
            EXPECT_EQ(plat::readFile(target), QByteArray("content"));
        }
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("TAVOR_READ_FAILS")) << "read";
    } catch (const plat::PlatformError& error) {
        EXPECT_FALSE(qEnvironmentVariableIsEmpty("TAVOR_READ_FAILS"));
        EXPECT_EQ(error.message(), QStringLiteral("ファイル %1 を開けません。").arg(target));
    }
    plat::setShareWaitHook({});
    if (!qEnvironmentVariableIsEmpty("TAVOR_WAIT_SHOWN")) {
        EXPECT_EQ(heard, QStringList({"wait", "end"}));
    }
}

// Child mode: makes the folder TAVOR_FOLDER (a program path), which must be
// there afterwards, or refused naming it when TAVOR_FOLDER_FAILS is set; with
// TAVOR_WAIT_SHOWN set, the wait must be shown and ended once.
TEST(SaveFaultChild, CreateFolder)
{
    const QString folder = qEnvironmentVariable("TAVOR_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by SaveFaultTest";
    QStringList heard;
    plat::setShareWaitHook([&heard](bool waiting) { heard << (waiting ? "wait" : "end"); });
    try {
        plat::createFolder(folder);
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("TAVOR_FOLDER_FAILS")) << "made";
    } catch (const plat::PlatformError& error) {
        EXPECT_FALSE(qEnvironmentVariableIsEmpty("TAVOR_FOLDER_FAILS"));
        EXPECT_EQ(error.message(), QStringLiteral("フォルダ %1 を作成できません。").arg(folder));
    }
    plat::setShareWaitHook({});
    if (!qEnvironmentVariableIsEmpty("TAVOR_WAIT_SHOWN")) {
        EXPECT_EQ(heard, QStringList({"wait", "end"}));
    }
}

// Child mode: finds TAVOR_FIND (a program path in any letter case), which
// must give TAVOR_FOUND, or fail as a read of TAVOR_UNREAD when that is set.
TEST(SaveFaultChild, FindInAnyCase)
{
    const QString asked = qEnvironmentVariable("TAVOR_FIND");
    if (asked.isEmpty())
        GTEST_SKIP() << "run by SaveFaultTest";
    QString outcome;
    try {
        outcome = plat::findNoCase(asked);
    } catch (const plat::PlatformError& error) {
        outcome = error.message();
    }
    const QString unread = qEnvironmentVariable("TAVOR_UNREAD");
    EXPECT_EQ(outcome, unread.isEmpty() ? qEnvironmentVariable("TAVOR_FOUND")
                                        : QStringLiteral("ファイル %1 を開けません。").arg(unread));
}

class SaveFaultTest : public TavorTest {
protected:
    // Writes C:\\sub\\<name> with a modification time `seconds` ago.
    void age(const QString& name, int seconds)
    {
        writeBytes("C:\\sub\\" + name, "partial");
        QFile file(host("C:\\sub\\" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    }
};

// A lock whose holder file's first write, first beat or close fails right
// after the lock folder was made, once or for good: the taker removes what it
// made and reports a failed write; nobody waits for a lock that nobody holds.
TEST_F(SaveFaultTest, ALockFileThatCannotBeWrittenIsAFailedWriteAndLeftNowhere)
{
    struct Case {
        const char* fault;
        bool lasts;
    };
    const Case cases[] = {
        {"TAVOR_FAULT_WRITE=/data.lock/holder$", false}, {"TAVOR_FAULT_PWRITE=/data.lock/holder$", false},
        {"TAVOR_FAULT_PWRITE=/data.lock/holder$", true}, {"TAVOR_FAULT_CLOSE=/data.lock/holder$", false},
        {"TAVOR_FAULT_CLOSE=/data.lock/holder$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.lasts ? " for good" : " once"));
        QStringList environment{"TAVOR_LOCK_TARGET=C:\\data.lock", c.fault,
                                QString("TAVOR_LOCK_AGAIN=") + (c.lasts ? "fails" : "taken")};
        if (!c.lasts)
            environment << "TAVOR_FAULT_TIMES=1";
        QString output;
        EXPECT_TRUE(runFaulted("SaveFaultChild.LockFileCannotBeWritten", environment, &output)) << output.toStdString();
        EXPECT_TRUE(everyEntry(host("C:\\")).isEmpty()) << everyEntry(host("C:\\")).join(' ').toStdString();
    }
}

// A file system error at any step of a save (the write reaching the disk,
// the close, the folder's sync after the rename) fails the save: the old
// content stays (where the rename has not happened yet) and no temporary or
// half-written file is left.
TEST_F(SaveFaultTest, EveryStepOfASaveIsChecked)
{
    struct Case {
        const char* kind;
        const char* fault;
        bool oldKept;
        QStringList left = {"keep.txt"};
    };
    const Case cases[] = {
        {"atomic", "TAVOR_FAULT_FSYNC=keep.txt", true},
        {"atomic", "TAVOR_FAULT_CLOSE=keep.txt", true},
        {"atomic", "TAVOR_FAULT_FSYNC=/C/sub$", false},
        {"create", "TAVOR_FAULT_FSYNC=fresh.txt", true},
        {"create", "TAVOR_FAULT_CLOSE=fresh.txt", true},
        // A new file and the file that names it: a failure before the
        // target's rename takes the new file back; after both renames both
        // stay whole.
        {"pair", "TAVOR_FAULT_FSYNC=fresh.txt", true},
        {"pair", "TAVOR_FAULT_CLOSE=keep.txt", true},
        {"pair", "TAVOR_FAULT_FSYNC=/C/sub$", false, {"fresh.txt", "keep.txt"}},
        // Added at the target's end: a failed write or sync cuts the target
        // back and takes the new file back; a failed folder sync of the new
        // file leaves both.
        {"append", "TAVOR_FAULT_PWRITE=keep.txt", true},
        {"append", "TAVOR_FAULT_FSYNC=keep.txt", true},
        {"append", "TAVOR_FAULT_FSYNC=/C/sub$", false, {"fresh.txt", "keep.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.fault);
        QDir(host("C:\\")).removeRecursively();
        writeBytes("C:\\sub\\keep.txt", "old content");
        const bool create = QByteArray(c.kind) == "create";
        const QString target = host(create ? "C:\\sub\\fresh.txt" : "C:\\sub\\keep.txt");
        QString output;
        EXPECT_TRUE(runFaulted("SaveFaultChild.SaveThrows",
                               {"TAVOR_SAVE_TARGET=" + target, QString("TAVOR_SAVE_KIND=") + c.kind, c.fault},
                               &output))
            << output.toStdString();
        if (c.oldKept) {
            EXPECT_EQ(readBytes("C:\\sub\\keep.txt"), QByteArray("old content"));
        } else if (QByteArray(c.kind) == "append") {
            EXPECT_EQ(readBytes("C:\\sub\\keep.txt"), QByteArray("old content added"));
        }
        EXPECT_EQ(everyFile(host("C:\\sub")), c.left);
    }
}

// A read or a look that the share refuses for a moment while another
// terminal replaces or deletes the file (a sharing violation at the open, a
// handle gone stale in the read, a passing I/O error of the client) is tried
// again, the wait shown meanwhile, and reads the file; one refused for good
// fails, naming the file, once the share retry time is over. A local disk
// makes no such error pass: it fails at once. A file that cannot be looked
// at is never taken for missing.
TEST_F(SaveFaultTest, AReadThatTheShareRefusesForAMomentIsTriedAgain)
{
    writeBytes("C:\\data.txt", "content");
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs"};
    const QStringList fails{"TAVOR_READ_FAILS=1", "TAVOR_SHARE_RETRY_MS=300"};
    const QStringList exists{"TAVOR_LOOK=exists"};
    const QStringList cases[] = {
        share + QStringList{"TAVOR_FAULT_OPEN=/data.txt", "TAVOR_FAULT_TIMES=5", "TAVOR_WAIT_SHOWN=1"},
        share + QStringList{"TAVOR_FAULT_READ=/data.txt", "TAVOR_FAULT_TIMES=5", "TAVOR_WAIT_SHOWN=1"},
        share + QStringList{"TAVOR_FAULT_OPEN=/data.txt", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=5"},
        share + QStringList{"TAVOR_FAULT_OPEN=/data.txt"} + fails,
        share + QStringList{"TAVOR_FAULT_READ=/data.txt"} + fails,
        share + exists + QStringList{"TAVOR_FAULT_STAT=/data.txt", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=5",
                                     "TAVOR_WAIT_SHOWN=1"},
        share + exists + QStringList{"TAVOR_FAULT_STAT=/data.txt", "TAVOR_FAULT_ERRNO=EACCES"} + fails,
        // A local disk: the first refusal is the answer.
        {"TAVOR_FAULT_OPEN=/data.txt", "TAVOR_FAULT_TIMES=1", "TAVOR_READ_FAILS=1"},
        {"TAVOR_FAULT_OPEN=/data.txt", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1", "TAVOR_READ_FAILS=1"},
        exists + QStringList{"TAVOR_FAULT_STAT=/data.txt", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1",
                             "TAVOR_READ_FAILS=1"},
        exists + QStringList{"TAVOR_FAULT_STAT=/data.txt", "TAVOR_FAULT_ERRNO=EPERM", "TAVOR_FAULT_TIMES=1",
                             "TAVOR_READ_FAILS=1"},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        QString output;
        EXPECT_TRUE(runFaulted("SaveFaultChild.ReadRefusedByTheShare", c + QStringList{"TAVOR_READ_TARGET=C:\\data.txt"},
                               &output))
            << output.toStdString();
    }
}

// A folder made while a share client's outage answers its look and its
// mkdir with EIO for a moment: one that is there is taken once it can be
// seen, one that is not is made once the share answers, the wait shown
// meanwhile; an outage that lasts through the share retry time is told. A
// local disk's error, and no right to write on a share, fail at once.
TEST_F(SaveFaultTest, AFolderIsMadeThroughAShareOutage)
{
    const QString folder = "C:\\data\\2019";
    const QStringList outage{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/data/2019$", "TAVOR_FAULT_STAT=/data/2019$",
                             "TAVOR_FAULT_ERRNO=EIO"};
    const QStringList passes{"TAVOR_FAULT_TIMES=3", "TAVOR_WAIT_SHOWN=1"};
    const QStringList fails{"TAVOR_FOLDER_FAILS=1", "TAVOR_SHARE_RETRY_MS=300"};
    // At once: the second try would pass.
    const QStringList failsAtOnce{"TAVOR_FOLDER_FAILS=1", "TAVOR_FAULT_TIMES=1"};
    struct Case {
        const char* what;
        bool there;
        QStringList environment;
    };
    const Case cases[] = {
        {"there, an outage that passes", true, outage + passes},
        {"not there yet, an outage that passes", false, outage + passes},
        {"there, an outage that lasts", true, outage + fails},
        {"not there yet, an outage that lasts", false, outage + fails},
        {"there, a local disk's failed look", true,
         QStringList{"TAVOR_FAULT_STAT=/data/2019$", "TAVOR_FAULT_ERRNO=EIO"} + failsAtOnce},
        {"not there yet, a local disk's failed mkdir", false,
         QStringList{"TAVOR_FAULT_MKDIR=/data/2019$", "TAVOR_FAULT_ERRNO=EIO"} + failsAtOnce},
        {"not there yet, no right to write on a share", false,
         QStringList{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/data/2019$", "TAVOR_FAULT_ERRNO=EACCES"}
             + failsAtOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(host("C:\\")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(host(c.there ? folder : "C:\\data")));
        QString output;
        EXPECT_TRUE(runFaulted("SaveFaultChild.CreateFolder", c.environment + QStringList{"TAVOR_FOLDER=" + folder},
                               &output))
            << output.toStdString();
        EXPECT_EQ(QFileInfo(host(folder)).isDir(), c.there || !c.environment.contains("TAVOR_FOLDER_FAILS=1"));
    }
}

// A name found in any letter case, as on Windows: a look or a folder's
// listing that fails (an outage past the share retry time, a local disk's
// error) is a failed read naming what it looked at, never "not there"; one
// that the share refuses for a moment is tried again.
TEST_F(SaveFaultTest, ANameInAnyCaseIsNeverMissingForALookThatFailed)
{
    writeBytes("C:\\Data\\x.txt", "x");
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_ERRNO=EIO"};
    const QStringList lasts{"TAVOR_SHARE_RETRY_MS=300"};
    const QStringList listing{"TAVOR_FAULT_OPENDIR=/C$", "TAVOR_FIND=C:\\DATA\\X.TXT"};
    const QStringList look{"TAVOR_FAULT_STAT=/C/Data$", "TAVOR_FIND=C:\\Data\\x.txt"};
    const QStringList found{"TAVOR_FOUND=C:\\Data\\x.txt"};
    const QStringList cases[] = {
        share + listing + found + QStringList{"TAVOR_FAULT_TIMES=2"},
        share + listing + lasts + QStringList{"TAVOR_UNREAD=C:\\"},
        listing + QStringList{"TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1", "TAVOR_UNREAD=C:\\"},
        share + look + found + QStringList{"TAVOR_FAULT_TIMES=2"},
        share + look + lasts + QStringList{"TAVOR_UNREAD=C:\\Data"},
        look + QStringList{"TAVOR_FAULT_ERRNO=EIO", "TAVOR_FAULT_TIMES=1", "TAVOR_UNREAD=C:\\Data"},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        QString output;
        EXPECT_TRUE(runFaulted("SaveFaultChild.FindInAnyCase", c, &output)) << output.toStdString();
    }
}

// A file read over what was known of it comes out whole, with the length of
// the start that stayed the same: also when it changed or ended in another
// piece of the read than the first, and without touching a copy of the
// known bytes.
TEST_F(SaveFaultTest, AFileReadOverWhatWasKnownComesOutWholeWithItsSameStart)
{
    QByteArray large(300000, 'a');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char('a' + i % 23);
    QByteArray changedLate = large;
    changedLate[200000] = '#';
    struct Case {
        QByteArray known;
        QByteArray file;
        qsizetype same;
    };
    const Case cases[] = {
        {"", "abc", 0},
        {"abcdef", "abcdef", 6},
        {"abcdef", "abcdefgh", 6},
        {"abcdef", "abcXef", 3},
        {"abcdef", "abc", 3},
        {"abcdef", "", 0},
        {large, changedLate, 200000},
        {large, large + "appended", 300000},
        {large, large.left(150000), 150000},
        {large.left(150000), large, 150000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.left(12).toStdString() + " " + std::to_string(c.file.size()));
        writeBytes("C:\\over.txt", c.file);
        QByteArray bytes = c.known;
        const QByteArray copy = bytes;
        EXPECT_EQ(plat::readFileOver("C:\\over.txt", bytes), std::optional<qsizetype>(c.same));
        EXPECT_EQ(bytes, c.file);
        EXPECT_EQ(copy, c.known);
    }
    QByteArray bytes = "abc";
    EXPECT_EQ(plat::readFileOver("C:\\missing.txt", bytes), std::nullopt);

    // A read that was not whole (it met another terminal's replace) is read
    // again over what it left: the start that stayed the same as the known
    // bytes is the shorter of the two reads'.
    writeBytes("C:\\over.txt", "abcdeQ");
    bytes = "abcdef";
    int looks = 0;
    const auto wholeOnSecondLook = [&](const QByteArray&) {
        if (++looks > 1)
            return true;
        writeBytes("C:\\over.txt", "abcdeQQQ!");
        return false;
    };
    EXPECT_EQ(plat::readFileOver("C:\\over.txt", bytes, wholeOnSecondLook), std::optional<qsizetype>(5));
    EXPECT_EQ(bytes, QByteArray("abcdeQQQ!"));
}

TEST_F(SaveFaultTest, RemoveFileIsDoneWhenTheFileIsGone)
{
    writeBytes("C:\\r.txt", "x");
    EXPECT_TRUE(plat::removeFile("C:\\r.txt"));
    EXPECT_FALSE(plat::fileExists("C:\\r.txt"));
    EXPECT_TRUE(plat::removeFile("C:\\r.txt"));
}

// A save removes the temporary files of the same file that stopped saves left
// behind, and what a FUSE client left in the folder of a file removed while
// it was open (sshfs leaves one per released lock and replaced history), once
// they are older than the stale time.
TEST_F(SaveFaultTest, LeftoverTemporariesOfTheSameFileAreRemovedOnceStale)
{
    writeBytes("C:\\sub\\keep.txt", "old");
    age(".keep.txt.OTHERPC-12-00ff00ff00ff00ff.tmp", 600);  // stopped save: removed
    age(".keep.txt.OTHERPC-13-00ff00ff00ff00fe.tmp", 1);    // a save going on now: kept
    age(".keep.txt.b.OTHERPC-14-00ff00ff00ff00fd.tmp", 600); // another file's: kept
    age("keep.txt.old.tmp", 600);                           // not a temporary file: kept
    age(".fuse_hidden0000002a00000001", 600);               // left by a FUSE client: removed
    age(".fuse_hidden0000002b00000002", 1);                 // a file still open now: kept
    plat::writeFileAtomic("C:\\sub\\keep.txt", "new");
    plat::finishLeftoverLooks();
    EXPECT_EQ(readBytes("C:\\sub\\keep.txt"), QByteArray("new"));
    EXPECT_EQ(everyFile(host("C:\\sub")),
              QStringList({".fuse_hidden0000002b00000002", ".keep.txt.OTHERPC-13-00ff00ff00ff00fe.tmp",
                           ".keep.txt.b.OTHERPC-14-00ff00ff00ff00fd.tmp", "keep.txt", "keep.txt.old.tmp"}));
}

// The look into the folder runs after the save, on a thread of its own: the
// save is done while its look is still held at the folder's opening (the
// fault library holds it there), and the look, once let go, removes the stale
// temporary file and what a FUSE client left.
TEST_F(SaveFaultTest, TheFolderIsLookedIntoAfterTheSaveOffItsPath)
{
    if (!RunsInChild({"TAVOR_STALL_OPENDIR=/sub$", "TAVOR_STALL_MARK=" + host("C:\\looking")}, TAVOR_FAULT_SHIM))
        return;
    writeBytes("C:\\sub\\keep.txt", "old");
    age(".keep.txt.OTHERPC-12-00ff00ff00ff00ff.tmp", 600);
    age(".fuse_hidden0000002a00000001", 600);
    plat::writeFileAtomic("C:\\sub\\keep.txt", "new");
    EXPECT_EQ(readBytes("C:\\sub\\keep.txt"), QByteArray("new"));
    const QString looking = qEnvironmentVariable("TAVOR_STALL_MARK");
    while (!QFileInfo::exists(looking))
        QThread::msleep(5);
    for (const char* left : {".keep.txt.OTHERPC-12-00ff00ff00ff00ff.tmp", ".fuse_hidden0000002a00000001"})
        EXPECT_TRUE(QFileInfo::exists(host("C:\\sub\\" + QString(left)))) << left;
    QFile::remove(looking);
    plat::finishLeftoverLooks();
    EXPECT_EQ(everyFile(host("C:\\sub")), QStringList({"keep.txt"}));
}

// A new file created under a lock takes a name that a stopped creator's
// temporary file may carry without anybody saving that name again (a record
// number that the next visit took): its creation clears the stale temporary
// files of the whole folder.
TEST_F(SaveFaultTest, ANewFileClearsStaleTemporariesOfItsWholeFolder)
{
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with the file that names it" : "alone");
        QDir(host("C:\\")).removeRecursively();
        writeBytes("C:\\sub\\r3", "taken by the next creator");
        age(".r3.OTHERPC-12-00ff00ff00ff00ff.tmp", 600);  // a stopped creation: removed
        age(".r4.OTHERPC-13-00ff00ff00ff00fe.tmp", 1);    // a creation going on now: kept
        age(".r5.made-by-hand.tmp", 600);                 // no temporary file of a save: kept
        auto lock = plat::FileLock::acquire("C:\\rec.lock");
        ASSERT_TRUE(lock);
        const plat::CreateResult created =
            withList ? plat::createThenReplaceLocked("C:\\sub\\r6", "mine", "C:\\list", "r6", *lock)
                     : plat::createFileLocked("C:\\sub\\r6", "mine", *lock);
        EXPECT_EQ(created, plat::CreateResult::Created);
        plat::finishLeftoverLooks();
        EXPECT_EQ(everyFile(host("C:\\sub")),
                  QStringList({".r4.OTHERPC-13-00ff00ff00ff00fe.tmp", ".r5.made-by-hand.tmp", "r3", "r6"}));
    }
}

// Temporary and lock-aside names are unique across terminals: two processes
// with one process ID on two computers never meet.
TEST(SharedNames, TagHoldsTheComputerAndARandomPart)
{
    const QString first = plat::sharedio::uniqueTag();
    const QString second = plat::sharedio::uniqueTag();
    EXPECT_NE(first, second);
    const QString computer = QString(plat::computerName()).replace('.', '_');
    EXPECT_TRUE(first.startsWith((computer.isEmpty() ? QString("PC") : computer) + "-")) << first.toStdString();
    EXPECT_FALSE(first.contains('.'));
}

// A file whose end is cut (a line half written by a terminal that lost its
// power) is read again for the share retry time, with the wait shown; once
// it was seen the same through that wait, the same bytes are taken at once,
// until the file changes.
TEST_F(SaveFaultTest, ACutEndSeenThroughOneWaitIsTakenAtOnceAfterwards)
{
    if (!RunsInChild({"TAVOR_SHARE_RETRY_MS=200"}))
        return;
    QStringList heard;
    plat::setShareWaitHook([&heard](bool waiting) { heard << (waiting ? "wait" : "end"); });
    const auto wholeLines = [](const QByteArray& bytes) { return bytes.endsWith('\n'); };
    writeBytes("C:\\cut.txt", "one\ntw");
    EXPECT_EQ(plat::readFile("C:\\cut.txt", wholeLines), QByteArray("one\ntw"));
    EXPECT_EQ(heard, QStringList({"wait", "end"}));
    heard.clear();
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(plat::readFile("C:\\cut.txt", wholeLines), QByteArray("one\ntw"));
    EXPECT_EQ(heard, QStringList());
    writeBytes("C:\\cut.txt", "one\ntwo\nthr");
    EXPECT_EQ(plat::readFile("C:\\cut.txt", wholeLines), QByteArray("one\ntwo\nthr"));
    EXPECT_EQ(heard, QStringList({"wait", "end"}));
    plat::setShareWaitHook({});
}
