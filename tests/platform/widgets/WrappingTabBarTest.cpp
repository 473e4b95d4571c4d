// The tab bar whose tabs wrap into rows, driven by the mouse and the keys.
#include "platform/widgets/WrappingTabBar.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

TEST(WrappingTabBarTest, TabsWrapIntoRowsAndAreChosenWhereTheyShow)
{
    QWidget window;
    auto* tabs = new WrappingTabWidget(&window);
    for (const char* caption : {"Strona główna", "Orzeczenie", "Badanie rezystancji izolacji", "Badanie uziemienia",
                                "Lista inwerterów", "Badanie wyłącznika"})
        tabs->addTab(new QLabel(QString::fromUtf8(caption)), QString::fromUtf8(caption));
    tabs->resize(360, 300);
    window.resize(360, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WrappingTabBar* bar = tabs->rows();
    EXPECT_GE(bar->rowCount(), 2);
    EXPECT_EQ(bar->height(), bar->rowCount() * bar->rowRect(0).height());
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->rowRect(i))) << i;
    // The pages start under the rows.
    EXPECT_GE(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)).y(), bar->height());

    // A click on a tab of the last row chooses it; the arrow keys go on from there.
    const int last = bar->count() - 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rowRect(last).center());
    EXPECT_EQ(tabs->currentIndex(), last);
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), last - 1);

    // Hidden tabs give their room to the others; a wider bar takes fewer rows.
    const int rows = bar->rowCount();
    for (int i = 2; i < bar->count(); ++i)
        tabs->setTabVisible(i, false);
    EXPECT_EQ(bar->rowCount(), 1);
    EXPECT_TRUE(bar->rowRect(2).isNull());
    EXPECT_EQ(bar->height(), bar->rowRect(0).height());
    for (int i = 2; i < bar->count(); ++i)
        tabs->setTabVisible(i, true);
    EXPECT_EQ(bar->rowCount(), rows);
    tabs->resize(2000, 300);
    EXPECT_EQ(bar->rowCount(), 1);
}

// A screen reader finds each tab where it is drawn, in its row, and pressing it there shows
// that tab's page; a hidden tab has no place and takes no press.
TEST(WrappingTabBarTest, ScreenReadersFindTheTabsWhereTheyAreDrawn)
{
    QWidget window;
    auto* tabs = new WrappingTabWidget(&window);
    for (int i = 1; i <= 10; ++i)
        tabs->addTab(new QLabel(QString::number(i)), QStringLiteral("Badanie numer %1").arg(i));
    tabs->setTabText(8, QStringLiteral("&Lista inwerterów && falowników"));
    tabs->setTabVisible(3, false);
    tabs->resize(360, 300);
    window.resize(360, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WrappingTabBar* bar = tabs->rows();
    ASSERT_GE(bar->rowCount(), 3);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), bar->count());
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = list->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(list->indexOfChild(tab), i);
        if (i == 3) {
            EXPECT_TRUE(tab->state().invisible);
            EXPECT_TRUE(tab->rect().isNull());
            continue;
        }
        const QRect drawn(bar->mapToGlobal(bar->rowRect(i).topLeft()), bar->rowRect(i).size());
        EXPECT_EQ(tab->rect(), drawn);
        EXPECT_EQ(list->childAt(drawn.center().x(), drawn.center().y()), tab);
    }
    EXPECT_EQ(list->child(8)->text(QAccessible::Name), "Lista inwerterów & falowników");

    // The arrow keys of the bar step over the hidden tab.
    tabs->setCurrentIndex(2);
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 4);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // So does the wheel over the bar.
    const QPoint at = bar->rowRect(2).center();
    QWheelEvent down(QPointF(at), QPointF(bar->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    EXPECT_EQ(tabs->currentIndex(), 4);

    // Pressed where it is: the ninth tab shows the ninth page; the hidden one shows nothing.
    QAccessibleInterface* ninth = list->child(8);
    ninth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 8);
    EXPECT_TRUE(list->child(8)->state().selected);
    list->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 8);
}
