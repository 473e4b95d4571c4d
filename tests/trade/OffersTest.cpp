/*
 * Drives the offers window through its scripted dialogs and checks what lands in the offer
 * register, in each offer's line table, in the total labels and in the printed PDF. Each test
 * queues the dialogs' answers on a ScriptedUi in the order the window opens them, then clicks the
 * command that opens them. The fixture seeds two clients, three stock materials and the firm's
 * settings, and undoes the settings afterwards. newOffer and material hold the dialog sequences
 * that most tests share. lines, registerRows, amounts and totals read the stored rows and the
 * labels back for comparison.
 */
#include "core/LineAmounts.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/Counters.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/report/Report.h"
#include "platform/data/Settings.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/ScriptedUi.h"
#include "trade/InvoiceTestUtil.h"
#include "trade/SellerData.h"
#include "trade/LineItemDialog.h"
#include "trade/OffersWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace invoicetest;

namespace {

// Read once at start-up, so every offer number built by num within a run carries the same year.
const int kYear = QDate::currentDate().year();
// Builds the number the window gives the n-th offer of the year: num(2) is "O2-" followed by the
// current year.
QString num(int n) { return QStringLiteral("O%1-%2").arg(n).arg(kYear); }

class OffersTest : public AppTest {
protected:
    // The base setup runs first because the rows below are written through its client and stock
    // windows.
    void SetUp() override
    {
        AppTest::SetUp();
        addClient("123-456-78-90", "JAN KOWALSKI", "UL. POLNA 1", "00-950", "WARSZAWA", "JAN@KOWALSKI.PL");
        // A client with every field empty, used to check that an offer accepts a client without
        // NIP, address or mail.
        addClient("", "BEZ ADRESU", "", "", "", "");
        addStock("MAG-1-MAG", "SKRZYNKA NATYNKOWA", "szt.", "10,00", "23");
        addStock("MAG-2-MAG", "PRZEWÓD YDY 3x2,5", "m", "1,01", "23");
        // A rate of 100 is kept so a test can check that it reads as 100 %, the top of the
        // accepted range.
        addStock("MAG-3-MAG", "MATERIAŁ ZE STAWKĄ 100", "szt.", "5,00", "100");
        Settings firm;  // the firm as the settings window holds it
        firm.firmName = "ELEKTRO-INSTAL ADAM NOWAK";
        firm.firmAddress = "UL. DŁUGA";
        firm.firmNumber = "5";
        firm.firmPostCode = "00-001";
        firm.firmPost = "WARSZAWA";
        firm.nip = "111-222-33-44";
        firm.bankName = "BANK POLSKI";
        firm.bankAccount = "12 3456 7890";
        // Makes this firm the one the settings hold, so the printed offer shows its name.
        setLiveSettings(firm);
    }
    void TearDown() override
    {
        // Restores default settings before the base teardown, so no later test sees this firm.
        setLiveSettings(Settings{});
        AppTest::TearDown();
    }

    // Appends a stock row, always with a quantity of 100. The tests pass true to writeRow when
    // adding a row and false, after locating or finding a row, when changing it.
    static void addStock(const QString& key, const QString& name, const QString& unit, const QString& price,
                         const QString& vat)
    {
        stockWindow->writeRow(true, [&] {
            stockWindow->listTable->setValue("_klucz", key);
            stockWindow->listTable->setValue("_naz_tow", name);
            stockWindow->listTable->setValue("_jm", unit);
            stockWindow->listTable->setValue("_ilosc", "100");
            stockWindow->listTable->setValue("_cena_nett", price);
            stockWindow->listTable->setValue("_st_vat", vat);
        });
    }

    // Queues the two dialogs that creating an offer opens, in their order: the name dialog, then
    // the client list. It must be called before the click that opens them. The name dialog is
    // expected empty and limited to 80 characters.
    static void newOffer(ScriptedUi& s, const QString& name, const QString& client)
    {
        s.expectModal("NameDialog", [name](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nazwa wyceny");
            EXPECT_TRUE(nameDialog->nameEdit->text().isEmpty());
            EXPECT_EQ(nameDialog->nameEdit->maxLength(), 80);
            nameDialog->nameEdit->setText(name);
            return pressOk(d);
        });
        s.expectModal("ClientsWindow", [client](QDialog* d) {
            EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", client));
            return pressOk(d);
        });
    }
    // Queues the stock list and then the quantity dialog, which adding or editing a material line
    // opens in that order. The quantity field is expected empty each time.
    static void material(ScriptedUi& s, const QString& key, const QString& qty)
    {
        s.expectModal("StockWindow", [key](QDialog* d) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", key));
            return pressOk(d);
        });
        s.expectModal("QuantityDialog", [qty](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Podaj ilość");
            EXPECT_TRUE(quantityDialog->quantityEdit->text().isEmpty());
            quantityDialog->quantityEdit->setText(qty);
            return pressOk(d);
        });
    }
    // Each offer keeps its lines in its own folder under "oferty", in a table named by the offer's
    // number; the deletion test checks that this folder goes away.
    QJsonArray lines(const QString& n) const { return tableRows(path("oferty/" + n + "/" + n + ".dbf")); }
    QJsonArray registerRows() const { return tableRows(path("oferty/oferty.dbf")); }
    // Returns, in this order: quantity, unit net price, net value, VAT rate, VAT amount, gross
    // value.
    static QStringList amounts(const QJsonObject& l)
    {
        return {l["_ilosc"].toString(), l["_jm_netto"].toString(), l["_wart_nett"].toString(), l["_st_podat"].toString(),
                l["_wart_pod"].toString(), l["_wart_brut"].toString()};
    }
    static QStringList totals() { return {offersWindow->totalNetLabel->text(), offersWindow->totalVatLabel->text(), offersWindow->totalGrossLabel->text()}; }
};

}  // namespace

// The counter file is written with 4 and the year before, so the expected number 1 and counter {1,
// current year, 0} show that numbering restarts when the stored year differs.
TEST_F(OffersTest, OfferWithMaterialAndServiceLinesTotalsAndPrint)
{
    QFile ini(path("oferty/on.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[ON]\r\nNo=4\r\nNoY=%1\r\n").arg(kYear - 1).toUtf8());
    ini.close();

    ScriptedUi s;
    newOffer(s, "KUCHNIA", "JAN KOWALSKI");
    offersWindow->newButton->click();
    ASSERT_EQ(offersWindow->document->number(), num(1));
    EXPECT_EQ(readCounter(path("oferty/on.ini"), "ON"), (CounterValues{1, kYear, 0}));
    // A new offer has no lines yet, so its register row holds the client's data and the totals are
    // zero.
    QJsonObject row = registerRows()[0].toObject();
    EXPECT_EQ(row["_naz_ofer"].toString(), "KUCHNIA");
    EXPECT_EQ(row["_naz_klien"].toString(), "JAN KOWALSKI");
    EXPECT_EQ(row["_adres"].toString(), "UL. POLNA 1");
    EXPECT_EQ(row["_nip"].toString(), "123-456-78-90");
    EXPECT_EQ(row["_mail_kli"].toString(), "JAN@KOWALSKI.PL");
    EXPECT_EQ(row["_oferta"].toInt(), 1);
    EXPECT_EQ(row["_status"].toString(), "Nie wysłane");
    EXPECT_EQ(totals(), QStringList({"0,00", "0,00", "0,00"}));

    // 3 × 10,00 = 30,00 net; 23 % of it is 6,90, so 36,90 gross.
    material(s, "MAG-1-MAG", "3");
    offersWindow->addMaterialAction->trigger();
    // The quantity is typed with a decimal comma, as the user types it.
    material(s, "MAG-2-MAG", "1,40");
    offersWindow->addMaterialAction->trigger();
    // The service from the gross side: 100,00 @ 8.
    s.expectModal("LineItemDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Dodaj usługę do wyceny");
        EXPECT_EQ(lineItemDialog->caller, LineItemDialog::Caller::Offer);
        EXPECT_EQ(lineItemDialog->offerKind, 1);
        // The dialog is shown and made active first, because typeInto moves the focus with Tab and
        // that only works in an active window.
        showActive(lineItemDialog);
        QTest::keyClicks(lineItemDialog->nameEdit, "MONTAZ <ROZDZIELNICY> & TEST");
        lineItemDialog->unitCombo->setEditText("KPL.");
        typeInto(lineItemDialog->vatRateEdit, "8");
        typeInto(lineItemDialog->grossValueEdit, "100");
        // The VAT is worked out while typing: 100,00 gross at 8 % gives 100 / 1,08 = 92,59 net and
        // 7,41 VAT.
        EXPECT_EQ(lineItemDialog->vatAmount, "7,41");
        return pressOk(d);
    });
    offersWindow->addServiceAction->trigger();

    QJsonArray l = lines(num(1));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(amounts(l[0].toObject()), QStringList({"3", "10,00", "30,00", "23", "6,90", "36,90"}));
    EXPECT_EQ(l[0].toObject()["_rodzaj"].toString(), "TOWAR");
    // Material lines carry an empty _ofk_numer; the service line below carries the offer's number.
    EXPECT_EQ(l[0].toObject()["_ofk_numer"].toString(), "");
    // 1,4 × 1,01 = 1,414 → 1,41 net. The VAT is 0,33 and not the 0,32 that 23 % of the rounded
    // 1,41 would give, so it comes from the unrounded 1,414 (0,325). Gross 1,74.
    EXPECT_EQ(amounts(l[1].toObject()), QStringList({"1,4", "1,01", "1,41", "23", "0,33", "1,74"}));
    EXPECT_EQ(l[2].toObject()["_rodzaj"].toString(), "USLUGA");
    EXPECT_EQ(l[2].toObject()["_ofk_numer"].toString(), num(1));
    EXPECT_EQ(l[2].toObject()["_naz_tow"].toString(), "MONTAZ <ROZDZIELNICY> & TEST");
    EXPECT_EQ(amounts(l[2].toObject()).mid(2), QStringList({"92,59", "8", "7,41", "100,00"}));
    // Sums of the three lines: net 30,00 + 1,41 + 92,59 = 124,00; VAT 6,90 + 0,33 + 7,41 = 14,64;
    // gross 36,90 + 1,74 + 100,00 = 138,64.
    EXPECT_EQ(totals(), QStringList({"124,00", "14,64", "138,64"}));

    // Remarks, limited where they are typed.
    s.expectModal("MemoDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Uwagi do wyceny");
        memoDialog->setText("Termin realizacji: 2 tygodnie.\nCeny ważne 30 dni." + QString(300, 'x'));
        // The memo dialog cuts the text at 255 characters as it is set, before OK is pressed.
        EXPECT_EQ(memoDialog->text().size(), 255);
        memoDialog->setText("Termin realizacji: 2 tygodnie.\nCeny ważne 30 dni.");
        return pressOk(d);
    });
    offersWindow->remarksButton->click();
    EXPECT_EQ(registerRows()[0].toObject()["_remarks"].toString(), "Termin realizacji: 2 tygodnie.\nCeny ważne 30 dni.");

    // Print.
    installTemplate("oferta.lrf");
    // The preview is expected under this title; the prepared report is written to a PDF so its
    // text can be searched.
    s.expectPreview("Wycena usługowa", [this](const PreparedReport& r) { r.writePdf(path("o.pdf")); });
    offersWindow->printButton->click();
    keepPdf(path("o.pdf"), "offer.pdf");
    const QString pdf = pdfText(path("o.pdf"));
    // Each piece must appear in the PDF text: number, offer name, client, firm, every line's name
    // and the three totals.
    for (const QString& t : {QString("WYCENA nr ") + num(1), QString("KUCHNIA"), QString("JAN KOWALSKI"),
                             QString("UL. POLNA 1"), QString("ELEKTRO-INSTAL ADAM NOWAK"), QString("SKRZYNKA NATYNKOWA"),
                             QString("PRZEWÓD YDY 3x2,5"), QString("MONTAZ <ROZDZIELNICY> & TEST"), QString("124,00"),
                             QString("14,64"), QString("138,64"), QString("Ceny ważne 30 dni.")})
        EXPECT_TRUE(pdf.contains(t)) << t.toStdString() << "\n" << pdf.toStdString();

    // Moving to another row closes the offer: totals back to zero, line commands off.
    newOffer(s, "ŁAZIENKA", "BEZ ADRESU");
    offersWindow->newButton->click();
    EXPECT_EQ(offersWindow->document->number(), num(2));
    // The fresh offer has no lines, and the send command stays off.
    EXPECT_FALSE(offersWindow->sendButton->isEnabled());
    offersWindow->registerGrid->setFocus();
    // Up moves the register to the other row, which closes the open offer.
    QTest::keyClick(offersWindow->registerGrid, Qt::Key_Up);
    EXPECT_FALSE(offersWindow->document->isOpen());
    EXPECT_EQ(totals(), QStringList({"0,00", "0,00", "0,00"}));
    EXPECT_FALSE(offersWindow->printButton->isEnabled());
    EXPECT_FALSE(offersWindow->addLineButton->isEnabled());
    // Enter opens the row under the cursor again, and its totals come back from the stored lines.
    QTest::keyClick(offersWindow->registerGrid, Qt::Key_Return);
    EXPECT_EQ(totals(), QStringList({"124,00", "14,64", "138,64"}));
    EXPECT_TRUE(offersWindow->sendButton->isEnabled());
}

TEST_F(OffersTest, LineAmountsEditsAndDeletion)
{
    ScriptedUi s;
    newOffer(s, "GARAŻ", "JAN KOWALSKI");
    offersWindow->newButton->click();
    // A rate of 100 is 100 %: VAT equals the net value, gross twice the net.
    material(s, "MAG-3-MAG", "2");
    offersWindow->addMaterialAction->trigger();
    EXPECT_EQ(amounts(lines(num(1))[0].toObject()), QStringList({"2", "5,00", "10,00", "100", "10,00", "20,00"}));
    // A quantity typed 2,50 is stored in its shortest form.
    material(s, "MAG-1-MAG", "2,50");
    offersWindow->addMaterialAction->trigger();
    EXPECT_EQ(lines(num(1))[1].toObject()["_ilosc"].toString(), "2,5");
    EXPECT_EQ(totals(), QStringList({"35,00", "15,75", "50,75"}));

    // Editing a material line: the line's material offered, the quantity asked again.
    offersWindow->linesTable->moveTo(1);
    s.expectModal("StockWindow", [](QDialog* d) {
        // The stock list opens positioned on the line's material; the test then moves to another
        // material and cancels the quantity.
        EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-1-MAG");
        EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-2-MAG"));
        return pressOk(d);
    });
    s.expectModal("QuantityDialog", cancelDialog);
    offersWindow->editLineButton->click();
    // Cancelling the quantity leaves the line as it was, even though another material was chosen.
    EXPECT_EQ(lines(num(1))[1].toObject()["_klucz"].toString(), "MAG-1-MAG");
    material(s, "MAG-2-MAG", "10");
    offersWindow->editLineButton->click();
    // The edited line: 10 × 1,01 = 10,10 net; 23 % is 2,323 → 2,32; gross 12,42.
    EXPECT_EQ(amounts(lines(num(1))[1].toObject()), QStringList({"10", "1,01", "10,10", "23", "2,32", "12,42"}));

    // A stock price that is not a number: a message, no line appended.
    stockWindow->writeRow(false, [] { stockWindow->listTable->setValue("_cena_nett", "abc"); });
    material(s, "MAG-2-MAG", "1");
    s.expectError("");
    offersWindow->addMaterialAction->trigger();
    EXPECT_EQ(lines(num(1)).size(), 2);

    // Deleting a line, then the offer.
    s.expectQuestion("Czy chcesz usunąć MATERIAŁ ZE STAWKĄ 100 z wykazu wycen?", UiServices::Answer::Yes);
    // Deletes the first line, the rate-100 line, so only the edited 10,10 line is left in the
    // totals.
    offersWindow->linesTable->first();
    offersWindow->removeLineButton->click();
    EXPECT_EQ(totals(), QStringList({"10,10", "2,32", "12,42"}));
    s.expectQuestion("Czy chcesz usunąć wycenę numer " + num(1) +
                         " z listy wycen? \r\rUsunięta zostanie również cała jej zawartość.",
                     UiServices::Answer::Yes);
    offersWindow->deleteButton->click();
    EXPECT_TRUE(registerRows().isEmpty());
    // Deleting the offer removes its register row and its folder of lines, and the totals fall
    // back to zero.
    EXPECT_FALSE(QFileInfo::exists(path("oferty/" + num(1))));
    EXPECT_EQ(totals(), QStringList({"0,00", "0,00", "0,00"}));
}

TEST_F(OffersTest, EditingNameAndClientKeepsNumberLinesAndRemarks)
{
    ScriptedUi s;
    newOffer(s, "KUCHNIA", "BEZ ADRESU");
    offersWindow->newButton->click();
    material(s, "MAG-1-MAG", "1");
    offersWindow->addMaterialAction->trigger();
    // Editing opens the same name dialog under another title, filled with the current name, and
    // then the client list again.
    s.expectModal("NameDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edycja wyceny");
        EXPECT_EQ(nameDialog->nameEdit->text(), "KUCHNIA");
        nameDialog->nameEdit->setText("KUCHNIA I SALON");
        return pressOk(d);
    });
    s.expectModal("ClientsWindow", [](QDialog* d) {
        EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", "JAN KOWALSKI"));
        return pressOk(d);
    });
    offersWindow->editButton->click();
    const QJsonObject row = registerRows()[0].toObject();
    EXPECT_EQ(row["_naz_ofer"].toString(), "KUCHNIA I SALON");
    // The register row takes the new client's mail, while the number and the single line stay as
    // they were.
    EXPECT_EQ(row["_mail_kli"].toString(), "JAN@KOWALSKI.PL");
    EXPECT_EQ(row["_ofk_numer"].toString(), num(1));
    EXPECT_EQ(lines(num(1)).size(), 1);
    // Send is on because the offer still holds a line.
    EXPECT_TRUE(offersWindow->sendButton->isEnabled());
}

TEST_F(OffersTest, AnOfferNameThatCannotBeStoredIsAskedAgain)
{
    ScriptedUi s;
    // The Ω typed here cannot be stored, so pressing OK brings a message and the name dialog
    // again, with the typed text kept.
    s.expectModal("NameDialog", [](QDialog* d) {
        nameDialog->nameEdit->setText(QString::fromUtf8("OPÓR 5 Ω"));
        return pressOk(d);
    });
    s.expectMessage(QString::fromUtf8("Pole „Nazwa wyceny” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień."));
    s.expectModal("NameDialog", [](QDialog* d) {
        EXPECT_EQ(nameDialog->nameEdit->text(), QString::fromUtf8("OPÓR 5 Ω"));
        nameDialog->nameEdit->setText(QString::fromUtf8("OPÓR 5 OHM"));
        return pressOk(d);
    });
    s.expectModal("ClientsWindow", pressOk);
    offersWindow->newButton->click();
    ASSERT_EQ(registerRows().size(), 1);
    EXPECT_EQ(registerRows()[0].toObject()["_naz_ofer"].toString(), QString::fromUtf8("OPÓR 5 OHM"));
    // 32767 is QLineEdit's default maximum length; after use the dialog's edit holds that default
    // rather than the 80 it had while asking.
    EXPECT_EQ(nameDialog->nameEdit->maxLength(), 32767);
}

// Hostile texts through the remarks: stored and read back as typed; a character outside
// Windows-1250 is refused with the field's caption and the memo shown again.
TEST_F(OffersTest, HostileRemarksRoundTripOrAreRefused)
{
    ScriptedUi s;
    newOffer(s, "<<<;=KUCHNIA", "JAN KOWALSKI");
    offersWindow->newButton->click();
    // Angle brackets, separators, quotes, brackets and a %1 placeholder, followed by 200 letters,
    // all of which must be stored unchanged.
    const QString hostile = QString::fromUtf8("<<<FIRMA; a=b \"c\" & 'd' [x] %1 ") + QString(200, 'z');
    s.expectModal("MemoDialog", [&](QDialog* d) {
        // The emoji is the only character here that cannot be stored, so the message names it and
        // the memo comes back with it still in the text.
        memoDialog->setText(hostile + QString::fromUtf8(" 😀"));
        return pressOk(d);
    });
    s.expectMessage(QString::fromUtf8("Pole „Uwagi” zawiera znak „😀”, którego nie można zapisać. Usuń go lub zamień."));
    s.expectModal("MemoDialog", [&](QDialog* d) {
        EXPECT_TRUE(memoDialog->text().endsWith(QString::fromUtf8("😀")));
        memoDialog->setText(hostile);
        return pressOk(d);
    });
    offersWindow->remarksButton->click();
    const QJsonObject row = registerRows()[0].toObject();
    EXPECT_EQ(row["_remarks"].toString(), hostile);
    EXPECT_EQ(row["_naz_ofer"].toString(), "<<<;=KUCHNIA");
    // The program reads back what it wrote.
    offersWindow->openRegister();
    EXPECT_EQ(offersWindow->registerTable->value("_remarks"), hostile);
}

// A long offer of long names: the firm, the client, the offer's name and every line read whole
// in the PDF (wrapped, never cut); every page carries its number and nothing internal prints.
TEST_F(OffersTest, LongOfferWrapsLongNamesAndNumbersEveryPage)
{
    // The name is built in Unicode, cut to 100 characters and passed as UTF-8 because addClient
    // takes char pointers. The trailing Ś letters make it long enough to need wrapping.
    const QByteArray client = (QString("KLIENT <<< ŻÓŁTA ŁĄKA; A=B & C ") + QString(80, QChar(0x015A))).left(100).toUtf8();
    const QByteArray street = (QString("UL. ") + QString(60, 'U')).left(50).toUtf8();
    addClient("123-456-78-90", client.constData(), street.constData(), "00-950", "WARSZAWA", "");
    QStringList names;
    for (int i = 0; i < 16; ++i) {
        // Sixteen materials with 200-character names, each holding separators and Polish letters,
        // so that the lines fill more than one page.
        const QString name = (QString("OPRAWA <<< NR %1 ; = ĄĘŚĆŻŹŁÓŃ ").arg(i) + QString(200, 'M')).left(200);
        names << name;
        addStock(QString("D-%1").arg(i), name, "szt.", "12345,67", "23");
    }
    Settings firm = liveSettings();
    firm.firmName = QString("FIRMA <<< ") + QString(70, 'F');
    setLiveSettings(firm);
    const QString offerName = (QString("REMONT <<< ŁAZIENKI ") + QString(80, 'R')).left(80);
    ScriptedUi s;
    newOffer(s, offerName, QString::fromUtf8(client));
    offersWindow->newButton->click();
    for (int i = 0; i < 16; ++i) {
        material(s, QString("D-%1").arg(i), "100");
        offersWindow->addMaterialAction->trigger();
    }
    installTemplate("oferta.lrf");
    s.expectPreview("Wycena usługowa", [this](const PreparedReport& r) {
        // At least two pages, each carrying "Strona p z n" with its own number and the page count.
        EXPECT_GE(r.pageCount(), 2);
        for (int p = 0; p < r.pageCount(); ++p)
            EXPECT_TRUE(r.pageText(p).contains(QString("Strona %1 z %2").arg(p + 1).arg(r.pageCount()))) << p;
        r.writePdf(path("o.pdf"));
    });
    offersWindow->printButton->click();
    keepPdf(path("o.pdf"), "offer.pdf");
    const QString joined = pdfTextJoined(path("o.pdf"));
    // Whitespace is stripped from each expected text, so line breaks added by wrapping don't
    // affect the comparison with the joined PDF text.
    auto flat = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    for (const QString& t : QStringList{QString::fromUtf8(client), QString::fromUtf8(street), offerName, firm.firmName})
        EXPECT_TRUE(joined.contains(flat(t))) << t.toStdString();
    for (const QString& n : names)
        EXPECT_TRUE(joined.contains(flat(n))) << n.toStdString();
    // Each line is 100 × 12345,67 = 1234567,00 net, and 23 % of that is 283950,41 VAT.
    EXPECT_TRUE(joined.contains("1234567,00"));
    EXPECT_TRUE(joined.contains("283950,41"));
    for (const QString& total : totals())
        EXPECT_TRUE(joined.contains(total)) << total.toStdString();
    // The gross caption and amount as they read in the joined text, with no whitespace.
    EXPECT_TRUE(joined.contains("Dozapłatybrutto:" + offersWindow->totalGrossLabel->text() + "zł"));
    EXPECT_FALSE(joined.contains("Tworzenie"));
}

// An offer holding a line it cannot read (a VAT rate of 150 from older data) opens as any offer
// with lines: the other lines' totals, a message naming the line, every command in its state.
// Printing and mail are refused with a message naming the line until it is mended or removed:
// nothing goes out with totals that are not the sums of its lines.
TEST_F(OffersTest, ALineThatDoesNotReadKeepsTheControlsAndRefusesPrintAndMail)
{
    ScriptedUi s;
    newOffer(s, "KUCHNIA", "JAN KOWALSKI");
    offersWindow->newButton->click();
    material(s, "MAG-1-MAG", "3");
    offersWindow->addMaterialAction->trigger();
    // Writes a line straight into the offer's table with a rate of 150, which the line dialog
    // would not accept.
    offersWindow->writeLine(true, [](Dataset& l) {
        l.setValue("_rodzaj", "USLUGA");
        l.setValue("_naz_tow", "STARA USŁUGA");
        l.setValue("_jm", "KPL.");
        l.setValue("_ilosc", "1");
        l.setValue("_jm_netto", "100,00");
        l.setValue("_wart_nett", "100,00");
        l.setValue("_st_podat", "150");
        l.setValue("_wart_pod", "150,00");
        l.setValue("_wart_brut", "250,00");
    });
    // The reason is taken from the totals code itself, so the expected messages below follow its
    // wording.
    const QString reason = unreadableRateReason("150");
    ASSERT_FALSE(reason.isEmpty());

    // Opened again as the user does (another row, then back with Enter).
    newOffer(s, "ŁAZIENKA", "JAN KOWALSKI");
    offersWindow->newButton->click();
    offersWindow->registerGrid->setFocus();
    // Moving to the other row closes the offer; the message is queued before Enter reopens it,
    // because opening shows it.
    QTest::keyClick(offersWindow->registerGrid, Qt::Key_Up);
    ASSERT_FALSE(offersWindow->document->isOpen());
    s.expectMessage("Pozycja „STARA USŁUGA” nie została wliczona do sum wyceny. " + reason);
    QTest::keyClick(offersWindow->registerGrid, Qt::Key_Return);
    EXPECT_TRUE(s.done());
    ASSERT_EQ(offersWindow->document->number(), num(1));
    // Only the readable material line counts: 30,00 / 6,90 / 36,90.
    EXPECT_EQ(totals(), QStringList({"30,00", "6,90", "36,90"}));
    for (QToolButton* b : {offersWindow->addLineButton, offersWindow->removeLineButton, offersWindow->printButton, offersWindow->sendButton,
                           offersWindow->editLineButton})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    // Print and send each show their message and open nothing else; done() checks that every
    // queued step was used.
    s.expectMessage("Wyceny nie można wydrukować: pozycja „STARA USŁUGA” nie została wliczona do sum. " + reason +
                    " Popraw lub usuń tę pozycję.");
    offersWindow->printButton->click();
    s.expectMessage("Wyceny nie można wysłać: pozycja „STARA USŁUGA” nie została wliczona do sum. " + reason +
                    " Popraw lub usuń tę pozycję.");
    offersWindow->sendButton->click();
    EXPECT_TRUE(s.done());

    // The line removed: the offer prints, its totals the sums of its lines.
    offersWindow->linesTable->last();
    s.expectQuestion("Czy chcesz usunąć STARA USŁUGA z wykazu wycen?", UiServices::Answer::Yes);
    offersWindow->removeLineButton->click();
    // The totals don't change, because the removed line was never counted in them.
    EXPECT_EQ(totals(), QStringList({"30,00", "6,90", "36,90"}));
    installTemplate("oferta.lrf");
    s.expectPreview("Wycena usługowa", [](const PreparedReport& r) {
        EXPECT_TRUE(r.pageText(0).contains("36,90"));
        EXPECT_FALSE(r.pageText(0).contains("STARA"));
    });
    offersWindow->printButton->click();
}

// The register window's controls follow the open document even when the window's own step
// after opening fails: the error box, then the commands of an open document with lines.
TEST_F(OffersTest, ControlsFollowTheOpenedDocumentEvenWhenTheWindowsOwnStepFails)
{
    // A window whose documentOpened runs the base step and then throws when fail is set. It lets
    // the test check the controls after that step fails.
    class FailingOffers : public OffersWindow {
    public:
        bool fail = false;
        void documentOpened() override
        {
            OffersWindow::documentOpened();
            if (fail)
                throw TableError(QStringLiteral("Tabela pozycji jest uszkodzona."));
        }
    } w;
    // The local window is a new instance, so its register is opened before use.
    w.openRegister();
    ScriptedUi s;
    newOffer(s, "KUCHNIA", "JAN KOWALSKI");
    w.newButton->click();
    material(s, "MAG-1-MAG", "3");
    w.addMaterialAction->trigger();
    newOffer(s, "ŁAZIENKA", "JAN KOWALSKI");
    w.newButton->click();
    w.registerGrid->setFocus();
    QTest::keyClick(w.registerGrid, Qt::Key_Up);
    ASSERT_FALSE(w.document->isOpen());
    EXPECT_FALSE(w.printButton->isEnabled());
    // Set only now, so creating the offers above opens them normally and only the reopening fails.
    w.fail = true;
    s.expectError("Tabela pozycji jest uszkodzona.");
    // The thrown TableError is shown as an error box; the document stays open and every line and
    // output command stays on.
    QTest::keyClick(w.registerGrid, Qt::Key_Return);
    EXPECT_TRUE(s.done());
    ASSERT_TRUE(w.document->isOpen());
    for (QToolButton* b : {w.addLineButton, w.removeLineButton, w.printButton, w.sendButton, w.editLineButton})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

// An accessibility client reads each total of the offer as its amount, with the caption as its
// description (not the caption in place of the amount).
TEST_F(OffersTest, AScreenReaderReadsTheTotalsAsAmounts)
{
    ScriptedUi s;
    newOffer(s, "KUCHNIA", "JAN KOWALSKI");
    offersWindow->newButton->click();
    material(s, "MAG-1-MAG", "3");
    offersWindow->addMaterialAction->trigger();
    const struct {
        QLabel* label;
        const char* amount;
        const char* description;
    } cases[] = {{offersWindow->totalNetLabel, "30,00", "Razem netto"},
                 {offersWindow->totalVatLabel, "6,90", "Razem VAT"},
                 {offersWindow->totalGrossLabel, "36,90", "Razem brutto"}};
    for (const auto& c : cases) {
        // The accessibility interface Qt gives the label; its Name must be the amount and its
        // Description the caption.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.label);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.amount);
        EXPECT_EQ(a->text(QAccessible::Description), c.description);
    }
}

// A material line priced from a stock row whose price or rate does not read: the message names
// the material and where to mend it, and no line is written.
TEST_F(OffersTest, AMaterialWhosePriceOrRateDoesNotReadIsNamed)
{
    ScriptedUi s;
    newOffer(s, "GARAŻ", "JAN KOWALSKI");
    offersWindow->newButton->click();
    // Each case breaks one stock field, checks the message and that no line is written, then
    // restores the field.
    struct Case {
        const char* field;
        const char* value;
        const char* good;
        const char* said;
    };
    const Case cases[] = {
        {"_cena_nett", "abc", "1,01",
         "Materiał „PRZEWÓD YDY 3x2,5”: cena netto „abc” nie jest poprawną liczbą. Popraw ją w magazynie."},
        {"_st_vat", "150", "23",
         "Materiał „PRZEWÓD YDY 3x2,5”: nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą całkowitą od 0 do "
         "100. Popraw ją w magazynie."},
    };
    for (const Case& c : cases) {
        // findMaterial makes MAG-2-MAG the current stock row, which writeRow(false) then changes.
        ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
        stockWindow->writeRow(false, [&] { stockWindow->listTable->setValue(c.field, c.value); });
        material(s, "MAG-2-MAG", "1");
        s.expectError(c.said);
        offersWindow->addMaterialAction->trigger();
        EXPECT_TRUE(lines(num(1)).isEmpty()) << c.field;
        ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
        // The field gets its good value back, so the next case and the final add start from a
        // valid row.
        stockWindow->writeRow(false, [&] { stockWindow->listTable->setValue(c.field, c.good); });
    }
    // With both fields good again, the same material adds a line, which shows the refusals came
    // from the broken fields.
    material(s, "MAG-2-MAG", "1");
    offersWindow->addMaterialAction->trigger();
    EXPECT_EQ(lines(num(1)).size(), 1);
}

// A name pasted with a line break (copied from a letter) is stored on one line.
TEST_F(OffersTest, ANamePastedWithALineBreakIsStoredOnOneLine)
{
    ScriptedUi s;
    s.expectModal("NameDialog", [](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        nameDialog->nameEdit->setFocus();
        // The pasted text holds a CR LF between the words; Ctrl+V pastes it into the focused name
        // edit of the active dialog.
        QApplication::clipboard()->setText("KUCHNIA\r\nI SALON");
        QTest::keyClick(nameDialog->nameEdit, Qt::Key_V, Qt::ControlModifier);
        return pressOk(d);
    });
    s.expectModal("ClientsWindow", [](QDialog* d) {
        EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", "BEZ ADRESU"));
        return pressOk(d);
    });
    offersWindow->newButton->click();
    ASSERT_EQ(registerRows().size(), 1);
    // The line break is stored as a single space.
    EXPECT_EQ(registerRows()[0].toObject()["_naz_ofer"].toString(), "KUCHNIA I SALON");
}
