// The tests of the report room (templates, the engine, PDF and printer output): Qt Gui and
// printing, no widgets; the program's bundled font as the program has it.
#include "platform/report/BundledFonts.h"
#include "support/data/TestMain.h"
#include "support/report/ScriptedReportPrompts.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    return runTestProgram<QGuiApplication, ScriptedReportPrompts>(argc, argv, [] { addBundledFonts(); });
}
