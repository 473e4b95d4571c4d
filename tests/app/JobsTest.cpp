#include "platform/data/TableStore.h"
#include "app/Unit1.h"
#include "platform/widgets/Unit2.h"
#include "platform/widgets/Unit31.h"
#include "app/Unit6.h"
#include "masterdata/Unit10.h"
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
#include <QToolButton>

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
        Dataset* ds = Form10->Dbf1;
        ds->append();
        ds->setValue("_naz_klien", name);
        ds->setValue("_email", email);
        ds->post();
    }

    // The modal steps of starting a job: name, client, date.
    static void scriptNewJob(ScriptedUi& s, const QString& job, const QString& client, QDate date = {2026, 12, 1})
    {
        s.expectModal("TForm2", [job](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nowa robota");
            EXPECT_TRUE(Form2->Edit1->text().isEmpty());
            Form2->Edit1->setText(job);
            Form2->Button1->click();
            return -1;
        });
        s.expectModal("TForm10", [client](QDialog*) {
            EXPECT_TRUE(Form10->Dbf1->locate("_naz_klien", client));
            Form10->Button1->click();
            return -1;
        });
        s.expectModal("TForm31", [date](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Data rozpoczęcia roboty");
            Form31->Calendar1->setSelectedDate(date);
            Form31->Button1->click();
            return -1;
        });
    }

    static void chooseJob(ScriptedUi& s, const QString& job)
    {
        s.expectModal("TForm6", [job](QDialog*) {
            EXPECT_TRUE(Form6->Dbf1->locate("_naz_rob", job));
            Form6->Button1->click();
            return -1;
        });
    }

    QJsonArray jobRows() const
    {
        return QJsonDocument::fromJson(dbfreadJson(path("datafile/roboty.dbf")).toUtf8()).object()["rows"].toArray();
    }
    QStringList dataFiles() const { return QDir(path("data")).entryList(QDir::Files); }
    QString caption() const { return Form1->windowTitle(); }
};

}  // namespace

TEST_F(JobsTest, NewOpenCloseRenameFinishDelete)
{
    ScriptedUi s;
    // New job KUCHNIA for ALFA: its table, the register row and the open job.
    scriptNewJob(s, "KUCHNIA", "ALFA");
    Form1->MenuNew->trigger();
    EXPECT_EQ(dataFiles(), QStringList{"ALFA KUCHNIA.dbf"});
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_EQ(Form1->JobName, "ALFA KUCHNIA");
    EXPECT_TRUE(Form1->JobEditable);
    EXPECT_TRUE(Form1->Dbf1->active());
    EXPECT_EQ(Form1->panelText(3), "0,00zł");
    EXPECT_EQ(Form1->panelText(5), "0,00zł");
    EXPECT_TRUE(Form1->toolButton(8)->isEnabled());
    // The search of the new, empty list waits for its first change.
    EXPECT_FALSE(Form1->Edit1->isEnabled());
    EXPECT_FALSE(Form1->ComboBox1->isEnabled());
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
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "ALFA"); return acceptDialog(Form10); });
    s.expectMessage("Robota „KUCHNIA” klienta „ALFA” już istnieje.");
    Form1->MenuNew->trigger();
    EXPECT_EQ(jobRows().size(), 1);

    // A name that would leave the data folder creates nothing.
    s.answerName("..\\..\\DATAFILE\\X");
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "ALFA"); return acceptDialog(Form10); });
    s.expectMessage("Niedozwolony znak „\\” w polu: nazwa roboty. Nazwa nie może zawierać znaków < > : \" / \\ | ? *.");
    Form1->MenuNew->trigger();
    EXPECT_EQ(dataFiles(), QStringList{"ALFA KUCHNIA.dbf"});

    // A second job for BETA, added in the register: the main window keeps ALFA KUCHNIA.
    s.expectModal("TForm6", cancelDialog);
    Form1->MenuOpen->trigger();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");

    scriptNewJob(s, "DOM", "BETA");
    Form6->ToolButton1->click();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_EQ(jobRows().size(), 2);

    // Close, then reopen ALFA KUCHNIA through the register.
    Form1->MenuClose->trigger();
    EXPECT_FALSE(Form1->Dbf1->active());
    EXPECT_EQ(caption(), "Zelvora v2.1.0");
    chooseJob(s, "KUCHNIA");
    Form1->MenuOpen->trigger();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (ALFA KUCHNIA.dbf)");
    EXPECT_TRUE(Form1->JobEditable);

    // Rename the open job to KOWALSKI JAN / ŁAZIENKA: file first, row after, reopened.
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", "KUCHNIA"));
    s.expectModal("TForm2", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edycja roboty");
        EXPECT_EQ(Form2->Edit1->text(), "KUCHNIA");
        Form2->Edit1->setText("ŁAZIENKA");
        return acceptDialog(Form2);
    });
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "KOWALSKI JAN"); return acceptDialog(Form10); });
    Form6->ToolButton3->click();
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (KOWALSKI JAN ŁAZIENKA.dbf)");
    EXPECT_EQ(Form1->JobName, "KOWALSKI JAN ŁAZIENKA");
    EXPECT_TRUE(Form1->Dbf1->active());
    EXPECT_EQ(dataFiles(), QStringList({"BETA DOM.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    r = jobRows()[0].toObject();
    EXPECT_EQ(r["_naz_klien"].toString(), "KOWALSKI JAN");
    EXPECT_EQ(r["_mail_kli"].toString(), "jan@example.pl");

    // Renaming the other job onto an existing name is refused; both stay as they are.
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", "DOM"));
    s.answerName("ŁAZIENKA");
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "KOWALSKI JAN"); return acceptDialog(Form10); });
    s.expectMessage("Robota „ŁAZIENKA” klienta „KOWALSKI JAN” już istnieje.");
    Form6->ToolButton3->click();
    EXPECT_EQ(jobRows()[1].toObject()["_naz_rob"].toString(), "DOM");
    // Renaming it while another job is open leaves the main window alone.
    s.answerName("GARAŻ");
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "BETA"); return acceptDialog(Form10); });
    Form6->ToolButton3->click();
    EXPECT_EQ(dataFiles(), QStringList({"BETA GARAŻ.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    EXPECT_EQ(caption(), "Zelvora v2.1.0 - (KOWALSKI JAN ŁAZIENKA.dbf)");

    // Finish the open job: it stays open, read-only; its row can no longer be renamed.
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", "ŁAZIENKA"));
    EXPECT_TRUE(Form6->ToolButton4->isEnabled());
    s.expectQuestion("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek edycja dokumentu.",
                     UiServices::Answer::Yes);
    s.answerDate({2026, 12, 10}, "Data zakończenia roboty");
    Form6->ToolButton4->click();
    EXPECT_FALSE(Form1->JobEditable);
    EXPECT_TRUE(Form1->Dbf1->active());
    EXPECT_FALSE(Form6->ToolButton4->isEnabled());
    r = jobRows()[0].toObject();
    EXPECT_EQ(r["_status"].toString(), "Zakończona");
    EXPECT_EQ(r["_data_zako"].toString(), "10.12.2026");
    s.expectMessage("Nie można edytować zakończonej roboty");
    Form6->ToolButton3->click();
    s.expectMessage("Robota zakończona. Nie można dodawać");
    Form1->MenuAdd->trigger();

    // Deleting another job leaves the open one; deleting the open one closes it. Files stay.
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", "GARAŻ"));
    s.expectQuestion("Czy chcesz usunąć GARAŻ z bazy danych?", UiServices::Answer::Yes);
    Form6->ToolButton2->click();
    EXPECT_TRUE(Form1->Dbf1->active());
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", "ŁAZIENKA"));
    s.expectQuestion("Czy chcesz usunąć ŁAZIENKA z bazy danych?", UiServices::Answer::No);
    Form6->ToolButton2->click();
    EXPECT_EQ(jobRows().size(), 1);
    s.expectQuestion("Czy chcesz usunąć ŁAZIENKA z bazy danych?", UiServices::Answer::Yes);
    Form6->ToolButton2->click();
    EXPECT_FALSE(Form1->Dbf1->active());
    EXPECT_EQ(caption(), "Zelvora v2.1.0");
    EXPECT_TRUE(jobRows().isEmpty());
    EXPECT_EQ(dataFiles(), QStringList({"BETA GARAŻ.dbf", "KOWALSKI JAN ŁAZIENKA.dbf"}));
    EXPECT_FALSE(Form6->Button1->isEnabled());
}

TEST_F(JobsTest, CancelAnywhereWritesNothingAndClosingClearsTheSearch)
{
    ScriptedUi s;
    s.expectModal("TForm2", cancelDialog);
    Form1->MenuNew->trigger();
    s.answerName("X");
    s.expectModal("TForm10", cancelDialog);
    Form1->MenuNew->trigger();
    s.answerName("X");
    s.expectModal("TForm10", [](QDialog*) { return acceptDialog(Form10); });
    s.expectModal("TForm31", cancelDialog);
    Form1->MenuNew->trigger();
    EXPECT_TRUE(jobRows().isEmpty());
    EXPECT_TRUE(dataFiles().isEmpty());

    scriptNewJob(s, "KUCHNIA", "ALFA");
    Form1->MenuNew->trigger();
    // A search is on when the job is closed from the button: it is cleared first.
    Form1->toolButton(20)->setEnabled(true);
    Form1->Edit1->setEnabled(true);
    Form1->Edit1->setText("COŚ");
    EXPECT_TRUE(Form1->Dbf1->filtered());
    Form1->toolButton(16)->click();
    EXPECT_TRUE(Form1->Edit1->text().isEmpty());
    EXPECT_FALSE(Form1->Dbf1->filtered());
    EXPECT_EQ(Form1->panelText(5), "0,00zł");

    // Opening a job whose table is missing reports it and leaves no job open.
    QFile::remove(path("data/ALFA KUCHNIA.dbf"));
    chooseJob(s, "KUCHNIA");
    s.expectError("Nie można otworzyć tabeli");
    Form1->MenuOpen->trigger();
    EXPECT_FALSE(Form1->Dbf1->active());
}

TEST_F(JobsTest, JobNameThatTheRegisterCannotHoldWholeIsRefused)
{
    // 100 letters fit the row and the row names the file; one more is refused before anything is written.
    const QString fits(100, QLatin1Char('D'));
    ScriptedUi s;
    scriptNewJob(s, fits, "ALFA");
    Form6->ToolButton1->click();
    ASSERT_EQ(jobRows().size(), 1);
    EXPECT_EQ(jobRows()[0].toObject()["_naz_rob"].toString(), fits);
    EXPECT_EQ(dataFiles(), QStringList{"ALFA " + fits + ".dbf"});
    chooseJob(s, fits);
    Form1->MenuOpen->trigger();
    EXPECT_TRUE(Form1->Dbf1->active());
    EXPECT_EQ(Form1->JobName, "ALFA " + fits);

    s.expectModal("TForm2", [fits](QDialog*) { Form2->Edit1->setText(fits + "X"); return acceptDialog(Form2); });
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "BETA"); return acceptDialog(Form10); });
    s.expectMessage("Nazwa roboty może mieć najwyżej 100 znaków.");
    Form1->MenuNew->trigger();
    EXPECT_EQ(jobRows().size(), 1);
    EXPECT_EQ(dataFiles().size(), 1);
    EXPECT_EQ(Form1->JobName, "ALFA " + fits);

    // A rename to a name too long changes neither the row nor the file.
    ASSERT_TRUE(Form6->Dbf1->locate("_naz_rob", fits));
    s.expectModal("TForm2", [fits](QDialog*) { Form2->Edit1->setText(fits + "X"); return acceptDialog(Form2); });
    s.expectModal("TForm10", [](QDialog*) { Form10->Dbf1->locate("_naz_klien", "ALFA"); return acceptDialog(Form10); });
    s.expectMessage("Nazwa roboty może mieć najwyżej 100 znaków.");
    Form6->ToolButton3->click();
    EXPECT_EQ(jobRows()[0].toObject()["_naz_rob"].toString(), fits);
    EXPECT_EQ(dataFiles(), QStringList{"ALFA " + fits + ".dbf"});
    EXPECT_TRUE(Form1->Dbf1->active());
}

TEST_F(JobsTest, TabGoesAlongTheToolBarThenTheGridAndTheButtons)
{
    Form6->show();
    QStringList chain;
    QWidget* w = Form6;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != Form6);
    Form6->hide();
    EXPECT_EQ(chain, QStringList({"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4", "DBGrid1", "Button1", "Button2"}));
}
