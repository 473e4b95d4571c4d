// Jobs in the main window: new, open, close.
#include "core/SafeNames.h"
#include "app/MainWindow.h"
#include "app/JobsWindow.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QComboBox>
#include <QLineEdit>

// Clears the search box and lifts the table's filter only when the box holds text; with an empty
// box the filter state is left untouched.
void MainWindow::endSearch()
{
    if (!searchEdit->text().isEmpty()) {
        searchEdit->clear();
        materialsTable->setFiltered(false);
    }
}

void MainWindow::reopenJob(const QString& path, const QString& client, const QString& job)
{
    // The job table is opened in the materials dataset before the caption is set, so the title
    // names the job whose rows the grid now shows.
    currentJob.open(*materialsTable, path, client, job);
    setWindowTitle(baseCaption() + QStringLiteral(" - (") + jobFileName(client, job) + QLatin1Char(')'));
}

void MainWindow::newJob()
{
    // An unconfirmed name dialog gives nothing and ends here, before the search is cleared or a
    // job is started.
    const auto name = askName(QStringLiteral("Nowa robota"), QString(), kJobNameWidth);
    if (!name)
        return;
    endSearch();
    // startJob can also give nothing; the window then stays as it was, apart from the cleared
    // search.
    const auto job = jobsWindow->startJob(*name);
    if (!job)
        return;
    reopenJob(jobTablePath(job->client, job->job), job->client, job->job);
    // A freshly started job has no rows, so both totals are set to zero directly instead of being
    // summed.
    setPanelText(StatusPanel::GrossTotal, QStringLiteral("0,00zł"));
    setPanelText(StatusPanel::NetTotal, QStringLiteral("0,00zł"));
    // The job's state is taken from the jobs register's list table once its table is open.
    currentJob.take(*jobsWindow->listTable);
    // The search controls stay disabled while the new job's list is empty.
    searchColumnCombo->setEnabled(false);
    searchEdit->setEnabled(false);
    searchEdit->clear();
}

void MainWindow::openJob()
{
    if (!jobsWindow->choose())
        return;
    endSearch();
    // The previous job's table is closed before the names are checked, so a name error leaves no
    // job open.
    materialsTable->close();
    const QString client = jobsWindow->listTable->value("_naz_klien");
    const QString job = jobsWindow->listTable->value("_naz_rob");
    // A non-empty message means the client and job names can't form a job file name; it is shown
    // and nothing is opened.
    if (const QString e = jobFileNameError(client, job); !e.isEmpty()) {
        ui().message(e);
        return;
    }
    reopenJob(jobsWindow->jobFilePath(), client, job);
    currentJob.take(*jobsWindow->listTable);
    showTotals();
    // The totals are shown first, then the cursor moves to the last row.
    materialsTable->last();
}

void MainWindow::closeJob()
{
    endSearch();
    materialsTable->close();
    setPanelText(StatusPanel::GrossTotal, QStringLiteral("0,00zł"));
    setPanelText(StatusPanel::NetTotal, QStringLiteral("0,00zł"));
}
