#include "platform/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>


// The question box speaks Polish ("Tak"/"Nie"), and its answer is the button pressed; a box
// closed without an answer is neither Yes nor No.
TEST(UiServicesTest, QuestionBoxIsPolishAndTellsWhichButtonWasPressed)
{
    DesktopUi desktop;
    struct Case {
        const char* press;  // button text, "Esc", or nullptr to close the box
        UiServices::Answer expected;
    };
    for (const Case c : {Case{"Tak", UiServices::Answer::Yes}, Case{"Nie", UiServices::Answer::No},
                         Case{nullptr, UiServices::Answer::Closed},
                         Case{"Esc", UiServices::Answer::Closed}}) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Czy chcesz usunąć X?");
            for (QAbstractButton* b : box->buttons())
                texts << b->text().remove('&');
            if (!c.press) {
                box->close();
                return;
            }
            if (QString::fromUtf8(c.press) == "Esc") {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == QString::fromUtf8(c.press))
                    b->click();
        });
        EXPECT_EQ(ui().question("Czy chcesz usunąć X?"), c.expected);
        texts.sort();
        EXPECT_EQ(texts, QStringList({"Nie", "Tak"}));
    }
}
