#include "core/SafeNames.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/DateDialog.h"
#include "app/JobsWindow.h"
#include "masterdata/ClientsWindow.h"
#include "platform/widgets/DbGrid.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

class JobsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addClient("ALFA", "alfa@example.pl");
        addClient("BETA", "beta@example.pl");
        addClient("KOWALSKI JAN", "jan@example.pl");
    }

    static void addClient(const QString& name, const QString& email)
    {
        Dataset* ds = clientsWindow->listTable;
        ds->append();
        ds->setValue("_naz_klien", name);
        ds->setValue("_email", email);
        ds->post();
    }

    // The modal steps of starting a job: name, client, date.
    static void scriptNewJob(ScriptedUi& s, const QString& job, const QString& client, QDate date = {2026, 12, 1})
    {
        s.expectModal("NameDialog", [job](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nowa robota");
            EXPECT_TRUE(nameDialog->nameEdit->text().isEmpty());
            nameDialog->nameEdit->setText(job);
            nameDialog->okButton->click();
            return -1;
        });
        s.expectModal("ClientsWindow", [client](QDialog*) {
            EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", client));
            clientsWindow->okButton->click();
            return -1;
        });
        s.expectModal("DateDialog", [date](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Data rozpoczęcia roboty");
            dateDialog->calendar->setSelectedDate(date);
            dateDialog->okButton->click();
            return -1;
        });
    }

    static void chooseJob(ScriptedUi& s, const QString& job)
    {
        s.expectModal("JobsWindow", [job](QDialog*) {
            EXPECT_TRUE(jobsWindow->listTable->locate("_naz_rob", job));
            jobsWindow->okButton->click();
            return -1;
        });
    }

    QJsonArray jobRows() const
    {
        return QJsonDocument::fromJson(dbfreadJson(path("datafile/roboty.dbf")).toUtf8()).object()["rows"].toArray();
    }
    QStringList dataFiles() const { return QDir(path("data")).entryList(QDir::Files); }
    QString caption() const { return mainWindow->windowTitle(); }
};

}  // namespace

TEST_F(JobsTest, NewOpenCloseRenameFinishDelete)
{
    ScriptedUi s;
    // New job KUCHNIA for ALFA: its table, the register row and the open job.
    scriptNewJob(s, "KUCHNIA", "ALFA");
    mainWindow->newJobAction->trigger();
    EXPECT_EQ(dataFiles(), QStringList{"ALFA KUCHNIA.dbf"});
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_EQ(mainWindow->jobName, "ALFA KUCHNIA");
    EXPECT_TRUE(mainWindow->jobEditable);
    EXPECT_TRUE(mainWindow->materialsTable->active());
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "0,00zł");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::GrossTotal), "0,00zł");
    EXPECT_TRUE(mainWindow->toolButton("addMaterialButton")->isEnabled());
    // The search of the new, empty list waits for its first change.
    EXPECT_FALSE(mainWindow->searchEdit->isEnabled());
    EXPECT_FALSE(mainWindow->searchColumnCombo->isEnabled());
    QJsonArray rows = jobRows();
    ASSERT_EQ(rows.size(), 1);
    QJsonObject r = rows[0].toObject();
    EXPECT_EQ(r["_data_rozp"].toString(), "01.12.2026");
    EXPECT_EQ(r["_status"].toString(), "Rozpoczęta");
    EXPECT_EQ(r["_naz_klien"].toString(), "ALFA");
    EXPECT_EQ(r["_naz_rob"].toString(), "KUCHNIA");
    EXPECT_EQ(r["_mail_kli"].toString(), "alfa@example.pl");
    EXPECT_EQ(r["_stat_send"].toString(), "Nie wysłane");
    EXPECT_EQ(r["_data_zako"].toString(), "");

    // The same job again is refused with a reason; nothing changes.
    s.answerName("KUCHNIA");
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "ALFA"); return acceptDialog(clientsWindow); });
    s.expectMessage("Robota „KUCHNIA” klienta „ALFA” już istnieje.");
    mainWindow->newJobAction->trigger();
    EXPECT_EQ(jobRows().size(), 1);

    // A name that would leave the data folder creates nothing.
    s.answerName("..\\..\\DATAFILE\\X");
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "ALFA"); return acceptDialog(clientsWindow); });
    s.expectMessage("Niedozwolony znak „\\” w polu: nazwa roboty. Nazwa nie może zawierać znaków < > : \" / \\ | ? *.");
    mainWindow->newJobAction->trigger();
    EXPECT_EQ(dataFiles(), QStringList{"ALFA KUCHNIA.dbf"});

    // A second job for BETA, added in the register: the main window keeps ALFA KUCHNIA.
    s.expectModal("JobsWindow", cancelDialog);
    mainWindow->openJobAction->trigger();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");

    scriptNewJob(s, "DOM", "BETA");
    jobsWindow->addRowButton->click();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_EQ(jobRows().size(), 2);

    // Close, then reopen ALFA KUCHNIA through the register.
    mainWindow->closeJobAction->trigger();
    EXPECT_FALSE(mainWindow->materialsTable->active());
    EXPECT_EQ(caption(), "Zelvora v2.1.0");
    chooseJob(s, "KUCHNIA");
    mainWindow->openJobAction->trigger();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_TRUE(mainWindow->jobEditable);

    // Rename the open job to KOWALSKI JAN / ŁAZIENKA: file first, row after, reopened.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "KUCHNIA"));
    s.expectModal("NameDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edycja roboty");
        EXPECT_EQ(nameDialog->nameEdit->text(), "KUCHNIA");
        nameDialog->nameEdit->setText("ŁAZIENKA");
        return acceptDialog(nameDialog);
    });
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN"); return acceptDialog(clientsWindow); });
    jobsWindow->editRowButton->click();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (KOWALSKI JAN ŁAZIENKA.dbf)");
    EXPECT_EQ(mainWindow->jobName, "KOWALSKI JAN ŁAZIENKA");
    EXPECT_TRUE(mainWindow->materialsTable->active());
    EXPECT_EQ(dataFiles(), QStringList({"BETA DOM.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    r = jobRows()[0].toObject();
    EXPECT_EQ(r["_naz_klien"].toString(), "KOWALSKI JAN");
    EXPECT_EQ(r["_mail_kli"].toString(), "jan@example.pl");

    // Renaming the other job onto an existing name is refused; both stay as they are.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "DOM"));
    s.answerName("ŁAZIENKA");
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "KOWALSKI JAN"); return acceptDialog(clientsWindow); });
    s.expectMessage("Robota „ŁAZIENKA” klienta „KOWALSKI JAN” już istnieje.");
    jobsWindow->editRowButton->click();
    EXPECT_EQ(jobRows()[1].toObject()["_naz_rob"].toString(), "DOM");
    // Renaming it while another job is open leaves the main window alone.
    s.answerName("GARAŻ");
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "BETA"); return acceptDialog(clientsWindow); });
    jobsWindow->editRowButton->click();
    EXPECT_EQ(dataFiles(), QStringList({"BETA GARAŻ.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (KOWALSKI JAN ŁAZIENKA.dbf)");

    // Finish the open job: it stays open, read-only; its row can no longer be renamed.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "ŁAZIENKA"));
    EXPECT_TRUE(jobsWindow->finishJobButton->isEnabled());
    s.expectQuestion("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek edycja dokumentu.",
                     UiServices::Answer::Yes);
    s.answerDate({2026, 12, 10}, "Data zakończenia roboty");
    jobsWindow->finishJobButton->click();
    EXPECT_FALSE(mainWindow->jobEditable);
    EXPECT_TRUE(mainWindow->materialsTable->active());
    EXPECT_FALSE(jobsWindow->finishJobButton->isEnabled());
    r = jobRows()[0].toObject();
    EXPECT_EQ(r["_status"].toString(), "Zakończona");
    EXPECT_EQ(r["_data_zako"].toString(), "10.12.2026");
    s.expectMessage("Nie można edytować zakończonej roboty");
    jobsWindow->editRowButton->click();
    s.expectMessage("Robota zakończona. Nie można dodawać");
    mainWindow->addMaterialAction->trigger();

    // Deleting another job leaves the open one; deleting the open one closes it. Files stay.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "GARAŻ"));
    s.expectQuestion("Czy chcesz usunąć GARAŻ z bazy danych?", UiServices::Answer::Yes);
    jobsWindow->deleteRowButton->click();
    EXPECT_TRUE(mainWindow->materialsTable->active());
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "ŁAZIENKA"));
    s.expectQuestion("Czy chcesz usunąć ŁAZIENKA z bazy danych?", UiServices::Answer::No);
    jobsWindow->deleteRowButton->click();
    EXPECT_EQ(jobRows().size(), 1);
    s.expectQuestion("Czy chcesz usunąć ŁAZIENKA z bazy danych?", UiServices::Answer::Yes);
    jobsWindow->deleteRowButton->click();
    EXPECT_FALSE(mainWindow->materialsTable->active());
    EXPECT_EQ(caption(), "Zelvora v2.1.0");
    EXPECT_TRUE(jobRows().isEmpty());
    EXPECT_EQ(dataFiles(), QStringList({"BETA GARAŻ.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    EXPECT_FALSE(jobsWindow->okButton->isEnabled());
}

TEST_F(JobsTest, CancelAnywhereWritesNothingAndClosingClearsTheSearch)
{
    ScriptedUi s;
    s.expectModal("NameDialog", cancelDialog);
    mainWindow->newJobAction->trigger();
    s.answerName("X");
    s.expectModal("ClientsWindow", cancelDialog);
    mainWindow->newJobAction->trigger();
    s.answerName("X");
    s.expectModal("ClientsWindow", [](QDialog*) { return acceptDialog(clientsWindow); });
    s.expectModal("DateDialog", cancelDialog);
    mainWindow->newJobAction->trigger();
    EXPECT_TRUE(jobRows().isEmpty());
    EXPECT_TRUE(dataFiles().isEmpty());

    scriptNewJob(s, "KUCHNIA", "ALFA");
    mainWindow->newJobAction->trigger();
    // A search is on when the job is closed from the button: it is cleared first.
    mainWindow->toolButton("searchButton")->setEnabled(true);
    mainWindow->searchEdit->setEnabled(true);
    mainWindow->searchEdit->setText("COŚ");
    EXPECT_TRUE(mainWindow->materialsTable->filtered());
    mainWindow->toolButton("closeJobButton")->click();
    EXPECT_TRUE(mainWindow->searchEdit->text().isEmpty());
    EXPECT_FALSE(mainWindow->materialsTable->filtered());
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::GrossTotal), "0,00zł");

    // Opening a job whose table is missing reports it and leaves no job open.
    QFile::remove(path("data/ALFA KUCHNIA.dbf"));
    chooseJob(s, "KUCHNIA");
    s.expectError("Nie można otworzyć tabeli");
    mainWindow->openJobAction->trigger();
    EXPECT_FALSE(mainWindow->materialsTable->active());
}

TEST_F(JobsTest, JobNameThatTheRegisterCannotHoldWholeIsRefused)
{
    // 100 letters fit the row and the row names the file; one more is refused before anything is written.
    const QString fits(100, QLatin1Char('D'));
    ScriptedUi s;
    scriptNewJob(s, fits, "ALFA");
    jobsWindow->addRowButton->click();
    ASSERT_EQ(jobRows().size(), 1);
    EXPECT_EQ(jobRows()[0].toObject()["_naz_rob"].toString(), fits);
    EXPECT_EQ(dataFiles(), QStringList{"ALFA " + fits + ".dbf"});
    chooseJob(s, fits);
    mainWindow->openJobAction->trigger();
    EXPECT_TRUE(mainWindow->materialsTable->active());
    EXPECT_EQ(mainWindow->jobName, "ALFA " + fits);

    // A name too long is still refused before anything is written (here set by code past the
    // box's limit, as an older caller could).
    s.expectModal("NameDialog", [fits](QDialog*) {
        nameDialog->nameEdit->setMaxLength(32767);
        nameDialog->nameEdit->setText(fits + "X");
        return acceptDialog(nameDialog);
    });
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "BETA"); return acceptDialog(clientsWindow); });
    s.expectMessage("Nazwa roboty może mieć najwyżej 100 znaków.");
    mainWindow->newJobAction->trigger();
    EXPECT_EQ(jobRows().size(), 1);
    EXPECT_EQ(dataFiles().size(), 1);
    EXPECT_EQ(mainWindow->jobName, "ALFA " + fits);

    // A rename to a name too long changes neither the row nor the file.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", fits));
    s.expectModal("NameDialog", [fits](QDialog*) {
        nameDialog->nameEdit->setMaxLength(32767);
        nameDialog->nameEdit->setText(fits + "X");
        return acceptDialog(nameDialog);
    });
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "ALFA"); return acceptDialog(clientsWindow); });
    s.expectMessage("Nazwa roboty może mieć najwyżej 100 znaków.");
    jobsWindow->editRowButton->click();
    EXPECT_EQ(jobRows()[0].toObject()["_naz_rob"].toString(), fits);
    EXPECT_EQ(dataFiles(), QStringList{"ALFA " + fits + ".dbf"});
    EXPECT_TRUE(mainWindow->materialsTable->active());
}

// The name box of a new job (from the main window and from the register) and of a rename takes
// no more than the register row and the job's file name hold: the 101st key is not taken, so a
// name is never refused after the client was chosen.
TEST_F(JobsTest, TheNameBoxStopsAtWhatTheJobFileCanHold)
{
    const QString typed(kJobNameWidth + 20, QLatin1Char('D'));
    const QString kept = typed.left(kJobNameWidth);
    // Types `name` key by key into the focused name box and confirms it.
    auto typeLong = [](const QString& caption, const QString& name, const QString& want) {
        return [=](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), caption);
            nameDialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(nameDialog));
            nameDialog->nameEdit->setFocus(Qt::TabFocusReason);
            nameDialog->nameEdit->selectAll();
            QTest::keyClicks(nameDialog->nameEdit, name);
            EXPECT_EQ(nameDialog->nameEdit->text(), want);
            return acceptDialog(nameDialog);
        };
    };
    struct Case {
        const char* how;
        std::function<void()> start;
        QString client;
        QString want;
    };
    const QString edited = QString(kJobNameWidth, QLatin1Char('E'));
    const Case cases[] = {
        {"main window", [] { mainWindow->newJobAction->trigger(); }, "ALFA", kept},
        {"jobs register", [] { jobsWindow->addRowButton->click(); }, "BETA", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedUi s;
        s.expectModal("NameDialog", typeLong("Nowa robota", typed, c.want));
        s.expectModal("ClientsWindow", [c](QDialog*) { clientsWindow->listTable->locate("_naz_klien", c.client); return acceptDialog(clientsWindow); });
        s.answerDate(QDate(2026, 12, 1));
        c.start();
        EXPECT_TRUE(s.done());
        EXPECT_TRUE(dataFiles().contains(c.client + " " + c.want + ".dbf"));
    }
    ASSERT_EQ(jobRows().size(), 2);
    EXPECT_EQ(jobRows()[0].toObject()["_naz_rob"].toString(), kept);

    // A rename: the box holds the stored name and takes no key past the limit.
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_klien", "BETA"));
    ScriptedUi s;
    s.expectModal("NameDialog", typeLong("Edycja roboty", edited + "EEEE", edited));
    s.expectModal("ClientsWindow", [](QDialog*) { clientsWindow->listTable->locate("_naz_klien", "BETA"); return acceptDialog(clientsWindow); });
    jobsWindow->editRowButton->click();
    EXPECT_TRUE(s.done());
    EXPECT_TRUE(dataFiles().contains("BETA " + edited + ".dbf"));
}

TEST_F(JobsTest, TabGoesAlongTheToolBarThenTheGridAndTheButtons)
{
    jobsWindow->show();
    QStringList chain;
    QWidget* w = jobsWindow;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != jobsWindow);
    jobsWindow->hide();
    EXPECT_EQ(chain, QStringList({"addRowButton", "deleteRowButton", "editRowButton", "finishJobButton", "listGrid", "okButton", "cancelButton"}));
}
