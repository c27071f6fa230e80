/*
 * Checks the dialog seam: answers queued ahead of time are handed to the dialog calls in order,
 * each dialog shown is recorded, and once the seam is activated with a reporter, a dialog with no
 * queued answer is reported and gets false or an empty name.
 */
#include "platform/dialogs.h"
#include "testsupport/tavortest.h"

class DialogSeamTest : public TavorTest {};

TEST_F(DialogSeamTest, AnswersComeFromTheQueueAndAreRecorded)
{
    plat::DialogSeam::queueAnswer(true);
    plat::DialogSeam::queueAnswer(false);
    plat::DialogSeam::queueOpenFile("/tmp/a.csv");
    // An empty queued name comes back unchanged, as it would from a cancelled save dialog.
    plat::DialogSeam::queueSaveFile("");
    plat::DialogSeam::queuePrinterSetup(true);
    EXPECT_TRUE(plat::askYesNo("q1", "t"));
    EXPECT_FALSE(plat::askYesNo("q2", "t"));
    EXPECT_EQ(plat::openFileName(nullptr, "open", "*.csv"), "/tmp/a.csv");
    EXPECT_EQ(plat::saveFileName(nullptr, "save", "*.csv"), "");
    EXPECT_TRUE(plat::printerSetup(nullptr));
    plat::showMessage("hello");
    EXPECT_EQ(takeMessages(), QStringList({"hello"}));
    const auto shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "q1");
    // The record keeps the calls in order, each with its text and title.
    EXPECT_EQ(shown[0].title, "t");
}

TEST_F(DialogSeamTest, UnexpectedDialogIsReported)
{
    QStringList reports;
    plat::DialogSeam::activate([&](const QString& what) { reports << what; });
    EXPECT_FALSE(plat::askYesNo("surprise", "t"));
    EXPECT_EQ(plat::openFileName(nullptr, "open", "*"), "");
    EXPECT_EQ(reports.size(), 2);
    plat::showMessage("unread");
    // A message nobody took counts as a leftover until reset clears it.
    EXPECT_FALSE(plat::DialogSeam::leftovers().isEmpty());
    plat::DialogSeam::reset();
    EXPECT_TRUE(plat::DialogSeam::leftovers().isEmpty());
}
