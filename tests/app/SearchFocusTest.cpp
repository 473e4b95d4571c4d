// Ctrl+F and "Rekord" › "Szukaj" show a search panel with the focus in its box: what is typed
// straight after filters, in the main window, a list window and a document register.
#include "app/MainWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/DbGrid.h"
#include "support/TestEnv.h"
#include "techdocs/WorksDocumentationWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {
void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Ctrl+F from the grid, then `text` typed at whatever has the focus.
void findAndType(QWidget* grid, const char* text)
{
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}
}  // namespace

class SearchFocusTest : public AppTest {};

TEST_F(SearchFocusTest, TextTypedStraightAfterCtrlFFilters)
{
    for (const char* number : {"KN-100", "YDY-3"})  // the stock searches catalogue numbers first
        stockWindow->listTable->writeRow(true, [&] { stockWindow->listTable->setValue("_nr_kat", number); });
    createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
    mainWindow->reopenJob(path("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
    for (const char* name : {"SKRZYNKA NATYNKOWA", "PRZEWÓD YDY 3x2,5"})
        mainWindow->materialsTable->writeRow(true, [&] { mainWindow->materialsTable->setValue("_naz_tow", name); });
    for (const char* job : {"KUCHNIA", "SALON"})
        worksDocumentationWindow->registerTable->writeRow(true, [&] { worksDocumentationWindow->registerTable->setValue("_naz_rob", job); });

    struct Case {
        const char* name;
        QWidget* window;
        DbGrid* grid;
        QLineEdit* box;
        std::function<void()> before;  // what the user did first
    };
    const Case cases[] = {
        {"main window", mainWindow, mainWindow->materialsGrid, mainWindow->searchEdit, [] {}},
        {"stock", stockWindow, stockWindow->listGrid, stockWindow->searchEdit, [] {}},
        {"works documentation in its full view", worksDocumentationWindow, worksDocumentationWindow->registerGrid, worksDocumentationWindow->searchEdit,
         [] { worksDocumentationWindow->fullViewButton->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showActive(c.window);
        c.before();
        EXPECT_EQ(c.grid->model()->rowCount(), 2);
        findAndType(c.grid, "k");
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), "K");
        EXPECT_TRUE(c.grid->isVisible());
        EXPECT_EQ(c.grid->model()->rowCount(), 1);
        c.window->hide();
    }

    // In the main window Ctrl+F hides the panel again, the focus back in the list; the menu
    // item shows it with the text selected, so typing replaces the search.
    showActive(mainWindow);
    mainWindow->searchEdit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(mainWindow->searchEdit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow->searchPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), mainWindow->materialsGrid);
    mainWindow->searchAction->trigger();
    EXPECT_EQ(QApplication::focusWidget(), mainWindow->searchEdit);
    QTest::keyClicks(QApplication::focusWidget(), "prz");
    EXPECT_EQ(mainWindow->searchEdit->text(), "PRZ");
    EXPECT_EQ(mainWindow->materialsGrid->model()->rowCount(), 1);
    mainWindow->hide();
}
