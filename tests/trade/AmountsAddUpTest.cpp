// Lines whose exact amounts used to round a grosz apart (1,5 x 198,45 @23; 4,3 x 0,35 @23;
// 0,5 x 19,99 @23), entered through the windows as a user does: what the window shows, what the
// table holds (python3-dbfread), what the PDF prints (pdftotext) and what the mail carries all
// add up, net + VAT = gross, per line and in total.
#include "masterdata/StockWindow.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/report/Report.h"
#include "platform/data/Settings.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/SendStatusDialog.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "support/ScriptedUi.h"
#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"
#include "trade/SellerData.h"
#include "trade/LineItemDialog.h"
#include "trade/OffersWindow.h"
#include "trade/InvoiceEditor.h"

#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QToolButton>

using namespace invoicetest;

namespace {
using Mode = LocalSmtpServer::Mode;

// net + VAT == gross on the texts as stored or shown.
void expectAddsUp(const QString& net, const QString& vat, const QString& gross, const std::string& what)
{
    // Both sides go through readDecimal and formatMoney, so the check compares two-decimal money
    // texts and not how each text was written: "100" and "100,00" compare equal. The net and VAT
    // go into the failure message.
    EXPECT_EQ(formatMoney(readDecimal(net) + readDecimal(vat)).toStdString(), formatMoney(readDecimal(gross)).toStdString())
        << what << ": " << net.toStdString() << " + " << vat.toStdString();
}

// Returns four columns of a line row in the order the tests read them: net, VAT rate, VAT amount,
// gross. The rate sits at index 1, so callers pass indices 0, 2 and 3 to expectAddsUp.
QStringList amounts(const QJsonObject& l)
{
    return {l["_wart_nett"].toString(), l["_st_podat"].toString(), l["_wart_pod"].toString(), l["_wart_brut"].toString()};
}

// The text of the attachment of the only mail the server took, through pdftotext.
QString attachedPdfText(const LocalSmtpServer& server, const QString& file)
{
    // message() is the single mail the local server took, as JSON with its MIME parts. Callers
    // first assert that the count is 1.
    const QJsonObject msg = server.message()["message"].toObject();
    for (const auto& p : msg["parts"].toArray()) {
        const QJsonObject part = p.toObject();
        // Each attachment part is hex-decoded into the same file, so with several attachments
        // pdftotext reads the last one written.
        if (part["disposition"].toString() == "attachment")
            writeBytes(file, QByteArray::fromHex(part["data_hex"].toString().toLatin1()));
    }
    // simplified() folds line breaks and runs of spaces into single spaces. This lets a printed
    // table row be matched as one "net rate VAT gross" string.
    return pdfText(file).simplified();
}

QString mailHtml(const LocalSmtpServer& server)
{
    const QJsonObject msg = server.message()["message"].toObject();
    for (const auto& p : msg["parts"].toArray())
        if (p.toObject()["type"].toString() == "text/html")
            return p.toObject()["text"].toString();
    // With no text/html part the result is empty, and every contains check on it fails.
    return {};
}

class AmountsAddUpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        // Mail goes to this fixture's server, so messageCount and message see what the send
        // commands produced.
        testmail::useLocalServer(server);
    }
    void TearDown() override
    {
        lineItemDialog->hide();
        invoiceEditor->hide();
        sendStatusDialog->hide();
        // Settings go back to defaults before the base teardown, so no test sees another test's
        // settings.
        setLiveSettings(Settings{});
        AppTest::TearDown();
    }
    // Each test gets its own plain-mode server, which accepts the test account's user and
    // password.
    LocalSmtpServer server{{.mode = Mode::Plain, .user = testmail::kUser, .password = testmail::kPassword}};
};

// One line typed into the line-item dialog: fields in Tab order; the dialog's own amounts add up.
struct Typed {
    const char* name;
    const char* unit;
    // Each entry is a pointer to a QLineEdit member and the text to type into it, applied in
    // vector order. The order matters: LISTWA types the rate before the gross, so its net and VAT
    // are derived from the gross side.
    std::vector<std::pair<QLineEdit* LineItemDialog::*, const char*>> fields;
    const char *net, *vat, *gross;
};

void typeLineItem(ScriptedUi& ui, const Typed& t)
{
    // This only registers the handler. It runs when the next LineItemDialog opens, so the caller
    // clicks the add command after this call.
    ui.expectModal("LineItemDialog", [t](QDialog* d) {
        showActive(lineItemDialog);
        QTest::keyClicks(lineItemDialog->nameEdit, t.name);
        lineItemDialog->unitCombo->setEditText(t.unit);
        for (const auto& [field, text] : t.fields)
            typeInto(lineItemDialog->*field, text);
        EXPECT_EQ(lineItemDialog->netValueEdit->text().toStdString(), t.net) << t.name;
        EXPECT_EQ(lineItemDialog->vatAmount.toStdString(), t.vat) << t.name;
        // The gross is formatted before comparing because a typed gross keeps its text: LISTWA's
        // field holds "100" while "100,00" is expected.
        EXPECT_EQ(formatMoney(readDecimal(lineItemDialog->grossValueEdit->text())).toStdString(), t.gross) << t.name;
        expectAddsUp(lineItemDialog->netValueEdit->text(), lineItemDialog->vatAmount, lineItemDialog->grossValueEdit->text(), std::string("dialog ") + t.name);
        return pressOk(d);
    });
}
}  // namespace

TEST_F(AmountsAddUpTest, InvoiceLinesAddUpInTheWindowTheTableThePdfAndTheMail)
{
    SellerData seller;
    seller.name = "ELEKTRO-MONT";
    seller.street = "UL. DŁUGA";
    // Both number sequences start at 1 for March 2026. The second one feeds the pro-forma kinds.
    invoiceBook->openNew({1, 1, 3, 2026});
    invoiceEditor->prepareNewInvoice(seller, QDate(2026, 3, 12));
    // The editor reacts to field changes only while editorReady is set.
    // PaymentTermAndDueDateFollowEachOther clears it to set a date without those reactions.
    invoiceEditor->editorReady = true;
    invoiceEditor->kindCombo->setCurrentIndex(1);  // "Faktura VAT": the per-rate summary prints too
    // Changing the kind index does not renumber on its own; the number is rebuilt for the new kind
    // here.
    invoiceEditor->renumberForKind();
    setBuyer();
    invoiceEditor->buyerEmail = "biuro@firma.test";
    showActive(invoiceEditor);

    // Each product lands near half a grosz. 1,5 x 198,45 = 297,675 gives 297,68; 23 % of that is
    // 68,4664, so 68,47; gross 366,15. 4,3 x 0,35 = 1,505 gives 1,51 and VAT 0,35. 2,75 x 12,07 =
    // 33,1925 gives 33,19 and, at 8 %, VAT 2,66. LISTWA starts from a gross of 100 at 8 %: 100 /
    // 1,08 gives net 92,59 and VAT 7,41.
    const Typed typed[] = {
        {"PRZEWOD", "MB.", {{&LineItemDialog::quantityEdit, "1,5"}, {&LineItemDialog::unitNetEdit, "198,45"}}, "297,68", "68,47", "366,15"},
        {"ZLACZKA", "SZT.", {{&LineItemDialog::quantityEdit, "4,3"}, {&LineItemDialog::unitNetEdit, "0,35"}}, "1,51", "0,35", "1,86"},
        {"OSPRZET", "SZT.", {{&LineItemDialog::quantityEdit, "2,75"}, {&LineItemDialog::unitNetEdit, "12,07"}, {&LineItemDialog::vatRateEdit, "8"}}, "33,19", "2,66", "35,85"},
        {"LISTWA", "MB.", {{&LineItemDialog::vatRateEdit, "8"}, {&LineItemDialog::grossValueEdit, "100"}}, "92,59", "7,41", "100,00"},
    };
    for (const Typed& t : typed) {
        // A fresh ScriptedUi per line, so done() checks this line's dialog alone.
        ScriptedUi ui;
        typeLineItem(ui, t);
        invoiceEditor->addLineButton->click();
        EXPECT_TRUE(ui.done());
    }

    // The window.
    EXPECT_EQ(invoiceEditor->totalNetLabel->text(), "424,97");
    EXPECT_EQ(invoiceEditor->totalVatLabel->text(), "78,89");
    EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "503,86");
    for (int rate : {8, 23}) {
        // at() throws if a rate has no entry, so both rates must have been summed.
        const RateSum& r = invoiceEditor->rateSums.at(rate);
        expectAddsUp(formatMoney(r.net), formatMoney(r.vat), formatMoney(r.gross), "rate " + std::to_string(rate));
    }

    // The table, read by python3-dbfread.
    const QJsonArray rows = tableRows(path("datafile/faktury_d.dbf"));
    // The lines file holds this invoice's four rows, in the order they were added.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(amounts(rows[0].toObject()), QStringList({"297,68", "23", "68,47", "366,15"}));
    EXPECT_EQ(amounts(rows[1].toObject()), QStringList({"1,51", "23", "0,35", "1,86"}));
    EXPECT_EQ(amounts(rows[2].toObject()), QStringList({"33,19", "8", "2,66", "35,85"}));
    EXPECT_EQ(amounts(rows[3].toObject()), QStringList({"92,59", "8", "7,41", "100,00"}));
    for (const auto& r : rows) {
        const QStringList a = amounts(r.toObject());
        expectAddsUp(a[0], a[2], a[3], "row " + r.toObject()["_naz_tow"].toString().toStdString());
    }

    // The PDF, and the same PDF as the mail carries it.
    invoiceEditor->saveOriginalPdf(path("f.pdf"));
    keepPdf(path("f.pdf"), "invoice-amounts.pdf");
    const QString printed = pdfText(path("f.pdf")).simplified();
    {
        ScriptedUi ui;
        // Sending first shows a memo dialog, accepted as is, then the confirmation question, which
        // must match this wording exactly.
        ui.expectModal("MemoDialog", pressOk);
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@firma.test?", UiServices::Answer::Yes);
        invoiceEditor->sendInvoice();
        EXPECT_TRUE(ui.done());
    }
    ASSERT_EQ(server.messageCount(), 1);
    const QString mailed = attachedPdfText(server, path("odebrana.pdf"));
    // The same strings are checked in the saved file and in the mailed attachment, so both carry
    // the same amounts.
    for (const QString& text : {printed, mailed}) {
        // The per-rate rows: at 8 %, net 33,19 + 92,59 = 125,78, VAT 2,66 + 7,41 = 10,07, gross
        // 135,85. At 23 %: 299,19, 68,82 and 368,01. 135,85 + 368,01 = 503,86.
        for (const char* want : {"297,68 23 68,47 366,15", "1,51 23 0,35 1,86", "33,19 8 2,66 35,85",
                                 "92,59 8 7,41 100,00",
                                 // the per-rate rows and the total
                                 "125,78 8 10,07 135,85", "299,19 23 68,82 368,01", "Razem do zapłaty: 503,86 zł"})
            EXPECT_TRUE(text.contains(want)) << want << "\n" << text.toStdString();
        // 366,14 is what 297,675 x 1,23 = 366,14025 gives when the gross comes from the unrounded
        // net. Its absence shows the gross is the rounded net plus the rounded VAT.
        EXPECT_FALSE(text.contains("366,14"));
    }
}

TEST_F(AmountsAddUpTest, OfferLinesAddUpInTheWindowTheTableThePdfAndTheMail)
{
    addClient("123-456-78-90", "JAN KOWALSKI", "UL. POLNA 1", "00-950", "WARSZAWA", "jan@kowalski.test");
    auto addStock = [](const char* key, const char* name, const char* price) {
        // writeRow(true, ...) appends a row and the lambda fills it. Each stock item has 100 on
        // hand at 23 %.
        stockWindow->writeRow(true, [&] {
            stockWindow->listTable->setValue("_klucz", key);
            stockWindow->listTable->setValue("_naz_tow", name);
            stockWindow->listTable->setValue("_jm", "m");
            stockWindow->listTable->setValue("_ilosc", "100");
            stockWindow->listTable->setValue("_cena_nett", price);
            stockWindow->listTable->setValue("_st_vat", "23");
        });
    };
    addStock("MAG-1-MAG", "PRZEWOD YDY 5x10", "198,45");
    addStock("MAG-2-MAG", "ZLACZKA WAGO", "0,35");
    // One ScriptedUi for the whole offer test; its expectations are consumed in the order the
    // dialogs open.
    ScriptedUi s;
    // A new offer first asks for its name, then for a client, accepted on the current row.
    s.expectModal("NameDialog", [](QDialog* d) {
        nameDialog->nameEdit->setText("KUCHNIA");
        return pressOk(d);
    });
    s.expectModal("ClientsWindow", pressOk);
    offersWindow->newButton->click();
    for (const auto& [key, quantity] : {std::pair{"MAG-1-MAG", "1,5"}, std::pair{"MAG-2-MAG", "4,3"}}) {
        const QString k = key, q = quantity;
        // Each material pass opens the stock window, where the keyed row is located before OK. The
        // quantity dialog follows.
        s.expectModal("StockWindow", [k](QDialog* d) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", k));
            return pressOk(d);
        });
        s.expectModal("QuantityDialog", [q](QDialog* d) {
            quantityDialog->quantityEdit->setText(q);
            return pressOk(d);
        });
        offersWindow->addMaterialAction->trigger();
    }
    // A service typed by hand: 0,5 x 19,99 = 9,995 gives 10,00, VAT 2,30, gross 12,30.
    typeLineItem(s, {"MONTAZ", "KPL.", {{&LineItemDialog::quantityEdit, "0,5"}, {&LineItemDialog::unitNetEdit, "19,99"}, {&LineItemDialog::vatRateEdit, "23"}},
                     "10,00", "2,30", "12,30"});
    offersWindow->addServiceAction->trigger();
    EXPECT_TRUE(s.done());

    // The window.
    const QStringList totals = {offersWindow->totalNetLabel->text(), offersWindow->totalVatLabel->text(), offersWindow->totalGrossLabel->text()};
    // Net 297,68 + 1,51 + 10,00 = 309,19. VAT 68,47 + 0,35 + 2,30 = 71,12. Gross 366,15 + 1,86 +
    // 12,30 = 380,31.
    EXPECT_EQ(totals, QStringList({"309,19", "71,12", "380,31"}));

    // The table.
    const QString n = offersWindow->document->number();
    // The offer's lines are in a folder and file named by the offer number.
    const QJsonArray rows = tableRows(path("oferty/" + n + "/" + n + ".dbf"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(amounts(rows[0].toObject()), QStringList({"297,68", "23", "68,47", "366,15"}));
    EXPECT_EQ(amounts(rows[1].toObject()), QStringList({"1,51", "23", "0,35", "1,86"}));
    EXPECT_EQ(amounts(rows[2].toObject()), QStringList({"10,00", "23", "2,30", "12,30"}));

    // The printout.
    s.expectPreview("Wycena usługowa", [this](const PreparedReport& r) { r.writePdf(path("o.pdf")); });
    offersWindow->printButton->click();
    keepPdf(path("o.pdf"), "offer-amounts.pdf");
    const QString pdf = pdfText(path("o.pdf")).simplified();
    for (const char* want : {"297,68 23 68,47 366,15", "1,51 23 0,35 1,86", "10,00 23 2,30 12,30", "309,19", "71,12",
                             "Do zapłaty brutto: 380,31 zł"})
        EXPECT_TRUE(pdf.contains(want)) << want << "\n" << pdf.toStdString();

    // The mail.
    s.expectQuestion("Czy chcesz wysłać wycenę nr " + n + " na adres e-mail: jan@kowalski.test?", UiServices::Answer::Yes);
    s.expectMessage("Wycena została wysłana. Można powiadomić odbiorcę, że wycena może być w folderze SPAM.");
    offersWindow->sendButton->click();
    ASSERT_EQ(server.messageCount(), 1);
    const QString html = mailHtml(server);
    // The mail's cells are joined by CRLF, and the rate cell reads 23 on each line. %1 to %3 take
    // the net, VAT and gross.
    const QString cell = "<td align=\"right\">%1</td>\r\n<td align=\"center\">23</td>\r\n<td align=\"right\">%2</td>\r\n"
                         "<td align=\"right\">%3</td>";
    for (const QStringList& l : {QStringList{"297,68", "68,47", "366,15"}, QStringList{"1,51", "0,35", "1,86"},
                                 QStringList{"10,00", "2,30", "12,30"}})
        EXPECT_TRUE(html.contains(cell.arg(l[0], l[1], l[2]))) << l.join(' ').toStdString() << "\n" << html.toStdString();
    // The footer row holds the three totals, with an empty cell in the rate column.
    EXPECT_TRUE(html.contains("<th align=\"right\">309,19</th>\r\n<th></th>\r\n<th align=\"right\">71,12</th>\r\n"
                              "<th align=\"right\">380,31</th>"))
        << html.toStdString();
}
