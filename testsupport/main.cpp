// Test main: brings up Qt on the offscreen platform with a Japanese font
// available and one screen of a school laptop, 1280 x 720, then runs the
// tests.
#include "platform/app.h"

#include <QFile>
#include <QSaveFile>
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

namespace {

// The offscreen platform with one screen of 1280 x 720, described in a file
// of the runtime folder. Test processes run side by side: the file is written
// (atomically) only when it is not there with this content yet.
QByteArray offscreenPlatform(const QByteArray& runtime)
{
    const QString path = QString::fromLocal8Bit(runtime) + QStringLiteral("/tavor-test-screen.json");
    const QByteArray screen = R"({"screens": [{"name": "tavor-1280x720", "x": 0, "y": 0, "width": 1280, "height": 720}]})";
    QFile present(path);
    if (!present.open(QIODevice::ReadOnly) || present.readAll() != screen) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return "offscreen";
        file.write(screen);
        if (!file.commit())
            return "offscreen";
    }
    return "offscreen:configfile=" + QFile::encodeName(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/tavor-test-runtime-" + QByteArray::number(::getuid());
        ::mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", offscreenPlatform(qgetenv("XDG_RUNTIME_DIR")));
    ::testing::InitGoogleTest(&argc, argv);
    plat::Application app(argc, argv, QStringLiteral("test"));
    app.setPlacesWindows(false); // on the small offscreen screen; tests place windows themselves
    return RUN_ALL_TESTS();
}
