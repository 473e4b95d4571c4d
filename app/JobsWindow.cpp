/*
 * Runs the jobs register over the jobs table, where each row belongs to a material table file
 * whose path is built from the row's client and job names. Adding and renaming take the client
 * from the global clientsWindow chooser and write the file and the register row through one
 * TwoStepChange. Deleting, renaming and finishing first check whether the main window has that job
 * open, and then close, reopen or lock it there.
 */
#include "app/JobsWindow.h"

#include "core/SafeNames.h"
#include "platform/data/TableStore.h"
#include "app/OpenJob.h"
#include "app/MainWindow.h"
#include "masterdata/ClientsWindow.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/FileOps.h"
#include "platform/data/JournalMessages.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

JobsWindow* jobsWindow = nullptr;

namespace {
using jobstatus::kStarted;

RegisterSetup jobsSetup()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    RegisterSetup s;
    s.objectName = QStringLiteral("JobsWindow");
    s.caption = QStringLiteral("Roboty");
    s.columns = {{QStringLiteral("_data_rozp"), QStringLiteral("Data rozp. roboty"), left, 110},
                 {QStringLiteral("_data_zako"), QStringLiteral("Data zak. roboty"), left, 110},
                 {QStringLiteral("_status"), QStringLiteral("Status roboty"), left, 100},
                 {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa (imię i nazwisko)"), left, 220},
                 {QStringLiteral("_naz_rob"), QStringLiteral("Nazwa roboty"), left, 220},
                 {QStringLiteral("_mail_kli"), QStringLiteral("E-mail"), left, 180},
                 {QStringLiteral("_stat_send"), QStringLiteral("Status wysyłki"), left, 110}};
    s.addHint = QStringLiteral("Dodaj nową robotę");
    s.deleteHint = QStringLiteral("Usuń robotę");
    s.editHint = QStringLiteral("Edytuj nazwę roboty");
    s.deleteField = QStringLiteral("_naz_rob");
    return s;
}

// The folder for job tables under the program folder; startJob creates it before asking the user
// anything.
QString dataDir() { return programPath(catalogue::jobsFolder()); }
}  // namespace

JobsWindow::JobsWindow(QWidget* parent) : RegisterForm(jobsSetup(), parent)
{
    finishJobButton = addToolButton(QStringLiteral("finishJobButton"), QStringLiteral("Zakończ robotę"), QStringLiteral("Zakończ robotę"));
    connect(finishJobButton, &QToolButton::clicked, this, handler([this] { finishJob(); }));
    openRegisterTable();
}

JobsWindow::~JobsWindow()
{
    // Clears the global only when it still points at this window, so a newer instance keeps its
    // pointer.
    if (jobsWindow == this)
        jobsWindow = nullptr;
}

void JobsWindow::openRegisterTable()
{
    openTable(tablePath(catalogue::Table::Jobs));
}

QString JobsWindow::jobFilePath() const
{
    // Follows the current row, so the result changes whenever the register moves to another row.
    return jobTablePath(listTable->value("_naz_klien"), listTable->value("_naz_rob"));
}

bool JobsWindow::isOpenInMainWindow() const
{
    return mainWindow->currentJob.isAt(*mainWindow->materialsTable, *listTable);
}

void JobsWindow::updateControls()
{
    RegisterForm::updateControls();
    const bool rows = !listEmpty();
    okButton->setEnabled(rows);
    deleteRowButton->setEnabled(rows);
    editRowButton->setEnabled(rows);
    // Only a started job on a non-empty list can be finished.
    finishJobButton->setEnabled(rows && listTable->value("_status") == kStarted);
}

std::optional<JobsWindow::NewJob> JobsWindow::startJob(const QString& jobName)
{
    fileops::makeDir(dataDir());
    // The client and e-mail come from the chooser's current row after a confirmed choice;
    // cancelling ends here.
    if (!clientsWindow->choose())
        return std::nullopt;
    NewJob job{clientsWindow->listTable->value("_naz_klien"), jobName, clientsWindow->listTable->value("_email")};
    if (const QString e = jobFileNameError(job.client, job.job); !e.isEmpty()) {
        ui().message(e);
        return std::nullopt;
    }
    const QString path = jobTablePath(job.client, job.job);
    // An existing file at that path means the job already exists, so the user is told and nothing
    // is written.
    if (QFileInfo::exists(path)) {
        ui().message(QStringLiteral("Robota „%1” klienta „%2” już istnieje.").arg(job.job, job.client));
        return std::nullopt;
    }
    const std::optional<QString> started = askDate(QStringLiteral("Data rozpoczęcia roboty"));
    if (!started)
        return std::nullopt;
    // The table and its register row as one change, recorded before the first write: after a
    // failure, or a crash at any step, there is no table without its row (the next start removes
    // one a crash left), so the job can be started again.
    const TableLayout layout = layouts::jobMaterialTable();
    TwoStepChange change(journalmsg::createJob(job.job, job.client),
                         journalmsg::createdFileRemoved(catalogue::jobTable(job.client, job.job)));
    change.createFile(
        path, [&] { createTableFile(dataDir(), jobFileName(job.client, job.job), layout); }, DbfTable::createdSize(layout));
    change.appendRow(*listTable, startedJobValues(job.client, job.job, job.email, *started));
    // Any failure in run leaves startJob as an exception instead of a returned job.
    change.run();
    return job;
}

void JobsWindow::addRow()
{
    const auto name = askName(QStringLiteral("Nowa robota"), QString(), kJobNameWidth);
    // The returned job is not needed here; startJob has already told the user about any refusal.
    if (name)
        startJob(*name);
}

void JobsWindow::deleteCurrentRow()
{
    if (listEmpty())
        return;
    if (ui().question(QStringLiteral("Czy chcesz usunąć %1 z bazy danych?").arg(listTable->value("_naz_rob"))) !=
        UiServices::Answer::Yes)
        return;
    // The main window's copy of the job is closed before its register row is removed.
    if (isOpenInMainWindow())
        mainWindow->closeJob();
    listTable->remove();
}

void JobsWindow::editCurrentRow()
{
    if (listEmpty())
        return;
    if (listTable->value("_status") != kStarted) {
        ui().message(QStringLiteral("Nie można edytować zakończonej roboty"));
        return;
    }
    const auto name = askName(QStringLiteral("Edycja roboty"), listTable->value("_naz_rob"), kJobNameWidth);
    if (!name)
        return;
    // Read from the row before anything changes, since the path is derived from the row's current
    // names.
    const QString oldPath = jobFilePath();
    if (!clientsWindow->choose())
        return;
    const QString client = clientsWindow->listTable->value("_naz_klien");
    const QString email = clientsWindow->listTable->value("_email");
    if (const QString e = jobFileNameError(client, *name); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    if (!QFileInfo::exists(oldPath)) {
        ui().message(QStringLiteral("Brak pliku materiałów roboty: %1").arg(QFileInfo(oldPath).fileName()));
        return;
    }
    const QString newPath = jobTablePath(client, *name);
    // Only the file names are compared: when the new names give the same file, no rename step is
    // queued and the existence check below is skipped.
    const bool sameFile = QFileInfo(newPath).fileName() == QFileInfo(oldPath).fileName();
    if (!sameFile && QFileInfo::exists(newPath)) {
        ui().message(QStringLiteral("Robota „%1” klienta „%2” już istnieje.").arg(*name, client));
        return;
    }
    // Taken before the change, because the check compares against the current row, whose names the
    // change rewrites.
    const bool open = isOpenInMainWindow();
    // The file and the row as one change, recorded before the first write: after a failure, or
    // a crash at any step, they agree again (the next start undoes what a crash left half done).
    TwoStepChange change(journalmsg::renameJob(listTable->value("_naz_rob"), listTable->value("_naz_klien"), *name, client),
                         journalmsg::renameUndone());
    if (!sameFile)
        change.renameFile(oldPath, newPath);
    change.editRow(*listTable, listTable->bookmark(),
                   {{QStringLiteral("_naz_klien"), client}, {QStringLiteral("_naz_rob"), *name}, {QStringLiteral("_mail_kli"), email}});
    if (open) {
        mainWindow->endSearch();
        // Closing the materials table before run keeps the job's file out of use while it is
        // renamed.
        mainWindow->materialsTable->close();
    }
    try {
        change.run();
    } catch (...) {
        if (open) {
            // The job opens where its file is: under its old name unless even the undo failed.
            const bool moved = !sameFile && !QFileInfo::exists(oldPath) && QFileInfo::exists(newPath);
            try {
                // The names are read back from the row, which holds whatever the failed change
                // left there.
                mainWindow->reopenJob(moved ? newPath : oldPath, listTable->value("_naz_klien"), listTable->value("_naz_rob"));
            } catch (...) {  // the error of the rename is the one to show
            }
        }
        // The original error is rethrown after the reopen attempt.
        throw;
    }
    if (open)
        mainWindow->reopenJob(newPath, client, *name);
}

void JobsWindow::finishJob()
{
    if (listEmpty() || listTable->value("_status") != kStarted)
        return;
    if (ui().question(QStringLiteral("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek edycja dokumentu.")) !=
        UiServices::Answer::Yes)
        return;
    const std::optional<QString> finished = askDate(QStringLiteral("Data zakończenia roboty"));
    if (!finished)
        return;
    if (isOpenInMainWindow())
        mainWindow->jobEditable = false;
    writeFinishedJob(*listTable, *finished);
}
