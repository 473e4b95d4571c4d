// The tests of the mail room (SMTP, MIME, the mail sender): QtCore and libcurl only.
#include "support/data/ScriptedPrompts.h"
#include "support/data/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return runTestProgram<QCoreApplication, ScriptedPrompts>(argc, argv, [] {});
}
