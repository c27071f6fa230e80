#include "platform/files.h"
#include "platform/filestamp.h"
#include "platform/platformerror.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

namespace {

// The share retry time of the children below, and how long each of their
// failing calls takes.
constexpr int kRetryMs = 500;
constexpr int kSlowMs = 100;

} // namespace

// Child mode: one step TAVOR_RETRY_STEP on C:\sub\x.txt (or its folder),
// whose calls the share refuses throughout, each only after a while.
TEST(RetryTimeChild, StepThroughASlowOutage)
{
    const QString step = qEnvironmentVariable("TAVOR_RETRY_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "run by RetryTimeTest";
    bool failed = false;
    try {
        if (step == "look")
            plat::fileExists("C:\\sub\\x.txt");
        else if (step == "read")
            plat::readFile("C:\\sub\\x.txt");
        else if (step == "stamped read")
            plat::readStamped("C:\\sub\\x.txt");
        else if (step == "listing")
            plat::listFiles("C:\\sub");
        else
            failed = !plat::removeFile("C:\\sub\\x.txt");
    } catch (const plat::PlatformError&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    // Tried again, and no longer than the retry time: calls of 100 ms each,
    // one after the other, of which the last starts by the end of the retry
    // time (a look makes two a try, at the file and at its mount: three tries
    // of 200 ms at most). However slow the machine, there are no more.
    EXPECT_GE(FaultLibraryCount("faults"), 2);
    EXPECT_LE(FaultLibraryCount("faults"), kRetryMs / kSlowMs + 1);
}

class RetryTimeTest : public TavorTest {};

// A step that a share refuses for a moment is tried again for the share
// retry time as the clock measures it, however long each failing call takes
// (a client that gives up on its server only after a while): the step gives
// up once that time has passed, never later by the time its calls took.
TEST_F(RetryTimeTest, AStepRefusedSlowlyIsGivenUpOnceTheRetryTimeHasPassed)
{
    writeBytes("C:\\sub\\x.txt", "content");
    const QStringList share{"TAVOR_FAKE_MOUNT=cifs", QString("TAVOR_FAULT_SLOW_MS=%1").arg(kSlowMs),
                            QString("TAVOR_SHARE_RETRY_MS=%1").arg(kRetryMs)};
    struct Case {
        const char* step;
        QStringList fault;
    };
    const Case cases[] = {
        {"look", {"TAVOR_FAULT_STAT=/sub/x.txt$", "TAVOR_FAULT_ERRNO=EIO"}},
        {"read", {"TAVOR_FAULT_READ=/sub/x.txt$"}},
        {"stamped read", {"TAVOR_FAULT_OPEN=/sub/x.txt$", "TAVOR_FAULT_ERRNO=EIO"}},
        {"listing", {"TAVOR_FAULT_OPENDIR=/sub$", "TAVOR_FAULT_ERRNO=EIO"}},
        {"removal", {"TAVOR_FAULT_UNLINK=/sub/x.txt$", "TAVOR_FAULT_ERRNO=EBUSY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        QString output;
        EXPECT_TRUE(RunChildTests("RetryTimeChild.StepThroughASlowOutage",
                                  share + c.fault + QStringList{QString("TAVOR_RETRY_STEP=") + c.step}, &output,
                                  TAVOR_FAULT_SHIM))
            << output.toStdString();
        EXPECT_EQ(readBytes("C:\\sub\\x.txt"), QByteArray("content"));
    }
}
