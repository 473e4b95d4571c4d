// Jobs in the main window: new, open, close.
#include "core/SafeNames.h"
#include "app/Unit1.h"
#include "platform/Unit2.h"
#include "platform/ProgramDir.h"
#include "app/Unit6.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kStarted = QStringLiteral("Rozpoczęta");
}

void TForm1::EndSearch()
{
    if (!Edit1->text().isEmpty()) {
        Edit1->clear();
        Dbf1->setFiltered(false);
    }
}

void TForm1::ReopenJob(const QString& path, const QString& client, const QString& job)
{
    Dbf1->close();
    Dbf1->setFilePath(path);
    Dbf1->open();
    setWindowTitle(BaseCaption() + QStringLiteral(" - (") + jobFileName(client, job) + QLatin1Char(')'));
    JobName = client + QLatin1Char(' ') + job;
}

void TForm1::NewJob()
{
    const auto name = Form2->AskName(QStringLiteral("Nowa robota"), QString());
    if (!name)
        return;
    EndSearch();
    const auto job = Form6->StartJob(*name);
    if (!job)
        return;
    ReopenJob(programPath(catalogue::jobTable(job->client, job->job)), job->client, job->job);
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
    JobRow = Form6->Dbf1->bookmark();
    ComboBox1->setEnabled(false);
    Edit1->setEnabled(false);
    Edit1->clear();
    JobEditable = Form6->Dbf1->value("_status") == kStarted;
}

void TForm1::OpenJob()
{
    if (!Form6->Choose())
        return;
    EndSearch();
    Dbf1->close();
    const QString client = Form6->Dbf1->value("_naz_klien");
    const QString job = Form6->Dbf1->value("_naz_rob");
    if (const QString e = jobFileNameError(client, job); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    ReopenJob(Form6->JobFilePath(), client, job);
    JobRow = Form6->Dbf1->bookmark();
    ShowTotals();
    Dbf1->last();
    JobEditable = Form6->Dbf1->value("_status") == kStarted;
}

void TForm1::CloseJob()
{
    EndSearch();
    Dbf1->close();
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
}
