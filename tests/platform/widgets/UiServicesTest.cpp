#include "platform/widgets/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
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

// User text in a box is plain text: a name holding markup shows as typed, whole, in every kind
// of box (message, error, question).
TEST(UiServicesTest, TextIsShownAsPlainTextNeverAsMarkup)
{
    DesktopUi desktop;
    const QString text = QStringLiteral("Plik „<b>Oferta</b> <script>alert(1)</script>.pdf” już istnieje.");
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text(), text);
            box->close();
        });
        if (kind == 0)
            ui().message(text);
        else if (kind == 1)
            ui().error(text);
        else
            ui().question(text);
        EXPECT_TRUE(seen);
    }
}

// A question may name its default: Enter then answers Tak.
TEST(UiServicesTest, EnterTakesTheDefaultAnswer)
{
    DesktopUi desktop;
    for (UiServices::Answer def : {UiServices::Answer::Yes, UiServices::Answer::No}) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(ui().question("Zachować?", def), def);
    }
}
