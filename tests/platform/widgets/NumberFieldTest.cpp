#include "platform/widgets/NumberField.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

// Leaving the field with Tab, as the window would see it.
void leave(QLineEdit* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

struct Window {
    Window()
    {
        edit = new QLineEdit(&w);
        other = new QLineEdit(&w);
    }
    QWidget w;
    QLineEdit* edit;
    QLineEdit* other;
};
}  // namespace

TEST(AmountField, SecondCommaShowsTheMessageAndKeepsTheText)
{
    Window win;
    NumberField* f = amountField(win.edit);
    QSignalSpy changed(f, &NumberField::changed);
    win.w.show();
    QApplication::setActiveWindow(&win.w);
    win.edit->setFocus();
    ScriptedUi ui;
    win.edit->setText("5");
    win.edit->clear();  // refilled with "0,00", selected: typing replaces it
    EXPECT_EQ(s(win.edit->text()), "0,00");
    QTest::keyClicks(win.edit, "1,2");
    EXPECT_TRUE(ui.seen().isEmpty());
    EXPECT_TRUE(f->isValid());
    EXPECT_EQ(f->value(), readDecimal("1,2"));

    ui.expectMessage(kBadAmountMessage);
    QTest::keyClicks(win.edit, ",");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(s(win.edit->text()), "1,2,");
    EXPECT_FALSE(f->isValid());
    EXPECT_FALSE(fieldValid(win.edit));

    // Every further change repeats it while the text has two commas.
    ui.expectMessage(kBadAmountMessage);
    QTest::keyClicks(win.edit, "3");
    EXPECT_EQ(s(win.edit->text()), "1,2,3");

    // Leaving the field with Tab repeats it and puts the focus back.
    ASSERT_TRUE(win.edit->hasFocus());
    ui.expectMessage(kBadAmountMessage);
    QTest::keyClick(win.edit, Qt::Key_Tab);
    EXPECT_TRUE(ui.done());
    EXPECT_TRUE(win.edit->hasFocus());
    EXPECT_EQ(s(win.edit->text()), "1,2,3");

    // Back to one comma: valid again.
    QTest::keyClick(win.edit, Qt::Key_End);
    ui.expectMessage(kBadAmountMessage);
    QTest::keyClick(win.edit, Qt::Key_Backspace);  // "1,2," still has two
    QTest::keyClick(win.edit, Qt::Key_Backspace);
    EXPECT_EQ(s(win.edit->text()), "1,2");
    EXPECT_TRUE(f->isValid());
    EXPECT_EQ(ui.seen().size(), 4) << s(ui.seen().join("|"));
    EXPECT_GE(changed.count(), 6);
}

TEST(AmountField, KeysEmptyTextAndLeaving)
{
    Window win;
    win.w.show();
    NumberField* f = amountField(win.edit);
    ScriptedUi ui;
    ui.expectMessage(kUseCommaMessage);  // the point is refused with a word, not dropped
    QTest::keyClicks(win.edit, "1a2b-5.x");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(s(win.edit->text()), "125");  // only digits and the comma can be typed

    // Emptying the field puts "0,00" back, all selected, and reports one change.
    win.edit->setText("7");
    QSignalSpy changed(f, &NumberField::changed);
    QTest::keyClick(win.edit, Qt::Key_End);
    QTest::keyClick(win.edit, Qt::Key_Backspace);
    EXPECT_EQ(s(win.edit->text()), "0,00");
    EXPECT_EQ(s(win.edit->selectedText()), "0,00");
    EXPECT_EQ(changed.count(), 1);
    QTest::keyClicks(win.edit, "9");
    EXPECT_EQ(s(win.edit->text()), "9");

    // Leaving writes a number back as money; a text not valid yet stays, without a message.
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"12", "12,00"}, {"12,5", "12,50"}, {",5", "0,50"}, {"12,", "12,00"}, {"0,575", "0,58"}, {",", ","}};
    for (const auto& c : cases) {
        win.edit->setText(QString::fromUtf8(c.typed));
        leave(win.edit);
        EXPECT_EQ(s(win.edit->text()), c.left) << c.typed;
    }
    EXPECT_FALSE(f->isValid());  // ","
    EXPECT_EQ(ui.seen().size(), 1);  // only the point above

    // Pasting keeps only the characters the field takes.
    win.edit->clear();
    win.edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("zł 1 234,50 "));
    QTest::keyClick(win.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s(win.edit->text()), "1234,50");
}

TEST(NumberFields, EachKindTakesItsOwnKeys)
{
    const struct {
        NumberField* (*attach)(QLineEdit*);
        const char* typed;
        const char* kept;
        bool valid;
        QString message = {};  // shown once while typing
    } cases[] = {
        {[](QLineEdit* e) { return quantityField(e); }, "2x,5-", "2,5", true},
        {[](QLineEdit* e) { return quantityField(e); }, "1,2,3", "1,2,3", false},  // no message: not valid yet
        {[](QLineEdit* e) { return quantityField(e); }, ",", ",", false},
        {wholeNumberField, "1a2,3-", "123", true, kWholeNumberMessage},
        {taxNumberField, "PL 123-45a6", "123-456", true},
        {[](QLineEdit* e) { return vatField(e); }, "2x3,", "23", true, kBadVatMessage},
        {[](QLineEdit* e) { return vatField(e); }, "05", "05", true},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        QLineEdit edit;
        NumberField* f = c.attach(&edit);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_TRUE(ui.done()) << c.typed;
        EXPECT_EQ(s(edit.text()), c.kept) << c.typed;
        EXPECT_EQ(f->isValid(), c.valid) << c.typed;
        EXPECT_EQ(fieldValid(&edit), c.valid) << c.typed;
    }
    QLineEdit plain;
    EXPECT_FALSE(fieldValid(&plain));
    plain.setText("x");
    EXPECT_TRUE(fieldValid(&plain));
}

TEST(NumberFields, QuantityAndVatRefill)
{
    ScriptedUi ui;
    QLineEdit quantity, vat;
    quantityField(&quantity, QStringLiteral("1"));
    vatField(&vat, QStringLiteral("23"));
    quantity.setText("5");
    quantity.clear();
    EXPECT_EQ(s(quantity.text()), "1");
    EXPECT_EQ(s(quantity.selectedText()), "1");
    vat.setText("8");
    vat.clear();
    EXPECT_EQ(s(vat.text()), "23");
    QLineEdit bare;
    NumberField* f = quantityField(&bare);
    bare.setText("5");
    bare.clear();
    EXPECT_EQ(s(bare.text()), "");
    EXPECT_FALSE(f->isValid());
}

// Refused by name, in the program's one wording for a bad rate.
TEST(VatField, RatesAboveHundredAreRefusedWithAMessage)
{
    ScriptedUi ui;
    QLineEdit edit;
    NumberField* f = vatField(&edit);
    QTest::keyClicks(&edit, "10");
    ui.expectMessage("Nieprawidłowa stawka VAT „101”. Stawka VAT musi być liczbą całkowitą od 0 do 100.");
    QTest::keyClicks(&edit, "1");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(s(edit.text()), "10");
    QTest::keyClicks(&edit, "0");
    EXPECT_EQ(s(edit.text()), "100");
    EXPECT_EQ(f->percent(), 100);

    // Typing over a selection is judged on the text it would give.
    edit.selectAll();
    QTest::keyClicks(&edit, "8");
    EXPECT_EQ(f->percent(), 8);

    edit.clear();
    ui.expectMessage("Nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą całkowitą od 0 do 100.");
    QGuiApplication::clipboard()->setText(QStringLiteral("150"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s(edit.text()), "");
    EXPECT_FALSE(f->isValid());
    EXPECT_THROW(f->percent(), MoneyError);
}

// A decimal separator a field does not take is refused with a message, typed or pasted, never
// dropped so that the value changes ("22,5" in a whole-number field is not 225); a measurement
// takes one comma.
TEST(NumberFields, SeparatorsTheFieldDoesNotTakeAreRefusedWithAMessage)
{
    const struct {
        NumberField* (*attach)(QLineEdit*);
        const char* before;
        const char* typed;  // one key, or a paste when longer
        QString message;
    } cases[] = {
        {wholeNumberField, "22", ",", kWholeNumberMessage},
        {wholeNumberField, "22", ".", kWholeNumberMessage},
        {wholeNumberField, "", "22,5", kWholeNumberMessage},
        {[](QLineEdit* e) { return vatField(e); }, "8", ",", kBadVatMessage},
        {amountField, "12", ".", kUseCommaMessage},
        {amountField, "", "12.50", kUseCommaMessage},
        {[](QLineEdit* e) { return quantityField(e); }, "2", ".", kUseCommaMessage},
        {measurementField, "1,2", ",", kOneCommaMessage},
        {measurementField, "1,2", ".", kUseCommaMessage},
        {measurementField, "", "1,2,3", kOneCommaMessage},
    };
    for (const auto& c : cases) {
        Window win;
        c.attach(win.edit);
        win.edit->setText(QString::fromUtf8(c.before));
        win.edit->end(false);
        ScriptedUi ui;
        ui.expectMessage(c.message);
        if (std::strlen(c.typed) == 1) {
            QTest::keyClicks(win.edit, c.typed);
        } else {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(win.edit, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_TRUE(ui.done()) << c.before << " + " << c.typed;
        EXPECT_EQ(s(win.edit->text()), c.before) << c.typed;
    }
    // A measurement with one comma is a number; a text set by code is taken as it is.
    QLineEdit edit;
    NumberField* f = measurementField(&edit);
    QTest::keyClicks(&edit, "0,65");
    EXPECT_TRUE(f->isValid());
    edit.setText("1,2,3");
    EXPECT_FALSE(f->isValid());
}
