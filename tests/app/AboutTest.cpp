/*
 * Tests the about box and the developer test window. The about box must show its version and
 * edition texts and open the maker's address when that label is clicked. The test form's five
 * buttons must sit in fixed slots and can be removed one at a time or all together. Creating a
 * button by number must refuse a duplicate, an out-of-range number and non-numeric text. Dragging
 * the test button must leave it at the expected positions.
 */
#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "app/SplashWindow.h"
#include "app/DeveloperTestWindow.h"
#include "app/LibraryWindow.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class AboutTest : public AppTest {};

TEST_F(AboutTest, AboutBoxShowsTheVersionAndOpensTheMakersAddress)
{
    ScriptedUi script;
    // The scripted dialog clicks the address label, which must raise the URL expected below, and
    // then closes.
    script.expectModal("AboutBox", [](QDialog* d) {
        auto* f = static_cast<AboutBox*>(d);
        EXPECT_EQ(f->versionLabel->text(), "Wersja 2.1.0");
        EXPECT_EQ(f->editionLabel->text(), "Wersja 64 bit");
        QTest::mouseClick(f->makerAddressLabel, Qt::LeftButton);
        f->closeButton->click();
        return -1;
    });
    script.expectUrl(makerAddress());
    mainWindow->aboutAction->trigger();
    EXPECT_TRUE(script.done());
    // The splash window shows the same version text but is hidden once the program has started.
    EXPECT_EQ(splashWindow->versionLabel->text(), "Wersja 2.1.0");
    EXPECT_FALSE(splashWindow->isVisible());
}

TEST_F(AboutTest, TestFormButtonsStayWithinTheirSlots)
{
    ScriptedUi script;
    developerTestWindow->createButtonsButton->click();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(developerTestWindow->slot(i), nullptr);
        EXPECT_EQ(developerTestWindow->slot(i)->objectName(), QString("FSB%1").arg(i));
        // Slot i sits at y = 16 + 25·i, so slot 4 is at (16, 116), each slot 80 by 25.
        EXPECT_EQ(developerTestWindow->slot(i)->geometry(), QRect(16, i * 25 + 16, 80, 25));
    }
    developerTestWindow->removeFsb2Button->click();  // removes only FSB2
    EXPECT_EQ(developerTestWindow->slot(2), nullptr);
    EXPECT_NE(developerTestWindow->slot(3), nullptr);
    developerTestWindow->removeButtonsButton->click();  // frees the rest; FSB2's emptied slot is skipped
    developerTestWindow->removeButtonsButton->click();  // twice is harmless
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(developerTestWindow->slot(i), nullptr);

    developerTestWindow->numberEdit->setText("259");  // lowest 8 bits: 3
    developerTestWindow->createByNumberButton->click();
    EXPECT_NE(developerTestWindow->slot(3), nullptr);
    // Creating by the same number again targets FSB3, which already exists, and is refused with an
    // error.
    script.expectError("Komponent o nazwie „FSB3” już istnieje.");
    developerTestWindow->createByNumberButton->click();
    developerTestWindow->numberEdit->setText("7");
    // 7 lies outside 0 to 4 and gives a plain message, not an error.
    script.expectMessage("Numer przycisku musi być od 0 do 4.");
    developerTestWindow->createByNumberButton->click();
    developerTestWindow->numberEdit->setText("abc");
    script.expectError("„abc” nie jest prawidłową liczbą całkowitą.");
    developerTestWindow->createByNumberButton->click();
    script.expectModal("LibraryWindow", cancelDialog);
    developerTestWindow->libraryButton->click();
}

TEST_F(AboutTest, DragTestCreepsBackFromTheLeftEdge)
{
    developerTestWindow->draggedButton->move(5, 20);
    developerTestWindow->dragButton(Qt::LeftButton, 30);
    // Dragging from x 5 by 30 leaves the button at 6, and with no mouse button pressed the drag
    // moves nothing.
    EXPECT_EQ(developerTestWindow->draggedButton->x(), 6);
    developerTestWindow->dragButton(Qt::NoButton, 30);
    EXPECT_EQ(developerTestWindow->draggedButton->x(), 6);
    developerTestWindow->draggedButton->move(50, 20);
    developerTestWindow->dragButton(Qt::LeftButton, 30);
    // From x 50 the same drag ends at 64, and the window title shows the drag distance.
    EXPECT_EQ(developerTestWindow->draggedButton->x(), 64);
    EXPECT_EQ(developerTestWindow->windowTitle(), "30");
}
