#include "app/Unit1.h"
#include "app/Unit17.h"
#include "app/Unit33.h"
#include "app/Unit39.h"
#include "app/Unit46.h"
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
    script.expectModal("TForm17", [](QDialog* d) {
        auto* f = static_cast<TForm17*>(d);
        EXPECT_EQ(f->Label6->text(), "Wersja 2.1.0");
        EXPECT_EQ(f->Label2->text(), "Wersja 64 bit");
        QTest::mouseClick(f->Label3, Qt::LeftButton);
        f->Button1->click();
        return -1;
    });
    script.expectUrl(TForm17::MakerAddress());
    Form1->MenuAbout->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(Form33->Label3->text(), "Wersja 2.1.0");
    EXPECT_FALSE(Form33->isVisible());
}

TEST_F(AboutTest, TestFormButtonsStayWithinTheirSlots)
{
    ScriptedUi script;
    Form39->Button1->click();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Form39->slot(i), nullptr);
        EXPECT_EQ(Form39->slot(i)->objectName(), QString("FSB%1").arg(i));
        EXPECT_EQ(Form39->slot(i)->geometry(), QRect(16, i * 25 + 16, 80, 25));
    }
    Form39->Button4->click();  // removes only FSB2
    EXPECT_EQ(Form39->slot(2), nullptr);
    EXPECT_NE(Form39->slot(3), nullptr);
    Form39->Button2->click();  // frees the rest; FSB2's emptied slot is skipped
    Form39->Button2->click();  // twice is harmless
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Form39->slot(i), nullptr);

    Form39->Edit1->setText("259");  // lowest 8 bits: 3
    Form39->Button5->click();
    EXPECT_NE(Form39->slot(3), nullptr);
    script.expectError("Komponent o nazwie „FSB3” już istnieje.");
    Form39->Button5->click();
    Form39->Edit1->setText("7");
    script.expectMessage("Numer przycisku musi być od 0 do 4.");
    Form39->Button5->click();
    Form39->Edit1->setText("abc");
    script.expectError("„abc” nie jest prawidłową liczbą całkowitą.");
    Form39->Button5->click();
    script.expectModal("TForm46", cancelDialog);
    Form39->SpeedButton4->click();
}

TEST_F(AboutTest, DragTestCreepsBackFromTheLeftEdge)
{
    Form39->SpeedButton5->move(5, 20);
    Form39->SpeedButton5MouseMove(Qt::LeftButton, 30);
    EXPECT_EQ(Form39->SpeedButton5->x(), 6);
    Form39->SpeedButton5MouseMove(Qt::NoButton, 30);
    EXPECT_EQ(Form39->SpeedButton5->x(), 6);
    Form39->SpeedButton5->move(50, 20);
    Form39->SpeedButton5MouseMove(Qt::LeftButton, 30);
    EXPECT_EQ(Form39->SpeedButton5->x(), 64);
    EXPECT_EQ(Form39->windowTitle(), "30");
}
