// The documents a firm hands out, as printed: every number one whole word inside its column,
// at the widest values its field takes; closing blocks on the page of the last rows.
#include "app/MainWindow.h"
#include "masterdata/WholesalersWindow.h"
#include "platform/data/Settings.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/OpenDocument.h"
#include "support/report/PdfWords.h"
#include "support/ScriptedUi.h"
#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"
#include "trade/SellerData.h"
#include "trade/OrdersWindow.h"
#include "trade/OffersWindow.h"
#include "trade/InvoiceEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <map>

using namespace invoicetest;

namespace {

// One priced line as the document's table stores it.
struct Line {
    QString name, qty, price, net, rate, vat, gross;
};

// A document's lines and the totals its window shows for them (net, VAT, gross).
struct Values {
    const char* what;
    std::vector<Line> lines;
    QString net, vat, gross;
};

// Quantities and totals that used to print cut: 12,125 and 1234,125, totals of eight digits
// before the comma.
const Values kEightDigits{"osiem cyfr",
                          {{"PRZEWÓD YDY 3x2,5", "1234,125", "6589,00", "8131649,63", "23", "1870279,41", "10001929,04"},
                           {"KOŁKI 6x40", "12,125", "79,00", "957,88", "8", "76,63", "1034,51"}},
                          "8132607,51",
                          "1870356,04",
                          "10002963,55"};
// The widest each field takes: quantities and unit prices the 20 characters of their fields (the
// largest number the program reads), amounts and totals the largest the program writes.
const Values kWidest{"najszersze",
                     {{"PRZEWÓD YDY 3x2,5", "922337203685477,5807", "922337203685477,5807", "749867645272730,00", "23",
                       "172469558412727,90", "922337203685457,90"},
                      {"KOŁKI 6x40", "7,5", "1,00", "7,50", "8", "0,60", "8,10"}},
                     "749867645272737,50",
                     "172469558412728,50",
                     "922337203685466,00"};
// An invoice's total must be said in words: up to 999 999 999 999,99 zł.
const Values kWidestInvoice{"najszersze na fakturze",
                            {{"PRZEWÓD YDY 3x2,5", "922337203685477,5807", "922337203685477,5807", "813008130074,00", "23",
                              "186991869917,02", "999999999991,02"},
                             {"KOŁKI 6x40", "7,5", "1,00", "7,50", "8", "0,60", "8,10"}},
                            "813008130081,50",
                            "186991869917,62",
                            "999999999999,12"};

// A number's column on the sheet, mm from the paper's left edge.
struct Column {
    double left, right;
};

// Where a document's numbers stand: the value printed and its column; each value as often as
// it is printed in that column on one copy.
using Placement = std::vector<std::pair<QString, Column>>;

// The least size a number is set in (the widest values in the narrowest columns), as the height
// of its word box: DejaVu Sans is 1.164 em from its lowest to its highest point.
constexpr double kLeastNumberPt = 4.3;
constexpr double kLeastNumberHeight = kLeastNumberPt * 1.164 * 25.4 / 72.0;

class PrintoutsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        Settings firm;
        firm.firmName = "ELEKTRO-MONT JAN KOWALSKI";
        firm.firmAddress = "UL. DŁUGA";
        firm.firmNumber = "15";
        firm.firmPostCode = "30-001";
        firm.firmPost = "KRAKÓW";
        firm.nip = "676-000-11-22";
        firm.regon = "123456785";
        firm.bankName = "BANK POLSKI S.A.";
        firm.bankAccount = "12 1020 2892 0000 5102 0123 4567";
        setLiveSettings(firm);
        addClient("525-000-00-00", "FIRMA A/S", "UL. POLNA 1", "00-950", "WARSZAWA", "");
        wholesalersWindow->writeRow(true, [] {
            wholesalersWindow->listTable->setValue("_naz_hurt", QStringLiteral("ELEKTRO-HURT"));
            wholesalersWindow->listTable->setValue("_naz_hand", QStringLiteral("PIOTR WÓJCIK"));
        });
    }
    void TearDown() override
    {
        setLiveSettings(Settings{});
        AppTest::TearDown();
    }

    // The job's material list of `lines`, printed from the main window's preview.
    QString materialList(const std::vector<Line>& lines)
    {
        static int n = 0;
        const QString file = QStringLiteral("ROBOTA%1.dbf").arg(++n);
        createTableFile(path("data"), file, layouts::jobMaterialTable());
        mainWindow->reopenJob(path("data/" + file), "ALFA", "KUCHNIA");
        for (const Line& l : lines) {
            Dataset* d = mainWindow->materialsTable;
            d->append();
            d->setValue("_naz_tow", l.name);
            d->setValue("_jm", "szt.");
            d->setValue("_ilosc", l.qty);
            d->setValue("_cena_nett", l.price);
            d->setValue("_wart_nett", l.net);
            d->setValue("_st_vat", l.rate);
            d->setValue("_wart_brut", l.gross);
            d->post();
        }
        mainWindow->showTotals();
        return preview("ALFA KUCHNIA", [] { mainWindow->toolButton("printButton")->click(); });
    }

    // A new order of `lines` to the wholesaler, printed from its preview.
    QString order(const std::vector<Line>& lines)
    {
        {
            ScriptedUi s;
            s.expectModal("WholesalersWindow", [](QDialog*) {
                EXPECT_TRUE(wholesalersWindow->listTable->locate("_naz_hurt", "ELEKTRO-HURT"));
                wholesalersWindow->okButton->click();
                return -1;
            });
            ordersWindow->newButton->click();
        }
        for (const Line& l : lines)
            ordersWindow->linesTable->writeRow(true, [&] {
                ordersWindow->linesTable->setValue("_zam_numer", ordersWindow->document->number());
                ordersWindow->linesTable->setValue("_nr_kat", "KAT-001");
                ordersWindow->linesTable->setValue("_naz_tow", l.name);
                ordersWindow->linesTable->setValue("_jm", "szt.");
                ordersWindow->linesTable->setValue("_ilosc", l.qty);
            });
        ordersWindow->updateControls();
        return preview("Zamówienie do hurtowni elektrycznej", [] { ordersWindow->printButton->click(); });
    }

    // A new offer of `lines` for the client, printed from its preview.
    QString offer(const std::vector<Line>& lines)
    {
        {
            ScriptedUi s;
            s.answerName("KUCHNIA", "Nazwa wyceny");
            s.expectModal("ClientsWindow", [](QDialog* d) {
                EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", "FIRMA A/S"));
                return pressOk(d);
            });
            offersWindow->newButton->click();
        }
        for (const Line& l : lines)
            offersWindow->linesTable->writeRow(true, [&] {
                offersWindow->linesTable->setValue("_ofk_numer", offersWindow->document->number());
                offersWindow->linesTable->setValue("_naz_tow", l.name);
                offersWindow->linesTable->setValue("_jm", "szt.");
                offersWindow->linesTable->setValue("_ilosc", l.qty);
                offersWindow->linesTable->setValue("_jm_netto", l.price);
                offersWindow->linesTable->setValue("_wart_nett", l.net);
                offersWindow->linesTable->setValue("_st_podat", l.rate);
                offersWindow->linesTable->setValue("_wart_pod", l.vat);
                offersWindow->linesTable->setValue("_wart_brut", l.gross);
            });
        offersWindow->recalcOfferTotals();
        offersWindow->updateControls();
        return preview("Wycena usługowa", [] { offersWindow->printButton->click(); });
    }

    // A new invoice of kind `kind` (0 F, 1 FV, 2 FP, 3 FPV) numbered `number`, holding `lines`.
    void invoice(int kind, const QString& number, const std::vector<Line>& lines)
    {
        invoiceBook->openNew({7, 3, 3, 2026});
        SellerData seller;
        seller.name = "ELEKTRO-MONT JAN KOWALSKI";
        invoiceEditor->prepareNewInvoice(seller, QDate(2026, 3, 12));
        invoiceEditor->editorReady = true;
        invoiceEditor->kindCombo->setCurrentIndex(kind);
        invoiceEditor->renumberForKind();
        invoiceEditor->numberEdit->setText(number);
        invoiceEditor->buyerNameEdit->setText("FIRMA A/S");
        invoiceEditor->linesTable->setFiltered(false);
        while (invoiceEditor->linesTable->recordCount() > 0) {
            invoiceEditor->linesTable->first();
            invoiceEditor->linesTable->remove();
        }
        for (const Line& l : lines)
            invoiceEditor->linesTable->writeRow(true, [&] {
                invoiceEditor->linesTable->setValue("_type", invoiceEditor->kindCode());
                invoiceEditor->linesTable->setValue("_no_fakt", invoiceEditor->numberEdit->text());
                invoiceEditor->linesTable->setValue("_naz_tow", l.name);
                invoiceEditor->linesTable->setValue("_jm", "SZT.");
                invoiceEditor->linesTable->setValue("_ilosc", l.qty);
                invoiceEditor->linesTable->setValue("_jm_netto", l.price);
                invoiceEditor->linesTable->setValue("_jm_brutto", "0,00");
                invoiceEditor->linesTable->setValue("_wart_nett", l.net);
                invoiceEditor->linesTable->setValue("_st_podat", l.rate);
                invoiceEditor->linesTable->setValue("_wart_pod", l.vat);
                invoiceEditor->linesTable->setValue("_wart_brut", l.gross);
            });
        invoiceEditor->filterLines();
        invoiceEditor->recalcTotals();
    }

    // Runs `print`, which must show the preview titled `title`; the previewed pages as a PDF.
    QString preview(const QString& title, const std::function<void()>& print)
    {
        static int n = 0;
        const QString pdf = path(QStringLiteral("wydruk%1.pdf").arg(++n));
        ScriptedUi s;
        s.expectPreview(title, [pdf](const PreparedReport& r) { r.writePdf(pdf); });
        print();
        EXPECT_TRUE(s.done()) << title.toStdString();
        return pdf;
    }
};

// Each number of the document is one word equal to its stored text, inside its column and no
// smaller than the least size, as often as it is printed there (a number wrapped, cut or
// running over its column is missing); `phrases` read whole.
void expectNumbersWhole(const QString& pdf, const Placement& numbers, int copies, const QStringList& phrases)
{
    const PdfLayout layout = pdfLayout(pdf);
    std::map<std::pair<QString, double>, int> want;
    for (const auto& [value, col] : numbers)
        ++want[{value, col.left}];
    for (const auto& [key, times] : want) {
        const auto& [value, left] = key;
        const Column col = std::find_if(numbers.begin(), numbers.end(), [&, value = value, left = left](const auto& n) {
                               return n.first == value && n.second.left == left;
                           })->second;
        int found = 0;
        for (const PdfWord& w : layout.words) {
            if (w.text != value || w.box.left() < col.left - 0.05 || w.box.right() > col.right + 0.05)
                continue;
            ++found;
            EXPECT_GE(w.box.height(), kLeastNumberHeight) << value.toStdString() << " on page " << w.page + 1;
        }
        EXPECT_EQ(found, times * copies) << value.toStdString() << " in the column at " << col.left;
    }
    const QString flow = layout.flowText();
    for (const QString& p : phrases)
        EXPECT_TRUE(flow.contains(p)) << p.toStdString();
}

}  // namespace

// Invoices of every kind (the print of the original and the copy, the two PDFs), the offer, the
// order and the job's material list, each at totals of eight digits and at the widest values of
// its fields: every quantity, price, amount and total, per-rate rows and "Razem" included, is
// one whole word inside its column.
TEST_F(PrintoutsTest, EveryNumberIsOneWholeWordInsideItsColumn)
{
    // Columns of the VAT invoice (left margin 10 mm) and of the invoice without VAT.
    const Column vQty{82, 104}, vPrice{104, 125.5}, vNet{125.5, 147.5}, vVat{156.5, 178}, vGross{178, 200};
    const Column fQty{121, 145}, fPrice{145, 170}, fValue{170, 200};
    const char* const numbers[] = {"F7\\3\\2026", "FV7\\3\\2026", "FP3\\3\\2026", "FPV3\\3\\2026"};
    for (const Values* v : {&kEightDigits, &kWidestInvoice}) {
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(QStringLiteral("faktura %1, %2").arg(numbers[kind], v->what).toStdString());
            invoice(kind, numbers[kind], v->lines);
            const bool withVat = kind % 2 == 1;
            ASSERT_EQ(invoiceEditor->totalNetLabel->text().toStdString(), v->net.toStdString());
            ASSERT_EQ(invoiceEditor->totalGrossLabel->text().toStdString(), v->gross.toStdString());
            Placement at;
            for (const Line& l : v->lines) {
                if (withVat) {
                    // The line, then its rate's row of the summary (one line per rate here).
                    at.insert(at.end(), {{l.qty, vQty}, {l.price, vPrice}, {l.net, vNet}, {l.vat, vVat},
                                         {l.gross, vGross}, {l.net, vNet}, {l.vat, vVat}, {l.gross, vGross}});
                } else {
                    at.insert(at.end(), {{l.qty, fQty}, {l.price, fPrice}, {l.net, fValue}});
                }
            }
            QStringList phrases;
            if (withVat) {
                at.insert(at.end(), {{v->net, vNet}, {v->vat, vVat}, {v->gross, vGross}});
                phrases << "Razem do zapłaty: " + v->gross + " zł";
            } else {
                at.push_back({v->net + "zł", fValue});
                phrases << "Razem do zapłaty: " + v->net + "zł";
            }
            const QString title = QStringList{"Faktura", "Faktura Vat", "Proforma", "Proforma Vat"}[kind];
            expectNumbersWhole(preview(title, [] { invoiceEditor->printButton->click(); }), at, 2, phrases);
            invoiceEditor->saveOriginalPdf(path("oryginal.pdf"));
            expectNumbersWhole(path("oryginal.pdf"), at, 1, phrases);
            invoiceEditor->saveCopyPdf(path("kopia.pdf"));
            expectNumbersWhole(path("kopia.pdf"), at, 1, phrases);
            keepPdf(path("oryginal.pdf"), QStringLiteral("numbers-invoice-%1-%2.pdf").arg(kind).arg(v == &kWidestInvoice));
        }
    }
    for (const Values* v : {&kEightDigits, &kWidest}) {
        SCOPED_TRACE(v->what);
        // The offer (left margin 12 mm).
        const Column oQty{81.5, 103}, oPrice{103, 125}, oNet{125, 147}, oVat{155, 176.5}, oGross{176.5, 198};
        Placement at;
        for (const Line& l : v->lines)
            at.insert(at.end(), {{l.qty, oQty}, {l.price, oPrice}, {l.net, oNet}, {l.vat, oVat}, {l.gross, oGross}});
        at.insert(at.end(), {{v->net, oNet}, {v->vat, oVat}, {v->gross, oGross}});
        const QString offerPdf = offer(v->lines);
        expectNumbersWhole(offerPdf, at, 1, {"Do zapłaty brutto: " + v->gross + " zł"});
        keepPdf(offerPdf, QStringLiteral("numbers-offer-%1.pdf").arg(v == &kWidest));

        // The order: its quantities (left margin 15 mm).
        at.clear();
        for (const Line& l : v->lines)
            at.push_back({l.qty, Column{170, 195}});
        expectNumbersWhole(order(v->lines), at, 1, {});

        // The job's material list (landscape, margin 12 mm); the totals from the status bar.
        const Column jQty{173, 198}, jPrice{198, 223}, jNet{223, 248}, jRate{248, 260}, jGross{260, 285};
        at.clear();
        for (const Line& l : v->lines)
            at.insert(at.end(), {{l.qty, jQty}, {l.price, jPrice}, {l.net, jNet}, {l.rate, jRate}, {l.gross, jGross}});
        at.insert(at.end(), {{v->net + "zł", Column{223, 285}}, {v->gross + "zł", Column{223, 285}}});
        const QString listPdf = materialList(v->lines);
        expectNumbersWhole(listPdf, at, 1, {});
        keepPdf(listPdf, QStringLiteral("numbers-materials-%1.pdf").arg(v == &kWidest));
    }
}

// At the row counts where the last rows fill the first page, the closing block of each document
// (the material list's totals, the order's signature, the offer's amount to pay, remarks and
// signature, the VAT invoice's summary by rate with the total to pay and the signatures) stands
// on the page of the last two rows, and the summary by rate stands whole on one sheet.
TEST_F(PrintoutsTest, ClosingBlocksStandWithTheLastRows)
{
    auto rows = [](int n, bool rates) {
        std::vector<Line> lines;
        // 2 x 10,00 at 23 %, or (an invoice's summary of four rows) at 23, 8, 5 and 0 %.
        const Line priced[] = {{{}, "2", "10,00", "20,00", "23", "4,60", "24,60"}, {{}, "2", "10,00", "20,00", "8", "1,60", "21,60"},
                               {{}, "2", "10,00", "20,00", "5", "1,00", "21,00"}, {{}, "2", "10,00", "20,00", "0", "0,00", "20,00"}};
        for (int i = 1; i <= n; ++i) {
            lines.push_back(priced[rates ? i % 4 : 0]);
            lines.back().name = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        }
        return lines;
    };
    struct Document {
        const char* what;
        std::vector<int> counts;  // the rows at which the closing block would stand alone
        QStringList closing;      // texts of the closing block
        std::function<QString(const std::vector<Line>&)> print;
    };
    const std::vector<Document> documents = {
        {"zestawienie", {21, 22, 23}, {"Razem netto:", "Razem brutto:"}, [this](const auto& l) { return materialList(l); }},
        {"zamówienie", {28, 29, 30, 31, 32}, {"podpis zamawiającego"}, [this](const auto& l) { return order(l); }},
        {"wycena", {27, 28, 29, 30}, {"Do zapłaty brutto:", "Uwagi:", "podpis"}, [this](const auto& l) { return offer(l); }},
        {"faktura VAT", {20, 21, 22, 23, 24, 25}, {"Zestawienie według stawek VAT:", "Razem:", "Razem do zapłaty:",
                                                   "Podpis osoby upoważnionej do wystawienia faktury"},
         [this](const auto& l) {
             invoice(1, "FV7\\3\\2026", l);
             invoiceEditor->saveOriginalPdf(path("faktura.pdf"));
             return path("faktura.pdf");
         }},
    };
    for (const Document& d : documents) {
        for (int n : d.counts) {
            SCOPED_TRACE(QStringLiteral("%1, %2 pozycji").arg(QString::fromUtf8(d.what)).arg(n).toStdString());
            const QString pdf = d.print(rows(n, QString::fromUtf8(d.what).startsWith("faktura")));
            keepPdf(pdf, QStringLiteral("closing-%1-%2.pdf").arg(QString::fromUtf8(d.what)).arg(n));
            const PdfLayout layout = pdfLayout(pdf);
            const int last = layout.pageOf(QStringLiteral("M%1").arg(n, 3, 10, QLatin1Char('0')));
            ASSERT_GE(last, 0);
            EXPECT_EQ(layout.pageOf(QStringLiteral("M%1").arg(n - 1, 3, 10, QLatin1Char('0'))), last);
            for (const QString& c : d.closing)
                EXPECT_EQ(layout.pageOf(c), last) << c.toStdString();
        }
    }
}
