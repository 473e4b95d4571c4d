// The date box that may be empty, driven by keys: what each way in or out of a date leaves.
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(DateEditTest, AnEmptyBoxTakesADateFromTheKeysAndDeletingItsTextEmptiesIt)
{
    // Up and Down on an empty box are expected to give today, compared in the same dd.MM.yyyy form
    // that dateText returns.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    struct Case {
        const char* name;
        // setDateText("") must succeed on a box built with Empty::Allowed, which the ASSERT in the
        // loop requires.
        QString start;                  // "" empty
        std::function<void(DateEdit*)> keys;
        QString want;
    };
    // Builds a case action that presses one key with optional modifiers; key and modifiers are
    // captured by value so the action outlives this call.
    const auto click = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [key, m](DateEdit* d) { QTest::keyClick(d, key, m); };
    };
    // In the last case, typing only a day takes the current month and year: on the 17th, addDays(1
    // - 17) moves back 16 days to the 1st.
    const Case cases[] = {
        {"Up on an empty box", "", click(Qt::Key_Up), today},
        {"Down on an empty box", "", click(Qt::Key_Down), today},
        {"Backspace on an empty box", "", click(Qt::Key_Backspace), ""},
        {"whole text deleted", "05.03.2026",
         [](DateEdit* d) {
             QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(d, Qt::Key_Delete);
         },
         ""},
        {"a date pasted into an empty box", "",
         [](DateEdit* d) {
             // The surrounding spaces must be dropped by the paste; below, a word that is no date
             // leaves the box empty.
             QApplication::clipboard()->setText(" 07.08.2025 ");
             QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
         },
         "07.08.2025"},
        {"no date pasted", "",
         [](DateEdit* d) {
             QApplication::clipboard()->setText("jutro");
             QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
         },
         ""},
        {"a day typed", "", [](DateEdit* d) { QTest::keyClicks(d, "1"); QTest::keyClick(d, Qt::Key_Enter); },
         QDate::currentDate().addDays(1 - QDate::currentDate().day()).toString("dd.MM.yyyy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // The box is owned by window and destroyed with it at the end of each pass.
        auto* d = new DateEdit(&window, DateEdit::Empty::Allowed);
        window.show();
        // Key clicks go to the focused widget, so the window must be active; a failed ASSERT ends
        // the whole test, not just this case.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(d->isEmpty());
        ASSERT_TRUE(d->setDateText(c.start));
        d->setFocus(Qt::TabFocusReason);
        c.keys(d);
        EXPECT_EQ(d->dateText(), c.want);
        // isEmpty must agree with the text after every case.
        EXPECT_EQ(d->isEmpty(), c.want.isEmpty());
    }
}

// A box that must hold a date (the invoice's) keeps it: an empty or wrong text is refused.
TEST(DateEditTest, ABoxThatMustHoldADateRefusesNoDate)
{
    DateEdit d;
    // A box built without Empty::Allowed starts on today's date.
    EXPECT_EQ(d.date(), QDate::currentDate());
    ASSERT_TRUE(d.setDateText("05.03.2026"));
    EXPECT_FALSE(d.setDateText(""));
    EXPECT_FALSE(d.setDateText("abc"));
    // Clearing a box that must hold a date leaves the last accepted date in place.
    d.clearDate();
    EXPECT_EQ(d.dateText(), "05.03.2026");
    EXPECT_FALSE(d.isEmpty());
}
