// The wheel over a choice box without the focus goes to what holds the box, wherever inside
// the box it lands (a date box's or an editable combo box's own line edit included).
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Sends one wheel event straight to the target's centre, in local and global coordinates; each
// notch is 120 units of angle delta, and a positive value rolls up. sendEvent is synchronous, so
// the scroll bar can be read right after.
void turnWheelAt(QWidget* target, int notches)
{
    const QPoint at = target->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// One kind of choice box under test: make builds it as a child of the given page, and value reads
// the text it shows so that a change can be detected.
struct Box {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    std::function<QString(QWidget*)> value;
};
}  // namespace

TEST(WheelFocusTest, UnfocusedBoxesPassTheWheelToTheScrollingPage)
{
    const Box boxes[] = {
        {"combo box", [](QWidget* p) { auto* c = new QComboBox(p); c->addItems({"A", "B", "C"}); c->setCurrentIndex(1); return c; },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"editable combo box",
         [](QWidget* p) { auto* c = new QComboBox(p); c->setEditable(true); c->addItems({"A", "B", "C"}); c->setCurrentIndex(1); return c; },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"spin box", [](QWidget* p) { auto* s = new QSpinBox(p); s->setValue(5); return s; },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
        {"date box", [](QWidget* p) { auto* d = new QDateEdit(QDate(2026, 3, 5), p); return d; },
         [](QWidget* w) { return static_cast<QDateEdit*>(w)->text(); }},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        // A fresh scroll area for each box, so no scroll position or focus carries over between
        // cases.
        QScrollArea scroll;
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* other = new QLineEdit(page);
        column->addWidget(other);
        // 400 pixels above and below make the page taller than the 300-pixel viewport, placing the
        // box mid-page with room to scroll either way.
        column->addSpacing(400);
        QWidget* box = b.make(page);
        column->addWidget(box);
        column->addSpacing(400);
        scroll.setWidget(page);
        scroll.resize(300, 300);
        scroll.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
        scroll.activateWindow();
        // Focus goes to the other line edit, so the box starts without it.
        other->setFocus(Qt::MouseFocusReason);
        scroll.ensureWidgetVisible(box);
        QScrollBar* bar = scroll.verticalScrollBar();
        const int shown = bar->value();
        // Reaching the box past the upper spacing scrolls down, so a wheel turn up has room to
        // lower the value.
        ASSERT_GT(shown, 0);
        const QString before = b.value(box);
        // Over the box itself, and over the line edit inside it where there is one.
        QList<QWidget*> targets{box};
        // Where the box holds a line edit of its own, the wheel is also tried over that edit.
        if (auto* edit = box->findChild<QLineEdit*>())
            targets << edit;
        for (QWidget* target : targets) {
            // Each target starts from the same scroll position.
            bar->setValue(shown);
            turnWheelAt(target, 1);
            // An upward turn that reaches the page lowers the scroll bar value.
            EXPECT_LT(bar->value(), shown) << target->metaObject()->className();
            EXPECT_EQ(b.value(box), before);
            EXPECT_FALSE(box->hasFocus());
        }
        // Focused, it takes the wheel itself; the page stays.
        box->setFocus(Qt::TabFocusReason);
        bar->setValue(shown);
        turnWheelAt(box, 1);
        // Once focused, the box changes its own value and the page does not scroll.
        EXPECT_NE(b.value(box), before);
        EXPECT_EQ(bar->value(), shown);
    }
}
