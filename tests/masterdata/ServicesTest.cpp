/*
 * Tests the services register window and its service editor through the shared `servicesWindow`
 * and `serviceEditor` objects. Each modal dialog is answered by a `ScriptedUi` handler that is
 * registered before the call that opens it, such as `addRow`, `editCurrentRow` or `chooseService`;
 * handlers are used in the order they were registered. Results are checked in two places: in
 * `service.dbf` as python3-dbfread reads it through `tableRows`, and in what the grid and buttons
 * show. Prices are text with a decimal comma, and the gross price is the net price raised by the
 * VAT rate, rounded to two decimals.
 */
#include "app/MainWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ServiceEditor.h"
#include "masterdata/ServicesWindow.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {
// Writes a row straight into the table through `writeRow`, without the editor, so a test can start
// from known rows. One of those rows has a gross price that does not follow from its net price and
// rate.
void addDirect(const QString& name, const QString& net, const QString& vat, const QString& gross)
{
    // The four fields are set as text, in the same comma form that `tableRows` later gives back.
    servicesWindow->writeRow(true, [&] {
        servicesWindow->listTable->setValue("_service", name);
        servicesWindow->listTable->setValue("_cena_nett", net);
        servicesWindow->listTable->setValue("_vat", vat);
        servicesWindow->listTable->setValue("_cena_brut", gross);
    });
}

// Returns the first row whose `_service` equals `name` exactly. If there is none it returns an
// empty object, so a missing row shows up as an empty string in the following `EXPECT_EQ`.
QJsonObject rowNamed(const QJsonArray& rows, const QString& name)
{
    for (const auto& r : rows)
        if (r.toObject()["_service"].toString() == name)
            return r.toObject();
    return {};
}

// Replaces an edit's whole text by typing, as the user does after selecting it.
void retype(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Types text holding Polish letters (QTest::keyClicks cannot send them).
void typePolish(QLineEdit* e, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Finds the OK button by the object name "okButton", as `pressOk` does.
bool okEnabled(QDialog* d) { return d->findChild<QPushButton*>("okButton")->isEnabled(); }
}  // namespace

// Fixture for all the services tests; `table()` places the services table under the path that
// `path()` gives.
class ServicesTest : public AppTest {
protected:
    QString table() const { return path("datafile/service.dbf"); }
    // If the file cannot be opened this returns empty bytes. `CancelWritesNothing` compares these
    // raw bytes before and after.
    QByteArray fileBytes() const
    {
        QFile f(table());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Neither name added here contains "MONTAŻ", so the filtered list is empty and the editor opens
// with the search text as the name. The rate defaults to 23, both prices to 0,00, and the gross
// edit is disabled because it is only computed. Net 150,00 at 23% gives VAT 34,50 and gross
// 184,50.
TEST_F(ServicesTest, AddTakesTheSearchTextAndShowsTheNewServiceLastWithTheFilterOff)
{
    addDirect("POMIAR INSTALACJI", "200,00", "23", "246,00");
    addDirect("WYMIANA GNIAZDA", "50,00", "8", "54,00");
    servicesWindow->searchEdit->setText("MONTAŻ");
    ASSERT_TRUE(servicesWindow->listTable->isEmpty());

    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Dodawanie nowej usługi");
        EXPECT_EQ(serviceEditor->nameEdit->text(), "MONTAŻ");
        EXPECT_EQ(serviceEditor->vatRateEdit->text(), "23");
        EXPECT_EQ(serviceEditor->netPriceEdit->text(), "0,00");
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "0,00");
        EXPECT_FALSE(serviceEditor->grossPriceEdit->isEnabled());
        QTest::keyClicks(serviceEditor->nameEdit, " rozdzielnicy");
        retype(serviceEditor->netPriceEdit, "150,00");
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "184,50");
        EXPECT_EQ(serviceEditor->vatAmount, "34,50");
        return pressOk(d);
    });
    // Returns once the handler above has pressed OK and the editor has closed.
    servicesWindow->addRow();

    // The new service is appended after the two direct rows, so it is `rows[2]` of 3.
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject r = rows[2].toObject();
    EXPECT_EQ(r["_service"].toString(), "MONTAŻ ROZDZIELNICY");
    EXPECT_EQ(r["_cena_nett"].toString(), "150,00");
    EXPECT_EQ(r["_vat"].toString(), "23");
    EXPECT_EQ(r["_cena_brut"].toString(), "184,50");
    // The search box is emptied, every service shows again, and the new one is current.
    EXPECT_TRUE(servicesWindow->searchEdit->text().isEmpty());
    EXPECT_FALSE(servicesWindow->listTable->filtered());
    EXPECT_EQ(servicesWindow->listTable->recordCount(), 3);
    // `recNo` 2 is the same record as `rows[2]`: the new row is current once the filter is off.
    EXPECT_EQ(servicesWindow->listTable->recNo(), 2);
    EXPECT_EQ(servicesWindow->listTable->value("_service"), "MONTAŻ ROZDZIELNICY");
    EXPECT_TRUE(servicesWindow->okButton->isEnabled());
}

// Each case is net × (100 + rate) / 100 rounded to two decimals. For example, 10,01 @ 23 = 12,3123
// → 12,31; 0,01 @ 23 = 0,0123 → 0,01; 99,99 @ 1 = 100,9899 → 100,99. The rate "05" counts as 5,
// and a net price with no decimals is accepted.
TEST_F(ServicesTest, GrossPriceFollowsNetPriceAndRate)
{
    struct Case {
        const char* net;
        const char* rate;
        const char* gross;
    };
    const Case cases[] = {
        {"150,00", "23", "184,50"}, {"150,00", "8", "162,00"}, {"10,01", "23", "12,31"},
        {"10,50", "8", "11,34"},    {"0,01", "23", "0,01"},    {"100,00", "100", "200,00"},
        {"100,00", "05", "105,00"}, {"100", "5", "105,00"},    {"99,99", "1", "100,99"},
    };
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [&](QDialog* d) {
        for (const Case& c : cases) {
            // The net price is typed, then the rate, then the net price again, so the gross is
            // checked after a change in either edit.
            retype(serviceEditor->netPriceEdit, c.net);
            retype(serviceEditor->vatRateEdit, c.rate);
            EXPECT_EQ(serviceEditor->grossPriceEdit->text(), c.gross) << c.net << " @ " << c.rate;
            // The same whichever of the two is typed last.
            retype(serviceEditor->netPriceEdit, c.net);
            EXPECT_EQ(serviceEditor->grossPriceEdit->text(), c.gross) << c.net << " @ " << c.rate;
        }
        // Emptied fields come back with their defaults, selected, and the gross price follows.
        retype(serviceEditor->netPriceEdit, "40");
        // Clearing the rate puts "23" back and selects it, so the next keys replace it. 40 × 1,23
        // = 49,20. Clearing the net price likewise gives "0,00", selected, and a gross of 0,00.
        serviceEditor->vatRateEdit->clear();
        EXPECT_EQ(serviceEditor->vatRateEdit->text(), "23");
        EXPECT_EQ(serviceEditor->vatRateEdit->selectedText(), "23");
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "49,20");
        serviceEditor->netPriceEdit->clear();
        EXPECT_EQ(serviceEditor->netPriceEdit->text(), "0,00");
        EXPECT_EQ(serviceEditor->netPriceEdit->selectedText(), "0,00");
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "0,00");
        return cancelDialog(d);
    });
    // Opens the editor for a new service; the handler cancels, so nothing is stored.
    servicesWindow->addRow();
}

// With the search "POMIAR", the only row left is POMIAR RCD, and it is current. The editor opens
// with the title "Edycja usługi", the row's values and the stored gross 36,90. Changing the rate
// to 8 gives 30 × 1,08 = 32,40.
TEST_F(ServicesTest, EditShowsTheStoredGrossUntilAPriceChangesAndWritesBack)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "23", "36,90");
    servicesWindow->searchEdit->setText("POMIAR");
    ASSERT_EQ(servicesWindow->listTable->value("_service"), "POMIAR RCD");
    {
        ScriptedUi ui;
        ui.expectModal("ServiceEditor", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edycja usługi");
            EXPECT_EQ(serviceEditor->nameEdit->text(), "POMIAR RCD");
            EXPECT_EQ(serviceEditor->vatRateEdit->text(), "23");
            EXPECT_EQ(serviceEditor->netPriceEdit->text(), "30,00");
            EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "36,90");
            EXPECT_TRUE(okEnabled(d));
            serviceEditor->nameEdit->setText("BADANIE WYŁĄCZNIKA RCD");
            retype(serviceEditor->vatRateEdit, "8");
            EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "32,40");
            return pressOk(d);
        });
        // Edits the current row of the filtered table.
        servicesWindow->editCurrentRow();
    }
    QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 2);
    // The edit overwrites the row in place: there are still two rows, and the order is unchanged.
    EXPECT_EQ(rows[1].toObject()["_service"].toString(), "BADANIE WYŁĄCZNIKA RCD");
    EXPECT_EQ(rows[1].toObject()["_cena_nett"].toString(), "30,00");
    EXPECT_EQ(rows[1].toObject()["_vat"].toString(), "8");
    EXPECT_EQ(rows[1].toObject()["_cena_brut"].toString(), "32,40");
    EXPECT_EQ(rowNamed(rows, "MONTAŻ OPRAWY")["_cena_brut"].toString(), "98,40");
    // The filter is left as it was: the renamed service stays in view until the next search.
    EXPECT_EQ(servicesWindow->searchEdit->text(), "POMIAR");
    EXPECT_TRUE(servicesWindow->listTable->filtered());
    // The filter is not applied again after the edit, so the renamed row stays in view even though
    // its new name does not contain "POMIAR".
    EXPECT_EQ(gridColumn(servicesWindow->listGrid, 0), QStringList({"BADANIE WYŁĄCZNIKA RCD"}));

    // A stored gross price that does not match is shown as stored, and written back as shown
    // when only the name changes.
    addDirect("STARA USŁUGA", "10,00", "23", "12,00");
    // Clearing the search lifts the filter, so `locate` can reach the row just added. At 23%,
    // 10,00 would give 12,30, but the stored gross is 12,00.
    servicesWindow->searchEdit->clear();
    ASSERT_TRUE(servicesWindow->listTable->locate("_service", "STARA USŁUGA"));
    {
        ScriptedUi ui;
        ui.expectModal("ServiceEditor", [](QDialog* d) {
            EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "12,00");
            QTest::keyClicks(serviceEditor->nameEdit, " 2");
            return pressOk(d);
        });
        // A double click opens the same editor as editing. Only the name changes, so the stored
        // 12,00 is written back as shown rather than recomputed.
        servicesWindow->editOnDoubleClick();
    }
    EXPECT_EQ(rowNamed(tableRows(table()), "STARA USŁUGA 2")["_cena_brut"].toString(), "12,00");
}

// The first handler serves `addRow` and the second serves `editCurrentRow`, in the order they were
// registered. One closes through `cancelDialog`, the other through the Anuluj button. Whole file
// bytes are compared, so no header, count or row change is allowed.
TEST_F(ServicesTest, CancelWritesNothing)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    const QByteArray before = fileBytes();
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [](QDialog* d) {
        serviceEditor->nameEdit->setText("NOWA");
        retype(serviceEditor->netPriceEdit, "10");
        return cancelDialog(d);
    });
    ui.expectModal("ServiceEditor", [](QDialog* d) {
        retype(serviceEditor->nameEdit, "INNA NAZWA");
        retype(serviceEditor->vatRateEdit, "8");
        d->findChild<QPushButton*>("cancelButton")->click();
        return -1;
    });
    servicesWindow->addRow();
    servicesWindow->editCurrentRow();
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(servicesWindow->listTable->recordCount(), 1);
}

// The question names the current row. The answer No leaves both rows in place; Yes removes MONTAŻ
// OPRAWY.
TEST_F(ServicesTest, DeleteAsksWithTheNameAndActsOnlyOnYes)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "23", "36,90");
    ASSERT_TRUE(servicesWindow->listTable->locate("_service", "MONTAŻ OPRAWY"));
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć MONTAŻ OPRAWY z bazy danych?", UiServices::Answer::No);
        servicesWindow->deleteCurrentRow();
    }
    EXPECT_EQ(tableRows(table()).size(), 2);
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć MONTAŻ OPRAWY z bazy danych?", UiServices::Answer::Yes);
        servicesWindow->deleteCurrentRow();
    }
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_service"].toString(), "POMIAR RCD");
    // The read with the second argument set to true gives back exactly the one deleted row. So the
    // deleted record is still in the file, while the plain read above no longer lists it.
    const QJsonArray deleted = QJsonDocument::fromJson(dbfreadJson(table(), true).toUtf8()).object()["rows"].toArray();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject()["_service"].toString(), "MONTAŻ OPRAWY");
}

// The search matches any part of the name, case-sensitively. "MONTAŻ" finds DEMONTAŻ OPRAWY as
// well as MONTAŻ OPRAWY, but not "montaż gniazda". OK, edit and delete are enabled only while some
// row is shown; add is always enabled. Empty text switches the filter off.
TEST_F(ServicesTest, SearchLooksInTheNameCaseSensitively)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "23", "36,90");
    addDirect("DEMONTAŻ OPRAWY", "40,00", "23", "49,20");
    addDirect("montaż gniazda", "20,00", "23", "24,60");
    EXPECT_EQ(servicesWindow->searchColumnCombo, nullptr);  // one search column: no column choice

    struct Case {
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {"MONTAŻ", {"MONTAŻ OPRAWY", "DEMONTAŻ OPRAWY"}},  // "montaż gniazda" is not shown
        {"OPRAWY", {"MONTAŻ OPRAWY", "DEMONTAŻ OPRAWY"}},
        {"RCD", {"POMIAR RCD"}},
        {"36,90", {}},  // prices are not searched
        {"", {"MONTAŻ OPRAWY", "POMIAR RCD", "DEMONTAŻ OPRAWY", "montaż gniazda"}},
    };
    for (const Case& c : cases) {
        servicesWindow->searchEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(gridColumn(servicesWindow->listGrid, 0), c.names) << c.text;
        EXPECT_EQ(servicesWindow->okButton->isEnabled(), !c.names.isEmpty()) << c.text;
        EXPECT_EQ(servicesWindow->deleteRowButton->isEnabled(), !c.names.isEmpty()) << c.text;
        EXPECT_EQ(servicesWindow->editRowButton->isEnabled(), !c.names.isEmpty()) << c.text;
        EXPECT_TRUE(servicesWindow->addRowButton->isEnabled());
    }
    EXPECT_FALSE(servicesWindow->listTable->filtered());

    // Typed text becomes upper case; the grid shows every column of the row.
    QTest::keyClicks(servicesWindow->searchEdit, "pomiar");
    EXPECT_EQ(servicesWindow->searchEdit->text(), "POMIAR");
    // Grid columns are 0 name, 1 net price, 2 rate, 3 gross price.
    ASSERT_EQ(servicesWindow->listGrid->model()->rowCount(), 1);
    EXPECT_EQ(gridColumn(servicesWindow->listGrid, 1), QStringList({"30,00"}));
    EXPECT_EQ(gridColumn(servicesWindow->listGrid, 2), QStringList({"23"}));
    EXPECT_EQ(gridColumn(servicesWindow->listGrid, 3), QStringList({"36,90"}));
    EXPECT_EQ(servicesWindow->listGrid->model()->headerData(0, Qt::Horizontal).toString(), "Nazwa usługi");
    EXPECT_EQ(servicesWindow->listGrid->model()->headerData(3, Qt::Horizontal).toString(), "Cena brutto");
}

// The handler calls `refreshOnShow` itself, standing in for what showing runs. The earlier "RCD"
// search must then be gone and both rows shown.
TEST_F(ServicesTest, EveryShowingEmptiesTheSearchBox)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "23", "36,90");
    servicesWindow->searchEdit->setText("RCD");
    ASSERT_EQ(servicesWindow->listTable->recordCount(), 1);
    ScriptedUi ui;
    ui.expectModal("ServicesWindow", [](QDialog*) {
        servicesWindow->refreshOnShow();  // what showing the window runs
        EXPECT_TRUE(servicesWindow->searchEdit->text().isEmpty());
        EXPECT_FALSE(servicesWindow->listTable->filtered());
        EXPECT_EQ(servicesWindow->listTable->recordCount(), 2);
        return cancelDialog(servicesWindow);
    });
    // Opens the window from the main window; the handler closes it with `cancelDialog`.
    mainWindow->showServicesWindow();
}

// A price needs at least one digit around a single comma: "," disables OK without a message, while
// "12," and ",5" are accepted. "1,2,3" draws two messages while it is typed, and they must be
// registered before the typing. A rate of 0 or 00 disables OK, 100 is allowed, and a net price of
// 0 is allowed.
TEST_F(ServicesTest, OkNeedsANameAValidPriceAndARateOtherThanZero)
{
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [&ui](QDialog* d) {
        EXPECT_TRUE(serviceEditor->nameEdit->text().isEmpty());
        EXPECT_FALSE(okEnabled(d));  // no name, whatever the prices
        retype(serviceEditor->netPriceEdit, "150");
        EXPECT_FALSE(okEnabled(d));
        typePolish(serviceEditor->nameEdit, "usługa");
        EXPECT_EQ(serviceEditor->nameEdit->text(), "USŁUGA");
        EXPECT_TRUE(okEnabled(d));

        struct Case {
            const char* net;
            const char* rate;
            bool ok;
            int messages;  // "Nieprawidłowy format wpisanej kwoty." while typing
        };
        const Case cases[] = {
            {",", "23", false, 0},   {"1,2,3", "23", false, 2}, {"12,", "23", true, 0},
            {",5", "23", true, 0},   {"150", "0", false, 0},   {"150", "00", false, 0},
            {"150", "100", true, 0}, {"0", "23", true, 0},
        };
        for (const Case& c : cases) {
            retype(serviceEditor->vatRateEdit, c.rate);
            for (int i = 0; i < c.messages; ++i)
                ui.expectMessage("Nieprawidłowy format wpisanej kwoty.");
            retype(serviceEditor->netPriceEdit, c.net);
            // `done()` confirms that every expected message was shown, no more and no fewer.
            EXPECT_TRUE(ui.done()) << c.net;
            EXPECT_EQ(okEnabled(d), c.ok) << c.net << " @ " << c.rate;
            // The rate-zero cases have a valid price, so the empty gross is checked only for the
            // cases at rate 23.
            if (!c.ok && QString(c.rate) == "23") {
                EXPECT_TRUE(serviceEditor->grossPriceEdit->text().isEmpty()) << c.net;  // no gross for no price
            }
            if (!c.ok) {
                // Enter (or any OK) does nothing then.
                d->done(1);
                EXPECT_EQ(d->result(), 0) << c.net << " @ " << c.rate;
            }
        }
        // Only the name empty again: disabled.
        retype(serviceEditor->netPriceEdit, "150");
        retype(serviceEditor->vatRateEdit, "23");
        EXPECT_TRUE(okEnabled(d));
        serviceEditor->nameEdit->clear();
        EXPECT_FALSE(okEnabled(d));
        return cancelDialog(d);
    });
    servicesWindow->addRow();
    EXPECT_TRUE(tableRows(table()).isEmpty());
}

// On leaving the rate edit, "0" or "00" brings the message and puts back 23, selected. "5" and
// "05" are kept as typed. The last rate, "05", gives 100 × 1,05 = 105,00.
TEST_F(ServicesTest, LeavingTheRateWithZeroPutsBackTwentyThree)
{
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [&ui](QDialog* d) {
        retype(serviceEditor->netPriceEdit, "100");
        struct Case {
            const char* typed;
            const char* after;
            bool message;
        };
        const Case cases[] = {{"0", "23", true}, {"00", "23", true}, {"5", "5", false}, {"05", "05", false}};
        for (const Case& c : cases) {
            retype(serviceEditor->vatRateEdit, c.typed);
            if (c.message)
                ui.expectMessage("Wartość nie może być 0");
            // Called directly here; the tab test below reaches the same check through a real focus
            // change.
            serviceEditor->checkRateOnLeave();
            EXPECT_TRUE(ui.done()) << c.typed;
            EXPECT_EQ(serviceEditor->vatRateEdit->text(), c.after) << c.typed;
            if (c.message) {
                EXPECT_EQ(serviceEditor->vatRateEdit->selectedText(), "23");
            }
        }
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "105,00");
        return cancelDialog(d);
    });
    servicesWindow->addRow();
}

// No field is left before OK, yet the net price is still stored as money and the rate as its
// number. Net 99,9 becomes 99,90, rate 05 becomes 5, and 99,90 × 1,05 = 104,895 is stored as
// 104,90.
TEST_F(ServicesTest, OkStoresTheNetPriceAsMoneyAndTheRateAsItsNumber)
{
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [](QDialog* d) {
        typePolish(serviceEditor->nameEdit, "przegląd");
        retype(serviceEditor->netPriceEdit, "99,9");
        retype(serviceEditor->vatRateEdit, "05");
        // OK as after Enter in the rate field: neither field was left.
        return pressOk(d);
    });
    servicesWindow->addRow();
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_service"].toString(), "PRZEGLĄD");
    EXPECT_EQ(rows[0].toObject()["_cena_nett"].toString(), "99,90");
    EXPECT_EQ(rows[0].toObject()["_vat"].toString(), "5");
    EXPECT_EQ(rows[0].toObject()["_cena_brut"].toString(), "104,90");
}

// `chooseService` shows the window with the caption "Usługi" whatever title was set before. It
// gives back the chosen row's name and its three price fields as text, and only when the window
// was closed with OK.
TEST_F(ServicesTest, ChooserGivesTheChosenServiceOnlyOnOk)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "8", "32,40");
    servicesWindow->searchEdit->setText("NIC TAKIEGO");
    servicesWindow->setWindowTitle("Coś innego");
    {
        // As the line-item dialog uses it: shown with the caption "Usługi", the search box
        // empty, a row chosen with OK; the caller reads the row.
        ScriptedUi ui;
        ui.expectModal("ServicesWindow", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Usługi");
            servicesWindow->refreshOnShow();
            EXPECT_EQ(servicesWindow->listTable->recordCount(), 2);
            // Row 1 of the unfiltered grid is POMIAR RCD; selecting it makes it the current
            // record.
            servicesWindow->listGrid->selectRow(1);
            return pressOk(d);
        });
        const auto chosen = servicesWindow->chooseService();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->name, "POMIAR RCD");
        EXPECT_EQ(chosen->net, "30,00");
        EXPECT_EQ(chosen->vat, "8");
        EXPECT_EQ(chosen->gross, "32,40");
        EXPECT_EQ(servicesWindow->listTable->value("_service"), "POMIAR RCD");
    }
    {
        // A double click edits the service and does not choose it; Anuluj gives nothing.
        ScriptedUi ui;
        // The double click opens the editor inside this handler, which uses the second registered
        // handler. The window's result stays 0 until Anuluj closes it.
        ui.expectModal("ServicesWindow", [](QDialog*) {
            servicesWindow->listGrid->selectRow(0);
            emit servicesWindow->listGrid->rowDoubleClicked();
            EXPECT_EQ(servicesWindow->result(), 0);
            servicesWindow->cancelButton->click();
            return -1;
        });
        ui.expectModal("ServiceEditor", [](QDialog* d) {
            EXPECT_EQ(serviceEditor->nameEdit->text(), "MONTAŻ OPRAWY");
            return cancelDialog(d);
        });
        EXPECT_FALSE(servicesWindow->chooseService().has_value());
    }
    {
        // Enter in the grid chooses.
        ScriptedUi ui;
        ui.expectModal("ServicesWindow", [](QDialog*) {
            servicesWindow->listGrid->selectRow(0);
            // Return in the grid closes the window with the current row chosen. The handler
            // returns -1 and leaves the result to the key.
            QTest::keyClick(servicesWindow->listGrid, Qt::Key_Return);
            return -1;
        });
        const auto chosen = servicesWindow->chooseService();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->name, "MONTAŻ OPRAWY");
    }
    {
        // A search that finds nothing offers no choice.
        ScriptedUi ui;
        ui.expectModal("ServicesWindow", [](QDialog*) {
            servicesWindow->searchEdit->setText("BRAK");
            EXPECT_FALSE(servicesWindow->okButton->isEnabled());
            // The search finds nothing and OK is disabled, so even `done(1)` yields no service.
            servicesWindow->done(1);
            return -1;
        });
        EXPECT_FALSE(servicesWindow->chooseService().has_value());
    }
}

// A real focus change needs the dialog shown and active. Leaving the rate with Tab runs the zero
// check: the message appears, 23 is put back, and focus stays in the rate edit.
TEST_F(ServicesTest, TabbingOutOfTheRateRunsTheZeroCheck)
{
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [&ui](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        serviceEditor->vatRateEdit->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(serviceEditor->vatRateEdit->hasFocus());
        retype(serviceEditor->vatRateEdit, "0");
        ui.expectMessage("Wartość nie może być 0");
        serviceEditor->netPriceEdit->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(serviceEditor->vatRateEdit->text(), "23");
        EXPECT_TRUE(serviceEditor->vatRateEdit->hasFocus());
        d->hide();
        return cancelDialog(d);
    });
    servicesWindow->addRow();
}

// Down moves the current record. Tab goes from the grid to the search box, OK and Anuluj without
// moving a row, and Shift+Tab comes back. Return then chooses POMIAR RCD.
TEST_F(ServicesTest, KeyboardAloneChoosesAServiceWithTabLeavingTheGrid)
{
    addDirect("MONTAŻ OPRAWY", "80,00", "23", "98,40");
    addDirect("POMIAR RCD", "30,00", "8", "32,40");
    ScriptedUi ui;
    ui.expectModal("ServicesWindow", [](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        servicesWindow->listGrid->setFocus(Qt::TabFocusReason);
        servicesWindow->listGrid->selectRow(0);
        QTest::keyClick(servicesWindow->listGrid, Qt::Key_Down);
        EXPECT_EQ(servicesWindow->listTable->value("_service"), "POMIAR RCD");
        // Tab goes on through the window: search box, OK, Anuluj; Shift+Tab comes back.
        QTest::keyClick(servicesWindow->listGrid, Qt::Key_Tab);
        EXPECT_TRUE(servicesWindow->searchEdit->hasFocus());
        QTest::keyClick(servicesWindow->searchEdit, Qt::Key_Tab);
        EXPECT_TRUE(servicesWindow->okButton->hasFocus());
        QTest::keyClick(servicesWindow->okButton, Qt::Key_Tab);
        EXPECT_TRUE(servicesWindow->cancelButton->hasFocus());
        QTest::keyClick(servicesWindow->cancelButton, Qt::Key_Backtab);
        QTest::keyClick(servicesWindow->okButton, Qt::Key_Backtab);
        QTest::keyClick(servicesWindow->searchEdit, Qt::Key_Backtab);
        EXPECT_TRUE(servicesWindow->listGrid->hasFocus());
        EXPECT_EQ(servicesWindow->listTable->value("_service"), "POMIAR RCD");  // Tab moved no row
        QTest::keyClick(servicesWindow->listGrid, Qt::Key_Return);
        d->hide();
        return -1;
    });
    const auto chosen = servicesWindow->chooseService();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, "POMIAR RCD");
}

// A net price too long to hold (16 digits) or whose gross does not fit: no gross is shown (never
// the gross of a shorter number), "Kwota lub ilość jest zbyt duża." is said once and OK stays
// off; a price that fits again shows its gross and can be stored.
TEST_F(ServicesTest, ANetPriceTooLargeShowsNoGrossAndSaysSo)
{
    // 500000000000000 × 1,23 = 615000000000000,00, which fits, so OK is on.
    ScriptedUi ui;
    ui.expectModal("ServiceEditor", [&ui](QDialog* d) {
        typePolish(serviceEditor->nameEdit, "USŁUGA");
        serviceEditor->netPriceEdit->setFocus(Qt::TabFocusReason);
        retype(serviceEditor->netPriceEdit, "500000000000000");
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "615000000000000,00");
        EXPECT_TRUE(okEnabled(d));
        ui.expectMessage("Kwota lub ilość jest zbyt duża.");
        // The price now has 16 digits, so the message is expected before the key is typed.
        QTest::keyClicks(serviceEditor->netPriceEdit, "0");  // 16 digits: no such number
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "");
        EXPECT_FALSE(okEnabled(d));
        // The price is still too large, and the message is not repeated.
        QTest::keyClicks(serviceEditor->netPriceEdit, "00");  // still too large: no second message
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "");
        d->done(1);
        EXPECT_EQ(d->result(), 0);

        // A net price that is held but whose gross does not fit.
        ui.expectMessage("Kwota lub ilość jest zbyt duża.");
        // 900000000000000 × 1,23 = 1107000000000000, which is 16 digits and does not fit, so the
        // message appears again.
        retype(serviceEditor->netPriceEdit, "900000000000000");
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "");
        EXPECT_FALSE(okEnabled(d));

        // Backspace leaves 90000000000000, and × 1,23 = 110700000000000,00, which fits again.
        QTest::keyClick(serviceEditor->netPriceEdit, Qt::Key_Backspace);
        EXPECT_EQ(serviceEditor->grossPriceEdit->text(), "110700000000000,00");
        EXPECT_TRUE(okEnabled(d));
        return pressOk(d);
    });
    servicesWindow->addRow();
    EXPECT_TRUE(ui.done());
    const QJsonArray rows = tableRows(table());
    ASSERT_EQ(rows.size(), 1);
    // The net price is stored in money form with two decimals added.
    EXPECT_EQ(rows[0].toObject()["_cena_nett"].toString(), "90000000000000,00");
    EXPECT_EQ(rows[0].toObject()["_cena_brut"].toString(), "110700000000000,00");
}
