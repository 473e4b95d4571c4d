// Jobs in the main window: new, open, close.
#include "core/SafeNames.h"
#include "app/MainWindow.h"
#include "app/JobsWindow.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QComboBox>
#include <QLineEdit>

void MainWindow::EndSearch()
{
    if (!searchEdit->text().isEmpty()) {
        searchEdit->clear();
        materialsTable->setFiltered(false);
    }
}

void MainWindow::ReopenJob(const QString& path, const QString& client, const QString& job)
{
    Job.open(*materialsTable, path, client, job);
    setWindowTitle(BaseCaption() + QStringLiteral(" - (") + jobFileName(client, job) + QLatin1Char(')'));
}

void MainWindow::NewJob()
{
    const auto name = AskName(QStringLiteral("Nowa robota"), QString(), kJobNameWidth);
    if (!name)
        return;
    EndSearch();
    const auto job = jobsWindow->StartJob(*name);
    if (!job)
        return;
    ReopenJob(jobTablePath(job->client, job->job), job->client, job->job);
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
    Job.take(*jobsWindow->listTable);
    searchColumnCombo->setEnabled(false);
    searchEdit->setEnabled(false);
    searchEdit->clear();
}

void MainWindow::OpenJob()
{
    if (!jobsWindow->Choose())
        return;
    EndSearch();
    materialsTable->close();
    const QString client = jobsWindow->listTable->value("_naz_klien");
    const QString job = jobsWindow->listTable->value("_naz_rob");
    if (const QString e = jobFileNameError(client, job); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    ReopenJob(jobsWindow->JobFilePath(), client, job);
    Job.take(*jobsWindow->listTable);
    ShowTotals();
    materialsTable->last();
}

void MainWindow::CloseJob()
{
    EndSearch();
    materialsTable->close();
    setPanelText(5, QStringLiteral("0,00zł"));
    setPanelText(3, QStringLiteral("0,00zł"));
}
