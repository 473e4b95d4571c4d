/*
 * Drives the invoice editor and its line-item dialog through the UI: choosing a buyer and a
 * service, typing lines from the net or the gross side, then editing and deleting them. It checks
 * the shown totals, the per-rate sums and the stored line rows. Each test starts from a new
 * invoice for March 2026 with a fixed seller. ScriptedUi answers dialogs, questions and messages
 * in the order registered, so each expectation is set before the action that triggers it. Further
 * tests cover changing the kind, matching lines by exact number, the payment term, refused input
 * and rates, offer service prices and Alt keys.
 */
#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"

#include "platform/widgets/DateEdit.h"
#include "platform/data/TableStore.h"
#include "support/ScriptedUi.h"
#include "trade/SellerData.h"
#include "trade/LineItemDialog.h"
#include "trade/InvoiceEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <tuple>

using namespace invoicetest;

namespace {
// The seller's street becomes the issue place and its account is copied into the new invoice, as
// the first test checks.
SellerData seller()
{
    SellerData s;
    s.name = "ELEKTRO-MONT";
    s.street = "UL. DŁUGA";
    s.bank = "BANK POLSKI";
    s.account = "12 3456 7890";
    return s;
}

bool okEnabled(QDialog* d) { return d->findChild<QPushButton*>("okButton")->isEnabled(); }

// Fills the line dialog by typing: name, unit, then the fields in `typed` in Tab order.
void typeLine(const QString& name, const QString& unit)
{
    // The dialog must be the active window so that focus starts in the name field, as the next
    // line asserts.
    showActive(lineItemDialog);
    EXPECT_EQ(QApplication::focusWidget(), lineItemDialog->nameEdit);
    QTest::keyClicks(lineItemDialog->nameEdit, name);
    lineItemDialog->unitCombo->setEditText(unit);
}
}  // namespace

class InvoiceEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both sequences start at 1 in March 2026, so a plain invoice is numbered F1\3\2026.
        invoiceBook->openNew({1, 1, 3, 2026});
        invoiceEditor->prepareNewInvoice(seller(), QDate(2026, 3, 12));
        invoiceEditor->editorReady = true;
    }
    void TearDown() override
    {
        lineItemDialog->hide();
        invoiceEditor->hide();
        AppTest::TearDown();
    }
    // The table that holds the line rows, read back through tableRows.
    QString lines() const { return path("datafile/faktury_d.dbf"); }
};

TEST_F(InvoiceEditorTest, NewInvoiceWithBuyerThreeLinesEditAndDelete)
{
    addClient("123-456-78-90", "FIRMA A/S", "UL. POLNA 1", "00-950", "WARSZAWA", "BIURO@FIRMA.PL");
    addService("POMIAR INSTALACJI", "200,00", "23", "246,00");
    EXPECT_EQ(invoiceEditor->numberEdit->text(), "F1\\3\\2026");
    EXPECT_EQ(invoiceEditor->issuePlaceEdit->text(), "UL. DŁUGA");
    EXPECT_FALSE(invoiceEditor->bankNameEdit->isEnabled());
    EXPECT_EQ(invoiceEditor->bankAccountEdit->text(), "12 3456 7890");
    EXPECT_TRUE(invoiceEditor->kindCombo->isEnabled());
    // OK stays disabled while the invoice has no lines; it is enabled once there are three.
    EXPECT_FALSE(invoiceEditor->okButton->isEnabled());
    showActive(invoiceEditor);

    ScriptedUi ui;
    // Buyer from the clients.
    ui.expectModal("ClientsWindow", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Klienci");
        return pressOk(d);
    });
    invoiceEditor->chooseBuyerButton->click();
    EXPECT_EQ(invoiceEditor->buyerNameEdit->text(), "FIRMA A/S");
    EXPECT_EQ(invoiceEditor->buyerNipEdit->text(), "123-456-78-90");
    EXPECT_EQ(invoiceEditor->buyerTownEdit->text(), "WARSZAWA");
    EXPECT_EQ(invoiceEditor->buyerEmail, "BIURO@FIRMA.PL");

    // Line 1 from a service: name, rate and net price, computed at once.
    ui.expectModal("LineItemDialog", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Dodaj usługę do faktury");
        // A new line starts at quantity 1, rate 23 and VAT 0,00, with OK disabled.
        EXPECT_EQ(lineItemDialog->vatAmount, "0,00");
        EXPECT_EQ(lineItemDialog->quantityEdit->text(), "1");
        EXPECT_EQ(lineItemDialog->vatRateEdit->text(), "23");
        EXPECT_FALSE(lineItemDialog->unitGrossEdit->isEnabled());
        EXPECT_FALSE(okEnabled(d));
        showActive(d);
        lineItemDialog->chooseServiceButton->click();
        EXPECT_EQ(lineItemDialog->nameEdit->text(), "POMIAR INSTALACJI");
        EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "200,00");
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "200,00");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "246,00");
        EXPECT_EQ(lineItemDialog->vatAmount, "46,00");
        // OK becomes enabled only once the unit is filled.
        lineItemDialog->unitCombo->setEditText("SZT.");
        EXPECT_TRUE(okEnabled(d));
        return pressOk(d);
    });
    ui.expectModal("ServicesWindow", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Usługi");
        return pressOk(d);
    });
    invoiceEditor->addLineButton->click();
    // Once a line exists, the kind can no longer change.
    EXPECT_FALSE(invoiceEditor->kindCombo->isEnabled());

    // Line 2 from the net side: 2,5 x 10 @ 23.
    ui.expectModal("LineItemDialog", [&](QDialog* d) {
        typeLine("MONTAZ GNIAZDA", "SZT.");
        typeInto(lineItemDialog->quantityEdit, "2,5");
        typeInto(lineItemDialog->unitNetEdit, "10");
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "25,00");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "30,75");
        EXPECT_EQ(lineItemDialog->vatAmount, "5,75");
        return pressOk(d);
    });
    invoiceEditor->addLineButton->click();

    // Line 3 from the gross side: 100,00 @ 8.
    ui.expectModal("LineItemDialog", [&](QDialog* d) {
        typeLine("LISTWA", "MB.");
        typeInto(lineItemDialog->vatRateEdit, "8");
        typeInto(lineItemDialog->grossValueEdit, "100");
        // 100 / 1,08 = 92,5926 gives net 92,59 and, at quantity 1, unit net 92,59. VAT is 100 -
        // 92,59 = 7,41. The typed gross keeps its text "100".
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "92,59");
        EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "92,59");
        EXPECT_EQ(lineItemDialog->vatAmount, "7,41");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "100");
        return pressOk(d);
    });
    invoiceEditor->addLineButton->click();
    // Net 200,00 + 25,00 + 92,59 = 317,59. VAT 46,00 + 5,75 + 7,41 = 59,16. Gross 376,75. At 23 %
    // the net is 200 + 25 = 225,00.
    EXPECT_EQ(invoiceEditor->totalNetLabel->text(), "317,59");
    EXPECT_EQ(invoiceEditor->totalVatLabel->text(), "59,16");
    EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "376,75");
    EXPECT_EQ(formatMoney(invoiceEditor->rateSums.at(8).gross), "100,00");
    EXPECT_EQ(formatMoney(invoiceEditor->rateSums.at(23).net), "225,00");
    EXPECT_TRUE(invoiceEditor->okButton->isEnabled());

    // Edit line 2: the stored values come back; quantity 3 recomputes from the net side.
    invoiceEditor->linesTable->moveTo(1);
    ui.expectModal("LineItemDialog", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edytuj usługę na fakturze");
        EXPECT_EQ(lineItemDialog->nameEdit->text(), "MONTAZ GNIAZDA");
        EXPECT_EQ(lineItemDialog->quantityEdit->text(), "2,5");
        // Stored values come back with two decimals: the typed "10" returns as "10,00".
        EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "10,00");
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "25,00");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "30,75");
        EXPECT_EQ(lineItemDialog->vatAmount, "5,75");
        showActive(d);
        typeInto(lineItemDialog->quantityEdit, "3");
        // 3 x 10,00 gives net 30,00, VAT 6,90, gross 36,90.
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "36,90");
        return pressOk(d);
    });
    invoiceEditor->editLineButton->click();

    // Delete line 3 after the question.
    invoiceEditor->linesTable->moveTo(2);
    ui.expectQuestion("Czy chcesz usunąć LISTWA z wykazu materiałów roboty?", UiServices::Answer::Yes);
    invoiceEditor->deleteLineButton->click();
    // What remains: net 200,00 + 30,00, VAT 46,00 + 6,90, gross 246,00 + 36,90.
    EXPECT_EQ(invoiceEditor->totalNetLabel->text(), "230,00");
    EXPECT_EQ(invoiceEditor->totalVatLabel->text(), "52,90");
    EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "282,90");
    EXPECT_TRUE(invoiceBook->linesChanged());

    const QJsonArray rows = tableRows(lines());
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject a = rows[0].toObject(), b = rows[1].toObject();
    // The stored type is the letter prefix of the invoice number.
    EXPECT_EQ(a["_type"].toString(), "F");
    EXPECT_EQ(a["_no_fakt"].toString(), "F1\\3\\2026");
    EXPECT_EQ(a["_naz_tow"].toString(), "POMIAR INSTALACJI");
    EXPECT_EQ(a["_jm"].toString(), "SZT.");
    EXPECT_EQ(a["_ilosc"].toString(), "1");
    EXPECT_EQ(a["_jm_netto"].toString(), "200,00");
    // A line filled from the net side stores 0,00 as its gross unit price.
    EXPECT_EQ(a["_jm_brutto"].toString(), "0,00");
    EXPECT_EQ(a["_wart_nett"].toString(), "200,00");
    EXPECT_EQ(a["_st_podat"].toString(), "23");
    EXPECT_EQ(a["_wart_pod"].toString(), "46,00");
    EXPECT_EQ(a["_wart_brut"].toString(), "246,00");
    EXPECT_EQ(b["_naz_tow"].toString(), "MONTAZ GNIAZDA");
    EXPECT_EQ(b["_ilosc"].toString(), "3");
    EXPECT_EQ(b["_wart_nett"].toString(), "30,00");
    EXPECT_EQ(b["_wart_pod"].toString(), "6,90");
    EXPECT_EQ(b["_wart_brut"].toString(), "36,90");
}

TEST_F(InvoiceEditorTest, KindChangesOnlyWithoutLinesAndRenumbers)
{
    invoiceBook->openNew({1, 4, 3, 2026});
    // Index 3 is the VAT pro forma. It takes the second sequence, 4, giving FPV4\3\2026.
    invoiceEditor->kindCombo->setCurrentIndex(3);
    invoiceEditor->renumberForKind();
    EXPECT_EQ(invoiceEditor->numberEdit->text(), "FPV4\\3\\2026");
    ScriptedUi ui;
    ui.expectModal("LineItemDialog", [](QDialog* d) {
        lineItemDialog->nameEdit->setText("USLUGA");
        lineItemDialog->unitCombo->setEditText("SZT.");
        return pressOk(d);
    });
    invoiceEditor->addLine();
    EXPECT_FALSE(invoiceEditor->kindCombo->isEnabled());
    // The line row stores the kind that was current when it was written.
    EXPECT_EQ(tableRows(lines())[0].toObject()["_type"].toString(), "FPV");
    ui.expectQuestion("Czy chcesz usunąć USLUGA z wykazu materiałów roboty?", UiServices::Answer::Yes);
    invoiceEditor->deleteCurrentLine();
    // With no lines left, the kind is free again and printing is disabled.
    EXPECT_TRUE(invoiceEditor->kindCombo->isEnabled());
    EXPECT_FALSE(invoiceEditor->printButton->isEnabled());
    // A stored invoice keeps its kind, even with every line gone.
    invoiceEditor->storeBeforeLeaving();
    invoiceEditor->updateLineCommands();
    EXPECT_FALSE(invoiceEditor->kindCombo->isEnabled());
}

TEST_F(InvoiceEditorTest, LinesBelongToTheirNumberExactlyAndAnEmptyNumberShowsNone)
{
    // Rows are written through a separate Dataset on the same file, not through the editor.
    auto add = [](const char* number, const char* name) {
        Dataset other;
        other.setFilePath(invoiceEditor->linesTable->filePath());
        other.open();
        other.writeRow(true, [&] {
            other.setValue("_no_fakt", number);
            other.setValue("_naz_tow", name);
            other.setValue("_st_podat", "23");
            other.setValue("_wart_nett", "1,00");
            other.setValue("_wart_pod", "0,23");
            other.setValue("_wart_brut", "1,23");
        });
    };
    // Only A carries the number exactly. B shares a prefix, C contains the number, D has none.
    add("F1\\3\\2026", "A");
    add("F11\\3\\2026", "B");
    add("XF1\\3\\2026X", "C");
    add("", "D");
    // The editor's table is reopened so that it reads the other dataset's rows before filtering.
    invoiceEditor->linesTable->close();
    invoiceEditor->linesTable->open();
    invoiceEditor->filterLines();
    ASSERT_EQ(invoiceEditor->linesTable->recordCount(), 1);
    EXPECT_EQ(invoiceEditor->linesTable->value("_naz_tow"), "A");
    // Clearing the number refilters at once. An empty number matches no row, not even D's empty
    // one.
    invoiceEditor->numberEdit->clear();
    EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 0);
}

TEST_F(InvoiceEditorTest, PaymentTermAndDueDateFollowEachOther)
{
    // With editorReady off, setting the issue date does not recompute the term or the due date.
    invoiceEditor->editorReady = false;
    invoiceEditor->issueDateEdit->setDate(QDate(2026, 3, 1));
    invoiceEditor->editorReady = true;
    ScriptedUi ui;
    invoiceEditor->termDaysEdit->setText("14");
    // 1 March plus 14 days is 15 March; a due date of 10 March then gives a term of 9.
    EXPECT_EQ(invoiceEditor->dueDateEdit->date(), QDate(2026, 3, 15));
    invoiceEditor->dueDateEdit->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(invoiceEditor->termDaysEdit->text(), "9");
    // The same date again changes nothing and asks nothing.
    invoiceEditor->dueDateEdit->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(invoiceEditor->termDaysEdit->text(), "9");
    // A due date before the issue date: the message, then the dates exchanged.
    invoiceEditor->issueDateEdit->setDate(QDate(2026, 3, 10));
    // An issue date of 10 March equals the due date, so the term becomes 0.
    EXPECT_EQ(invoiceEditor->termDaysEdit->text(), "0");
    ui.expectMessage("Termin płatności nie może być wcześniejszy niż data wystawienia dokumentu");
    // A due date of 3 March falls before the 10 March issue date. The message shows, then the
    // dates are exchanged: issue 3 March, due 10 March, term 7.
    invoiceEditor->dueDateEdit->setDate(QDate(2026, 3, 3));
    EXPECT_EQ(invoiceEditor->issueDateEdit->date(), QDate(2026, 3, 3));
    EXPECT_EQ(invoiceEditor->dueDateEdit->date(), QDate(2026, 3, 10));
    EXPECT_EQ(invoiceEditor->termDaysEdit->text(), "7");
    // An emptied term is 0; the term takes at most four digits.
    invoiceEditor->termDaysEdit->clear();
    // An emptied term reads as 0, and the due date moves to the issue date, 3 March.
    EXPECT_EQ(invoiceEditor->termDaysEdit->text(), "0");
    EXPECT_EQ(invoiceEditor->dueDateEdit->date(), QDate(2026, 3, 3));
    EXPECT_EQ(invoiceEditor->termDaysEdit->maxLength(), 4);
}

TEST_F(InvoiceEditorTest, AStoredLineThatDoesNotReadGivesAMessageNotACrash)
{
    // Both rows carry the current invoice number, so the editor sums both.
    invoiceEditor->linesTable->writeRow(true, [] {
        invoiceEditor->linesTable->setValue("_no_fakt", "F1\\3\\2026");
        invoiceEditor->linesTable->setValue("_naz_tow", "DOBRA");
        invoiceEditor->linesTable->setValue("_st_podat", "23");
        invoiceEditor->linesTable->setValue("_wart_nett", "10,00");
        invoiceEditor->linesTable->setValue("_wart_pod", "2,30");
        invoiceEditor->linesTable->setValue("_wart_brut", "12,30");
    });
    invoiceEditor->linesTable->writeRow(true, [] {
        invoiceEditor->linesTable->setValue("_no_fakt", "F1\\3\\2026");
        invoiceEditor->linesTable->setValue("_naz_tow", "ZLA");
        invoiceEditor->linesTable->setValue("_st_podat", "150");
        invoiceEditor->linesTable->setValue("_wart_nett", "1,00");
        invoiceEditor->linesTable->setValue("_wart_pod", "1,50");
        invoiceEditor->linesTable->setValue("_wart_brut", "2,50");
    });
    ScriptedUi ui;
    ui.expectMessage("Pozycja „ZLA” nie została wliczona do sum faktury. Nieprawidłowa stawka VAT „150”. Stawka VAT musi być "
                     "liczbą całkowitą od 0 do 100.");
    // The line with rate 150 is named in the message and left out, so only DOBRA's 12,30 reaches
    // the gross total.
    invoiceEditor->recalcTotals();
    EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "12,30");
}

TEST_F(InvoiceEditorTest, LineDialogRefusesWhatIsNotANumberAndKeepsTheWidths)
{
    ScriptedUi ui;
    ui.expectModal("LineItemDialog", [&](QDialog* d) {
        typeLine("KABEL", "MB.");
        EXPECT_EQ(lineItemDialog->nameEdit->maxLength(), 255);
        EXPECT_EQ(lineItemDialog->unitCombo->lineEdit()->maxLength(), 20);
        typeInto(lineItemDialog->unitNetEdit, "12");
        // The default quantity 1 and rate 23 give 12 x 1,23 = 14,76.
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "14,76");
        EXPECT_TRUE(okEnabled(d));
        // A lone comma computes nothing and OK waits.
        lineItemDialog->unitNetEdit->selectAll();
        // A lone comma is not a number: the last gross stays and OK is disabled.
        QTest::keyClicks(lineItemDialog->unitNetEdit, ",");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "14,76");
        EXPECT_FALSE(okEnabled(d));
        // Two commas: the message, nothing computed.
        ui.expectMessage("Nieprawidłowy format wpisanej kwoty.");
        // The keys land after the comma, giving ",2,". The second comma brings the message while
        // the text is kept.
        QTest::keyClicks(lineItemDialog->unitNetEdit, "2,");
        EXPECT_EQ(lineItemDialog->unitNetEdit->text(), ",2,");
        EXPECT_FALSE(okEnabled(d));
        // done(mrOK) does not close the dialog while the price is invalid.
        lineItemDialog->done(mrOK);
        EXPECT_TRUE(d->isVisible());
        typeInto(lineItemDialog->unitNetEdit, "5");
        // Gross side with quantity 0: the unit price is 0,00, no error.
        typeInto(lineItemDialog->quantityEdit, "0");
        // Quantity 0 and gross 100 give net 100 / 1,23 = 81,30 and VAT 18,70. The unit net becomes
        // 0,00 rather than a division by zero.
        typeInto(lineItemDialog->grossValueEdit, "100");
        EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "0,00");
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "81,30");
        EXPECT_EQ(lineItemDialog->vatAmount, "18,70");
        // A character no table can store keeps the dialog open.
        typePolish(lineItemDialog->nameEdit, QStringLiteral("Ω"));
        ui.expectMessage("Pole „Nazwa usługi” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        // OK checks that each field can be stored. The named character keeps the dialog open, and
        // cancelling then writes no row.
        lineItemDialog->okButton->click();
        EXPECT_TRUE(d->isVisible());
        return cancelDialog(d);
    });
    invoiceEditor->addLine();
    EXPECT_EQ(tableRows(lines()).size(), 0);
}

// A rate of 150 (older data, in a stored line or a service) is one the line dialog refuses: it
// shows no gross worked out from it (the older program's 15 %) and OK waits; typed, the rate is
// refused with the program's one wording for a bad rate, naming it; a rate it takes computes again.
TEST_F(InvoiceEditorTest, ARateTheLineDialogRefusesGivesNoGrossAndIsNamed)
{
    // The service and the stored line both carry rate 150 with a gross of 1,15, which is what 15 %
    // gives.
    addService("USLUGA Z BLEDNA STAWKA", "1,00", "150", "1,15");
    invoiceEditor->linesTable->writeRow(true, [] {
        invoiceEditor->linesTable->setValue("_no_fakt", "F1\\3\\2026");
        invoiceEditor->linesTable->setValue("_naz_tow", "ZLA");
        invoiceEditor->linesTable->setValue("_jm", "SZT.");
        invoiceEditor->linesTable->setValue("_ilosc", "1");
        invoiceEditor->linesTable->setValue("_jm_netto", "1,00");
        invoiceEditor->linesTable->setValue("_st_podat", "150");
        invoiceEditor->linesTable->setValue("_wart_nett", "1,00");
        invoiceEditor->linesTable->setValue("_wart_pod", "0,15");
        invoiceEditor->linesTable->setValue("_wart_brut", "1,15");
    });
    showActive(invoiceEditor);
    const struct {
        const char* from;
        QToolButton* command;
    } cases[] = {{"a stored line", invoiceEditor->editLineButton}, {"a service", invoiceEditor->addLineButton}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ScriptedUi ui;
        ui.expectModal("LineItemDialog", [&](QDialog* d) {
            showActive(d);
            // Only the add path needs the services list and a unit; the edit path fills both from
            // the stored row.
            if (c.command == invoiceEditor->addLineButton) {
                ui.expectModal("ServicesWindow", [](QDialog* services) { return pressOk(services); });
                lineItemDialog->chooseServiceButton->click();
                lineItemDialog->unitCombo->setEditText("SZT.");
            }
            EXPECT_EQ(lineItemDialog->vatRateEdit->text(), "150");
            EXPECT_EQ(lineItemDialog->netValueEdit->text(), "1,00");
            EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "");
            EXPECT_FALSE(okEnabled(d));
            // Typed again, the rate is refused by name; a rate the dialog takes computes.
            tabTo(lineItemDialog->vatRateEdit);
            lineItemDialog->vatRateEdit->selectAll();
            // "15" is taken. The next "0" would make 150, so the message shows and the text stays
            // "15".
            QTest::keyClicks(lineItemDialog->vatRateEdit, "15");
            ui.expectMessage("Nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą całkowitą od 0 do 100.");
            QTest::keyClicks(lineItemDialog->vatRateEdit, "0");
            EXPECT_TRUE(ui.done());
            EXPECT_EQ(lineItemDialog->vatRateEdit->text(), "15");
            // Rate 15 on net 1,00 gives gross 1,15, and OK is enabled again.
            EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "1,15");
            EXPECT_TRUE(okEnabled(d));
            return cancelDialog(d);
        });
        c.command->click();
        EXPECT_TRUE(ui.done());
    }
}

TEST_F(InvoiceEditorTest, OfferCallerWithNetOfferTakesTheGrossUnitPriceOfAService)
{
    addService("MONTAZ", "100,00", "23", "123,00");
    ScriptedUi ui;
    ui.expectModal("ServicesWindow", [](QDialog* d) { return pressOk(d); });
    // Called directly, not through a window. The third argument is the name field's length limit,
    // checked at the end.
    lineItemDialog->prepareAdd("Dodaj usługę do wyceny", LineItemDialog::Caller::Offer, 100);
    // With offerKind 0 the service fills the gross unit price, 123,00, so the gross value is 2 x
    // 123,00 = 246,00.
    lineItemDialog->offerKind = 0;
    lineItemDialog->quantityEdit->setText("2");
    lineItemDialog->chooseService();
    EXPECT_EQ(lineItemDialog->nameEdit->text(), "MONTAZ");
    EXPECT_EQ(lineItemDialog->unitGrossEdit->text(), "123,00");
    EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "246,00");
    EXPECT_EQ(lineItemDialog->nameEdit->maxLength(), 100);
}

// A net offer's service fills the gross unit price: the gross value it gives is a gross like a
// typed one, and the net value, net unit price and VAT follow from it, so the line adds up
// whichever side the dialog's last use left active.
TEST_F(InvoiceEditorTest, AServicesGrossUnitPriceGivesALineThatAddsUp)
{
    addService("MONTAZ", "100,00", "23", "123,00");
    addService("POMIAR", "16,26", "23", "19,99");
    // Both settings of netEntryActive must give the same line, so the result does not depend on
    // the side left active.
    for (const bool netSideActive : {false, true}) {
        // POMIAR: 1,5 x 19,99 = 29,985 gives gross 29,99. Net 29,99 / 1,23 gives 24,38 and VAT
        // 5,61. Unit net 24,38 / 1,5 gives 16,25, below the service's own 16,26, because it
        // follows from the gross.
        for (const auto& [service, quantity, net, vat, gross, unitNet] :
             {std::tuple{"MONTAZ", "2", "200,00", "46,00", "246,00", "100,00"},
              std::tuple{"POMIAR", "1,5", "24,38", "5,61", "29,99", "16,25"}}) {
            ScriptedUi ui;
            ui.expectModal("ServicesWindow", [service = QString(service)](QDialog* d) {
                EXPECT_TRUE(servicesWindow->listTable->locate("_service", service));
                return pressOk(d);
            });
            lineItemDialog->prepareAdd("Dodaj usługę do wyceny", LineItemDialog::Caller::Offer, 100);
            lineItemDialog->offerKind = 0;
            lineItemDialog->netEntryActive = netSideActive;
            // grossEntryActive is cleared on each pass, so only netEntryActive varies.
            lineItemDialog->grossEntryActive = false;
            lineItemDialog->quantityEdit->setText(quantity);
            lineItemDialog->chooseService();
            const std::string what = std::string(service) + (netSideActive ? " net side" : " no side");
            EXPECT_EQ(lineItemDialog->grossValueEdit->text().toStdString(), gross) << what;
            EXPECT_EQ(lineItemDialog->netValueEdit->text().toStdString(), net) << what;
            EXPECT_EQ(lineItemDialog->vatAmount.toStdString(), vat) << what;
            EXPECT_EQ(lineItemDialog->unitNetEdit->text().toStdString(), unitNet) << what;
        }
    }
}

// Each Alt key of the editor reaches the control its caption names: Alt+A presses "Anuluj"
// (not the buyer's address), Alt+L opens the clients, a label's letter moves to its box.
TEST_F(InvoiceEditorTest, AltKeysReachWhatTheirCaptionsName)
{
    showActive(invoiceEditor);
    invoiceEditor->buyerNameEdit->setFocus(Qt::MouseFocusReason);
    const auto alt = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); };
    // Alt+R reaches the sale date, Alt+J the kind combo, Alt+Z the buyer's town.
    alt(Qt::Key_R);
    EXPECT_EQ(QApplication::focusWidget(), invoiceEditor->saleDateEdit);
    alt(Qt::Key_J);
    EXPECT_EQ(QApplication::focusWidget(), invoiceEditor->kindCombo);
    alt(Qt::Key_Z);
    EXPECT_EQ(QApplication::focusWidget(), invoiceEditor->buyerTownEdit);

    // A button's Alt key presses it as a click shown on it: it comes a moment later.
    ScriptedUi ui;
    bool clients = false;
    ui.expectModal("ClientsWindow", [&](QDialog* d) {
        clients = true;
        return cancelDialog(d);
    });
    alt(Qt::Key_L);
    // The clients window opens only after the shown click, so the test waits for the handler
    // instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients; }));
    EXPECT_TRUE(ui.done());

    QSignalSpy cancelled(invoiceEditor->cancelButton, &QAbstractButton::clicked);
    // Alt+A presses cancel, which hides the editor after the shown click. The spy counts exactly
    // one click.
    alt(Qt::Key_A);
    EXPECT_TRUE(QTest::qWaitFor([] { return !invoiceEditor->isVisible(); }));
    EXPECT_EQ(cancelled.count(), 1);
}
