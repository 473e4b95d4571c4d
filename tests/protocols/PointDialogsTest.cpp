#include "platform/data/Dataset.h"
#include "platform/widgets/NumberField.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/ZsRangeDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "protocols/DcCircuitPointDialog.h"
#include "protocols/FireSwitchPointDialog.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

class PointDialogsTest : public AppTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(insulationPointDialog), static_cast<QWidget*>(loopImpedancePointDialog),
                           static_cast<QWidget*>(earthingPointDialog), static_cast<QWidget*>(dcCircuitPointDialog)})
            if (w)
                w->hide();
        AppTest::TearDown();
    }
};

TEST_F(PointDialogsTest, InsulationDefaultsGoOnlyIntoEmptyFieldsTheUserEnters)
{
    insulationPointDialog->clearFields();
    showActive(insulationPointDialog);
    insulationPointDialog->Edit[1]->setFocus(Qt::OtherFocusReason);
    // Tab through the ten resistances, Ra and Uiso.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(tab(), insulationPointDialog->Edit[n]);
    EXPECT_EQ(tab(), insulationPointDialog->Edit[13]);
    EXPECT_EQ(tab(), insulationPointDialog->Edit[14]);
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(insulationPointDialog->Edit[n]->text(), ">100") << n;
    EXPECT_EQ(insulationPointDialog->Edit[13]->text(), "1,0");
    EXPECT_EQ(insulationPointDialog->Edit[14]->text(), "500");
    EXPECT_TRUE(insulationPointDialog->Button1->isEnabled());

    // A typed value stays when the field is entered again.
    insulationPointDialog->Edit[3]->setText("250");
    insulationPointDialog->Edit[2]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), insulationPointDialog->Edit[3]);
    EXPECT_EQ(insulationPointDialog->Edit[3]->text(), "250");
    // Focus coming back from a message box is no entering.
    insulationPointDialog->Edit[4]->clear();
    insulationPointDialog->Edit[4]->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(insulationPointDialog->Edit[4]->text(), "");
    // Other defaults chosen below; unticked: nothing is filled.
    insulationPointDialog->ComboBox2->setCurrentText("0,5");
    insulationPointDialog->ComboBox3->setCurrentText("1000");
    insulationPointDialog->Edit[13]->clear();
    insulationPointDialog->Edit[14]->clear();
    insulationPointDialog->Edit[11]->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(insulationPointDialog->Edit[13]->text(), "0,5");
    EXPECT_EQ(insulationPointDialog->Edit[14]->text(), "1000");
    insulationPointDialog->CheckBox1->setChecked(false);
    insulationPointDialog->Edit[5]->clear();
    insulationPointDialog->Edit[4]->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(insulationPointDialog->Edit[5]->text(), "");
    insulationPointDialog->CheckBox1->setChecked(true);
}

TEST_F(PointDialogsTest, DcInsulationDefaultsOwnGroup)
{
    dcCircuitPointDialog->clearFields();
    EXPECT_FALSE(dcCircuitPointDialog->Button1->isEnabled());
    showActive(dcCircuitPointDialog);
    dcCircuitPointDialog->Edit1->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), dcCircuitPointDialog->Edit2);
    EXPECT_EQ(tab(), dcCircuitPointDialog->Edit3);
    EXPECT_EQ(tab(), dcCircuitPointDialog->Edit4);
    EXPECT_EQ(tab(), dcCircuitPointDialog->Edit5);
    EXPECT_EQ(dcCircuitPointDialog->Edit2->text(), ">100");
    EXPECT_EQ(dcCircuitPointDialog->Edit3->text(), ">100");
    EXPECT_EQ(dcCircuitPointDialog->Edit4->text(), "1,0");
    EXPECT_EQ(dcCircuitPointDialog->Edit5->text(), "1000");
    EXPECT_TRUE(dcCircuitPointDialog->Button1->isEnabled());
    dcCircuitPointDialog->clearFields();
    dcCircuitPointDialog->CheckBox1->setChecked(false);
    dcCircuitPointDialog->Edit1->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(dcCircuitPointDialog->Edit2->text(), "");
    EXPECT_EQ(dcCircuitPointDialog->Edit3->text(), "");
    EXPECT_FALSE(dcCircuitPointDialog->Button1->isEnabled());
    dcCircuitPointDialog->CheckBox1->setChecked(true);
    dcCircuitPointDialog->hide();
}

TEST_F(PointDialogsTest, FireSwitchPreparedEmptyHasOkDisabled)
{
    EXPECT_TRUE(fireSwitchPointDialog->Button1->isEnabled());  // as designed, until the caller's rule runs
    fireSwitchPointDialog->clearFields();
    EXPECT_FALSE(fireSwitchPointDialog->Button1->isEnabled());
    EXPECT_EQ(fireSwitchPointDialog->ComboBox2->itemText(0), "Sprawny");
    EXPECT_EQ(fireSwitchPointDialog->ComboBox2->itemText(1), "Nie sprawny");
    fireSwitchPointDialog->ComboBox2->setCurrentIndex(1);
    EXPECT_TRUE(fireSwitchPointDialog->Button1->isEnabled());
}

TEST_F(PointDialogsTest, LoopImpedanceTypeAndCurrentRulesWarnWhenZsAboveZa)
{
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->PrepareNew();
    EXPECT_EQ(loopImpedancePointDialog->Edit4->text(), "0,00");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "0,00");
    ScriptedUi ui;
    loopImpedancePointDialog->ComboBox2->setCurrentIndex(0);  // B: Ia 0, Za kept
    EXPECT_EQ(loopImpedancePointDialog->Edit3->text(), "0");
    loopImpedancePointDialog->ComboBox4->setCurrentText("16");
    EXPECT_EQ(loopImpedancePointDialog->Edit3->text(), "80");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "2,88");
    loopImpedancePointDialog->Edit4->setText("3,10");  // typing Zs never warns
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->ComboBox4->setCurrentText("20");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->Edit3->text(), "100");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "2,30");
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->ComboBox2->setCurrentIndex(1);  // C 20: Za 1,15, Zs 3,10 still above
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "1,15");
    loopImpedancePointDialog->Edit4->setText("0,50");
    loopImpedancePointDialog->ComboBox4->setCurrentText("40");  // 0,50 is below 0,57: no warning
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "0,57");
    // Ia typed by hand: Za follows it; emptied Ia becomes "0" and Za "0,00".
    loopImpedancePointDialog->Edit3->setText("20,6");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "11,16");
    loopImpedancePointDialog->Edit3->clear();
    EXPECT_EQ(loopImpedancePointDialog->Edit3->text(), "0");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "0,00");
}

TEST_F(PointDialogsTest, RandomZsOnlyForANewUnmeasuredPointAndOnlyOnTheUsersMove)
{
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->PrepareNew();
    loopImpedancePointDialog->SeedRandom(42);
    loopImpedancePointDialog->CheckBox1->setChecked(true);
    EXPECT_TRUE(loopImpedancePointDialog->SpeedButton1->isEnabled());
    showActive(loopImpedancePointDialog);
    // Coming back from a message box: nothing.
    loopImpedancePointDialog->Edit4->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(loopImpedancePointDialog->Edit4->text(), "0,00");
    loopImpedancePointDialog->Edit3->setFocus(Qt::OtherFocusReason);
    {
        // Za is still "0,00" (no type and current): the reading is above it.
        ScriptedUi ui;
        ui.expectMessage(kLoopWarning);
        EXPECT_EQ(tab(), loopImpedancePointDialog->Edit4);
    }
    const QString zs = loopImpedancePointDialog->Edit4->text();
    const double v = QString(zs).replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    EXPECT_EQ(zs.size(), 4);
    // Entering again keeps the reading.
    tab(true);
    EXPECT_EQ(tab(), loopImpedancePointDialog->Edit4);
    EXPECT_EQ(loopImpedancePointDialog->Edit4->text(), zs);

    // With C 40 chosen (Za 0,57), a fill above the limit warns at once.
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->PrepareNew();
    ScriptedUi ui;
    loopImpedancePointDialog->ComboBox2->setCurrentIndex(1);  // Ia 0, Za "0,00" kept; Zs "0,00" is not above it
    loopImpedancePointDialog->ComboBox4->setCurrentText("40");
    EXPECT_EQ(loopImpedancePointDialog->Edit5->text(), "0,57");
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->Edit3->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_TRUE(ui.done());

    // An existing point keeps its Zs.
    loopImpedancePointDialog->Edit4->setText("1,23");
    loopImpedancePointDialog->PrepareEdit();
    loopImpedancePointDialog->Edit3->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(loopImpedancePointDialog->Edit4->text(), "1,23");
    loopImpedancePointDialog->CheckBox1->setChecked(false);
}

TEST_F(PointDialogsTest, RandomRangeBoundsFromTheRangeWindow)
{
    zsRangeDialog->Edit1->setText("0,92");
    zsRangeDialog->Edit2->setText("0,65");
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->PrepareNew();
    loopImpedancePointDialog->SeedRandom(7);
    loopImpedancePointDialog->CheckBox1->setChecked(true);
    showActive(loopImpedancePointDialog);
    loopImpedancePointDialog->Edit3->setFocus(Qt::OtherFocusReason);
    {
        ScriptedUi ui;
        ui.expectMessage(kLoopWarning);
        tab();
    }
    const double v = loopImpedancePointDialog->Edit4->text().replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    // A cleared bound: a message, Zs left as it was.
    zsRangeDialog->Edit1->clear();
    loopImpedancePointDialog->Edit4->setText("0,00");
    ScriptedUi ui;
    ui.expectMessage(kBadRangeMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->Edit4->text(), "0,00");
    zsRangeDialog->Edit1->setText("0,65");
    zsRangeDialog->Edit2->setText("0,92");
    loopImpedancePointDialog->CheckBox1->setChecked(false);
}

TEST_F(PointDialogsTest, CorrectedEarthingResistanceOnEnteringItsField)
{
    earthingPointDialog->clearFields();
    showActive(earthingPointDialog);
    earthingPointDialog->Edit[2]->setText("12,5");
    earthingPointDialog->Edit[3]->setText("1,3");
    earthingPointDialog->Edit[3]->setFocus(Qt::OtherFocusReason);
    QWidget* w = tab();
    if (w == earthingPointDialog->SpeedButton1)
        w = tab();
    EXPECT_EQ(w, earthingPointDialog->Edit[4]);
    EXPECT_EQ(earthingPointDialog->Edit[4]->text(), "16,25");
    // Rs changed: the computed value follows.
    earthingPointDialog->Edit[2]->setText("3,33");
    earthingPointDialog->Edit[3]->setText("1,4");
    tab(true);
    tab();
    EXPECT_EQ(earthingPointDialog->Edit[4]->text(), "4,66");
    // A value typed by hand stays.
    earthingPointDialog->Edit[4]->setText("5,00");
    tab(true);
    tab();
    EXPECT_EQ(earthingPointDialog->Edit[4]->text(), "5,00");
    // kg empty: the message, Rs' unchanged.
    earthingPointDialog->Edit[4]->clear();
    earthingPointDialog->Edit[3]->clear();
    ScriptedUi ui;
    ui.expectMessage(kRsKgMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(earthingPointDialog->Edit[4]->text(), "");
}

TEST_F(PointDialogsTest, RcdNumbersTakeDigitsOnly)
{
    rcdPointDialog->clearFields();
    showActive(rcdPointDialog);
    for (int n = 2; n <= 7; ++n) {
        rcdPointDialog->Edit[n]->setFocus();
        ScriptedUi ui;
        ui.expectMessage(kWholeNumberMessage);  // the comma is refused with a word
        QTest::keyClicks(rcdPointDialog->Edit[n], "3,0");
        EXPECT_EQ(rcdPointDialog->Edit[n]->text(), "30") << n;
    }
    rcdPointDialog->hide();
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
    rcdPointDialog->setTable(&ds);
    rcdPointDialog->clearFields();
    rcdPointDialog->Edit[1]->setText("OBWÓD 1 – 😀");
    ScriptedUi ui;
    ui.expectMessage("Pole „Badany punkt” zawiera znak „\xF0\x9F\x98\x80”, którego nie można zapisać. Usuń go lub zamień.");
    rcdPointDialog->setResult(0);
    rcdPointDialog->Button1->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(rcdPointDialog->result(), 0);
    EXPECT_EQ(rcdPointDialog->Edit[8]->maxLength(), 20);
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
    fireSwitchPointDialog->setTable(&ds);
    fireSwitchPointDialog->clearFields();
    fireSwitchPointDialog->Edit1->setText("WYŁĄCZNIK 5€");
    ScriptedUi ui;
    ui.expectMessage("Pole „Nazwa wyłącznika” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
    fireSwitchPointDialog->setResult(0);
    fireSwitchPointDialog->Button1->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(fireSwitchPointDialog->result(), 0);
    EXPECT_EQ(fireSwitchPointDialog->Edit1->text(), "WYŁĄCZNIK 5€");
    fireSwitchPointDialog->setTable(nullptr);
}
