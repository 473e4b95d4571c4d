#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "platform/widgets/DbGrid.h"
#include "core/Errors.h"
#include "platform/widgets/Guard.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

namespace {
class MainWindowTest : public AppTest {
protected:
    // A job table opened in the main window by the test itself.
    void openJob(int rows)
    {
        CreateTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::JobMaterialTable());
        Dataset ds;
        ds.setFilePath(path("data/ALFA KUCHNIA.dbf"));
        ds.open();
        for (int i = 0; i < rows; ++i) {
            ds.append();
            ds.setValue("_naz_tow", i == 0 ? "SKRZYNKA" : "PRZEWÓD");
            ds.setValue("_wart_nett", "1,00");
            ds.setValue("_wart_brut", "1,23");
            ds.post();
        }
        ds.close();
        mainWindow->Dbf1->setFilePath(path("data/ALFA KUCHNIA.dbf"));
        mainWindow->Dbf1->open();
    }
    bool on(int button) const { return mainWindow->toolButton(button)->isEnabled(); }
};
}  // namespace

TEST_F(MainWindowTest, AfterStartNoJobIsOpenAndJobControlsAreDisabled)
{
    EXPECT_EQ(mainWindow->windowTitle(), "Zelvora v2.1.0");
    EXPECT_EQ(mainWindow->AppDir, path());
    EXPECT_TRUE(mainWindow->DBGrid1->isHidden());
    EXPECT_TRUE(mainWindow->Panel1->isHidden());
    for (int n : {16, 3, 5, 6, 7, 8, 9, 10, 20, 11, 28})
        EXPECT_FALSE(on(n)) << n;
    for (int n : {1, 2, 13, 15, 21, 22, 23, 26, 25, 27, 14, 18, 17})
        EXPECT_TRUE(on(n)) << n;
    for (QAction* a : {mainWindow->MenuSavePdf, mainWindow->MenuClose, mainWindow->MenuFirst, mainWindow->MenuAdd, mainWindow->MenuSearch,
                       mainWindow->MenuPrint})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(mainWindow->panelText(3), "0,00zł");
    EXPECT_EQ(mainWindow->panelText(4), "Wartość brutto:");
    EXPECT_EQ(mainWindow->ComboBox1->currentText(), "Nazwa towaru");
    EXPECT_EQ(mainWindow->toolButton(2)->toolTip(), "Wykaz robót - otwórz robotę (CTRL+O)");
    // The grid's columns: title, and L(eft), C(entre) or R(ight).
    QStringList columns;
    const QAbstractItemModel* m = mainWindow->DBGrid1->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const auto a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        columns << m->headerData(c, Qt::Horizontal).toString() + " " +
                       (a & Qt::AlignRight ? "R" : a & Qt::AlignHCenter ? "C" : "L");
    }
    EXPECT_EQ(columns, QStringList({"Symbol/Indeks L", "Nr. katalogowy L", "Nazwa  towaru L", "J. m. C", "Ilość R",
                                    "Cena netto R", "Wartość netto R", "VAT % R", "Wartość brutto R"}));
}

TEST_F(MainWindowTest, MenuAndToolBarKeepTheirOrderSeparatorsAndShortCuts)
{
    // Each menu as "text|short-cut", "-" for a separator.
    QStringList menus;
    for (QAction* m : mainWindow->menuBar()->actions()) {
        QStringList items;
        for (QAction* a : m->menu()->actions())
            items << (a->isSeparator() ? QString("-") : a->text() + "|" + a->shortcut().toString());
        menus << m->text() + ": " + items.join(", ");
    }
    EXPECT_EQ(menus, QStringList({
                         "Roboty: Nowa|Ctrl+N, Otwórz|Ctrl+O, Zapisz do PDF|, Zamknij|, -, Wyjście|",
                         "Rekord: Pierwszy|, Poprzedni|, Następny|, Ostatni|, -, Dodaj nowy wpis|Ins, Usuń wpis|Del, "
                         "Edytuj wpis|Ctrl+E, -, Szukaj|Ctrl+F, Drukuj|Ctrl+P",
                         "Bazy danych: Magazyn|, Hurtownie elektryczne|, Zamówienia do hurtowni|, Wyceny do hurtowni|, -, "
                         "Protokoły|, Dokumentacja|, Rozdzielnice elektryczne|, -, Oferty dla klienta|, Klienci|, Usługi|, "
                         "Faktury|",
                         "Dodatki: Notatki|",
                         "O programie: Ustawienia|, O programie|",
                     }));
    // The tool bar left to right: designer number and caption, "|" for a divider.
    QStringList bar;
    QLayout* l = mainWindow->ToolBar1->layout();
    for (int i = 0; i < l->count(); ++i) {
        QWidget* w = l->itemAt(i)->widget();
        auto* b = qobject_cast<QToolButton*>(w);
        bar << (b ? b->objectName().mid(10) + " " + b->text() : QString("|"));
    }
    EXPECT_EQ(bar.join(", "),
              "1 Nowa robota, 2 Roboty (Otwórz), 16 Zamknij, |, 3 Pierwszy, 5 Poprzedni, 6 Następny, 7 Ostatni, "
              "8 Dodaj, 9 Usuń, 10 Edytuj, 20 Szukaj, 11 Drukuj, 28 Wyślij, |, 13 Magazyn, 15 Hurtownie, "
              "21 Zamówienia, 22 Wyceny, |, 23 Protokoły, 26 Dokumentacja, 25 Rozdzielnice, |, "
              "27 Oferty dla klientów, 14 Klienci, 18 Usługi, 17 Faktury");
    EXPECT_TRUE(mainWindow->toolButton(20)->isCheckable());
    EXPECT_EQ(mainWindow->toolButton(7)->toolTip(), "Ostatni  wpis");
    EXPECT_EQ(mainWindow->toolButton(10)->toolTip(), "Edytuj istniejący wpis (Ctrl+E)");
}

TEST_F(MainWindowTest, ControlStatesFollowTheJobTable)
{
    openJob(3);
    EXPECT_FALSE(mainWindow->DBGrid1->isHidden());
    EXPECT_EQ(mainWindow->DBGrid1->model()->rowCount(), 3);
    EXPECT_TRUE(on(16) && on(8) && on(9) && on(10) && on(11) && on(20) && on(28));
    EXPECT_TRUE(mainWindow->Edit1->isEnabled() && mainWindow->ComboBox1->isEnabled());
    // At the first row: no way back, a way forward.
    EXPECT_FALSE(on(3) || on(5));
    EXPECT_TRUE(on(6) && on(7));
    mainWindow->toolButton(7)->click();  // Ostatni
    EXPECT_TRUE(on(3) && on(5));
    EXPECT_FALSE(on(6) || on(7));
    EXPECT_FALSE(mainWindow->MenuNext->isEnabled());
    mainWindow->MenuPrior->trigger();
    EXPECT_TRUE(on(6));  // moved off the end
    EXPECT_EQ(mainWindow->DBGrid1->currentIndex().row(), 1);

    // A search that hides every row still leaves "Szukaj" on to close it.
    mainWindow->toolButton(20)->click();
    EXPECT_FALSE(mainWindow->Panel1->isHidden());
    EXPECT_TRUE(mainWindow->MenuSearch->isChecked());
    mainWindow->Edit1->setText("NIE MA TAKIEGO");
    EXPECT_EQ(mainWindow->DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(on(9) || on(10) || on(11) || on(28));
    EXPECT_TRUE(on(20));
    EXPECT_TRUE(mainWindow->MenuSearch->isEnabled());

    // Closing resets everything.
    mainWindow->Dbf1->close();
    EXPECT_TRUE(mainWindow->DBGrid1->isHidden());
    EXPECT_TRUE(mainWindow->Panel1->isHidden());
    EXPECT_FALSE(mainWindow->toolButton(20)->isChecked());
    EXPECT_TRUE(mainWindow->Edit1->text().isEmpty());
    EXPECT_FALSE(mainWindow->Edit1->isEnabled());
    for (int n : {16, 3, 5, 6, 7, 8, 9, 10, 20, 11, 28})
        EXPECT_FALSE(on(n)) << n;
    EXPECT_EQ(mainWindow->windowTitle(), "Zelvora v2.1.0");
}

TEST_F(MainWindowTest, EmptyJobTableDisablesRowCommands)
{
    openJob(0);
    EXPECT_TRUE(on(8) && on(16));
    EXPECT_FALSE(on(9) || on(10) || on(11) || on(20) || on(28) || on(3) || on(6));
    EXPECT_FALSE(mainWindow->MenuSavePdf->isEnabled());
}

TEST_F(MainWindowTest, ShortCutsReachTheirCommandsInTheMainWindow)
{
    installTemplate("zestawienie.lrf");
    openJob(2);
    mainWindow->ReopenJob(path("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
    mainWindow->JobEditable = false;  // a finished job: the row commands answer with their refusals
    mainWindow->show();
    QApplication::setActiveWindow(mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    mainWindow->DBGrid1->setFocus();
    QWidget* grid = mainWindow->DBGrid1;

    ScriptedUi s;
    s.expectMessage("Robota zakończona. Nie można dodawać");
    QTest::keyClick(grid, Qt::Key_Insert);
    s.expectMessage("Robota zakończona. Nie można usunąć");
    QTest::keyClick(grid, Qt::Key_Delete);
    s.expectMessage("Robota zakończona. Nie można edytować");
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    s.expectPreview("ALFA KUCHNIA");
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    s.expectModal("NameDialog", cancelDialog);
    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    s.expectModal("JobsWindow", cancelDialog);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(s.done());

    // Ctrl+F shows the search panel and presses "Szukaj"; Esc in the grid ends the search.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(mainWindow->Panel1->isVisible());
    EXPECT_TRUE(mainWindow->toolButton(20)->isChecked());
    EXPECT_TRUE(mainWindow->MenuSearch->isChecked());
    mainWindow->Edit1->setFocus();
    QTest::keyClicks(mainWindow->Edit1, "SKRZYNKAX");
    // Del in the search box edits the text and deletes no row.
    QTest::keyClick(mainWindow->Edit1, Qt::Key_Left);
    QTest::keyClick(mainWindow->Edit1, Qt::Key_Delete);
    EXPECT_EQ(mainWindow->Edit1->text(), "SKRZYNKA");
    EXPECT_EQ(mainWindow->DBGrid1->model()->rowCount(), 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(mainWindow->Edit1->text(), "");
    EXPECT_EQ(mainWindow->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(mainWindow->panelText(3), "2,00zł");
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow->Panel1->isVisible());
    EXPECT_FALSE(mainWindow->toolButton(20)->isChecked());
    mainWindow->hide();
}

TEST_F(MainWindowTest, ToolBarCaptionsDependOnScreenWidth)
{
    mainWindow->applyToolBarLayout(1500);
    EXPECT_EQ(mainWindow->toolButton(1)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(mainWindow->toolButton(1)->height(), 25);
    mainWindow->applyToolBarLayout(1501);
    EXPECT_EQ(mainWindow->toolButton(1)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(mainWindow->toolButton(1)->height(), 45);
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    ScriptedUi script;
    script.expectError("Brak pliku");
    EXPECT_FALSE(guarded([] { throw FileError("Brak pliku: x.dbf"); }));
    // A table that cannot be opened from a handler leaves no job open.
    script.expectError("Nie można otworzyć tabeli");
    mainWindow->Dbf1->setFilePath(path("data/nie ma.dbf"));
    guarded([] { mainWindow->Dbf1->open(); });
    EXPECT_FALSE(mainWindow->Dbf1->active());
}
