#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "platform/widgets/QuantityDialog.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/DbGrid.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

class JobMaterialsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addStock("MAG-1-MAG", "SKRZYNKA NATYNKOWA", "10", "10,00", "23");
        addStock("MAG-2-MAG", "PRZEWÓD YDY 3x2,5", "5,5", "2,50", "8");
        addStock("MAG-3-MAG", "KOŁEK", "0,8", "0,10", "23");
        createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
        mainWindow->reopenJob(path("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
        mainWindow->jobEditable = true;
    }

    static void addStock(const QString& key, const QString& name, const QString& qty, const QString& price,
                         const QString& vat)
    {
        Dataset* s = stockWindow->listTable;
        s->append();
        s->setValue("_klucz", key);
        s->setValue("_naz_tow", name);
        s->setValue("_jm", "szt.");
        s->setValue("_ilosc", qty);
        s->setValue("_cena_nett", price);
        s->setValue("_st_vat", vat);
        s->post();
    }

    // The stock chooser picks `key`, then the quantity dialog gets `qty` (checked preset).
    static void scriptTake(ScriptedUi& s, const QString& key, const QString& qty)
    {
        s.expectModal("StockWindow", [key](QDialog*) {
            EXPECT_TRUE(stockWindow->searchEdit->text().isEmpty());  // the whole stock is offered
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", key));
            stockWindow->okButton->click();
            return -1;
        });
        scriptQuantity(s, QString(), qty);
    }
    static void scriptQuantity(ScriptedUi& s, const QString& preset, const QString& qty)
    {
        s.expectModal("QuantityDialog", [preset, qty](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Podaj ilość");
            EXPECT_EQ(quantityDialog->quantityEdit->text(), preset);
            quantityDialog->quantityEdit->setText(qty);
            quantityDialog->okButton->click();
            return -1;
        });
    }

    QString stockQty(const QString& key) const
    {
        for (const auto& r : rows("datafile/materiały.dbf"))
            if (r.toObject()["_klucz"].toString() == key)
                return r.toObject()["_ilosc"].toString();
        return "?";
    }
    QJsonArray rows(const QString& rel) const
    {
        return QJsonDocument::fromJson(dbfreadJson(path(rel)).toUtf8()).object()["rows"].toArray();
    }
    QJsonArray jobRows() const { return rows("data/ALFA KUCHNIA.dbf"); }
};

}  // namespace

TEST_F(JobMaterialsTest, TakingChangingAndReturningMaterialsKeepsStockAndJobInStep)
{
    ScriptedUi s;
    // More than the stock holds: refused, nothing changes.
    scriptTake(s, "MAG-1-MAG", "10,5");
    s.expectMessage("Nie masz takiej ilości w magazynie.");
    mainWindow->toolButton("addMaterialButton")->click();
    EXPECT_EQ(stockQty("MAG-1-MAG"), "10");
    EXPECT_TRUE(jobRows().isEmpty());

    // All of it: accepted, the stock goes to 0.
    scriptTake(s, "MAG-1-MAG", "10");
    mainWindow->addMaterialAction->trigger();
    EXPECT_EQ(stockQty("MAG-1-MAG"), "0");
    QJsonArray job = jobRows();
    ASSERT_EQ(job.size(), 1);
    QJsonObject r = job[0].toObject();
    EXPECT_EQ(r["_ilosc"].toString(), "10");
    EXPECT_EQ(r["_wart_nett"].toString(), "100,00");
    EXPECT_EQ(r["_wart_brut"].toString(), "123,00");
    EXPECT_EQ(r["_naz_tow"].toString(), "SKRZYNKA NATYNKOWA");

    // The same material twice makes one row valued at the current stock price.
    scriptTake(s, "MAG-2-MAG", "2");
    mainWindow->addMaterialAction->trigger();
    ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
    stockWindow->listTable->edit();
    stockWindow->listTable->setValue("_cena_nett", "3,00");
    stockWindow->listTable->post();
    scriptTake(s, "MAG-2-MAG", "1");
    mainWindow->addMaterialAction->trigger();
    job = jobRows();
    ASSERT_EQ(job.size(), 2);
    r = job[1].toObject();
    EXPECT_EQ(r["_ilosc"].toString(), "3");
    EXPECT_EQ(r["_cena_nett"].toString(), "3,00");
    EXPECT_EQ(r["_wart_nett"].toString(), "9,00");
    EXPECT_EQ(r["_wart_brut"].toString(), "9,72");
    EXPECT_EQ(stockQty("MAG-2-MAG"), "2,5");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "109,00zł");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::GrossTotal), "132,72zł");

    // Changing 3 to 5 with 1 in stock is refused; 3 to 4 is accepted and the stock is 0.
    ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
    stockWindow->setQuantity(readDecimal("1"));
    ASSERT_TRUE(mainWindow->materialsTable->locate("_klucz", "MAG-2-MAG"));
    scriptQuantity(s, "3", "5");
    s.expectMessage("Nie ma takiej ilości w magazynie");
    mainWindow->toolButton("editMaterialButton")->click();
    EXPECT_EQ(stockQty("MAG-2-MAG"), "1");
    scriptQuantity(s, "3", "4");
    mainWindow->editMaterialAction->trigger();
    EXPECT_EQ(stockQty("MAG-2-MAG"), "0");
    EXPECT_EQ(jobRows()[1].toObject()["_ilosc"].toString(), "4");
    EXPECT_EQ(jobRows()[1].toObject()["_wart_nett"].toString(), "12,00");

    // Exact quantities: 0,7 and then 0,1 of 0,8 leave exactly 0.
    scriptTake(s, "MAG-3-MAG", "0,7");
    mainWindow->addMaterialAction->trigger();
    scriptTake(s, "MAG-3-MAG", "0,1");
    mainWindow->addMaterialAction->trigger();
    EXPECT_EQ(stockQty("MAG-3-MAG"), "0");
    EXPECT_EQ(jobRows()[2].toObject()["_ilosc"].toString(), "0,8");

    // Delete with Yes gives the quantity back, even while the stock window shows a search.
    stockWindow->searchEdit->setText("NIC TAKIEGO");
    ASSERT_TRUE(mainWindow->materialsTable->locate("_klucz", "MAG-2-MAG"));
    s.expectQuestion("Czy chcesz usunąć PRZEWÓD YDY 3x2,5 z wykazu materiałów roboty?", UiServices::Answer::Yes);
    s.expectQuestion("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?",
                     UiServices::Answer::Yes);
    mainWindow->deleteMaterialAction->trigger();
    EXPECT_EQ(stockQty("MAG-2-MAG"), "4");
    EXPECT_EQ(jobRows().size(), 2);
    // With No the stock keeps its quantity; a closed box deletes nothing.
    ASSERT_TRUE(mainWindow->materialsTable->locate("_klucz", "MAG-1-MAG"));
    s.expectQuestion("Czy chcesz usunąć SKRZYNKA NATYNKOWA z wykazu materiałów roboty?", UiServices::Answer::Yes);
    s.expectQuestion("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?",
                     UiServices::Answer::Closed);
    mainWindow->deleteMaterialAction->trigger();
    EXPECT_EQ(jobRows().size(), 2);
    s.expectQuestion("Czy chcesz usunąć SKRZYNKA NATYNKOWA z wykazu materiałów roboty?", UiServices::Answer::Yes);
    s.expectQuestion("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?",
                     UiServices::Answer::No);
    mainWindow->deleteMaterialAction->trigger();
    EXPECT_EQ(stockQty("MAG-1-MAG"), "0");
    ASSERT_EQ(jobRows().size(), 1);
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "0,08zł");

    // A row whose material left the stock cannot be changed.
    ASSERT_TRUE(stockWindow->findMaterial("MAG-3-MAG"));
    stockWindow->listTable->remove();
    mainWindow->materialsTable->first();
    s.expectMessage("Brak możliwości edycji ilości. Nie ma w magazynie materiału o takim samym kluczu identyfikacyjnym.");
    mainWindow->editMaterialAction->trigger();
    // ... and is deleted after the first question only.
    s.expectQuestion("Czy chcesz usunąć KOŁEK z wykazu materiałów roboty?", UiServices::Answer::Yes);
    mainWindow->deleteMaterialAction->trigger();
    EXPECT_TRUE(jobRows().isEmpty());
}

TEST_F(JobMaterialsTest, ChangingAQuantityKeepsTheRowsNameAddingTakesTheStocksName)
{
    // A name longer than the job table's 100 characters is cut to 100.
    const QString longName = QString("KORYTKO ") + QString(150, QChar('X'));
    addStock("MAG-4-MAG", longName, "20", "1,00", "23");
    ScriptedUi s;
    scriptTake(s, "MAG-4-MAG", "2");
    mainWindow->addMaterialAction->trigger();
    EXPECT_EQ(jobRows()[0].toObject()["_naz_tow"].toString(), longName.left(100));

    // The stock renames the material and changes its price and rate since.
    ASSERT_TRUE(stockWindow->findMaterial("MAG-4-MAG"));
    stockWindow->listTable->edit();
    stockWindow->listTable->setValue("_naz_tow", "KORYTKO NOWE");
    stockWindow->listTable->setValue("_symbol", "K-2");
    stockWindow->listTable->setValue("_jm", "m");
    stockWindow->listTable->setValue("_cena_nett", "2,00");
    stockWindow->listTable->setValue("_st_vat", "8");
    stockWindow->listTable->post();

    // Changing the quantity revalues the row at the stock's price and rate; the row keeps its
    // own name, symbol and unit.
    scriptQuantity(s, "2", "3");
    mainWindow->editMaterialAction->trigger();
    QJsonObject r = jobRows()[0].toObject();
    EXPECT_EQ(r["_naz_tow"].toString(), longName.left(100));
    EXPECT_EQ(r["_symbol"].toString(), "");
    EXPECT_EQ(r["_jm"].toString(), "szt.");
    EXPECT_EQ(r["_klucz"].toString(), "MAG-4-MAG");
    EXPECT_EQ(r["_ilosc"].toString(), "3");
    EXPECT_EQ(r["_cena_nett"].toString(), "2,00");
    EXPECT_EQ(r["_st_vat"].toString(), "8");
    EXPECT_EQ(r["_wart_nett"].toString(), "6,00");
    EXPECT_EQ(r["_wart_brut"].toString(), "6,48");
    EXPECT_EQ(stockQty("MAG-4-MAG"), "17");

    // Taking more of it copies the stock's material into the row again.
    scriptTake(s, "MAG-4-MAG", "1");
    mainWindow->addMaterialAction->trigger();
    ASSERT_EQ(jobRows().size(), 1);
    r = jobRows()[0].toObject();
    EXPECT_EQ(r["_naz_tow"].toString(), "KORYTKO NOWE");
    EXPECT_EQ(r["_symbol"].toString(), "K-2");
    EXPECT_EQ(r["_jm"].toString(), "m");
    EXPECT_EQ(r["_ilosc"].toString(), "4");
    EXPECT_EQ(r["_wart_nett"].toString(), "8,00");
}

TEST_F(JobMaterialsTest, SearchFiltersTheListAndEmptiesTheTotals)
{
    ScriptedUi s;
    scriptTake(s, "MAG-1-MAG", "2");
    mainWindow->addMaterialAction->trigger();
    scriptTake(s, "MAG-2-MAG", "2");
    mainWindow->addMaterialAction->trigger();
    mainWindow->toolButton("searchButton")->click();
    EXPECT_FALSE(mainWindow->searchPanel->isHidden());
    QTest::keyClicks(mainWindow->searchEdit, "skrzynka");  // typed letters become upper case
    EXPECT_EQ(mainWindow->searchEdit->text(), "SKRZYNKA");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 1);
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::Message), "Tablica przefiltrowana... Naciśnij Esc.");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "");
    // Adding the same material under the search keeps one row and the totals empty.
    scriptTake(s, "MAG-2-MAG", "1");
    mainWindow->addMaterialAction->trigger();
    EXPECT_EQ(jobRows().size(), 2);
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::GrossTotal), "");
    // Another column.
    mainWindow->searchColumnCombo->setCurrentIndex(2);
    EXPECT_EQ(mainWindow->searchMode, 2);
    // Esc in the search box ends the search and brings the totals back.
    QTest::keyClick(mainWindow->searchEdit, Qt::Key_Escape);
    EXPECT_EQ(mainWindow->searchEdit->text(), "");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 2);
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::Message), "");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "27,50zł");
}

TEST_F(JobMaterialsTest, MaterialListPdfCarriesTheRowsAndTotals)
{
    installTemplate("zestawienie.lrf");
    ScriptedUi s;
    scriptTake(s, "MAG-1-MAG", "3");
    mainWindow->addMaterialAction->trigger();
    scriptTake(s, "MAG-2-MAG", "2,5");
    mainWindow->addMaterialAction->trigger();
    const QString pdf = path("zestawienie ALFA");  // no extension: written as entered
    s.expectSaveFile(pdf);
    s.expectMessage("Plik PDF został utworzony");
    mainWindow->savePdfAction->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("dla: ALFA KUCHNIA"));
    EXPECT_TRUE(text.contains("SKRZYNKA NATYNKOWA"));
    EXPECT_TRUE(text.contains("PRZEWÓD YDY 3x2,5"));
    EXPECT_TRUE(text.contains("36,90"));
    EXPECT_TRUE(text.contains("36,25zł"));
    EXPECT_TRUE(text.contains("43,65zł"));
    // A client's copy: the internal report title is not printed; the footer names the list.
    EXPECT_FALSE(text.contains("Tworzenie dokumentu"));
    EXPECT_TRUE(text.contains("Zestawienie materiałów: ALFA KUCHNIA, sporządzone"));
    // Printing under a search prints the rows shown, titled with the job.
    mainWindow->searchEdit->setEnabled(true);
    mainWindow->searchEdit->setText("PRZEWÓD");
    s.expectPreview("ALFA KUCHNIA", [](const PreparedReport& r) {
        EXPECT_TRUE(r.text().contains("PRZEWÓD YDY"));
        EXPECT_FALSE(r.text().contains("SKRZYNKA"));
    });
    mainWindow->toolButton("printButton")->click();
}

// A long list of long names for a job of a long name: everything reads whole in the PDF
// (wrapped, never cut) and every page carries its number.
TEST_F(JobMaterialsTest, LongMaterialListWrapsLongNamesAndNumbersEveryPage)
{
    installTemplate("zestawienie.lrf");
    const QString client = QString("KLIENT <<< ŻÓŁTA ŁĄKA; A=B & C ") + QString(60, 'K');
    const QString job = QString("ROBOTA ") + QString(60, 'R');
    createTableFile(path("data"), "DLUGA.dbf", layouts::jobMaterialTable());
    mainWindow->reopenJob(path("data/DLUGA.dbf"), client, job);
    mainWindow->jobEditable = true;
    QStringList names;
    ScriptedUi s;
    for (int i = 0; i < 16; ++i) {
        names << (QString("PRZEWÓD <<< NR %1 ; = ĄĘŚĆŻŹŁÓŃ ").arg(i) + QString(100, 'W')).left(100);  // a job's width
        addStock(QString("D-%1").arg(i), names.last(), "1000", "12345,67", "23");
        scriptTake(s, QString("D-%1").arg(i), "100");
        mainWindow->addMaterialAction->trigger();
    }
    const QString pdf = path("dluga.pdf");
    s.expectSaveFile(pdf);
    s.expectMessage("Plik PDF został utworzony");
    mainWindow->savePdfAction->trigger();
    keepPdf(pdf, "materials-long.pdf");
    const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QString("Strona %1 z %2").arg(p + 1).arg(pages.size()))) << p;
    const QString joined = pdfTextJoined(pdf);
    auto flat = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    EXPECT_TRUE(joined.contains(flat("dla: " + mainWindow->jobName))) << mainWindow->jobName.toStdString();
    EXPECT_TRUE(joined.contains(flat("Zestawienie materiałów: " + mainWindow->jobName + ", sporządzone " +
                                     QDate::currentDate().toString("dd.MM.yyyy"))));
    for (const QString& n : names)
        EXPECT_TRUE(joined.contains(flat(n))) << n.toStdString();
    EXPECT_TRUE(joined.contains("1234567,00"));
    EXPECT_TRUE(joined.contains(flat(mainWindow->panelText(MainWindow::StatusPanel::NetTotal))));
    EXPECT_TRUE(joined.contains(flat(mainWindow->panelText(MainWindow::StatusPanel::GrossTotal))));
    EXPECT_FALSE(joined.contains("Tworzenie"));
}

// Saving a long list as PDF walks its rows without moving the window's grid: the grid keeps
// the row the user chose and is told of no other row while the report runs.
TEST_F(JobMaterialsTest, SavingTheListAsPdfLeavesTheGridOnItsRow)
{
    installTemplate("zestawienie.lrf");
    constexpr int kRows = 300;
    createTableFile(path("data"), "DUZA.dbf", layouts::jobMaterialTable());
    {
        Dataset ds;
        ds.setFilePath(path("data/DUZA.dbf"));
        ds.open();
        for (int i = 1; i <= kRows; ++i) {
            ds.append();
            ds.setValue("_klucz", QString("MAG-%1-MAG").arg(i));
            ds.setValue("_naz_tow", QString("PRZEWÓD NR %1").arg(i));
            ds.setValue("_jm", "m");
            ds.setValue("_ilosc", "1");
            ds.setValue("_cena_nett", "2,00");
            ds.setValue("_wart_nett", "2,00");
            ds.setValue("_st_vat", "23");
            ds.setValue("_wart_brut", "2,46");
            ds.post();
        }
    }
    mainWindow->reopenJob(path("data/DUZA.dbf"), "ALFA", "DUŻA");
    mainWindow->show();
    QApplication::setActiveWindow(mainWindow);
    DbGrid* grid = mainWindow->materialsGrid;
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Up);
    ASSERT_EQ(grid->currentIndex().row(), kRows - 4);
    ASSERT_EQ(mainWindow->materialsTable->recNo(), kRows - 4);

    std::vector<int> announced;  // the rows the data set told its grid of
    int gridMoves = 0;
    const auto a = QObject::connect(mainWindow->materialsTable, &Dataset::currentRowChanged, [&](int row) { announced.push_back(row); });
    const auto b = QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged,
                                    [&] { ++gridMoves; });
    const QString pdf = path("duza.pdf");
    {
        ScriptedUi s;
        s.expectSaveFile(pdf);
        s.expectMessage("Plik PDF został utworzony");
        mainWindow->savePdfAction->trigger();
    }
    QObject::disconnect(a);
    QObject::disconnect(b);
    EXPECT_EQ(gridMoves, 0);
    EXPECT_LE(announced.size(), 2u);  // once after each pass of the report at most, never per row
    for (int row : announced)
        EXPECT_EQ(row, kRows - 4);
    EXPECT_EQ(grid->currentIndex().row(), kRows - 4);
    EXPECT_EQ(mainWindow->materialsTable->recNo(), kRows - 4);
    const QString text = pdfTextJoined(pdf);
    EXPECT_TRUE(text.contains("PRZEWÓDNR1")) << "the first row";
    EXPECT_TRUE(text.contains(QString("PRZEWÓDNR%1").arg(kRows))) << "the last row";
}

// Taking a material whose stored quantity, price or rate does not read: the message names the
// material and where to mend it; neither the stock nor the job changes.
TEST_F(JobMaterialsTest, AStockValueThatDoesNotReadNamesTheMaterial)
{
    struct Case {
        const char* field;
        const char* value;
        const char* good;
        const char* said;
    };
    const Case cases[] = {
        {"_ilosc", "abc", "5,5", "Materiał „PRZEWÓD YDY 3x2,5”: ilość „abc” nie jest poprawną liczbą. Popraw ją w magazynie."},
        {"_cena_nett", "abc", "2,50",
         "Materiał „PRZEWÓD YDY 3x2,5”: cena netto „abc” nie jest poprawną liczbą. Popraw ją w magazynie."},
        {"_st_vat", "150", "8",
         "Materiał „PRZEWÓD YDY 3x2,5”: nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą całkowitą od 0 do "
         "100. Popraw ją w magazynie."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
        stockWindow->listTable->edit();
        stockWindow->listTable->setValue(c.field, c.value);
        stockWindow->listTable->post();
        {
            ScriptedUi s;
            scriptTake(s, "MAG-2-MAG", "1");
            s.expectError(c.said);
            mainWindow->addMaterialAction->trigger();
        }
        EXPECT_TRUE(jobRows().isEmpty()) << c.field;
        ASSERT_TRUE(stockWindow->findMaterial("MAG-2-MAG"));
        stockWindow->listTable->edit();
        stockWindow->listTable->setValue(c.field, c.good);
        stockWindow->listTable->post();
    }
    EXPECT_EQ(stockQty("MAG-2-MAG"), "5,5");
}
