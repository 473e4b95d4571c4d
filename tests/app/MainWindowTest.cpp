/*
 * Drives the main window through the shared test fixture. A helper writes a job material table to
 * disk with a separate Dataset and closes it. It then points the window's materialsTable at the
 * same file and opens it, so each later check sees the states that follow from the table being
 * opened, moved through, filtered or closed. The tests read the enabled, checked and hidden flags
 * of tool buttons, actions and panels, the grid model's rows and header alignment, and the
 * status-bar panel texts. Keyboard tests must show and activate the window first; ScriptedUi
 * answers the messages, previews and dialogs the short cuts raise, in the order they were queued.
 */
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
// Fixture local to this file; its helpers reach the window through mainWindow and test files
// through path().
class MainWindowTest : public AppTest {
protected:
    // A job table opened in the main window by the test itself.
    void openJob(int rows)
    {
        // The file must exist under path("data") before a Dataset can open it with the job
        // material layout.
        createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
        Dataset ds;
        ds.setFilePath(path("data/ALFA KUCHNIA.dbf"));
        ds.open();
        for (int i = 0; i < rows; ++i) {
            ds.append();
            // Only row 0 is SKRZYNKA, so with two rows a search for it matches exactly one row.
            ds.setValue("_naz_tow", i == 0 ? "SKRZYNKA" : "PRZEWÓD");
            // Every row is worth 1,00 net, so two rows give the 2,00zł net total checked after a
            // search is cleared.
            ds.setValue("_wart_nett", "1,00");
            ds.setValue("_wart_brut", "1,23");
            ds.post();
        }
        // The rows are posted and the file closed before the window opens it, so the window reads
        // them from disk.
        ds.close();
        mainWindow->materialsTable->setFilePath(path("data/ALFA KUCHNIA.dbf"));
        mainWindow->materialsTable->open();
    }
    // Whether the tool button with this object name is enabled; the names are those listed in the
    // tool bar test.
    bool on(const char* button) const { return mainWindow->toolButton(button)->isEnabled(); }
};
}  // namespace

TEST_F(MainWindowTest, AfterStartNoJobIsOpenAndJobControlsAreDisabled)
{
    EXPECT_EQ(mainWindow->windowTitle(), "Zelvora v2.1.0");
    // The window's program directory is the test environment's root, path() with no argument.
    EXPECT_EQ(mainWindow->appDir, path());
    EXPECT_TRUE(mainWindow->materialsGrid->isHidden());
    EXPECT_TRUE(mainWindow->searchPanel->isHidden());
    // Streaming the name makes a failing check report which button it was.
    for (const char* n : {"closeJobButton", "firstButton", "priorButton", "nextButton", "lastButton", "addMaterialButton", "deleteMaterialButton", "editMaterialButton", "searchButton", "printButton", "sendButton"})
        EXPECT_FALSE(on(n)) << n;
    for (const char* n : {"newJobButton", "openJobButton", "stockButton", "wholesalersButton", "ordersButton", "valuationRequestsButton", "protocolsButton", "documentationButton", "switchboardsButton", "offersButton", "clientsButton", "servicesButton", "invoicesButton"})
        EXPECT_TRUE(on(n)) << n;
    for (QAction* a : {mainWindow->savePdfAction, mainWindow->closeJobAction, mainWindow->firstAction, mainWindow->addMaterialAction, mainWindow->searchAction,
                       mainWindow->printAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "0,00zł");
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::GrossCaption), "Wartość brutto:");
    EXPECT_EQ(mainWindow->searchColumnCombo->currentText(), "Nazwa towaru");
    EXPECT_EQ(mainWindow->toolButton("openJobButton")->toolTip(), "Wykaz robót - otwórz robotę (CTRL+O)");
    // The grid's columns: title, and L(eft), C(entre) or R(ight).
    QStringList columns;
    const QAbstractItemModel* m = mainWindow->materialsGrid->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        // Right wins over centre and anything else counts as left, so a column aligned right reads
        // as "Ilość R".
        const auto a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        columns << m->headerData(c, Qt::Horizontal).toString() + " " +
                       (a & Qt::AlignRight ? "R" : a & Qt::AlignHCenter ? "C" : "L");
    }
    // Titles are compared exactly, including the two spaces in "Nazwa  towaru".
    EXPECT_EQ(columns, QStringList({"Symbol/Indeks L", "Nr. katalogowy L", "Nazwa  towaru L", "J. m. C", "Ilość R",
                                    "Cena netto R", "Wartość netto R", "VAT % R", "Wartość brutto R"}));
}

TEST_F(MainWindowTest, MenuAndToolBarKeepTheirOrderSeparatorsAndShortCuts)
{
    // Each menu as "text|short-cut", "-" for a separator.
    QStringList menus;
    for (QAction* m : mainWindow->menuBar()->actions()) {
        QStringList items;
        // Every menu bar action is taken to carry a menu; a separator inside becomes "-".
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
    // The tool bar left to right: object name and caption, "|" for a divider.
    QStringList bar;
    QLayout* l = mainWindow->toolBar->layout();
    for (int i = 0; i < l->count(); ++i) {
        // Any layout item that is not a QToolButton, including one with no widget (the cast of
        // null gives null), is written as "|".
        QWidget* w = l->itemAt(i)->widget();
        auto* b = qobject_cast<QToolButton*>(w);
        bar << (b ? b->objectName() + " " + b->text() : QString("|"));
    }
    EXPECT_EQ(bar.join(", "),
              "newJobButton Nowa robota, openJobButton Roboty (Otwórz), closeJobButton Zamknij, |, firstButton Pierwszy, priorButton Poprzedni, nextButton Następny, lastButton Ostatni, "
              "addMaterialButton Dodaj, deleteMaterialButton Usuń, editMaterialButton Edytuj, searchButton Szukaj, printButton Drukuj, sendButton Wyślij, |, stockButton Magazyn, wholesalersButton Hurtownie, "
              "ordersButton Zamówienia, valuationRequestsButton Wyceny, |, protocolsButton Protokoły, documentationButton Dokumentacja, switchboardsButton Rozdzielnice, |, "
              "offersButton Oferty dla klientów, clientsButton Klienci, servicesButton Usługi, invoicesButton Faktury");
    // Checkable, so the same button both opens and closes the search panel.
    EXPECT_TRUE(mainWindow->toolButton("searchButton")->isCheckable());
    EXPECT_EQ(mainWindow->toolButton("lastButton")->toolTip(), "Ostatni  wpis");
    EXPECT_EQ(mainWindow->toolButton("editMaterialButton")->toolTip(), "Edytuj istniejący wpis (Ctrl+E)");
}

TEST_F(MainWindowTest, ControlStatesFollowTheJobTable)
{
    // Three rows; the grid starts at row 0, so only the forward commands are on.
    openJob(3);
    EXPECT_FALSE(mainWindow->materialsGrid->isHidden());
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 3);
    EXPECT_TRUE(on("closeJobButton") && on("addMaterialButton") && on("deleteMaterialButton") && on("editMaterialButton") && on("printButton") && on("searchButton") && on("sendButton"));
    EXPECT_TRUE(mainWindow->searchEdit->isEnabled() && mainWindow->searchColumnCombo->isEnabled());
    // At the first row: no way back, a way forward.
    EXPECT_FALSE(on("firstButton") || on("priorButton"));
    EXPECT_TRUE(on("nextButton") && on("lastButton"));
    // Jumps to row 2, the last, which turns the backward commands on and the forward ones off.
    mainWindow->toolButton("lastButton")->click();  // Ostatni
    EXPECT_TRUE(on("firstButton") && on("priorButton"));
    EXPECT_FALSE(on("nextButton") || on("lastButton"));
    // The menu action follows the same state as its tool button.
    EXPECT_FALSE(mainWindow->nextAction->isEnabled());
    // Triggering the action moves like the button would: from row 2 back to row 1.
    mainWindow->priorAction->trigger();
    EXPECT_TRUE(on("nextButton"));  // moved off the end
    EXPECT_EQ(mainWindow->materialsGrid->currentIndex().row(), 1);

    // A search that hides every row still leaves "Szukaj" on to close it.
    mainWindow->toolButton("searchButton")->click();
    EXPECT_FALSE(mainWindow->searchPanel->isHidden());
    EXPECT_TRUE(mainWindow->searchAction->isChecked());
    // No row matches, so the filtered model has 0 rows and every command that needs a current row
    // turns off.
    mainWindow->searchEdit->setText("NIE MA TAKIEGO");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 0);
    EXPECT_FALSE(on("deleteMaterialButton") || on("editMaterialButton") || on("printButton") || on("sendButton"));
    // Unlike an empty table (the next test), an empty search result keeps search on so the user
    // can close the panel.
    EXPECT_TRUE(on("searchButton"));
    EXPECT_TRUE(mainWindow->searchAction->isEnabled());

    // Closing resets everything.
    mainWindow->materialsTable->close();
    EXPECT_TRUE(mainWindow->materialsGrid->isHidden());
    EXPECT_TRUE(mainWindow->searchPanel->isHidden());
    EXPECT_FALSE(mainWindow->toolButton("searchButton")->isChecked());
    EXPECT_TRUE(mainWindow->searchEdit->text().isEmpty());
    EXPECT_FALSE(mainWindow->searchEdit->isEnabled());
    for (const char* n : {"closeJobButton", "firstButton", "priorButton", "nextButton", "lastButton", "addMaterialButton", "deleteMaterialButton", "editMaterialButton", "searchButton", "printButton", "sendButton"})
        EXPECT_FALSE(on(n)) << n;
    EXPECT_EQ(mainWindow->windowTitle(), "Zelvora v2.1.0");
}

TEST_F(MainWindowTest, EmptyJobTableDisablesRowCommands)
{
    // A job with no rows: adding and closing make sense; nothing needs a current row, so search
    // and navigation are off.
    openJob(0);
    EXPECT_TRUE(on("addMaterialButton") && on("closeJobButton"));
    EXPECT_FALSE(on("deleteMaterialButton") || on("editMaterialButton") || on("printButton") || on("searchButton") || on("sendButton") || on("firstButton") || on("nextButton"));
    // The PDF action is off as well when there are no rows.
    EXPECT_FALSE(mainWindow->savePdfAction->isEnabled());
}

TEST_F(MainWindowTest, ShortCutsReachTheirCommandsInTheMainWindow)
{
    // The material list print needs this report template, or Ctrl+P would show no preview.
    installTemplate("zestawienie.lrf");
    openJob(2);
    // Reopening under ALFA and KUCHNIA gives the job the name the preview title "ALFA KUCHNIA" is
    // matched against.
    mainWindow->reopenJob(path("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
    mainWindow->jobEditable = false;  // a finished job: the row commands answer with their refusals
    mainWindow->show();
    // Key clicks reach window short cuts only once the window is active, hence the wait before any
    // key is sent.
    QApplication::setActiveWindow(mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    mainWindow->materialsGrid->setFocus();
    QWidget* grid = mainWindow->materialsGrid;

    // Each expectation is queued before the key that raises it; done() then checks that all were
    // used.
    ScriptedUi s;
    s.expectMessage("Robota zakończona. Nie można dodawać");
    QTest::keyClick(grid, Qt::Key_Insert);
    s.expectMessage("Robota zakończona. Nie można usunąć");
    QTest::keyClick(grid, Qt::Key_Delete);
    s.expectMessage("Robota zakończona. Nie można edytować");
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    s.expectPreview("ALFA KUCHNIA");
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+N and Ctrl+O open modal dialogs, which are cancelled so the test goes on with the same
    // job open.
    s.expectModal("NameDialog", cancelDialog);
    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    s.expectModal("JobsWindow", cancelDialog);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(s.done());

    // Ctrl+F shows the search panel and presses "Szukaj"; Esc in the grid ends the search.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(mainWindow->searchPanel->isVisible());
    EXPECT_TRUE(mainWindow->toolButton("searchButton")->isChecked());
    EXPECT_TRUE(mainWindow->searchAction->isChecked());
    mainWindow->searchEdit->setFocus();
    // Typing "SKRZYNKAX", then Left and Delete, removes the trailing X, leaving the name that
    // matches one of the two rows.
    QTest::keyClicks(mainWindow->searchEdit, "SKRZYNKAX");
    // Del in the search box edits the text and deletes no row.
    QTest::keyClick(mainWindow->searchEdit, Qt::Key_Left);
    // Del here must edit the text, not reach the grid's delete command, which would raise a
    // refusal with nothing queued to answer it.
    QTest::keyClick(mainWindow->searchEdit, Qt::Key_Delete);
    EXPECT_EQ(mainWindow->searchEdit->text(), "SKRZYNKA");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 1);
    grid->setFocus();
    // Esc in the grid clears the search text: both rows come back, and the net total shows 2 ×
    // 1,00 = 2,00zł.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(mainWindow->searchEdit->text(), "");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 2);
    EXPECT_EQ(mainWindow->panelText(MainWindow::StatusPanel::NetTotal), "2,00zł");
    // A second Ctrl+F toggles search off, closing the panel and unchecking the button.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow->searchPanel->isVisible());
    EXPECT_FALSE(mainWindow->toolButton("searchButton")->isChecked());
    mainWindow->hide();
}

TEST_F(MainWindowTest, ToolBarCaptionsDependOnScreenWidth)
{
    // 1500 is the last width with icon-only buttons 25 high; from 1501 captions go under the icons
    // and buttons are 45 high.
    mainWindow->applyToolBarLayout(1500);
    EXPECT_EQ(mainWindow->toolButton("newJobButton")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(mainWindow->toolButton("newJobButton")->height(), 25);
    mainWindow->applyToolBarLayout(1501);
    EXPECT_EQ(mainWindow->toolButton("newJobButton")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(mainWindow->toolButton("newJobButton")->height(), 45);
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    ScriptedUi script;
    script.expectError("Brak pliku");
    // guarded returns false when the handler throws; the error's text is reported through the
    // scripted message.
    EXPECT_FALSE(guarded([] { throw FileError("Brak pliku: x.dbf"); }));
    // A table that cannot be opened from a handler leaves no job open.
    script.expectError("Nie można otworzyć tabeli");
    mainWindow->materialsTable->setFilePath(path("data/nie ma.dbf"));
    // The failed open is caught by guarded, and the table stays inactive, so no job is left half
    // open.
    guarded([] { mainWindow->materialsTable->open(); });
    EXPECT_FALSE(mainWindow->materialsTable->active());
}
