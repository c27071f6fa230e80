// Test main: brings up Qt on the offscreen platform with a Japanese font
// available, then runs the tests.
#include "platform/app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    plat::Application app(argc, argv, QStringLiteral("test"));
    return RUN_ALL_TESTS();
}
