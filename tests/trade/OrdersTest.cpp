/*
 * Exercises the orders window the way a user drives it, from making an order for a wholesaler
 * through adding and editing lines, printing and booking lines into the stock. The fixture adds
 * two wholesalers and three stock materials, and its helpers queue the answers to each dialog on a
 * ScriptedUi before the button that opens them is clicked. Results are checked in the dbf tables
 * and counter file on disk, read with tableRows and readCounter rather than through the window.
 * Fault hooks fail chosen file steps in turn, and a child process killed at each step tests
 * recovery at the next start.
 */
#include "app/Program.h"
#include "support/TestEnv.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/Counters.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/data/ProgramDir.h"
#include "platform/report/Report.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "trade/OrdersWindow.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Taken once from the clock, so every expected number is built for the current year.
const int kYear = QDate::currentDate().year();
// Builds the order number the window is expected to give: for a current year Y, num(3) is "Z3-Y".
QString num(int n) { return QStringLiteral("Z%1-%2").arg(n).arg(kYear); }

class OrdersTest : public AppTest {
protected:
    // Runs after AppTest::SetUp has prepared the program, so the rows go into the tables of a
    // fresh program folder. One wholesaler has no mail address, which the send button tests rely
    // on.
    void SetUp() override
    {
        AppTest::SetUp();
        addWholesaler("ELEKTRO-HURT", "PIOTR WÓJCIK", "JAN@HURT.PL");
        addWholesaler("BEZ POCZTY", "ADAM NOWAK", "");
        addStock("MAG-1-MAG", "KAT-001", "PRZEWÓD YDY 3x2,5", "m", "10");
        addStock("MAG-2-MAG", "KAT-002", "PUSZKA PODTYNKOWA", "szt.", "4");
        // Stock quantities are written with a decimal comma, as the booking sums are read later:
        // 10, 4 and 1,5.
        addStock("MAG-3-MAG", "KAT-003", "WYŁĄCZNIK NADPRĄDOWY B16", "szt.", "1,5");
    }

    // The row's fields are set inside the callback passed to writeRow. The first argument is true
    // when a new row is written, and false when the located row is changed.
    static void addWholesaler(const QString& name, const QString& rep, const QString& mail)
    {
        wholesalersWindow->writeRow(true, [&] {
            wholesalersWindow->listTable->setValue("_naz_hurt", name);
            wholesalersWindow->listTable->setValue("_naz_hand", rep);
            wholesalersWindow->listTable->setValue("_mail_hand", mail);
        });
    }
    static void addStock(const QString& key, const QString& cat, const QString& name, const QString& unit,
                         const QString& qty)
    {
        stockWindow->writeRow(true, [&] {
            stockWindow->listTable->setValue("_klucz", key);
            stockWindow->listTable->setValue("_nr_kat", cat);
            stockWindow->listTable->setValue("_naz_tow", name);
            stockWindow->listTable->setValue("_jm", unit);
            stockWindow->listTable->setValue("_ilosc", qty);
        });
    }

    // Queues the wholesaler picker, so it must be called before the click that opens it. It
    // locates the named row and confirms it, and fails the test if no row has that name.
    static void chooseWholesaler(ScriptedUi& s, const QString& name)
    {
        s.expectModal("WholesalersWindow", [name](QDialog*) {
            EXPECT_TRUE(wholesalersWindow->listTable->locate("_naz_hurt", name));
            wholesalersWindow->okButton->click();
            return -1;
        });
    }
    static void chooseStock(ScriptedUi& s, const QString& key)
    {
        s.expectModal("StockWindow", [key](QDialog*) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", key));
            stockWindow->okButton->click();
            return -1;
        });
    }
    // Checks that the dialog offers preset (empty for a new line, the line's old quantity when
    // editing), then replaces it with qty typed key by key.
    static void typeQuantity(ScriptedUi& s, const QString& preset, const QString& qty)
    {
        s.expectModal("QuantityDialog", [preset, qty](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Podaj ilość");
            EXPECT_EQ(quantityDialog->quantityEdit->text(), preset);
            quantityDialog->quantityEdit->clear();
            QTest::keyClicks(quantityDialog->quantityEdit, qty);
            quantityDialog->okButton->click();
            return -1;
        });
    }

    // The ScriptedUi lives only for this call, so the picker is answered during the click, and the
    // number is read from the document the click opened.
    QString newOrder(const QString& wholesaler)
    {
        ScriptedUi s;
        chooseWholesaler(s, wholesaler);
        ordersWindow->newButton->click();
        return ordersWindow->document->number();
    }
    // The answers are queued in the order the click asks for them, first the material and then its
    // quantity.
    void addLine(const QString& key, const QString& qty)
    {
        ScriptedUi s;
        chooseStock(s, key);
        typeQuantity(s, "", qty);
        ordersWindow->addLineButton->click();
    }

    // Each order keeps its lines in its own folder, zamówienia/<number>/<number>.dbf, next to the
    // register zamówienia.dbf.
    QString orderTable(const QString& number) const { return path("zamówienia/" + number + "/" + number + ".dbf"); }
    QJsonArray lines(const QString& number) const { return tableRows(orderTable(number)); }
    QJsonArray registerRows() const { return tableRows(path("zamówienia/zamówienia.dbf")); }
    // Reads the material table from disk each time. A key with no row gives "?", so a removed
    // material fails the comparison instead of aborting the test.
    QString stockQty(const QString& key) const
    {
        for (const auto& r : tableRows(path("datafile/materiały.dbf")))
            if (r.toObject()["_klucz"].toString() == key)
                return r.toObject()["_ilosc"].toString();
        return "?";
    }
    // Writes the counter in the form readCounter parses: section ZN with keys No and NoY, lines
    // ended by CRLF. ASSERT_TRUE in a void function returns at once if the file will not open.
    void writeCounter(const QString& no, const QString& noy) const
    {
        QFile f(path("zamówienia/zn.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[ZN]\r\nNo=%1\r\nNoY=%2\r\n").arg(no, noy).toUtf8());
    }
    CounterValues counter() const { return readCounter(path("zamówienia/zn.ini"), "ZN"); }

    // Every control that acts on the open order.
    std::vector<QWidget*> documentControls() const
    {
        return {ordersWindow->addLineButton, ordersWindow->removeLineButton, ordersWindow->editLineButton, ordersWindow->addToStockButton,
                ordersWindow->printButton, ordersWindow->sendButton};
    }
};

}  // namespace

TEST_F(OrdersTest, OrderFromWholesalerToBookingIntoTheStock)
{
    // A counter of 17 from last year makes the first number 1, and the counter is then rewritten
    // with the current year.
    writeCounter("17", QString::number(kYear - 1));
    // Only "Nowe zamówienie" is enabled while the register is empty.
    EXPECT_TRUE(ordersWindow->newButton->isEnabled());
    for (QWidget* w : documentControls())
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(ordersWindow->deleteButton->isEnabled());

    // ASSERT stops the test here, because every later check is about num(1).
    ASSERT_EQ(newOrder("ELEKTRO-HURT"), num(1));
    EXPECT_TRUE(QFileInfo::exists(orderTable(num(1))));
    QJsonArray reg = registerRows();
    ASSERT_EQ(reg.size(), 1);
    QJsonObject row = reg[0].toObject();
    EXPECT_EQ(row["_zam_numer"].toString(), num(1));
    EXPECT_EQ(row["_date"].toString(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(row["_naz_hurt"].toString(), "ELEKTRO-HURT");
    EXPECT_EQ(row["_naz_hand"].toString(), "PIOTR WÓJCIK");
    EXPECT_EQ(row["_mail_hand"].toString(), "JAN@HURT.PL");
    EXPECT_EQ(row["_status"].toString(), "Nie wysłane");
    EXPECT_EQ(counter(), (CounterValues{1, kYear, 0}));

    // The line table takes the stock's catalogue number and name whole.
    const QJsonArray fields =
        QJsonDocument::fromJson(dbfreadJson(orderTable(num(1))).toUtf8()).object()["fields"].toArray();
    // The table is read through dbfreadJson, apart from the program. The third entry of the
    // _nr_kat and _naz_tow field descriptions is checked as 50 and 200, which the long-name test
    // fills.
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[2].toArray()[0].toString(), "_nr_kat");
    EXPECT_EQ(fields[2].toArray()[2].toInt(), 50);
    EXPECT_EQ(fields[3].toArray()[2].toInt(), 200);

    // Three lines, the same material twice; the quantity as typed; the stock untouched.
    addLine("MAG-1-MAG", "2,50");
    addLine("MAG-2-MAG", "3");
    addLine("MAG-1-MAG", "1");
    QJsonArray l = lines(num(1));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].toObject()["_ilosc"].toString(), "2,50");
    EXPECT_EQ(l[0].toObject()["_zam_numer"].toString(), num(1));
    EXPECT_EQ(l[0].toObject()["_nr_kat"].toString(), "KAT-001");
    EXPECT_EQ(l[2].toObject()["_klucz"].toString(), "MAG-1-MAG");
    EXPECT_EQ(stockQty("MAG-1-MAG"), "10");
    EXPECT_TRUE(ordersWindow->sendButton->isEnabled());

    // Edit the second line: another material, the old quantity offered.
    ordersWindow->linesTable->moveTo(1);
    {
        ScriptedUi s;
        s.expectModal("StockWindow", [](QDialog*) {
            EXPECT_EQ(stockWindow->listTable->value("_klucz"), "MAG-2-MAG");  // located on the line's material
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-3-MAG"));
            stockWindow->okButton->click();
            return -1;
        });
        typeQuantity(s, "3", "2");
        ordersWindow->editLineButton->click();
    }
    // Remove the third line.
    ordersWindow->linesTable->moveTo(2);
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz usunąć z zamówienia PRZEWÓD YDY 3x2,5", UiServices::Answer::Yes);
        ordersWindow->removeLineButton->click();
    }
    l = lines(num(1));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].toObject()["_klucz"].toString(), "MAG-3-MAG");
    EXPECT_EQ(l[1].toObject()["_naz_tow"].toString(), "WYŁĄCZNIK NADPRĄDOWY B16");
    EXPECT_EQ(l[1].toObject()["_ilosc"].toString(), "2");

    // A second order; then the user goes back to the first row: nothing is open any more.
    ASSERT_EQ(newOrder("BEZ POCZTY"), num(2));
    EXPECT_EQ(ordersWindow->registerTable->value("_zam_numer"), num(2));
    ordersWindow->registerGrid->setFocus();
    // Moving up the register to another order closes the open one, leaving its lines grid empty
    // and its controls disabled.
    QTest::keyClick(ordersWindow->registerGrid, Qt::Key_Up);
    EXPECT_EQ(ordersWindow->registerTable->value("_zam_numer"), num(1));
    EXPECT_FALSE(ordersWindow->document->isOpen());
    EXPECT_EQ(ordersWindow->linesGrid->model()->rowCount(), 0);
    for (QWidget* w : documentControls())
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(ordersWindow->deleteButton->isEnabled());
    EXPECT_TRUE(ordersWindow->editButton->isEnabled());

    // Enter opens the first order again.
    QTest::keyClick(ordersWindow->registerGrid, Qt::Key_Return);
    ASSERT_TRUE(ordersWindow->document->isOpen());
    EXPECT_EQ(ordersWindow->document->number(), num(1));
    EXPECT_EQ(gridColumn(ordersWindow->linesGrid, 1), QStringList({"PRZEWÓD YDY 3x2,5", "WYŁĄCZNIK NADPRĄDOWY B16"}));
    EXPECT_TRUE(ordersWindow->sendButton->isEnabled());

    // Print.
    installTemplate("zamówienie.lrf");
    // The firm name and NIP typed into the settings window are expected to appear in the printed
    // order.
    settingsWindow->firmNameEdit->setText("ZAKŁAD ISKRA");
    settingsWindow->nipEdit->setText("111-222-33-44");
    {
        ScriptedUi s;
        // The preview callback writes the prepared report to PDF, so its text can be searched
        // after the click.
        s.expectPreview("Zamówienie do hurtowni elektrycznej", [this](const PreparedReport& r) {
            r.writePdf(path("z.pdf"));
        });
        ordersWindow->printButton->click();
    }
    keepPdf(path("z.pdf"), "order.pdf");
    const QString pdf = pdfText(path("z.pdf"));
    EXPECT_TRUE(pdf.contains("ZAMÓWIENIE nr " + num(1))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QDate::currentDate().toString("dd.MM.yyyy")));
    EXPECT_TRUE(pdf.contains("ELEKTRO-HURT"));
    EXPECT_TRUE(pdf.contains("ZAKŁAD ISKRA"));
    EXPECT_TRUE(pdf.contains("NIP: 111-222-33-44"));
    EXPECT_TRUE(pdf.contains("PRZEWÓD YDY 3x2,5"));
    EXPECT_TRUE(pdf.contains("WYŁĄCZNIK NADPRĄDOWY B16"));
    EXPECT_TRUE(pdf.contains("KAT-003"));
    EXPECT_TRUE(pdf.contains("2,50"));

    // Booking needs "Wysłane".
    ordersWindow->linesTable->first();
    {
        ScriptedUi s;
        s.expectMessage("Aby dodać materiał do magazynu, najpierw trzeba wysłać zamówienie.");
        ordersWindow->bookSelectedAction->trigger();
    }
    // The status is set directly in the register row, so booking is tested without sending mail.
    ordersWindow->writeDocumentRow([](Dataset& r) { r.setValue("_status", "Wysłane"); });
    // The stock window's search hides the material: booking still finds it.
    stockWindow->searchEdit->setText("PUSZKA");
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz dodać do magazynu PRZEWÓD YDY 3x2,5 z listy zamówienia?", UiServices::Answer::Yes);
        ordersWindow->bookSelectedAction->trigger();
    }
    // Booking adds the line's quantity to the stock, 10 + 2,50 = 12,5, and removes the booked line
    // from the order.
    EXPECT_EQ(stockQty("MAG-1-MAG"), "12,5");
    l = lines(num(1));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].toObject()["_klucz"].toString(), "MAG-3-MAG");

    // All: a material gone from the stock stays on the order, the others are booked.
    addLine("MAG-2-MAG", "0,25");
    addLine("MAG-1-MAG", "1");
    stockWindow->searchEdit->clear();
    // MAG-3-MAG is removed from the stock while its line stays on the order, so booking all must
    // skip that line.
    ASSERT_TRUE(stockWindow->findMaterial("MAG-3-MAG"));
    stockWindow->listTable->remove();
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz dodać do magazynu wszystkie pozycje z zamówienia?", UiServices::Answer::Yes);
        ordersWindow->bookAllAction->trigger();
    }
    l = lines(num(1));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].toObject()["_klucz"].toString(), "MAG-3-MAG");
    // Stock after booking all: 4 + 0,25 = 4,25 and 12,5 + 1 = 13,5.
    EXPECT_EQ(stockQty("MAG-2-MAG"), "4,25");
    EXPECT_EQ(stockQty("MAG-1-MAG"), "13,5");
}

TEST_F(OrdersTest, NumbersFollowCounterRegisterAndFolders)
{
    struct Case {
        const char* what;
        QString no, noy;       // empty: no counter file
        QStringList folders;   // left over in zamówienia/
        int expected;
        int written;
        QStringList files = {};  // plain files (not folders) in zamówienia/
    };
    // In each case the next number is above the counter, every leftover folder and every plain
    // file with an order's name. With counter 1 and folders 2 and 4 it is 5, and with counter 14
    // and a file named 15 it is 16.
    const std::vector<Case> cases = {
        {"no counter file", {}, {}, {}, 1, 1},
        {"counter of last year restarts", "17", QString::number(kYear - 1), {}, 1, 1},
        {"counter of this year", "4", QString::number(kYear), {}, 5, 5},
        {"clock set back: a later year does not restart", "5", QString::number(kYear + 1), {}, 6, 6},
        {"a folder left over with the counter lost", {}, {}, {num(1)}, 2, 2},
        {"folders above the counter", "1", QString::number(kYear), {num(2), num(4)}, 5, 5},
        {"a plain file named like the next number", "14", QString::number(kYear), {}, 16, 16, {num(15)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the fixture, so each case begins from the folder SetUp builds and nothing from
        // the previous case remains.
        TearDown();
        SetUp();
        if (!c.no.isEmpty())
            writeCounter(c.no, c.noy);
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir().mkpath(path("zamówienia/" + f)));
        for (const QString& f : c.files)
            writeBytes(path("zamówienia/" + f), "not a document");
        EXPECT_EQ(newOrder("ELEKTRO-HURT"), num(c.expected));
        EXPECT_TRUE(QFileInfo::exists(orderTable(num(c.expected))));
        // The counter is rewritten with the number used and the current year, even when it held a
        // later year.
        EXPECT_EQ(counter(), (CounterValues{c.written, kYear, 0}));
    }
}

// What went wrong is told: a counter that cannot be written (the order is not made, and the
// message says so and why), and a stock row whose quantity does not read while booking
// "Wszystko" (the material is named; what was booked before it stays booked).
TEST_F(OrdersTest, MessagesSayWhatHappened)
{
    {
        ScriptedUi s;
        chooseWholesaler(s, "ELEKTRO-HURT");
        s.expectError("Dokument " + num(1) + " nie został utworzony: nie można zapisać licznika numerów dokumentów. Nie można");
        // Fails every file step whose path contains zn.ini. The hook is cleared again inside the
        // block, so no later step is affected.
        fileops::setFaultHook([](fileops::Step, const QString& p) { return p.contains(QStringLiteral("zn.ini")); });
        ordersWindow->newButton->click();
        fileops::setFaultHook({});
    }
    // With the counter unwritable, no register row stays and no document is open.
    EXPECT_TRUE(registerRows().isEmpty());
    EXPECT_FALSE(ordersWindow->document->isOpen());

    const QString n = newOrder("ELEKTRO-HURT");
    EXPECT_EQ(n, num(2));  // the undone order's deleted row keeps its number used
    addLine("MAG-1-MAG", "1");
    addLine("MAG-2-MAG", "1");
    ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
    // Puts text that is not a number in MAG-2-MAG's stock quantity, so booking all stops at that
    // line.
    stockWindow->listTable->writeRow(false, [] { stockWindow->listTable->setValue("_ilosc", "abc"); });
    ordersWindow->writeDocumentRow([](Dataset& r) { r.setValue("_status", "Wysłane"); });
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz dodać do magazynu wszystkie pozycje z zamówienia?", UiServices::Answer::Yes);
        s.expectError("Materiał „PUSZKA PODTYNKOWA”: ilość „abc” nie jest poprawną liczbą. Popraw ją w magazynie.");
        ordersWindow->bookAllAction->trigger();
    }
    // MAG-1-MAG was booked before the failing line, 10 + 1 = 11. Only the MAG-2-MAG line stays on
    // the order.
    EXPECT_EQ(stockQty("MAG-1-MAG"), "11");
    ASSERT_EQ(lines(n).size(), 1);
    EXPECT_EQ(lines(n)[0].toObject()["_klucz"].toString(), "MAG-2-MAG");
}

TEST_F(OrdersTest, DeletedRowsKeepTheirNumbersAndDeletingRemovesTheOrdersFiles)
{
    ASSERT_EQ(newOrder("ELEKTRO-HURT"), num(1));
    ASSERT_EQ(newOrder("ELEKTRO-HURT"), num(2));
    // The line makes the deleted order own a table, so the check after deleting shows its folder
    // goes with it.
    addLine("MAG-1-MAG", "1");
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz usunąć zamówienie numer " + num(2) + " z listy zamówień?", UiServices::Answer::Yes);
        ordersWindow->deleteButton->click();
    }
    EXPECT_FALSE(ordersWindow->document->isOpen());
    EXPECT_FALSE(ordersWindow->addLineButton->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("zamówienia/" + num(2))));
    ASSERT_EQ(registerRows().size(), 1);
    // The counter file lost: the deleted row still holds its number.
    QFile::remove(path("zamówienia/zn.ini"));
    // The register holds live num(1) and the deleted row num(2), so without the counter the next
    // number is 3.
    EXPECT_EQ(newOrder("ELEKTRO-HURT"), num(3));

    // A row whose number is not an order number loses only its row.
    ASSERT_TRUE(QDir().mkpath(path("zamówienia/keep")));
    // A folder with a table is prepared, so the check after deleting can show that deleting this
    // row leaves the file in place.
    writeBytes(path("zamówienia/keep/keep.dbf"), "x");
    // Changes the open order's register row so that its number is the text shown, which the delete
    // question then quotes.
    ordersWindow->writeDocumentRow([](Dataset& r) { r.setValue("_zam_numer", "..\\keep"); });
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz usunąć zamówienie numer ..\\keep z listy zamówień?", UiServices::Answer::Yes);
        ordersWindow->deleteButton->click();
    }
    EXPECT_TRUE(QFileInfo::exists(path("zamówienia/keep/keep.dbf")));
    ASSERT_EQ(registerRows().size(), 1);
    // "Nie" deletes nothing.
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz usunąć zamówienie numer " + num(1) + " z listy zamówień?", UiServices::Answer::No);
        ordersWindow->deleteButton->click();
    }
    EXPECT_EQ(registerRows().size(), 1);
}

TEST_F(OrdersTest, SendButtonFollowsTheOpenOrdersOwnAddress)
{
    // This wholesaler has no mail address, so the order cannot be sent.
    newOrder("BEZ POCZTY");
    addLine("MAG-1-MAG", "1");
    EXPECT_FALSE(ordersWindow->sendButton->isEnabled());
    {
        ScriptedUi s;
        chooseWholesaler(s, "ELEKTRO-HURT");
        // Editing the open order with another wholesaler takes that wholesaler's mail address into
        // the register row. The status and lines stay as they were.
        ordersWindow->editButton->click();
    }
    EXPECT_EQ(registerRows()[0].toObject()["_mail_hand"].toString(), "JAN@HURT.PL");
    EXPECT_EQ(registerRows()[0].toObject()["_status"].toString(), "Nie wysłane");
    EXPECT_TRUE(ordersWindow->sendButton->isEnabled());
    EXPECT_EQ(lines(num(1)).size(), 1);
}

TEST_F(OrdersTest, CancelledChoicesWriteNothing)
{
    {
        ScriptedUi s;
        // Cancelling the wholesaler picker writes no register row and leaves no counter file, so
        // the counter is touched only once a wholesaler is chosen.
        s.expectModal("WholesalersWindow", cancelDialog);
        ordersWindow->newButton->click();
    }
    EXPECT_TRUE(registerRows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("zamówienia/zn.ini")));
    newOrder("ELEKTRO-HURT");
    {
        ScriptedUi s;
        chooseStock(s, "MAG-1-MAG");
        s.expectModal("QuantityDialog", cancelDialog);
        ordersWindow->addLineButton->click();
    }
    EXPECT_TRUE(lines(num(1)).isEmpty());
}

// Each file step of a creation failing in turn: the user is told, no row is left without its
// table, nothing blocks the next attempt, and the counter moves only with a whole order.
TEST_F(OrdersTest, FailedCreationStepsLeaveNothingBehind)
{
    // Counts the file steps of one whole creation, so each one can then be failed in turn.
    int steps = 0;
    {
        faults::StepRecorder rec;
        newOrder("ELEKTRO-HURT");
        steps = rec.count();
    }
    ASSERT_GT(steps, 2);
    // The register's live numbers as the program reads them (python3-dbfread at the end).
    auto numbers = [] {
        QStringList out;
        const int f = ordersWindow->registerTable->fieldIndex("_zam_numer");
        for (int r = 0; r < ordersWindow->registerTable->recordCount(); ++r)
            out << ordersWindow->registerTable->valueAt(r, f);
        return out;
    };
    // With persist false only step i fails. With persist true that step and every one after it
    // fail, so any undo also fails, and only the register-to-table rule is checked.
    for (const bool persist : {false, true}) {
        for (int i = 1; i <= steps; ++i) {
            SCOPED_TRACE(QStringLiteral("step %1%2").arg(i).arg(persist ? " and on" : "").toStdString());
            const int before = numbers().size();
            {
                ScriptedUi s;
                chooseWholesaler(s, "ELEKTRO-HURT");
                s.expectError("");
                faults::FailStep fail(i, persist);
                ordersWindow->newButton->click();
                EXPECT_TRUE(fail.fired());
            }
            // Whatever step failed, no order stays open, and every live number in the register
            // still has its line table.
            EXPECT_FALSE(ordersWindow->document->isOpen());
            for (const QString& n : numbers())
                EXPECT_TRUE(QFileInfo::exists(orderTable(n))) << n.toStdString();
            if (!persist) {
                // A failure the undo survives leaves nothing at all.
                const QStringList folders = QDir(path("zamówienia")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                // One folder per live number: a failed creation leaves no folder behind and adds
                // no live row.
                EXPECT_EQ(folders.size(), numbers().size()) << folders.join(",").toStdString();
                EXPECT_EQ(numbers().size(), before);
            }
            // Whatever is left over, the next order is made whole, with a new number.
            const QString next = newOrder("ELEKTRO-HURT");
            EXPECT_TRUE(QFileInfo::exists(orderTable(next)));
            EXPECT_EQ(ordersWindow->document->number(), next);
            EXPECT_EQ(numbers().count(next), 1);
        }
    }
    // The independent reader agrees.
    QStringList read;
    for (const auto& r : registerRows())
        read << r.toObject()["_zam_numer"].toString();
    // The register read apart from the program lists the same live numbers, in the same order.
    EXPECT_EQ(read, numbers());
}

TEST_F(OrdersTest, MainWindowOpensTheDocumentWindows)
{
    struct Case {
        const char* button;
        const char* window;
        QString caption;
    };
    const Case cases[] = {{"ordersButton", "OrdersWindow", "Zamówienia do hurtowni"},
                          {"valuationRequestsButton", "ValuationRequestsWindow", "Wyceny towarów do hurtowni"},
                          {"offersButton", "OffersWindow", "Wyceny dla klienta"}};
    // Each toolbar button of the main window must open its own window with the expected title, and
    // s.done() checks that the scripted modal was used.
    for (const Case& c : cases) {
        ScriptedUi s;
        s.expectModal(c.window, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), c.caption);
            return 2;
        });
        mainWindow->toolButton(c.button)->click();
        EXPECT_TRUE(s.done()) << c.window;
    }
}

// A long order of long names: every name reads whole in the PDF (wrapped, never cut), every
// page carries its number, and nothing internal is printed.
TEST_F(OrdersTest, LongOrderWrapsLongNamesAndNumbersEveryPage)
{
    // The wholesaler name mixes markup-like signs with a long run of a single letter and is cut to
    // 100 characters, both when added and when chosen.
    const QString wholesaler = QString("HURTOWNIA <<< ŻÓŁW & SYN; A=B ") + QString(70, QChar(0x0104));
    const QString rep = QString("PRZEDSTAWICIEL ") + QString(65, 'Z');
    addWholesaler(wholesaler.left(100), rep, "A@B.PL");
    QStringList names;
    for (int i = 0; i < 18; ++i) {
        // Each name is cut to 200 characters. Each catalogue number is "KATALOG-<i>-" and 38
        // nines, 49 characters at i = 17.
        const QString name = (QString("PRZEWÓD <<< NR %1 ; = ĄĘŚĆŻŹŁÓŃ ").arg(i) + QString(200, 'W')).left(200);
        names << name;
        addStock(QString("H-%1").arg(i), QString("KATALOG-%1-").arg(i) + QString(38, '9'), name, "szt.", "1");
    }
    ASSERT_EQ(newOrder(wholesaler.left(100)), num(1));
    for (int i = 0; i < 18; ++i)
        addLine(QString("H-%1").arg(i), "1234,5");
    installTemplate("zamówienie.lrf");
    settingsWindow->firmNameEdit->setText(QString("ZAKŁAD <<< ") + QString(80, 'X'));
    {
        ScriptedUi s;
        s.expectPreview("Zamówienie do hurtowni elektrycznej", [this](const PreparedReport& r) {
            // Eighteen lines with 200-character names must need at least two pages, and page p + 1
            // of N must carry "Strona p+1 z N".
            EXPECT_GE(r.pageCount(), 2);
            for (int p = 0; p < r.pageCount(); ++p)
                EXPECT_TRUE(r.pageText(p).contains(QString("Strona %1 z %2").arg(p + 1).arg(r.pageCount()))) << p;
            r.writePdf(path("z.pdf"));
        });
        ordersWindow->printButton->click();
    }
    keepPdf(path("z.pdf"), "order.pdf");
    const QString joined = pdfTextJoined(path("z.pdf"));
    // Wrapped text in the PDF breaks at whitespace, so both sides are compared with all whitespace
    // removed.
    auto flat = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    EXPECT_TRUE(joined.contains(flat(wholesaler.left(100)))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(flat("Handlowiec: " + rep)));
    EXPECT_TRUE(joined.contains(flat(QString("ZAKŁAD <<< ") + QString(80, 'X'))));
    for (const QString& n : names)
        EXPECT_TRUE(joined.contains(flat(n))) << n.toStdString();
    // The longest catalogue number must appear unbroken, since it is compared without flattening.
    EXPECT_TRUE(joined.contains(QString("KATALOG-17-") + QString(38, '9')));
    EXPECT_FALSE(joined.contains("Tworzenie"));
}

TEST_F(OrdersTest, ABookingThatFailsAtAnyFileStepLeavesStockAndLineAsTheyWere)
{
    // The order has two lines, MAG-1-MAG 1 and MAG-2-MAG 2, and is marked sent so that it can be
    // booked.
    const QString number = newOrder("ELEKTRO-HURT");
    addLine("MAG-1-MAG", "1");
    addLine("MAG-2-MAG", "2");
    ordersWindow->writeDocumentRow([](Dataset& r) { r.setValue("_status", "Wysłane"); });
    const QString question = QStringLiteral("Czy chcesz dodać do magazynu %1 z listy zamówienia?");
    // The file steps of one booking, counted on the first line.
    int steps = 0;
    std::vector<faults::FileStep> stepList;
    {
        ScriptedUi s;
        s.expectQuestion(question.arg("PRZEWÓD YDY 3x2,5"), UiServices::Answer::Yes);
        // Each booking selects the order's first line, so the recording run books MAG-1-MAG and
        // every run after it books MAG-2-MAG.
        ordersWindow->linesTable->first();
        faults::StepRecorder rec;
        ordersWindow->bookSelectedAction->trigger();
        steps = rec.count();
        stepList = rec.steps();
    }
    ASSERT_EQ(stockQty("MAG-1-MAG"), "11");
    ASSERT_GE(steps, 2);
    // The last step removes the move's journal: the booking is whole by then (a journal that
    // cannot be removed is found whole at the next start), so it is failed in the last booking.
    ASSERT_EQ(stepList.back().step, fileops::Step::Remove);
    ASSERT_TRUE(stepList.back().path.endsWith("/datafile/ruch.ini"));
    // Every step but the last is failed on its own, and each time the stock stays at 4 and the
    // MAG-2-MAG line stays on the order.
    for (int n = 1; n < steps; ++n) {
        SCOPED_TRACE(n);
        {
            ScriptedUi s;
            s.expectQuestion(question.arg("PUSZKA PODTYNKOWA"), UiServices::Answer::Yes);
            s.expectError(QString());
            ordersWindow->linesTable->first();
            faults::FailStep fail(n);
            ordersWindow->bookSelectedAction->trigger();
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_EQ(stockQty("MAG-2-MAG"), "4");
        ASSERT_EQ(lines(number).size(), 1);
        EXPECT_EQ(lines(number)[0].toObject()["_klucz"].toString(), "MAG-2-MAG");
    }
    // Booked once when the files let it, even when its journal cannot be removed.
    ScriptedUi s;
    s.expectQuestion(question.arg("PUSZKA PODTYNKOWA"), UiServices::Answer::Yes);
    ordersWindow->linesTable->first();
    // Fails only the last step, the removal of the journal. The booking still counts, so the stock
    // becomes 4 + 2 = 6 and the order is left with no lines.
    faults::FailStep fail(steps);
    ordersWindow->bookSelectedAction->trigger();
    EXPECT_TRUE(fail.fired());
    EXPECT_EQ(stockQty("MAG-2-MAG"), "6");
    EXPECT_TRUE(lines(number).isEmpty());
}

namespace {

// Matches the order used by the crash tests, whose only line is MAG-2-MAG.
const QString kBookQuestion = QStringLiteral("Czy chcesz dodać do magazynu PUSZKA PODTYNKOWA z listy zamówienia?");

// Books the first line of the first order of the program folder, as the user does.
void bookFirstLine()
{
    ordersWindow->registerTable->first();
    ASSERT_TRUE(ordersWindow->openCurrentDocument());
    ordersWindow->linesTable->first();
    ScriptedUi s;
    s.expectQuestion(kBookQuestion, UiServices::Answer::Yes);
    ordersWindow->bookSelectedAction->trigger();
}

}  // namespace

// The child: booking the order's line, ended at the parent's step.
TEST(CrashChild, OrderBook)
{
    // Only a run started by runCrashingChild has a folder here, so run directly the test is
    // skipped.
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by OrdersTest.ABookingKilledAtAnyStepIsCountedOnceAfterTheNextStart";
    setProgramDir(dir);
    startProgram();
    ordersWindow->registerTable->first();
    ASSERT_TRUE(ordersWindow->openCurrentDocument());
    ordersWindow->linesTable->first();
    ScriptedUi s;
    s.expectQuestion(kBookQuestion, UiServices::Answer::Yes);
    // Set up after the question is queued and before the booking, so the child ends at the step
    // the parent chose. The hook is cleared and the forms destroyed only when the booking runs out
    // of steps first.
    faults::crashAtParentsStep();
    ordersWindow->bookSelectedAction->trigger();
    fileops::setFaultHook({});
    destroyAllForms();
}

// Booking adds to the stock, then removes the line: killed between the two, the next start puts
// the stock back (the line stays, to be booked again), so the line is never counted twice.
TEST_F(OrdersTest, ABookingKilledAtAnyStepIsCountedOnceAfterTheNextStart)
{
    const QString number = newOrder("ELEKTRO-HURT");
    addLine("MAG-2-MAG", "2");
    ordersWindow->writeDocumentRow([](Dataset& r) { r.setValue("_status", "Wysłane"); });
    // Destroys the program's forms, so the folders are copied from disk and each copy runs under
    // its own program.
    destroyAllForms();
    QTemporaryDir root;
    const auto copyProgram = [this](const QString& to) {
        // Copies the program folder, its data files, the register and the order's own folder,
        // which is num(1) in this test.
        for (const QString& sub : {QString(), QStringLiteral("datafile"), QStringLiteral("zamówienia"), "zamówienia/" + num(1)})
            faults::copyFolderFiles(path(sub), to + "/" + sub);
    };
    int steps = 0;
    {
        const QString dir = root.filePath("count");
        copyProgram(dir);
        setProgramDir(dir);
        startProgram();
        faults::StepRecorder rec;
        bookFirstLine();
        steps = rec.count();
        destroyAllForms();
    }
    // Counts the file steps of one booking, in a copy of its own, so that each step can be crashed
    // in turn.
    ASSERT_GE(steps, 4);
    const QString told = QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: przyjęcie 2 szt. materiału "
                                        "„PUSZKA PODTYNKOWA” do magazynu z zamówienia %1. Nie została dokończona: ilość tego materiału "
                                        "w magazynie przywrócono do 4. Operację można wykonać ponownie.")
                             .arg(number);
    // Runs one past the counted steps: there the child finds no step to end at, finishes the
    // booking and exits with 0.
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(n);
        const QString dir = root.filePath(QString::number(n));
        copyProgram(dir);
        ASSERT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.OrderBook"), n, dir), n <= steps ? faults::kCrashExit : 0);
        const auto stockOf = [&dir] {
            for (const auto& r : tableRows(dir + "/datafile/materiały.dbf"))
                if (r.toObject()["_klucz"].toString() == "MAG-2-MAG")
                    return r.toObject()["_ilosc"].toString();
            return QStringLiteral("?");
        };
        const auto linesOf = [&dir, &number] { return tableRows(dir + "/zamówienia/" + number + "/" + number + ".dbf").size(); };
        // Stock at 6 with the line still there means the child died after adding to the stock but
        // before removing the line. Only then does the next start report the unfinished booking.
        const bool between = stockOf() == "6" && linesOf() == 1;
        {
            ScriptedUi s;
            if (between)
                s.expectMessage(told);
            setProgramDir(dir);
            startProgram();
        }
        // After the restart only two states are allowed: the booking undone (4, one line) or whole
        // (6, no lines).
        const bool unbooked = stockOf() == "4" && linesOf() == 1;
        const bool booked = stockOf() == "6" && linesOf() == 0;
        EXPECT_TRUE(unbooked || booked) << "stock " << stockOf().toStdString() << ", lines " << linesOf();
        // Booking what is left makes it booked once.
        if (unbooked)
            bookFirstLine();
        // Either way, after booking what is left, the stock is 4 + 2 = 6 exactly once and the
        // order has no lines.
        EXPECT_EQ(stockOf(), "6");
        EXPECT_EQ(linesOf(), 0);
        destroyAllForms();
    }
    // Points the program back at the fixture's own folder and starts it there once the copies are
    // done.
    setProgramDir(path());
    startProgram();
}
