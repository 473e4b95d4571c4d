// The line-item dialog's unit price as the user types it: kept to four places on leaving the
// field and on OK, computed from whole, stored whole (python3-dbfread) and printed as one whole
// word inside its column (pdftotext -bbox); and amounts too large to work out, which store
// nothing.
#include "platform/widgets/NumberField.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"
#include "trade/InvoiceEditor.h"
#include "trade/InvoiceBook.h"
#include "trade/InvoiceTestUtil.h"
#include "trade/LineItemDialog.h"
#include "trade/SellerData.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace invoicetest;

namespace {

class UnitPriceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        invoiceBook->openNew({1, 1, 3, 2026});
        SellerData seller;
        seller.name = "ELEKTRO-MONT";
        invoiceEditor->prepareNewInvoice(seller, QDate(2026, 3, 12));
        invoiceEditor->editorReady = true;
        invoiceEditor->kindCombo->setCurrentIndex(1);  // "Faktura VAT"
        invoiceEditor->renumberForKind();
        invoiceEditor->buyerNameEdit->setText("FIRMA A/S");
        showActive(invoiceEditor);
    }
    void TearDown() override
    {
        lineItemDialog->hide();
        invoiceEditor->hide();
        AppTest::TearDown();
    }
    QJsonArray lines() const { return tableRows(path("datafile/faktury_d.dbf")); }
};

struct PriceCase {
    const char* quantity;
    const char* typed;  // the net unit price as typed
    const char* shown;  // as the field shows it after leaving
    const char* net, *vat, *gross;
};

}  // namespace

// A price of up to four places stays as typed, the line is worked out from it, and the table
// and the printout hold it whole; a price of two places or fewer is written "0.00" as before.
TEST_F(UnitPriceTest, APriceOfFourPlacesIsKeptComputedStoredAndPrintedWhole)
{
    const PriceCase cases[] = {
        {"1000", "0,0125", "0,0125", "12,50", "2,88", "15,38"},
        {"3", "33,3333", "33,3333", "100,00", "23,00", "123,00"},
        {"2", "1,125", "1,125", "2,25", "0,52", "2,77"},
        {"1", "12", "12,00", "12,00", "2,76", "14,76"},
        {"4", "12,5", "12,50", "50,00", "11,50", "61,50"},
        {"1", "0,50", "0,50", "0,50", "0,12", "0,62"},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedUi ui;
        ui.expectModal("LineItemDialog", [&c](QDialog* d) {
            showActive(lineItemDialog);
            QTest::keyClicks(lineItemDialog->nameEdit, "PRZEWOD");
            lineItemDialog->unitCombo->setEditText("MB.");
            typeInto(lineItemDialog->quantityEdit, c.quantity);
            typeInto(lineItemDialog->unitNetEdit, c.typed);
            QTest::keyClick(lineItemDialog->unitNetEdit, Qt::Key_Tab);  // leaves the price
            EXPECT_EQ(lineItemDialog->unitNetEdit->text().toStdString(), c.shown);
            EXPECT_EQ(lineItemDialog->netValueEdit->text().toStdString(), c.net);
            EXPECT_EQ(lineItemDialog->vatAmount.toStdString(), c.vat);
            EXPECT_EQ(lineItemDialog->grossValueEdit->text().toStdString(), c.gross);
            return pressOk(d);
        });
        invoiceEditor->addLineButton->click();
        EXPECT_TRUE(ui.done());
    }

    // Confirmed with Enter straight from the price field: kept whole all the same.
    {
        ScriptedUi ui;
        ui.expectModal("LineItemDialog", [](QDialog* d) {
            showActive(lineItemDialog);
            QTest::keyClicks(lineItemDialog->nameEdit, "KOLKI");
            lineItemDialog->unitCombo->setEditText("SZT.");
            typeInto(lineItemDialog->quantityEdit, "1000");
            typeInto(lineItemDialog->unitNetEdit, "0,0375");
            EXPECT_EQ(lineItemDialog->netValueEdit->text(), "37,50");
            QTest::keyClick(lineItemDialog->unitNetEdit, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        invoiceEditor->addLineButton->click();
        EXPECT_TRUE(ui.done());
    }

    const QJsonArray rows = lines();
    ASSERT_EQ(rows.size(), 7);
    for (int i = 0; i < 6; ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r["_jm_netto"].toString().toStdString(), cases[i].shown);
        EXPECT_EQ(r["_wart_nett"].toString().toStdString(), cases[i].net);
        EXPECT_EQ(r["_wart_brut"].toString().toStdString(), cases[i].gross);
    }
    EXPECT_EQ(rows[6].toObject()["_jm_netto"].toString(), "0,0375");
    EXPECT_EQ(rows[6].toObject()["_wart_nett"].toString(), "37,50");

    // The edit of a stored line shows the price whole, and leaving it keeps it.
    {
        ScriptedUi ui;
        ui.expectModal("LineItemDialog", [](QDialog* d) {
            showActive(lineItemDialog);
            EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "0,0375");
            tabTo(lineItemDialog->unitNetEdit);
            QTest::keyClick(lineItemDialog->unitNetEdit, Qt::Key_Tab);
            EXPECT_EQ(lineItemDialog->unitNetEdit->text(), "0,0375");
            return pressOk(d);
        });
        invoiceEditor->linesTable->last();
        invoiceEditor->editLineButton->click();
        EXPECT_TRUE(ui.done());
    }
    EXPECT_EQ(lines()[6].toObject()["_jm_netto"].toString(), "0,0375");

    // The printout: each price one whole word inside the price column of the VAT invoice.
    invoiceEditor->saveOriginalPdf(path("f.pdf"));
    keepPdf(path("f.pdf"), "invoice-four-place-prices.pdf");
    const PdfLayout layout = pdfLayout(path("f.pdf"));
    const double priceLeft = 104, priceRight = 125.5;  // mm, as the template places the column
    for (const char* price : {"0,0125", "33,3333", "1,125", "12,00", "12,50", "0,50", "0,0375"}) {
        int found = 0;
        for (const PdfWord& w : layout.words)
            if (w.text == QString::fromUtf8(price) && w.box.left() >= priceLeft - 0.05 && w.box.right() <= priceRight + 0.05)
                ++found;
        EXPECT_EQ(found, 1) << price;
    }
    for (const char* net : {"12,50", "100,00", "37,50"})
        EXPECT_TRUE(layout.flowText().contains(QString::fromUtf8(net))) << net;
}

// A quantity and a price whose product does not fit: "Kwota lub ilość jest zbyt duża." once, no
// amounts shown, OK disabled and Enter refused, so nothing is stored; a smaller quantity works
// the line out again.
TEST_F(UnitPriceTest, AnOverflowShowsNoAmountsAndStoresNothing)
{
    ScriptedUi ui;
    ui.expectModal("LineItemDialog", [&ui](QDialog* d) {
        showActive(lineItemDialog);
        QTest::keyClicks(lineItemDialog->nameEdit, "PRZEWOD");
        lineItemDialog->unitCombo->setEditText("MB.");
        typeInto(lineItemDialog->unitNetEdit, "9999");
        ui.expectMessage("Kwota lub ilość jest zbyt duża.");
        typeInto(lineItemDialog->quantityEdit, "99999999999999,9999");
        typeInto(lineItemDialog->unitNetEdit, "99999");  // still too large: no second message
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "");
        EXPECT_EQ(lineItemDialog->grossValueEdit->text(), "");
        EXPECT_EQ(lineItemDialog->vatAmount, "");
        EXPECT_FALSE(lineItemDialog->okButton->isEnabled());
        QTest::keyClick(lineItemDialog->unitNetEdit, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        return 2;  // Anuluj
    });
    invoiceEditor->addLineButton->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(lines().size(), 0);

    // The same overflow, then a quantity that fits: the amounts come back and OK stores them.
    ScriptedUi again;
    again.expectModal("LineItemDialog", [&again](QDialog* d) {
        showActive(lineItemDialog);
        QTest::keyClicks(lineItemDialog->nameEdit, "PRZEWOD");
        lineItemDialog->unitCombo->setEditText("MB.");
        typeInto(lineItemDialog->unitNetEdit, "99999");
        again.expectMessage("Kwota lub ilość jest zbyt duża.");
        typeInto(lineItemDialog->quantityEdit, "99999999999999,9999");
        EXPECT_TRUE(again.done());
        EXPECT_FALSE(lineItemDialog->okButton->isEnabled());
        typeInto(lineItemDialog->quantityEdit, "2");
        EXPECT_EQ(lineItemDialog->netValueEdit->text(), "199998,00");
        EXPECT_TRUE(lineItemDialog->okButton->isEnabled());
        return pressOk(d);
    });
    invoiceEditor->addLineButton->click();
    EXPECT_TRUE(again.done());
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].toObject()["_wart_nett"].toString(), "199998,00");
}
