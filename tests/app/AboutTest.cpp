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
    script.expectModal("AboutBox", [](QDialog* d) {
        auto* f = static_cast<AboutBox*>(d);
        EXPECT_EQ(f->Label6->text(), "Wersja 2.1.0");
        EXPECT_EQ(f->Label2->text(), "Wersja 64 bit");
        QTest::mouseClick(f->Label3, Qt::LeftButton);
        f->Button1->click();
        return -1;
    });
    script.expectUrl(AboutBox::MakerAddress());
    mainWindow->MenuAbout->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(splashWindow->Label3->text(), "Wersja 2.1.0");
    EXPECT_FALSE(splashWindow->isVisible());
}

TEST_F(AboutTest, TestFormButtonsStayWithinTheirSlots)
{
    ScriptedUi script;
    developerTestWindow->Button1->click();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(developerTestWindow->slot(i), nullptr);
        EXPECT_EQ(developerTestWindow->slot(i)->objectName(), QString("FSB%1").arg(i));
        EXPECT_EQ(developerTestWindow->slot(i)->geometry(), QRect(16, i * 25 + 16, 80, 25));
    }
    developerTestWindow->Button4->click();  // removes only FSB2
    EXPECT_EQ(developerTestWindow->slot(2), nullptr);
    EXPECT_NE(developerTestWindow->slot(3), nullptr);
    developerTestWindow->Button2->click();  // frees the rest; FSB2's emptied slot is skipped
    developerTestWindow->Button2->click();  // twice is harmless
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(developerTestWindow->slot(i), nullptr);

    developerTestWindow->Edit1->setText("259");  // lowest 8 bits: 3
    developerTestWindow->Button5->click();
    EXPECT_NE(developerTestWindow->slot(3), nullptr);
    script.expectError("Komponent o nazwie „FSB3” już istnieje.");
    developerTestWindow->Button5->click();
    developerTestWindow->Edit1->setText("7");
    script.expectMessage("Numer przycisku musi być od 0 do 4.");
    developerTestWindow->Button5->click();
    developerTestWindow->Edit1->setText("abc");
    script.expectError("„abc” nie jest prawidłową liczbą całkowitą.");
    developerTestWindow->Button5->click();
    script.expectModal("LibraryWindow", cancelDialog);
    developerTestWindow->SpeedButton4->click();
}

TEST_F(AboutTest, DragTestCreepsBackFromTheLeftEdge)
{
    developerTestWindow->SpeedButton5->move(5, 20);
    developerTestWindow->SpeedButton5MouseMove(Qt::LeftButton, 30);
    EXPECT_EQ(developerTestWindow->SpeedButton5->x(), 6);
    developerTestWindow->SpeedButton5MouseMove(Qt::NoButton, 30);
    EXPECT_EQ(developerTestWindow->SpeedButton5->x(), 6);
    developerTestWindow->SpeedButton5->move(50, 20);
    developerTestWindow->SpeedButton5MouseMove(Qt::LeftButton, 30);
    EXPECT_EQ(developerTestWindow->SpeedButton5->x(), 64);
    EXPECT_EQ(developerTestWindow->windowTitle(), "30");
}
