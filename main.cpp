#include "app/Program.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PaintMark.h"
#include "platform/data/ProgramLock.h"
#include "platform/data/ProgramDir.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    setProgramDir(QCoreApplication::applicationDirPath());
    // A second copy in the same folder, or a start in a folder the program cannot work in, says
    // so and ends before it reads or writes anything.
    const auto lock = lockProgramFolder(programDir());
    if (!lock)
        return 1;
    // The program folder is made ready (folders, missing tables, upgrades and changes a crash
    // cut short), then every window is created.
    if (!guarded([] {
            prepareProgramFolder();
            createAllForms();
        }) || !mainWindow)
        return 1;
    markFirstPaint(mainWindow);
    mainWindow->showMaximized();
    const int rc = app.exec();
    destroyAllForms();
    return rc;
}
