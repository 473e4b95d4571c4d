/*
 * Manages the jobs register: a RegisterForm over the jobs table, where each row also owns a
 * material table file whose path is built from the row's client and job name. Starting, renaming,
 * deleting and finishing a job keep that file, the register row and the main window (Form1) in
 * step. When Form1 has the selected job open, it is closed, reopened or locked around the change.
 * The global Form6 points at the live instance until it is destroyed.
 */
#include "app/Unit6.h"

#include "core/SafeNames.h"
#include "platform/data/TableStore.h"
#include "app/OpenJob.h"
#include "app/Unit1.h"
#include "masterdata/Unit10.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

TForm6* Form6 = nullptr;

namespace {
using jobstatus::kStarted;

// Each column entry is field, header, alignment and width in pixels. The register shows these
// seven job fields.
RegisterSetup jobsSetup()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    RegisterSetup s;
    s.objectName = QStringLiteral("TForm6");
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

// The folder that holds every job's material table. StartJob creates it before anything is written
// into it.
QString dataDir() { return programPath(catalogue::jobsFolder()); }
}  // namespace

// The finish button sits at position 4 beside the inherited ones. FormCreate opens the jobs table
// only after the button exists.
TForm6::TForm6(QWidget* parent) : RegisterForm(jobsSetup(), parent)
{
    ToolButton4 = addToolButton(4, QStringLiteral("Zakończ robotę"), QStringLiteral("Zakończ robotę"));
    connect(ToolButton4, &QToolButton::clicked, this, handler([this] { ToolButton4Click(); }));
    FormCreate();
}

// Clears the global only if it still points here, so a newer instance is not cut off.
TForm6::~TForm6()
{
    if (Form6 == this)
        Form6 = nullptr;
}

void TForm6::FormCreate()
{
    openTable(tablePath(catalogue::Table::Jobs));
}

// Built from the current row, so it names the file of whichever job is selected now.
QString TForm6::JobFilePath() const
{
    return jobTablePath(Dbf1->value("_naz_klien"), Dbf1->value("_naz_rob"));
}

// Form1->Job compares Form1's table with this register's current row. Deleting, renaming and
// finishing all check this first.
bool TForm6::isOpenInMainWindow() const
{
    return Form1->Job.isAt(*Form1->Dbf1, *Dbf1);
}

// Edit, delete and finish need a row. Finish also needs the kStarted status, so a finished job
// can't be finished twice.
void TForm6::DataSource1DataChange()
{
    RegisterForm::DataSource1DataChange();
    const bool rows = !listEmpty();
    Button1->setEnabled(rows);
    ToolButton2->setEnabled(rows);
    ToolButton3->setEnabled(rows);
    ToolButton4->setEnabled(rows && Dbf1->value("_status") == kStarted);
}

// Returns nullopt, with nothing created, if the client choice or date is cancelled or the name or
// file is rejected. The register row is added only after the material table exists.
std::optional<TForm6::NewJob> TForm6::StartJob(const QString& jobName)
{
    // The folder is made first, so the existence check and CreateTableFile see it even on the very
    // first job.
    fileops::makeDir(dataDir());
    if (!Form10->Choose())
        return std::nullopt;
    NewJob job{Form10->Dbf1->value("_naz_klien"), jobName, Form10->Dbf1->value("_email")};
    // An invalid client/job pair is refused before any path is built from it.
    if (const QString e = jobFileNameError(job.client, job.job); !e.isEmpty()) {
        ui().message(e);
        return std::nullopt;
    }
    const QString path = jobTablePath(job.client, job.job);
    // An existing file means another job already uses this client and name. Going on would
    // overwrite its materials.
    if (QFileInfo::exists(path)) {
        ui().message(QStringLiteral("Robota „%1” klienta „%2” już istnieje.").arg(job.job, job.client));
        return std::nullopt;
    }
    const std::optional<QString> started = AskDate(QStringLiteral("Data rozpoczęcia roboty"));
    if (!started)
        return std::nullopt;
    CreateTableFile(dataDir(), jobFileName(job.client, job.job), layouts::JobMaterialTable());
    try {
        appendStartedJob(*Dbf1, job.client, job.job, job.email, *started);
    } catch (...) {
        // No register row: the new table goes too, so that the job can be started again.
        fileops::removeFile(path);
        throw;
    }
    return job;
}

void TForm6::ToolButton1Click()
{
    // Starts with an empty name. The job StartJob returns is not used here.
    const auto name = AskName(QStringLiteral("Nowa robota"), QString());
    if (name)
        StartJob(*name);
}

void TForm6::ToolButton2Click()
{
    if (listEmpty())
        return;
    if (ui().question(QStringLiteral("Czy chcesz usunąć %1 z bazy danych?").arg(Dbf1->value("_naz_rob"))) !=
        UiServices::Answer::Yes)
        return;
    // The main window lets go of the job before its row disappears. Only the register row is
    // removed here.
    if (isOpenInMainWindow())
        Form1->CloseJob();
    Dbf1->remove();
}

void TForm6::ToolButton3Click()
{
    if (listEmpty())
        return;
    if (Dbf1->value("_status") != kStarted) {
        ui().message(QStringLiteral("Nie można edytować zakończonej roboty"));
        return;
    }
    const auto name = AskName(QStringLiteral("Edycja roboty"), Dbf1->value("_naz_rob"));
    if (!name)
        return;
    // Taken from the row before any value changes, so it still names the file on disk.
    const QString oldPath = JobFilePath();
    if (!Form10->Choose())
        return;
    const QString client = Form10->Dbf1->value("_naz_klien");
    const QString email = Form10->Dbf1->value("_email");
    if (const QString e = jobFileNameError(client, *name); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    if (!QFileInfo::exists(oldPath)) {
        ui().message(QStringLiteral("Brak pliku materiałów roboty: %1").arg(QFileInfo(oldPath).fileName()));
        return;
    }
    const QString newPath = jobTablePath(client, *name);
    // Only file names are compared. For example, keeping both client and job name gives the same
    // file, so no rename happens and the job's own file is not taken for a duplicate.
    const bool sameFile = QFileInfo(newPath).fileName() == QFileInfo(oldPath).fileName();
    if (!sameFile && QFileInfo::exists(newPath)) {
        ui().message(QStringLiteral("Robota „%1” klienta „%2” już istnieje.").arg(*name, client));
        return;
    }
    const bool open = isOpenInMainWindow();
    // The main window's table is closed so the file can be renamed under it.
    if (open) {
        Form1->EndSearch();
        Form1->Dbf1->close();
    }
    // The file first: the row changes only when the file has its new name, so both agree.
    try {
        if (!sameFile)
            fileops::renameNew(oldPath, newPath);
        writeRow(false, [&] {
            Dbf1->setValue("_naz_klien", client);
            Dbf1->setValue("_naz_rob", *name);
            Dbf1->setValue("_mail_kli", email);
        });
    } catch (...) {
        // The rename is undone only if it happened: the new file exists and the old one is gone.
        // The main window then reopens the old file with the names the row now holds.
        if (!sameFile && QFileInfo::exists(newPath) && !QFileInfo::exists(oldPath))
            fileops::renameNew(newPath, oldPath);
        if (open)
            Form1->ReopenJob(oldPath, Dbf1->value("_naz_klien"), Dbf1->value("_naz_rob"));
        throw;
    }
    if (open)
        Form1->ReopenJob(newPath, client, *name);
}

void TForm6::ToolButton4Click()
{
    // Repeats the button's enable rule, in case the handler is reached another way.
    if (listEmpty() || Dbf1->value("_status") != kStarted)
        return;
    if (ui().question(QStringLiteral("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek edycja dokumentu.")) !=
        UiServices::Answer::Yes)
        return;
    const std::optional<QString> finished = AskDate(QStringLiteral("Data zakończenia roboty"));
    if (!finished)
        return;
    // The main window stops editing before the row is marked finished.
    if (isOpenInMainWindow())
        Form1->JobEditable = false;
    writeFinishedJob(*Dbf1, *finished);
}
