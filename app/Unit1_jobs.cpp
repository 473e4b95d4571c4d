// Jobs in the main window: new, open, close.
#include "core/SafeNames.h"
#include "app/Unit1.h"
#include "app/Unit6.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QComboBox>
#include <QLineEdit>

// Does nothing when the search box is already empty; otherwise it empties the box and turns the
// job table's filter off.
void TForm1::EndSearch()
{
    if (!Edit1->text().isEmpty()) {
        Edit1->clear();
        Dbf1->setFiltered(false);
    }
}

// Opens the job table into Dbf1 through Job and puts the job's file name, in parentheses, after
// the base caption.
void TForm1::ReopenJob(const QString& path, const QString& client, const QString& job)
{
    Job.open(*Dbf1, path, client, job);
    setWindowTitle(BaseCaption() + QStringLiteral(" - (") + jobFileName(client, job) + QLatin1Char(')'));
}

void TForm1::NewJob()
{
    // A cancelled name prompt returns before anything changes.
    const auto name = AskName(QStringLiteral("Nowa robota"), QString());
    if (!name)
        return;
    EndSearch();
    const auto job = Form6->StartJob(*name);
    if (!job)
        return;
    ReopenJob(jobTablePath(job->client, job->job), job->client, job->job);
    // A new job has no materials yet, so both total panels (5 gross, 3 net, as in ShowTotals)
    // start at zero.
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
    Job.take(*Form6->Dbf1);
    ComboBox1->setEnabled(false);
    Edit1->setEnabled(false);
    Edit1->clear();
}

void TForm1::OpenJob()
{
    if (!Form6->Choose())
        return;
    EndSearch();
    // The job table is closed before the names are checked, so a name error returns with no job
    // open.
    Dbf1->close();
    const QString client = Form6->Dbf1->value("_naz_klien");
    const QString job = Form6->Dbf1->value("_naz_rob");
    if (const QString e = jobFileNameError(client, job); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    ReopenJob(Form6->JobFilePath(), client, job);
    Job.take(*Form6->Dbf1);
    ShowTotals();
    // Moves the cursor to the job's last row.
    Dbf1->last();
}

void TForm1::CloseJob()
{
    EndSearch();
    Dbf1->close();
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
}
