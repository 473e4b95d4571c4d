// The tests of the data room (tables, INI, files, counters, settings): QtCore only.
#include "support/data/ScriptedPrompts.h"
#include "support/data/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return runTestProgram<QCoreApplication, ScriptedPrompts>(argc, argv, [] {});
}
