// Test main: brings up Qt on the offscreen platform with a Japanese font
// available, then runs the tests.
#include "platform/app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Allocations that the system libraries under Qt keep for the life of the
// process (and the few that an exception unwinding through Qt's event
// dispatch leaves behind) are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6\nleak:libglib\nleak:libdbus\n";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/tavor-test-runtime-" + QByteArray::number(::getuid());
        ::mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    ::testing::InitGoogleTest(&argc, argv);
    plat::Application app(argc, argv, QStringLiteral("test"));
    app.setPlacesWindows(false); // on the small offscreen screen; tests place windows themselves
    return RUN_ALL_TESTS();
}
