#include "platform/filelock.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

class FileLockTest : public TavorTest {};

TEST_F(FileLockTest, SecondTakerWaitsThenGivesUp)
{
    auto first = plat::FileLock::acquire("C:\\data.lock");
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo::exists(host("C:\\data.lock")));
    EXPECT_FALSE(plat::FileLock::acquire("C:\\data.lock", 100));
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(host("C:\\data.lock")));
    EXPECT_TRUE(plat::FileLock::acquire("C:\\data.lock", 100));
}

TEST_F(FileLockTest, StaleLockIsBrokenAndMissingFolderFailsAtOnce)
{
    writeBytes("C:\\old.lock", "gone:1");
    QFile file(host("C:\\old.lock"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(plat::FileLock::acquire("C:\\old.lock", 1000, 30000));
    EXPECT_FALSE(plat::FileLock::acquire("C:\\no\\such.lock", 5000));
}

// Child mode: adds 1 to a counter file 50 times, each under the lock.
TEST(FileLockChild, CountUnderLock)
{
    const QString counter = qEnvironmentVariable("TAVOR_LOCK_COUNTER");
    if (counter.isEmpty())
        GTEST_SKIP() << "run by FileLockTest.ProcessesNeverLoseAnUpdate";
    for (int i = 0; i < 50; ++i) {
        auto lock = plat::FileLock::acquire(counter + ".lock", 20000);
        ASSERT_TRUE(lock);
        QFile file(counter);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const int value = file.readAll().toInt();
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::number(value + 1));
    }
}

TEST_F(FileLockTest, ProcessesNeverLoseAnUpdate)
{
    const QString counter = host("C:\\counter");
    writeBytes("C:\\counter", "0");
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 4; ++i) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVOR_LOCK_COUNTER", counter);
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FileLockChild.*"});
        children.push_back(std::move(child));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
    EXPECT_EQ(readBytes("C:\\counter"), QByteArray("200"));
}
