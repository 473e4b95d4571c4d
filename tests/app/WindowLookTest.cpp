// What the user sees before doing anything: tool-bar icons that tell the commands apart,
// grid columns that show their whole titles, windows that open wide enough for every column.
#include "app/MainWindow.h"
#include "app/JobsWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/DbGrid.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <map>

namespace {

class WindowLookTest : public AppTest {};

QList<QToolButton*> mainToolButtons()
{
    QList<QToolButton*> out;
    QLayout* l = mainWindow->toolBar->layout();
    for (int i = 0; i < l->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(l->itemAt(i)->widget()))
            out << b;
    return out;
}

}  // namespace

// Every command of the main tool bar has a picture of its own from the bundled icon set (22 and
// 32 pixels, read from the program's resources), not a drawn letter tile; the hints stay.
TEST_F(WindowLookTest, MainToolBarButtonsHaveTheirOwnBundledIcons)
{
    const QList<QToolButton*> buttons = mainToolButtons();
    ASSERT_EQ(buttons.size(), 24);
    std::map<QString, QString> seen;  // image bytes -> caption
    for (QToolButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        const QIcon icon = b->icon();
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(22, 22)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
        const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QString key = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()).toBase64());
        EXPECT_EQ(seen.count(key), 0u) << "same icon as " << seen[key].toStdString();
        seen[key] = b->text();
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    EXPECT_EQ(mainWindow->toolButton("stockButton")->toolTip(), "Magazyn");
    EXPECT_EQ(mainWindow->toolButton("wholesalersButton")->toolTip(), "Hurtownie elektryczne");
    EXPECT_EQ(mainWindow->toolButton("ordersButton")->toolTip(), "Zamówienia materiałów do hurtowni elektrycznych");
    EXPECT_EQ(mainWindow->toolButton("protocolsButton")->toolTip(), "Protokoły z pomiarów elektrycznych");
    // The bundled files are the ones shown: the stock button's icon is the packed box.
    QImage box(QStringLiteral(":/resources/icons/22/package-x-generic.png"));
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(mainWindow->toolButton("stockButton")->icon().pixmap(QSize(22, 22)).toImage().convertToFormat(
                    QImage::Format_ARGB32_Premultiplied) == box.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Each column of the main grid, the stock grid and the jobs register is at least as wide as
// its title; at its preferred size each window shows every column without a scroll bar, and
// it opens at that size when the screen has room for it.
TEST_F(WindowLookTest, GridColumnsFitTheirTitlesAndWindowsOpenWideEnoughForAll)
{
    struct Case {
        const char* name;
        QWidget* window;
        DbGrid* grid;
    };
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : {Case{"main window", mainWindow, mainWindow->materialsGrid}, Case{"stock", stockWindow, stockWindow->listGrid},
                          Case{"jobs", jobsWindow, jobsWindow->listGrid}}) {
        SCOPED_TRACE(c.name);
        QHeaderView* header = c.grid->horizontalHeader();
        for (int i = 0; i < c.grid->model()->columnCount(); ++i) {
            // The header's own measure of the room its title needs (text, margins, sort mark).
            const QString title = c.grid->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << title.toStdString();
        }
        // The first size: everything the grid needs, within the screen's free area.
        const int wanted = c.window == mainWindow ? c.grid->sizeHint().width() + 24 : c.window->sizeHint().width();
        EXPECT_GE(c.window->width(), std::min(wanted, room.width() - 16));
        EXPECT_LE(c.window->width(), room.width());
        // At that size nothing hides behind a scroll bar.
        c.window->resize(std::max(c.window->width(), wanted), c.window->height());
        c.grid->show();
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        EXPECT_LE(header->length(), c.grid->viewport()->width());
        EXPECT_FALSE(c.grid->horizontalScrollBar()->isVisible());
        c.window->hide();
    }
}
