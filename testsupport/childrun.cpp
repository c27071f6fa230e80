/*
 * Reruns the test that is currently running in child processes of this same test program, each
 * with extra environment variables and optionally a preloaded library. The parent fails the test,
 * showing the child's output, when a child does not exit normally with code 0. A child is
 * recognised by the TAVOR_TEST_CHILD marker in its environment. Fault-library call counts are read
 * through a symbol lookup, and the non-Japanese locale environments are built here.
 */
#include "childrun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

const QString kChildMark = QStringLiteral("TAVOR_TEST_CHILD");

} // namespace

bool RunChildTests(const QString& filter, const QStringList& environment, QString* output, const QString& preload)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!preload.isEmpty()) {
        // The ASan option is put in front of the inherited options, so that ASan does not stop the
        // child when the preloaded library comes before it in link order.
        env.insert(QStringLiteral("LD_PRELOAD"), preload);
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QStringLiteral("verify_asan_link_order=0:") + env.value(QStringLiteral("ASAN_OPTIONS")));
    }
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    // Waits with no time limit.
    child.waitForFinished(-1);
    *output = QString::fromLocal8Bit(child.readAll());
    // A child that crashes is not a normal exit, so it counts as failed whatever its exit code is.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

bool RunsInChild(const QStringList& environment, const QString& preload)
{
    return RunsInChildren({environment}, preload);
}

bool RunsInChildren(const QList<QStringList>& cases, const QString& preload)
{
    // Inside a child the check succeeds at once, so the test body runs there.
    if (qEnvironmentVariableIsSet(qPrintable(kChildMark)))
        return true;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    for (const QStringList& environment : cases) {
        QString output;
        // The marker is added to every case, so each child knows that it is a child and does not
        // start children of its own.
        EXPECT_TRUE(RunChildTests(filter, environment + QStringList{kChildMark + QStringLiteral("=1")}, &output,
                                  preload))
            << environment.join(u' ').toStdString() << "\n"
            << output.toStdString();
    }
    // Returns false in the parent, so the caller returns and does not run the body.
    return false;
}

int FaultLibraryCount(const char* what)
{
    // The symbol is found only when the fault library is loaded in this process; otherwise the
    // count is -1.
    const auto counted = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_DEFAULT, "tavorCountedCalls"));
    return counted ? counted(what) : -1;
}

QList<QStringList> NonJapaneseDesktops()
{
    QStringList none;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES",
                                 "LC_MEASUREMENT", "LC_COLLATE", "LANGUAGE"})
        none << QString::fromLatin1(variable) + u'=';
    return {none + QStringList{"LANG=en_US.UTF-8", "LANGUAGE=en_US:en"}, none + QStringList{"LANG=C", "LC_ALL=C.UTF-8"}};
}
