/*
 * Tests plat::shellExecute, which maps a workbook name to a print program in the current folder
 * and starts it through ShellSeam, and tests shellFailureMessage, which words each failed outcome.
 * The fixture swaps the real start for a seam that reports success, so the tests read the started
 * paths back with takeStarts. It clears the seam after each test.
 */
#include "platform/shell.h"

#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QFile>

namespace {

class ShellTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // Every start succeeds unless a test sets its own seam, as the last test does; takeStarts
        // later returns the paths this seam was asked to start.
        plat::ShellSeam::set([](const QString&) { return true; });
    }
    void TearDown() override
    {
        plat::ShellSeam::clear();
        TavorTest::TearDown();
    }
    // A program file in the current folder (the program folder).
    static QString putProgram(const QString& name, bool executable = true)
    {
        const QString path = plat::currentFolder() + u'/' + name;
        writeBytes(path, "#!/bin/sh\n");
        // Without the owner execute bit the file is reported as a missing program, as the second
        // test checks.
        if (executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
};

} // namespace

TEST_F(ShellTest, TheWorkbookNamesOpenThePrintProgramOfTheCurrentFolder)
{
    const QString program = putProgram("kirokuprint");
    for (const char* name : {"TVQfphokenkiroku.xls", "tvqfphokenkiroku.xls", "TVQFPHOKENKIROKU.XLS"}) {
        EXPECT_EQ(plat::shellExecute(QLatin1String(name)), plat::ShellOpen::Started) << name;
        // Each name must give exactly one start, so takeStarts empties the record between
        // iterations; the letter case of the workbook name makes no difference.
        EXPECT_EQ(plat::ShellSeam::takeStarts(), std::vector<QString>{program}) << name;
    }
}

TEST_F(ShellTest, AnUnknownNameOrAMissingProgramStartsNothingAndSaysWhy)
{
    EXPECT_EQ(plat::shellExecute("tvqfphokenkiroku.xls"), plat::ShellOpen::MissingProgram);
    putProgram("kirokuprint", false);
    // A program file that exists but is not executable still counts as missing.
    EXPECT_EQ(plat::shellExecute("tvqfphokenkiroku.xls"), plat::ShellOpen::MissingProgram);
    putProgram("other");
    EXPECT_EQ(plat::shellExecute("other.xls"), plat::ShellOpen::UnknownName);
    EXPECT_TRUE(plat::ShellSeam::takeStarts().empty());
    EXPECT_TRUE(plat::shellFailureMessage(plat::ShellOpen::MissingProgram, "tvqfphokenkiroku.xls")
                    .contains("kirokuprint"));
    EXPECT_TRUE(plat::shellFailureMessage(plat::ShellOpen::UnknownName, "other.xls").startsWith("other.xls"));
    // Started has no failure to explain, so its message is empty.
    EXPECT_TRUE(plat::shellFailureMessage(plat::ShellOpen::Started, "x").isEmpty());
}

TEST_F(ShellTest, AProgramThatDoesNotStartIsReported)
{
    putProgram("kirokuprint");
    plat::ShellSeam::set([](const QString&) { return false; });
    EXPECT_EQ(plat::shellExecute("TVQfphokenkiroku.xls"), plat::ShellOpen::NotStarted);
}
