/*
 * Tests of the application layer: ending before the main window shows, the single message shown
 * when a PlatformError escapes a Qt handler or a guarded call, a clock seam that moves today(),
 * finding and starting sibling programs from the current folder, and the wait cursor a ShareWait
 * sets. The tests read messages, starts and the clock through helpers (takeMessages, takeStarts,
 * allowSiblings, setNow) instead of real dialogs or processes.
 */
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/sharewait.h"
#include "testsupport/tavortest.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <thread>

class AppTest : public TavorTest {};

TEST_F(AppTest, EndRequestedDuringStartUpSkipsTheWindow)
{
    QWidget window;
    // The end is asked for before runMainWindow, which must then return 0 without ever showing the
    // window.
    plat::requestEnd();
    EXPECT_EQ(plat::runMainWindow(&window), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AppTest, PlatformErrorInAHandlerShowsTheDefaultMessage)
{
    QPushButton button("save");
    // The exception leaves the slot itself; exactly one message must come of it, naming the path
    // as it was given.
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw plat::PlatformError(plat::PlatformError::Kind::Write, "\\TavorData\\x.txt"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0), QStringLiteral("ファイル \\TavorData\\x.txt を作成できません。"));
}

TEST_F(AppTest, GuardedShowsTheFileName)
{
    // guarded answers false when its body throws and true when the body runs through.
    EXPECT_FALSE(plat::guarded(
        [] { throw plat::PlatformError(plat::PlatformError::Kind::Write, "\\TavorData\\x.txt"); }));
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains("\\TavorData\\x.txt"));
    EXPECT_TRUE(plat::guarded([] {}));
}

TEST_F(AppTest, ClockSeam)
{
    setNow(2020, 3, 31, 23, 59);
    EXPECT_EQ(plat::today(), QDate(2020, 3, 31));
    // From 23:59 on 31 March an advance of 60 must reach 1 April, so today() follows the seam.
    plat::ClockSeam::advance(60);
    EXPECT_EQ(plat::today(), QDate(2020, 4, 1));
}

TEST_F(AppTest, SiblingIsLookedUpInTheCurrentFolderOnly)
{
    // With nothing named termset in the current folder, the lookup is empty, the replacing start
    // fails and the waiting start with no window returns quietly.
    plat::SiblingSeam::clear();
    EXPECT_EQ(plat::siblingExecutable("termset.exe"), "");
    EXPECT_FALSE(plat::startSiblingReplacing("termset.exe", 714));
    plat::startSiblingAndWait("termset.exe", 714, nullptr); // silent

    // A stand-in program that records its arguments.
    const QString script = QDir::current().filePath("termset");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes its own path, its argument count and its first argument, so the expected
    // line is the script path followed by "1:714".
    file.write("#!/bin/sh\necho \"$0 $#:$1\" > args.txt\n");
    file.close();
    // Owner-executable, so the lookup of termset.exe now finds this extensionless file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(plat::siblingExecutable("termset.exe"), script);
    QWidget window;
    plat::startSiblingAndWait("termset.exe", 714, &window);
    EXPECT_EQ(readBytes("args.txt"), (script + " 1:714\n").toUtf8());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(AppTest, SiblingSeamRecordsStarts)
{
    // Every start is accepted and recorded: the replacing start passes the number as its only
    // argument and does not wait.
    allowSiblings([](const plat::SiblingStart&) { return true; });
    EXPECT_TRUE(plat::startSiblingReplacing("rostermk.exe", 764));
    const auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "rostermk.exe");
    EXPECT_EQ(starts[0].arguments, QStringList({"764"}));
    EXPECT_FALSE(starts[0].wait);
}

// A wait on the share shows the wait cursor while the window's own thread
// waits, and takes it away after; a thread beside it waits unseen.
TEST_F(AppTest, AWaitOnTheShareShowsTheWaitCursor)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        plat::ShareWait wait;
        wait.begin();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    std::thread beside([] {
        plat::ShareWait wait;
        wait.begin();
    });
    beside.join();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
