/*
 * Tests the invoice editor's printing and PDF output for a fixed seller and buyer with three lines
 * at two VAT rates. SetUp mirrors the seller into the live settings, opens a new VAT-kind invoice
 * in the register and fills it. Each test then changes the kind, number, lines or templates and
 * reads the result back through the print-preview callback, pdfText, pdfTextJoined or pdfLayout.
 * Throughout, the temporary VAT summary table may exist only while a report is being built. A line
 * that fails to read must block every output path.
 */
#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"

#include "platform/widgets/DateEdit.h"
#include "platform/data/Settings.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"
#include "trade/SellerData.h"
#include "trade/InvoiceEditor.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

using namespace invoicetest;

namespace {
// Seller details used both in the live settings and in prepareNewInvoice, so the header reads the
// same whichever source the report uses.
SellerData seller()
{
    SellerData s;
    s.name = "ELEKTRO-MONT JAN KOWALSKI";
    s.street = "UL. DŁUGA";
    s.houseNo = "15";
    s.code = "30-001";
    s.post = "KRAKÓW";
    s.nip = "676-000-11-22";
    s.regon = "123456785";
    s.bank = "BANK POLSKI S.A.";
    s.account = "12 1020 2892 0000 5102 0123 4567";
    return s;
}

// Stamps each line with the editor's current kind code and number so the editor's line filter
// keeps it. _jm_brutto is written as 0,00, and recalcTotals is left to the caller.
void addLine(const char* name, const char* net, const char* rate, const char* vat, const char* gross)
{
    invoiceEditor->linesTable->writeRow(true, [&] {
        invoiceEditor->linesTable->setValue("_type", invoiceEditor->kindCode());
        invoiceEditor->linesTable->setValue("_no_fakt", invoiceEditor->numberEdit->text());
        invoiceEditor->linesTable->setValue("_naz_tow", name);
        invoiceEditor->linesTable->setValue("_jm", "SZT.");
        invoiceEditor->linesTable->setValue("_ilosc", "1");
        invoiceEditor->linesTable->setValue("_jm_netto", net);
        invoiceEditor->linesTable->setValue("_jm_brutto", "0,00");
        invoiceEditor->linesTable->setValue("_wart_nett", net);
        invoiceEditor->linesTable->setValue("_st_podat", rate);
        invoiceEditor->linesTable->setValue("_wart_pod", vat);
        invoiceEditor->linesTable->setValue("_wart_brut", gross);
    });
}
}  // namespace

class InvoicePrintTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        Settings live;
        const SellerData d = seller();
        live.firmName = d.name;
        live.firmAddress = d.street;
        live.firmNumber = d.houseNo;
        live.firmPostCode = d.code;
        live.firmPost = d.post;
        live.nip = d.nip;
        live.regon = d.regon;
        live.bankName = d.bank;
        live.bankAccount = d.account;
        setLiveSettings(live);
        // Index 1 of the kind combo is the VAT kind, and renumberForKind gives the invoice that
        // kind's number before any line is written.
        invoiceBook->openNew({7, 3, 3, 2026});
        invoiceEditor->prepareNewInvoice(seller(), QDate(2026, 3, 12));
        invoiceEditor->editorReady = true;
        invoiceEditor->kindCombo->setCurrentIndex(1);
        invoiceEditor->renumberForKind();
        setBuyer();
        invoiceEditor->buyerNipEdit->setText("525-000-00-00");
        // Three lines at two rates: 100,00 and 50,00 net at 23%, and 10,00 at 8%. This gives
        // 160,00 net in all and 195,30 gross.
        addLine("MONTAŻ ROZDZIELNICY", "100,00", "23", "23,00", "123,00");
        addLine("POMIAR INSTALACJI", "50,00", "23", "11,50", "61,50");
        addLine("KOŁKI", "10,00", "8", "0,80", "10,80");
        invoiceEditor->recalcTotals();
    }
    void TearDown() override
    {
        setLiveSettings(Settings{});
        AppTest::TearDown();
    }
    // Path of the VAT summary table, which exists only while a report is produced.
    QString summary() const { return path("datafile/faktury_in.dbf"); }
};

TEST_F(InvoicePrintTest, VatInvoicePreviewHasTheSummaryTableThenRemovesIt)
{
    ScriptedUi ui;
    // The callback runs while the preview is open, so the summary table can be checked before it
    // is removed.
    ui.expectPreviewPrinted("Faktura Vat", [&](const PreparedReport& r) {
        ASSERT_TRUE(QFile::exists(summary()));
        const QJsonArray rows = tableRows(summary());
        // One row per rate in ascending order. At 8%: 10,00 net, 0,80 VAT, 10,80 gross. At 23%:
        // 100,00 plus 50,00 gives 150,00 net, 23,00 plus 11,50 gives 34,50 VAT, and 123,00 plus
        // 61,50 gives 184,50 gross.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toObject()["_sp"].toString(), "8");
        EXPECT_EQ(rows[0].toObject()["_wn"].toString(), "10,00");
        EXPECT_EQ(rows[0].toObject()["_wp"].toString(), "0,80");
        EXPECT_EQ(rows[0].toObject()["_wb"].toString(), "10,80");
        EXPECT_EQ(rows[1].toObject()["_sp"].toString(), "23");
        EXPECT_EQ(rows[1].toObject()["_wn"].toString(), "150,00");
        EXPECT_EQ(rows[1].toObject()["_wp"].toString(), "34,50");
        EXPECT_EQ(rows[1].toObject()["_wb"].toString(), "184,50");
        // The print shows the original and the copy.
        EXPECT_EQ(r.pageCount(), 2);
        EXPECT_TRUE(r.pageText(0).contains("ORYGINAŁ"));
        EXPECT_TRUE(r.pageText(1).contains("KOPIA"));
    });
    invoiceEditor->printButton->click();
    EXPECT_FALSE(QFile::exists(summary()));
    EXPECT_TRUE(invoiceBook->hasLeft());
    // Gross total 184,50 plus 10,80 gives 195,30, written out in words in _SLOWNIE.
    EXPECT_EQ(invoiceEditor->reportValue("_R_BRUTTO").value(), "195,30");
    EXPECT_EQ(invoiceEditor->reportValue("_SLOWNIE").value(), "sto dziewięćdziesiąt pięć złotych trzydzieści groszy");
    EXPECT_EQ(invoiceEditor->reportValue("GOTOWKA").value(), "Zapłacono gotówką");
    // _RAZEM has no value for this VAT invoice.
    EXPECT_FALSE(invoiceEditor->reportValue("_RAZEM").has_value());
}

TEST_F(InvoicePrintTest, EveryKindAsPdfReadsBackWithPdftotext)
{
    const char* const titles[] = {"Faktura", "Faktura VAT", "Faktura Proforma", "Faktura Proforma VAT"};
    const char* const numbers[] = {"F7\\3\\2026", "FV7\\3\\2026", "FP3\\3\\2026", "FPV3\\3\\2026"};
    // The same editor is reused for all four kinds, so settings made for one kind carry into the
    // next.
    for (int k = 0; k < 4; ++k) {
        invoiceEditor->kindCombo->setCurrentIndex(k);
        invoiceEditor->numberEdit->setText(numbers[k]);
        // The lines follow the number (they were written under the VAT number).
        invoiceEditor->linesTable->setFiltered(false);
        invoiceEditor->linesTable->first();
        while (!invoiceEditor->linesTable->atEnd()) {
            invoiceEditor->linesTable->writeRow(false, [&] { invoiceEditor->linesTable->setValue("_no_fakt", numbers[k]); });
            invoiceEditor->linesTable->next();
        }
        invoiceEditor->filterLines();
        ASSERT_EQ(invoiceEditor->linesTable->recordCount(), 3);
        if (k == 2) {
            // Switching the payment to index 1 at kind 2 also holds for kind 3. That is why
            // neither of them shows the cash note.
            invoiceEditor->paymentMethodCombo->setCurrentIndex(1);
            invoiceEditor->applyPaymentMethod();
        }
        const QString pdf = path(QString("kind%1.pdf").arg(k));
        // Only the last kind goes out as the copy, so it alone must read KOPIA.
        if (k == 3)
            invoiceEditor->saveCopyPdf(pdf);
        else
            invoiceEditor->saveOriginalPdf(pdf);
        const QString text = pdfText(pdf);
        const QString flat = text.simplified();
        EXPECT_TRUE(flat.contains(titles[k])) << k;
        EXPECT_TRUE(flat.contains(QString("nr ") + numbers[k])) << k;
        EXPECT_TRUE(flat.contains(k == 3 ? "KOPIA" : "ORYGINAŁ")) << k;
        for (const char* s : {"ELEKTRO-MONT JAN KOWALSKI", "UL. DŁUGA 15", "30-001 KRAKÓW", "NIP: 676-000-11-22",
                              "FIRMA A/S", "00-950 WARSZAWA", "NIP: 525-000-00-00", "MONTAŻ ROZDZIELNICY", "KOŁKI",
                              "12.03.2026", "12 1020 2892 0000 5102 0123 4567"})
            EXPECT_TRUE(flat.contains(s)) << k << " " << s;
        // The VAT kinds print the per-rate summary and the gross total of 195,30. The other two
        // kinds total only the net 160,00.
        if (k == 1 || k == 3) {
            EXPECT_TRUE(flat.contains("10,00 8 0,80 10,80")) << k << text.toStdString();
            EXPECT_TRUE(flat.contains("150,00 23 34,50 184,50")) << k;
            EXPECT_TRUE(flat.contains("Razem do zapłaty: 195,30 zł")) << k;
            EXPECT_TRUE(flat.contains("sto dziewięćdziesiąt pięć złotych trzydzieści groszy")) << k;
        } else {
            EXPECT_TRUE(flat.contains("Razem do zapłaty: 160,00zł")) << k;
            EXPECT_TRUE(flat.contains("sto sześćdziesiąt złotych zero groszy")) << k;
        }
        EXPECT_EQ(flat.contains("Zapłacono gotówką"), k < 2) << k;  // k 2 and 3: transfer
        EXPECT_EQ(flat.contains("proforma nie jest fakturą"), k >= 2) << k;
        EXPECT_FALSE(QFile::exists(summary()));
        // When this environment variable is set, each PDF is also copied into the directory it
        // names.
        if (qEnvironmentVariableIsSet("ZELVORA_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("ZELVORA_KEEP_PDF") + QString("/kind%1.pdf").arg(k));
    }
}

TEST_F(InvoicePrintTest, PdfProposesTheKindAndBuyerAndAnErrorStillRemovesTheSummary)
{
    // The proposed file name joins the kind and the buyer, with the slash in "FIRMA A/S" replaced
    // by an underscore.
    EXPECT_EQ(invoiceEditor->proposedPdfName(), "Faktura VAT FIRMA A_S");
    ScriptedUi ui;
    ui.expectSaveFile(path("wybrana.pdf"));
    invoiceEditor->pdfOriginalAction->trigger();
    EXPECT_TRUE(pdfText(path("wybrana.pdf")).contains("ORYGINAŁ"));
    // Cancelled: nothing is written.
    ui.expectSaveFile("");
    invoiceEditor->pdfCopyAction->trigger();
    // A broken template: the error box, and the summary table is gone all the same.
    QFile::remove(path("lrfs/fakturavatkop.lrf"));
    ui.expectSaveFile(path("kopia.pdf"));
    ui.expectError("Nie znaleziono szablonu wydruku");
    invoiceEditor->pdfCopyAction->trigger();
    EXPECT_FALSE(QFile::exists(path("kopia.pdf")));
    EXPECT_FALSE(QFile::exists(summary()));
    // Without logo.jpg nothing fails; with it the logo is placed.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path("logo.jpg")));
    invoiceEditor->saveOriginalPdf(path("z_logo.pdf"));
    // A larger file than the first PDF, which had no logo, shows that the image was embedded.
    EXPECT_GT(QFileInfo(path("z_logo.pdf")).size(), QFileInfo(path("wybrana.pdf")).size());
}

// A long invoice with every text at its longest: everything reads whole in the PDF (wrapped,
// never cut), and the original and the copy number their pages each on their own.
TEST_F(InvoicePrintTest, LongInvoiceWrapsLongTextsAndNumbersThePagesOfOriginalAndCopy)
{
    Settings live = liveSettings();
    // Each text is cut to 100 characters, or 255 for the line names, and mixes in <, &, ; and =
    // with Polish letters. Any text lost to escaping, splitting or clipping would then fail the
    // checks.
    live.firmName = (QString("ELEKTRO <<< ŻÓŁW & SYN; A=B ") + QString(100, 'E')).left(100);
    setLiveSettings(live);
    const QString place = (QString("MIEJSCOWOŚĆ <<< ") + QString(100, 'M')).left(100);
    const QString buyer = (QString("NABYWCA <<< ŹDŹBŁO; X=Y & Z ") + QString(100, QChar(0x0141))).left(100);
    const QString street = (QString("UL. ") + QString(100, 'U')).left(100);
    invoiceEditor->issuePlaceEdit->setText(place);
    invoiceEditor->buyerNameEdit->setText(buyer);
    invoiceEditor->buyerAddressEdit->setText(street);
    QStringList names;
    for (int i = 0; i < 14; ++i) {
        names << (QString("USŁUGA <<< NR %1 ; = ĄĘŚĆŻŹŁÓŃ ").arg(i) + QString(255, 'W')).left(255);
        addLine(names.last().toUtf8().constData(), "98765,43", "23", "22716,05", "121481,48");
    }
    invoiceEditor->recalcTotals();
    // Templates are installed again so the copy template, among others, is in place before the
    // long PDF is written.
    installAllTemplates();
    const QString pdf = path("dluga.pdf");
    invoiceEditor->saveOriginalPdf(pdf);
    keepPdf(pdf, "invoice-long.pdf");
    // pdfText separates pages with form feeds. At least three pages are required, and each must
    // read "Strona n z N" with its own number.
    const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QString("Strona %1 z %2").arg(p + 1).arg(pages.size()))) << p;
    const QString joined = pdfTextJoined(pdf);
    // Wrapping breaks the long texts across lines, so they are compared with all whitespace
    // removed.
    auto flat = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    for (const QString& t : QStringList{live.firmName, place, buyer, street})
        EXPECT_TRUE(joined.contains(flat(t))) << t.toStdString();
    for (const QString& n : names)
        EXPECT_TRUE(joined.contains(flat(n))) << n.toStdString();
    for (const QString& total : {invoiceEditor->totalNetLabel->text(), invoiceEditor->totalVatLabel->text(), invoiceEditor->totalGrossLabel->text()})
        EXPECT_TRUE(joined.contains(total)) << total.toStdString();
    EXPECT_TRUE(joined.contains(flat("Razem do zapłaty: " + invoiceEditor->totalGrossLabel->text() + " zł")));
    EXPECT_TRUE(joined.contains(flat(invoiceEditor->reportValue("_SLOWNIE").value())));

    // The print: the original's pages, then the copy's, each counted from 1.
    ScriptedUi ui;
    ui.expectPreview("Faktura Vat", [&](const PreparedReport& r) {
        // The print holds the original's pages and then the copy's. For example, with three pages
        // each, page 4 is the copy's first page and reads "Strona 1 z 3".
        ASSERT_EQ(r.pageCount(), 2 * pages.size());
        for (int p = 0; p < r.pageCount(); ++p) {
            const int each = static_cast<int>(pages.size());
            EXPECT_TRUE(r.pageText(p).contains(p < each ? "ORYGINAŁ" : "KOPIA")) << p;
            EXPECT_TRUE(r.pageText(p).contains(QString("Strona %1 z %2").arg(p % each + 1).arg(each))) << p;
        }
    });
    invoiceEditor->printButton->click();
}

// A line that does not read (VAT "150" from older data) is left out of the totals with a
// message; while it is on the invoice, printing, PDF and mail are refused with a message naming
// it, before any file dialog or question: nothing leaves the program with such totals.
TEST_F(InvoicePrintTest, ALineThatDoesNotReadRefusesPrintPdfAndMail)
{
    // A 150% rate does not read, so this line is kept out of the totals.
    addLine("STARA POZYCJA", "1,00", "150", "1,50", "2,50");
    const QString reason = unreadableRateReason("150");
    ASSERT_FALSE(reason.isEmpty());
    ScriptedUi ui;
    ui.expectMessage("Pozycja „STARA POZYCJA” nie została wliczona do sum faktury. " + reason);
    invoiceEditor->recalcTotals();
    // The gross total stays at 195,30, the sum of the three readable lines.
    EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "195,30");
    invoiceEditor->buyerEmail = "biuro@firma.test";
    // The four refusals are queued in the order the actions run below: print, original PDF, copy
    // PDF, mail.
    for (const char* refused : {"Faktury nie można wydrukować", "Faktury nie można zapisać do PDF",
                                "Faktury nie można zapisać do PDF", "Faktury nie można wysłać"})
        ui.expectMessage(QString::fromUtf8(refused) + ": pozycja „STARA POZYCJA” nie została wliczona do sum. " + reason +
                         " Popraw lub usuń tę pozycję.");
    invoiceEditor->printButton->click();
    invoiceEditor->pdfOriginalAction->trigger();
    invoiceEditor->pdfCopyAction->trigger();
    invoiceEditor->sendButton->click();
    // done() confirms every queued message was shown, which means no file dialog or question came
    // up in place of a refusal.
    EXPECT_TRUE(ui.done());
    EXPECT_FALSE(invoiceBook->hasLeft());
    EXPECT_FALSE(QFile::exists(summary()));
}

// Invoices of every kind and of 1, 10, 30 and 55 lines of real-looking names: the signatures
// stand on the page of the total to pay (never alone on a page), an empty remark takes no room,
// and no word lies off the sheet or across the page footer.
TEST_F(InvoicePrintTest, SignaturesStayWithTheTotalOnEveryKindAndLength)
{
    const char* const numbers[] = {"F7\\3\\2026", "FV7\\3\\2026", "FP3\\3\\2026", "FPV3\\3\\2026"};
    const char* const names[] = {
        "Przewód YDYp 3x2,5 mm2 450/750 V",
        "Montaż gniazda wtyczkowego podwójnego z uziemieniem w puszce podtynkowej",
        "Wyłącznik nadprądowy B16 1P 6 kA",
        "Robocizna: wymiana rozdzielnicy mieszkaniowej wraz z przełożeniem obwodów i ich opisem",
        "Kołki rozporowe 6x40",
    };
    for (int k = 0; k < 4; ++k) {
        for (int lines : {1, 10, 30, 55}) {
            SCOPED_TRACE(QString("kind %1, %2 lines").arg(k).arg(lines).toStdString());
            invoiceEditor->kindCombo->setCurrentIndex(k);
            invoiceEditor->numberEdit->setText(numbers[k]);
            invoiceEditor->linesTable->setFiltered(false);
            // Every line is removed while the table is unfiltered, so nothing from the previous
            // kind or length is left behind.
            while (invoiceEditor->linesTable->recordCount() > 0) {
                invoiceEditor->linesTable->first();
                invoiceEditor->linesTable->remove();
            }
            for (int i = 0; i < lines; ++i)
                addLine(names[i % 5], "100,00", i % 3 == 2 ? "8" : "23", i % 3 == 2 ? "8,00" : "23,00", i % 3 == 2 ? "108,00" : "123,00");
            invoiceEditor->filterLines();
            ASSERT_EQ(invoiceEditor->linesTable->recordCount(), lines);
            invoiceEditor->recalcTotals();
            const QString pdf = path(QString("faktura-%1-%2.pdf").arg(k).arg(lines));
            invoiceEditor->saveOriginalPdf(pdf);
            keepPdf(pdf, QString("invoice-%1-%2.pdf").arg(k).arg(lines));
            const PdfLayout layout = pdfLayout(pdf);
            // With the sheet taken as 210 by 297, the footer line lies at 297 − 10 − 6 = 281. No
            // word box may lie outside the sheet or cross that line.
            const double footerTop = 297.0 - 10 - 6;
            for (const PdfWord& w : layout.words) {
                EXPECT_TRUE(QRectF(0, 0, 210, 297).contains(w.box)) << w.page << " " << w.text.toStdString();
                EXPECT_FALSE(w.box.top() < footerTop && w.box.bottom() > footerTop) << w.page << " " << w.text.toStdString();
            }
            // The signature and the payment method must sit on the page of the total to pay, and
            // that page must be the last one.
            const int total = layout.pageOf("Razem do zapłaty:");
            ASSERT_GE(total, 0);
            EXPECT_EQ(layout.pageOf("Podpis osoby upoważnionej do wystawienia faktury"), total);
            EXPECT_EQ(layout.pageOf("Sposób płatności:"), total);
            EXPECT_EQ(static_cast<int>(layout.pages.size()), total + 1);
            // One sheet up to ten lines; the proforma VAT invoice, with its remark and its VAT
            // table, takes two from ten lines on, its whole closing block on the second.
            if (lines == 1 || (lines == 10 && k != 3)) {
                EXPECT_EQ(layout.pages.size(), 1u);
            }
        }
    }
}
