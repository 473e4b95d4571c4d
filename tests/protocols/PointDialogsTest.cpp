#include "platform/data/Dataset.h"
#include "platform/widgets/NumberField.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/Unit22.h"
#include "protocols/Unit23.h"
#include "protocols/Unit24.h"
#include "protocols/Unit25.h"
#include "protocols/Unit26.h"
#include "protocols/Unit43.h"
#include "protocols/Unit44.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

class PointDialogsTest : public AppTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(Form22), static_cast<QWidget*>(Form23),
                           static_cast<QWidget*>(Form26), static_cast<QWidget*>(Form43)})
            if (w)
                w->hide();
        AppTest::TearDown();
    }
};

TEST_F(PointDialogsTest, InsulationDefaultsGoOnlyIntoEmptyFieldsTheUserEnters)
{
    Form22->clearFields();
    showActive(Form22);
    Form22->Edit[1]->setFocus(Qt::OtherFocusReason);
    // Tab through the ten resistances, Ra and Uiso.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(tab(), Form22->Edit[n]);
    EXPECT_EQ(tab(), Form22->Edit[13]);
    EXPECT_EQ(tab(), Form22->Edit[14]);
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(Form22->Edit[n]->text(), ">100") << n;
    EXPECT_EQ(Form22->Edit[13]->text(), "1,0");
    EXPECT_EQ(Form22->Edit[14]->text(), "500");
    EXPECT_TRUE(Form22->Button1->isEnabled());

    // A typed value stays when the field is entered again.
    Form22->Edit[3]->setText("250");
    Form22->Edit[2]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), Form22->Edit[3]);
    EXPECT_EQ(Form22->Edit[3]->text(), "250");
    // Focus coming back from a message box is no entering.
    Form22->Edit[4]->clear();
    Form22->Edit[4]->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(Form22->Edit[4]->text(), "");
    // Other defaults chosen below; unticked: nothing is filled.
    Form22->ComboBox2->setCurrentText("0,5");
    Form22->ComboBox3->setCurrentText("1000");
    Form22->Edit[13]->clear();
    Form22->Edit[14]->clear();
    Form22->Edit[11]->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(Form22->Edit[13]->text(), "0,5");
    EXPECT_EQ(Form22->Edit[14]->text(), "1000");
    Form22->CheckBox1->setChecked(false);
    Form22->Edit[5]->clear();
    Form22->Edit[4]->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(Form22->Edit[5]->text(), "");
    Form22->CheckBox1->setChecked(true);
}

TEST_F(PointDialogsTest, DcInsulationDefaultsOwnGroup)
{
    Form43->clearFields();
    EXPECT_FALSE(Form43->Button1->isEnabled());
    showActive(Form43);
    Form43->Edit1->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), Form43->Edit2);
    EXPECT_EQ(tab(), Form43->Edit3);
    EXPECT_EQ(tab(), Form43->Edit4);
    EXPECT_EQ(tab(), Form43->Edit5);
    EXPECT_EQ(Form43->Edit2->text(), ">100");
    EXPECT_EQ(Form43->Edit3->text(), ">100");
    EXPECT_EQ(Form43->Edit4->text(), "1,0");
    EXPECT_EQ(Form43->Edit5->text(), "1000");
    EXPECT_TRUE(Form43->Button1->isEnabled());
    Form43->clearFields();
    Form43->CheckBox1->setChecked(false);
    Form43->Edit1->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(Form43->Edit2->text(), "");
    EXPECT_EQ(Form43->Edit3->text(), "");
    EXPECT_FALSE(Form43->Button1->isEnabled());
    Form43->CheckBox1->setChecked(true);
    Form43->hide();
}

TEST_F(PointDialogsTest, FireSwitchPreparedEmptyHasOkDisabled)
{
    EXPECT_TRUE(Form44->Button1->isEnabled());  // as designed, until the caller's rule runs
    Form44->clearFields();
    EXPECT_FALSE(Form44->Button1->isEnabled());
    EXPECT_EQ(Form44->ComboBox2->itemText(0), "Sprawny");
    EXPECT_EQ(Form44->ComboBox2->itemText(1), "Nie sprawny");
    Form44->ComboBox2->setCurrentIndex(1);
    EXPECT_TRUE(Form44->Button1->isEnabled());
}

TEST_F(PointDialogsTest, LoopImpedanceTypeAndCurrentRulesWarnWhenZsAboveZa)
{
    Form23->clearFields();
    Form23->PrepareNew();
    EXPECT_EQ(Form23->Edit4->text(), "0,00");
    EXPECT_EQ(Form23->Edit5->text(), "0,00");
    ScriptedUi ui;
    Form23->ComboBox2->setCurrentIndex(0);  // B: Ia 0, Za kept
    EXPECT_EQ(Form23->Edit3->text(), "0");
    Form23->ComboBox4->setCurrentText("16");
    EXPECT_EQ(Form23->Edit3->text(), "80");
    EXPECT_EQ(Form23->Edit5->text(), "2,88");
    Form23->Edit4->setText("3,10");  // typing Zs never warns
    ui.expectMessage(kLoopWarning);
    Form23->ComboBox4->setCurrentText("20");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form23->Edit3->text(), "100");
    EXPECT_EQ(Form23->Edit5->text(), "2,30");
    ui.expectMessage(kLoopWarning);
    Form23->ComboBox2->setCurrentIndex(1);  // C 20: Za 1,15, Zs 3,10 still above
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form23->Edit5->text(), "1,15");
    Form23->Edit4->setText("0,50");
    Form23->ComboBox4->setCurrentText("40");  // 0,50 is below 0,57: no warning
    EXPECT_EQ(Form23->Edit5->text(), "0,57");
    // Ia typed by hand: Za follows it; emptied Ia becomes "0" and Za "0,00".
    Form23->Edit3->setText("20,6");
    EXPECT_EQ(Form23->Edit5->text(), "11,16");
    Form23->Edit3->clear();
    EXPECT_EQ(Form23->Edit3->text(), "0");
    EXPECT_EQ(Form23->Edit5->text(), "0,00");
}

TEST_F(PointDialogsTest, RandomZsOnlyForANewUnmeasuredPointAndOnlyOnTheUsersMove)
{
    Form23->clearFields();
    Form23->PrepareNew();
    Form23->SeedRandom(42);
    Form23->CheckBox1->setChecked(true);
    EXPECT_TRUE(Form23->SpeedButton1->isEnabled());
    showActive(Form23);
    // Coming back from a message box: nothing.
    Form23->Edit4->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(Form23->Edit4->text(), "0,00");
    Form23->Edit3->setFocus(Qt::OtherFocusReason);
    {
        // Za is still "0,00" (no type and current): the reading is above it.
        ScriptedUi ui;
        ui.expectMessage(kLoopWarning);
        EXPECT_EQ(tab(), Form23->Edit4);
    }
    const QString zs = Form23->Edit4->text();
    const double v = QString(zs).replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    EXPECT_EQ(zs.size(), 4);
    // Entering again keeps the reading.
    tab(true);
    EXPECT_EQ(tab(), Form23->Edit4);
    EXPECT_EQ(Form23->Edit4->text(), zs);

    // With C 40 chosen (Za 0,57), a fill above the limit warns at once.
    Form23->clearFields();
    Form23->PrepareNew();
    ScriptedUi ui;
    Form23->ComboBox2->setCurrentIndex(1);  // Ia 0, Za "0,00" kept; Zs "0,00" is not above it
    Form23->ComboBox4->setCurrentText("40");
    EXPECT_EQ(Form23->Edit5->text(), "0,57");
    ui.expectMessage(kLoopWarning);
    Form23->Edit3->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_TRUE(ui.done());

    // An existing point keeps its Zs.
    Form23->Edit4->setText("1,23");
    Form23->PrepareEdit();
    Form23->Edit3->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(Form23->Edit4->text(), "1,23");
    Form23->CheckBox1->setChecked(false);
}

TEST_F(PointDialogsTest, RandomRangeBoundsFromTheRangeWindow)
{
    Form24->Edit1->setText("0,92");
    Form24->Edit2->setText("0,65");
    Form23->clearFields();
    Form23->PrepareNew();
    Form23->SeedRandom(7);
    Form23->CheckBox1->setChecked(true);
    showActive(Form23);
    Form23->Edit3->setFocus(Qt::OtherFocusReason);
    {
        ScriptedUi ui;
        ui.expectMessage(kLoopWarning);
        tab();
    }
    const double v = Form23->Edit4->text().replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    // A cleared bound: a message, Zs left as it was.
    Form24->Edit1->clear();
    Form23->Edit4->setText("0,00");
    ScriptedUi ui;
    ui.expectMessage(kBadRangeMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form23->Edit4->text(), "0,00");
    Form24->Edit1->setText("0,65");
    Form24->Edit2->setText("0,92");
    Form23->CheckBox1->setChecked(false);
}

TEST_F(PointDialogsTest, CorrectedEarthingResistanceOnEnteringItsField)
{
    Form26->clearFields();
    showActive(Form26);
    Form26->Edit[2]->setText("12,5");
    Form26->Edit[3]->setText("1,3");
    Form26->Edit[3]->setFocus(Qt::OtherFocusReason);
    QWidget* w = tab();
    if (w == Form26->SpeedButton1)
        w = tab();
    EXPECT_EQ(w, Form26->Edit[4]);
    EXPECT_EQ(Form26->Edit[4]->text(), "16,25");
    // Rs changed: the computed value follows.
    Form26->Edit[2]->setText("3,33");
    Form26->Edit[3]->setText("1,4");
    tab(true);
    tab();
    EXPECT_EQ(Form26->Edit[4]->text(), "4,66");
    // A value typed by hand stays.
    Form26->Edit[4]->setText("5,00");
    tab(true);
    tab();
    EXPECT_EQ(Form26->Edit[4]->text(), "5,00");
    // kg empty: the message, Rs' unchanged.
    Form26->Edit[4]->clear();
    Form26->Edit[3]->clear();
    ScriptedUi ui;
    ui.expectMessage(kRsKgMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form26->Edit[4]->text(), "");
}

TEST_F(PointDialogsTest, RcdNumbersTakeDigitsOnly)
{
    Form25->clearFields();
    showActive(Form25);
    for (int n = 2; n <= 7; ++n) {
        Form25->Edit[n]->setFocus();
        ScriptedUi ui;
        ui.expectMessage(kWholeNumberMessage);  // the comma is refused with a word
        QTest::keyClicks(Form25->Edit[n], "3,0");
        EXPECT_EQ(Form25->Edit[n]->text(), "30") << n;
    }
    Form25->hide();
}

TEST_F(PointDialogsTest, TextsThatCannotBeStoredKeepTheDialogOpen)
{
    const QString table = path("t.dbf");
    DbfTable::create(table, {{"_point", FieldType::Char, 100}, {"_rcd", FieldType::Char, 20}, {"_typ", FieldType::Char, 20},
                             {"_In", FieldType::Char, 20}, {"_Ia", FieldType::Char, 20}, {"_Ta", FieldType::Char, 20},
                             {"_Trcd", FieldType::Char, 20}, {"_Ud", FieldType::Char, 20}, {"_Rs", FieldType::Char, 20},
                             {"_kontrola", FieldType::Char, 20}, {"_ocena", FieldType::Char, 50}});
    Dataset ds;
    ds.setFilePath(table);
    ds.open();
    Form25->setTable(&ds);
    Form25->clearFields();
    Form25->Edit[1]->setText("OBWÓD 1 – 😀");
    ScriptedUi ui;
    ui.expectMessage("Pole „Badany punkt” zawiera znak „\xF0\x9F\x98\x80”, którego nie można zapisać. Usuń go lub zamień.");
    Form25->setResult(0);
    Form25->Button1->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form25->result(), 0);
    EXPECT_EQ(Form25->Edit[8]->maxLength(), 20);
}

// A point table in code page 852: a character Windows-1250 has but 852 has not is refused at OK.
TEST_F(PointDialogsTest, TextsTheTablesOwnCodePageCannotHoldKeepTheDialogOpen)
{
    const QString table = path("t.dbf");
    DbfTable::create(table, {{"_point", FieldType::Char, 100}, {"_ocena", FieldType::Char, 50}});
    QByteArray bytes = fileBytes(table);
    bytes[29] = char(0x64);
    writeBytes(table, bytes);
    Dataset ds;
    ds.setFilePath(table);
    ds.open();
    Form44->setTable(&ds);
    Form44->clearFields();
    Form44->Edit1->setText("WYŁĄCZNIK 5€");
    ScriptedUi ui;
    ui.expectMessage("Pole „Nazwa wyłącznika” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
    Form44->setResult(0);
    Form44->Button1->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(Form44->result(), 0);
    EXPECT_EQ(Form44->Edit1->text(), "WYŁĄCZNIK 5€");
    Form44->setTable(nullptr);
}
