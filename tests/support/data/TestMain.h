// The main of a test program: gtest, the application object `App` with the program's name and
// its Polish locale, `setUp` (after the application object exists), and prompts `Prompts`
// that expect nothing: outside a test's own script a prompt fails the test instead of waiting
// for a user who is not there.
#pragma once
#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

template <class App, class Prompts, class SetUp>
int runTestProgram(int argc, char** argv, SetUp setUp)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("Zelvora"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    setUp();
    Prompts nothingExpected;
    return RUN_ALL_TESTS();
}
