/*
 * Tests valuation requests through the windows, next to orders. SetUp adds one wholesaler row and
 * two stock rows. The helpers queue scripted answers for modal dialogs on a ScriptedUi: the
 * wholesaler chooser and the quantity entry. Each answer is queued before the click that opens its
 * dialog. The single test creates an order and a request, then checks their separate numbers and
 * counter files. It then adds, edits and removes a request line and deletes the request, checking
 * its own table, its register row and its folder.
 */
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/Counters.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/ScriptedUi.h"
#include "trade/OrdersWindow.h"
#include "trade/ValuationRequestsWindow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {

// Computed once when the program starts; every expected document number and counter year in this
// file is built from it.
const int kYear = QDate::currentDate().year();

class RequestsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The only wholesaler row, so a chooser that just presses OK always picks it.
        wholesalersWindow->writeRow(true, [] {
            wholesalersWindow->listTable->setValue("_naz_hurt", "ELEKTRO-HURT");
            wholesalersWindow->listTable->setValue("_naz_hand", "PIOTR WÓJCIK");
            wholesalersWindow->listTable->setValue("_mail_hand", "JAN@HURT.PL");
        });
        // Two stock rows with different catalogue numbers; the edit step later filters the stock
        // window down to the second one by "KAT-002".
        addStock("MAG-1-MAG", "KAT-001", "PRZEWÓD YDY 3x2,5", "m");
        addStock("MAG-2-MAG", "KAT-002", "PUSZKA PODTYNKOWA", "szt.");
    }
    // Adds one stock row with _ilosc "10"; the captured references are used inside writeRow,
    // before this function returns.
    static void addStock(const QString& key, const QString& cat, const QString& name, const QString& unit)
    {
        stockWindow->writeRow(true, [&] {
            stockWindow->listTable->setValue("_klucz", key);
            stockWindow->listTable->setValue("_nr_kat", cat);
            stockWindow->listTable->setValue("_naz_tow", name);
            stockWindow->listTable->setValue("_jm", unit);
            stockWindow->listTable->setValue("_ilosc", "10");
        });
    }
    // Presses OK in the wholesaler chooser, accepting its current row, and hands back -1 as the
    // modal's result.
    static void chooseWholesaler(ScriptedUi& s)
    {
        s.expectModal("WholesalersWindow", [](QDialog*) {
            wholesalersWindow->okButton->click();
            return -1;
        });
    }
    // Checks the dialog title and the preset text before typing: an empty preset for a new line,
    // the line's old quantity when it is edited.
    static void typeQuantity(ScriptedUi& s, const QString& preset, const QString& qty)
    {
        s.expectModal("QuantityDialog", [preset, qty](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Podaj ilość");
            EXPECT_EQ(quantityDialog->quantityEdit->text(), preset);
            quantityDialog->quantityEdit->setText(qty);
            quantityDialog->okButton->click();
            return -1;
        });
    }
    // For "W1-<year>" this gives "wyceny/W1-<year>/W1-<year>.dbf", so each request has its own
    // folder and table.
    QString table(const QString& n) const { return path("wyceny/" + n + "/" + n + ".dbf"); }
};

}  // namespace

TEST_F(RequestsTest, RequestsHaveTheirOwnNumbersFolderAndSevenFieldLines)
{
    {
        ScriptedUi s;
        chooseWholesaler(s);
        // The order is made first, so both documents getting number 1 (Z1 and W1) shows the two
        // kinds do not share a counter.
        ordersWindow->newButton->click();
        chooseWholesaler(s);
        valuationRequestsWindow->newButton->click();
    }
    const QString w1 = QStringLiteral("W1-%1").arg(kYear);
    EXPECT_EQ(ordersWindow->document->number(), QStringLiteral("Z1-%1").arg(kYear));
    EXPECT_EQ(valuationRequestsWindow->document->number(), w1);
    // Each kind keeps its own counter file and section: wyceny/wn.ini under WN and
    // zamówienia/zn.ini under ZN.
    EXPECT_EQ(readCounter(path("wyceny/wn.ini"), "WN"), (CounterValues{1, kYear, 0}));
    EXPECT_EQ(readCounter(path("zamówienia/zn.ini"), "ZN"), (CounterValues{1, kYear, 0}));
    // Creating the request also adds its row to the register, with status "Nie wysłane".
    const QJsonArray reg = tableRows(path("wyceny/wyceny.dbf"));
    ASSERT_EQ(reg.size(), 1);
    EXPECT_EQ(reg[0].toObject()["_wyc_numer"].toString(), w1);
    EXPECT_EQ(reg[0].toObject()["_status"].toString(), "Nie wysłane");

    {
        ScriptedUi s;
        s.expectModal("StockWindow", [](QDialog*) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
            stockWindow->okButton->click();
            return -1;
        });
        // The quantity is typed with a decimal comma and is expected back in the line's _ilosc
        // unchanged, as "2,50".
        typeQuantity(s, "", "2,50");
        valuationRequestsWindow->addLineButton->click();
    }
    // The raw dbfread JSON is read, not just the rows, so the table's field definitions can be
    // checked as well.
    const QJsonObject t = QJsonDocument::fromJson(dbfreadJson(table(w1)).toUtf8()).object();
    const QJsonArray fields = t["fields"].toArray();
    // Exactly seven fields: the second is _wyc_numer and the seventh _status.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[1].toArray()[0].toString(), "_wyc_numer");
    EXPECT_EQ(fields[6].toArray()[0].toString(), "_status");
    EXPECT_EQ(fields[3].toArray()[2].toInt(), 200);
    const QJsonArray rows = t["rows"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["_wyc_numer"].toString(), w1);
    EXPECT_EQ(rows[0].toObject()["_ilosc"].toString(), "2,50");
    // A new line's own _status stays empty, while the register row carries the request's status.
    EXPECT_EQ(rows[0].toObject()["_status"].toString(), "");

    // Editing a line keeps the stock window's search: the material is located among the rows
    // it shows, here none, so the window keeps its position.
    stockWindow->searchEdit->setText("KAT-002");
    {
        // With the search still at KAT-002, only MAG-2-MAG is listed, so OK replaces the line's
        // material with it.
        ScriptedUi s;
        s.expectModal("StockWindow", [](QDialog*) {
            EXPECT_EQ(stockWindow->searchEdit->text(), "KAT-002");
            EXPECT_EQ(stockWindow->listTable->recordCount(), 1);
            EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");
            stockWindow->okButton->click();
            return -1;
        });
        typeQuantity(s, "2,50", "1");
        valuationRequestsWindow->editLineButton->click();
    }
    // The line now points to the second stock row.
    EXPECT_EQ(tableRows(table(w1))[0].toObject()["_klucz"].toString(), "MAG-2-MAG");

    {
        ScriptedUi s;
        // The question names the line's current material, which is PUSZKA PODTYNKOWA after the
        // edit.
        s.expectQuestion("Czy chcesz usunąć z prośby o wycenę PUSZKA PODTYNKOWA", UiServices::Answer::Yes);
        valuationRequestsWindow->removeLineButton->click();
        s.expectQuestion("Czy chcesz usunąć prośbę o wycenę numer " + w1 + " z listy wycen?", UiServices::Answer::Yes);
        valuationRequestsWindow->deleteButton->click();
    }
    // Deleting the request empties the register and removes its folder. With no document open,
    // adding a line is disabled.
    EXPECT_TRUE(tableRows(path("wyceny/wyceny.dbf")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("wyceny/" + w1)));
    EXPECT_FALSE(valuationRequestsWindow->addLineButton->isEnabled());
}
