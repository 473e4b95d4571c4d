#include "app/Startup.h"

#include "core/Catalogue.h"
#include "masterdata/JournalRecovery.h"
#include "platform/data/FileOps.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"

#include <QFileInfo>

void prepareProgramFolder()
{
    fileops::makeDir(programPath(catalogue::jobsFolder()));
    QString madeFolder;
    for (const MainTable& t : mainTables()) {
        if (t.folder != madeFolder) {
            fileops::makeDir(programPath(t.folder));
            madeFolder = t.folder;
        }
        const QString path = programPath(t.folder + QLatin1Char('/') + t.file);
        // An upgrade cut short by a crash is finished or rolled back before anything looks for the file.
        if (!t.upgradeTmp.isEmpty())
            recoverTableUpgrade(path, t.upgradeTmp);
        if (!QFileInfo::exists(path))
            createTableFile(programPath(t.folder), t.file, t.layout);
    }
    // Changes of two files or two rows cut short by a crash are put right before any window
    // opens a table.
    recoverInterruptedChanges([](const QString& told) { ui().message(told); });
}
