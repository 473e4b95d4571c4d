#include "platform/widgets/Application.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Outside a test's own script no prompt is expected: one fails the test instead of
    // waiting for a user who is not there.
    ScriptedUi nothingExpected;
    return RUN_ALL_TESTS();
}
