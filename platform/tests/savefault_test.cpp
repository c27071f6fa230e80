#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "platform/sharedio.h"
#include "testsupport/tavortest.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

// Runs the test `filter` of this program again in a child process with the
// fault library preloaded and `environment` set; true when it passed.
bool runFaulted(const QString& filter, const QStringList& environment, QString* output)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", TAVOR_FAULT_SHIM);
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0:" + env.value("ASAN_OPTIONS"));
    for (const QString& pair : environment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    child.waitForFinished(-1);
    *output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QStringList everyFile(const QString& hostFolder)
{
    return QDir(hostFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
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
    } else
        EXPECT_THROW(plat::writeFileAtomic(target, "new content"), plat::PlatformError);
}

class SaveFaultTest : public TavorTest {};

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
        }
        EXPECT_EQ(everyFile(host("C:\\sub")), c.left);
    }
}

TEST_F(SaveFaultTest, RemoveFileIsDoneWhenTheFileIsGone)
{
    writeBytes("C:\\r.txt", "x");
    EXPECT_TRUE(plat::removeFile("C:\\r.txt"));
    EXPECT_FALSE(plat::fileExists("C:\\r.txt"));
    EXPECT_TRUE(plat::removeFile("C:\\r.txt"));
}

TEST_F(SaveFaultTest, LeftoverTemporariesOfTheSameFileAreRemovedOnceStale)
{
    writeBytes("C:\\sub\\keep.txt", "old");
    const auto age = [&](const QString& name, int seconds) {
        writeBytes("C:\\sub\\" + name, "partial");
        QFile file(host("C:\\sub\\" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    };
    age(".keep.txt.OTHERPC-12-00ff00ff00ff00ff.tmp", 600);  // stopped save: removed
    age(".keep.txt.OTHERPC-13-00ff00ff00ff00fe.tmp", 1);    // a save going on now: kept
    age(".keep.txt.b.OTHERPC-14-00ff00ff00ff00fd.tmp", 600); // another file's: kept
    age("keep.txt.old.tmp", 600);                           // not a temporary file: kept
    plat::writeFileAtomic("C:\\sub\\keep.txt", "new");
    EXPECT_EQ(readBytes("C:\\sub\\keep.txt"), QByteArray("new"));
    EXPECT_EQ(everyFile(host("C:\\sub")),
              QStringList({".keep.txt.OTHERPC-13-00ff00ff00ff00fe.tmp", ".keep.txt.b.OTHERPC-14-00ff00ff00ff00fd.tmp",
                           "keep.txt", "keep.txt.old.tmp"}));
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
