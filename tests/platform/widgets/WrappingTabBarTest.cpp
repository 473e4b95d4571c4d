// The tab bar whose tabs wrap into rows, driven by the mouse and the keys.
#include "platform/widgets/WrappingTabBar.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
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
