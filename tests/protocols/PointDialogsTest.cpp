/*
 * Checks how the shared point dialogs behave as fields are entered and left. Defaults go into
 * empty fields entered by Tab, and OK is enabled or disabled with the fields. In the loop
 * impedance dialog, type and rated current give Ia and Za, and a warning appears when Zs is above
 * Za. A random Zs is drawn from a range window, the corrected earthing resistance is computed, RCD
 * fields take digits only, and text a table cannot store is refused at OK. Most steps move focus
 * with tab() and then read the fields. ActiveWindowFocusReason stands for focus coming back from a
 * message box, and it never fills a field. Every test clears the global dialog it uses and
 * restores any tick or range it changed.
 */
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
    // Only these four dialogs can be left shown by the tests below; a null global is skipped.
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(insulationPointDialog), static_cast<QWidget*>(loopImpedancePointDialog),
                           static_cast<QWidget*>(earthingPointDialog), static_cast<QWidget*>(dcCircuitPointDialog)})
            if (w)
                w->hide();
        AppTest::TearDown();
    }
};

// Entering each empty field by Tab fills it with its default: ">100" for each resistance, 1,0 for
// Ra and 500 for Uiso. The filled fields then enable OK.
TEST_F(PointDialogsTest, InsulationDefaultsGoOnlyIntoEmptyFieldsTheUserEnters)
{
    insulationPointDialog->clearFields();
    showActive(insulationPointDialog);
    insulationPointDialog->pointNameEdit->setFocus(Qt::OtherFocusReason);
    // Tab through the ten resistances, Ra and Uiso.
    InsulationPointDialog* d = insulationPointDialog;
    const std::vector<QLineEdit*> resistances = {d->l1l2Edit, d->l2l3Edit, d->l1l3Edit, d->l1nEdit, d->l2nEdit,
                                                 d->l3nEdit,  d->l1peEdit, d->l2peEdit, d->l3peEdit, d->npeEdit};
    for (QLineEdit* e : resistances)
        EXPECT_EQ(tab(), e);
    EXPECT_EQ(tab(), insulationPointDialog->raEdit);
    EXPECT_EQ(tab(), insulationPointDialog->uisoEdit);
    for (QLineEdit* e : resistances)
        EXPECT_EQ(e->text(), ">100") << e->objectName().toStdString();
    EXPECT_EQ(insulationPointDialog->raEdit->text(), "1,0");
    EXPECT_EQ(insulationPointDialog->uisoEdit->text(), "500");
    EXPECT_TRUE(insulationPointDialog->okButton->isEnabled());

    // A typed value stays when the field is entered again.
    insulationPointDialog->l2l3Edit->setText("250");
    // l2l3 already holds "250" before it is entered from l1l2, so the default must not overwrite
    // it.
    insulationPointDialog->l1l2Edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), insulationPointDialog->l2l3Edit);
    EXPECT_EQ(insulationPointDialog->l2l3Edit->text(), "250");
    // Focus coming back from a message box is no entering.
    insulationPointDialog->l1l3Edit->clear();
    // ActiveWindowFocusReason is the focus a message box hands back; the emptied field must stay
    // empty.
    insulationPointDialog->l1l3Edit->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(insulationPointDialog->l1l3Edit->text(), "");
    // Other defaults chosen below; unticked: nothing is filled.
    insulationPointDialog->raDefaultCombo->setCurrentText("0,5");
    insulationPointDialog->uisoDefaultCombo->setCurrentText("1000");
    insulationPointDialog->raEdit->clear();
    insulationPointDialog->uisoEdit->clear();
    // Two presses from npe enter Ra and then Uiso, which now take the values chosen in the combos
    // below.
    insulationPointDialog->npeEdit->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(insulationPointDialog->raEdit->text(), "0,5");
    EXPECT_EQ(insulationPointDialog->uisoEdit->text(), "1000");
    // With the defaults box unticked, entering an empty field leaves it empty.
    insulationPointDialog->defaultsCheck->setChecked(false);
    insulationPointDialog->l1nEdit->clear();
    insulationPointDialog->l1l3Edit->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(insulationPointDialog->l1nEdit->text(), "");
    // The tick is restored for later tests on the same dialog.
    insulationPointDialog->defaultsCheck->setChecked(true);
}

// The DC dialog has its own defaults: Uiso is 1000 here, while the insulation dialog uses 500.
TEST_F(PointDialogsTest, DcInsulationDefaultsOwnGroup)
{
    dcCircuitPointDialog->clearFields();
    EXPECT_FALSE(dcCircuitPointDialog->okButton->isEnabled());
    showActive(dcCircuitPointDialog);
    dcCircuitPointDialog->circuitNameEdit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(tab(), dcCircuitPointDialog->plusPeEdit);
    EXPECT_EQ(tab(), dcCircuitPointDialog->minusPeEdit);
    EXPECT_EQ(tab(), dcCircuitPointDialog->raEdit);
    EXPECT_EQ(tab(), dcCircuitPointDialog->uisoEdit);
    EXPECT_EQ(dcCircuitPointDialog->plusPeEdit->text(), ">100");
    EXPECT_EQ(dcCircuitPointDialog->minusPeEdit->text(), ">100");
    EXPECT_EQ(dcCircuitPointDialog->raEdit->text(), "1,0");
    EXPECT_EQ(dcCircuitPointDialog->uisoEdit->text(), "1000");
    EXPECT_TRUE(dcCircuitPointDialog->okButton->isEnabled());
    // Cleared with the defaults unticked: the two fields entered stay empty, so OK stays disabled.
    dcCircuitPointDialog->clearFields();
    dcCircuitPointDialog->defaultsCheck->setChecked(false);
    dcCircuitPointDialog->circuitNameEdit->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    EXPECT_EQ(dcCircuitPointDialog->plusPeEdit->text(), "");
    EXPECT_EQ(dcCircuitPointDialog->minusPeEdit->text(), "");
    EXPECT_FALSE(dcCircuitPointDialog->okButton->isEnabled());
    dcCircuitPointDialog->defaultsCheck->setChecked(true);
    dcCircuitPointDialog->hide();
}

TEST_F(PointDialogsTest, FireSwitchPreparedEmptyHasOkDisabled)
{
    EXPECT_TRUE(fireSwitchPointDialog->okButton->isEnabled());  // as designed, until the caller's rule runs
    fireSwitchPointDialog->clearFields();
    // After clearFields, OK stays off until a verdict is chosen; index 1 turns it on.
    EXPECT_FALSE(fireSwitchPointDialog->okButton->isEnabled());
    EXPECT_EQ(fireSwitchPointDialog->verdictCombo->itemText(0), "Sprawny");
    EXPECT_EQ(fireSwitchPointDialog->verdictCombo->itemText(1), "Nie sprawny");
    fireSwitchPointDialog->verdictCombo->setCurrentIndex(1);
    EXPECT_TRUE(fireSwitchPointDialog->okButton->isEnabled());
}

TEST_F(PointDialogsTest, LoopImpedanceTypeAndCurrentRulesWarnWhenZsAboveZa)
{
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->prepareNew();
    // A freshly prepared point shows 0,00 for both Zs and Za.
    EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), "0,00");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,00");
    ScriptedUi ui;
    // The expected values agree with Ia = 5 × In for type B and 10 × In for type C. For example B
    // 16 gives Ia 80 and C 20 gives Ia 200.
    loopImpedancePointDialog->typeCombo->setCurrentIndex(0);  // B: Ia 0, Za kept
    EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "0");
    loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("16");
    EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "80");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "2,88");
    loopImpedancePointDialog->loopImpedanceEdit->setText("3,10");  // typing Zs never warns
    // The warning comes from changing the current or type while Zs 3,10 is above the new Za;
    // typing into Zs never raises it.
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("20");
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "100");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "2,30");
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->typeCombo->setCurrentIndex(1);  // C 20: Za 1,15, Zs 3,10 still above
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "1,15");
    loopImpedancePointDialog->loopImpedanceEdit->setText("0,50");
    // With C 40, Za is 0,57 and Zs 0,50 is below it, so no message is expected.
    loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("40");  // 0,50 is below 0,57: no warning
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,57");
    // Ia typed by hand: Za follows it; emptied Ia becomes "0" and Za "0,00".
    loopImpedancePointDialog->tripCurrentEdit->setText("20,6");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "11,16");
    loopImpedancePointDialog->tripCurrentEdit->clear();
    EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "0");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,00");
}

TEST_F(PointDialogsTest, RandomZsOnlyForANewUnmeasuredPointAndOnlyOnTheUsersMove)
{
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->prepareNew();
    // A fixed seed makes the drawn reading the same on every run.
    loopImpedancePointDialog->seedRandom(42);
    loopImpedancePointDialog->randomCheck->setChecked(true);
    EXPECT_TRUE(loopImpedancePointDialog->randomRangeButton->isEnabled());
    showActive(loopImpedancePointDialog);
    // Coming back from a message box: nothing.
    loopImpedancePointDialog->loopImpedanceEdit->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), "0,00");
    loopImpedancePointDialog->tripCurrentEdit->setFocus(Qt::OtherFocusReason);
    {
        // Za is still "0,00" (no type and current): the reading is above it.
        ScriptedUi ui;
        // Za is still 0,00, so any drawn reading is above it and warns; the message is expected
        // before the Tab that draws it.
        ui.expectMessage(kLoopWarning);
        EXPECT_EQ(tab(), loopImpedancePointDialog->loopImpedanceEdit);
    }
    const QString zs = loopImpedancePointDialog->loopImpedanceEdit->text();
    const double v = QString(zs).replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    // Four characters, as in a reading of the form "0,78".
    EXPECT_EQ(zs.size(), 4);
    // Entering again keeps the reading.
    tab(true);
    EXPECT_EQ(tab(), loopImpedancePointDialog->loopImpedanceEdit);
    EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), zs);

    // With C 40 chosen (Za 0,57), a fill above the limit warns at once.
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->prepareNew();
    ScriptedUi ui;
    // After clearFields and prepareNew the new point gets a draw again. Once C 40 is set, the
    // reading drawn on entering Zs is above Za 0,57 and warns at once.
    loopImpedancePointDialog->typeCombo->setCurrentIndex(1);  // Ia 0, Za "0,00" kept; Zs "0,00" is not above it
    loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("40");
    EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,57");
    ui.expectMessage(kLoopWarning);
    loopImpedancePointDialog->tripCurrentEdit->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_TRUE(ui.done());

    // An existing point keeps its Zs.
    loopImpedancePointDialog->loopImpedanceEdit->setText("1,23");
    loopImpedancePointDialog->prepareEdit();
    loopImpedancePointDialog->tripCurrentEdit->setFocus(Qt::OtherFocusReason);
    tab();
    EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), "1,23");
    loopImpedancePointDialog->randomCheck->setChecked(false);
}

TEST_F(PointDialogsTest, RandomRangeBoundsFromTheRangeWindow)
{
    // The bounds are given in reverse order (0,92 as start, 0,65 as end), and the draw must still
    // fall between them.
    zsRangeDialog->rangeStartEdit->setText("0,92");
    zsRangeDialog->rangeEndEdit->setText("0,65");
    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->prepareNew();
    loopImpedancePointDialog->seedRandom(7);
    loopImpedancePointDialog->randomCheck->setChecked(true);
    showActive(loopImpedancePointDialog);
    loopImpedancePointDialog->tripCurrentEdit->setFocus(Qt::OtherFocusReason);
    {
        ScriptedUi ui;
        ui.expectMessage(kLoopWarning);
        tab();
    }
    const double v = loopImpedancePointDialog->loopImpedanceEdit->text().replace(',', '.').toDouble();
    EXPECT_GE(v, 0.65);
    EXPECT_LE(v, 0.92);
    // A cleared bound: a message, Zs left as it was.
    zsRangeDialog->rangeStartEdit->clear();
    loopImpedancePointDialog->loopImpedanceEdit->setText("0,00");
    ScriptedUi ui;
    ui.expectMessage(kBadRangeMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), "0,00");
    // The range window is shared, so its bounds are put back in their usual order.
    zsRangeDialog->rangeStartEdit->setText("0,65");
    zsRangeDialog->rangeEndEdit->setText("0,92");
    loopImpedancePointDialog->randomCheck->setChecked(false);
}

TEST_F(PointDialogsTest, CorrectedEarthingResistanceOnEnteringItsField)
{
    earthingPointDialog->clearFields();
    showActive(earthingPointDialog);
    earthingPointDialog->rsEdit->setText("12,5");
    earthingPointDialog->kgEdit->setText("1,3");
    earthingPointDialog->kgEdit->setFocus(Qt::OtherFocusReason);
    // The help button may come between kg and Rs', so one extra press skips it.
    QWidget* w = tab();
    if (w == earthingPointDialog->helpButton)
        w = tab();
    EXPECT_EQ(w, earthingPointDialog->rsCorrectedEdit);
    // 12,5 × 1,3 = 16,25.
    EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "16,25");
    // Rs changed: the computed value follows.
    earthingPointDialog->rsEdit->setText("3,33");
    earthingPointDialog->kgEdit->setText("1,4");
    tab(true);
    tab();
    // The value is recomputed when the field is entered again: 3,33 × 1,4 = 4,662, shown as 4,66.
    EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "4,66");
    // A value typed by hand stays.
    earthingPointDialog->rsCorrectedEdit->setText("5,00");
    tab(true);
    tab();
    // A value typed into Rs' is kept when the field is entered again.
    EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "5,00");
    // kg empty: the message, Rs' unchanged.
    earthingPointDialog->rsCorrectedEdit->clear();
    earthingPointDialog->kgEdit->clear();
    ScriptedUi ui;
    // kg is empty, so entering Rs' shows kRsKgMessage instead of computing, and the field stays
    // empty.
    ui.expectMessage(kRsKgMessage);
    tab(true);
    tab();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "");
}

TEST_F(PointDialogsTest, RcdNumbersTakeDigitsOnly)
{
    rcdPointDialog->clearFields();
    showActive(rcdPointDialog);
    // Each of the six number fields gets its own script. The comma is refused with one message,
    // and the digits around it are kept, so "3,0" becomes "30".
    for (QLineEdit* e : {rcdPointDialog->ratedResidualCurrentEdit, rcdPointDialog->tripCurrentEdit, rcdPointDialog->maxTripTimeEdit,
                         rcdPointDialog->tripTimeEdit, rcdPointDialog->touchVoltageEdit, rcdPointDialog->earthResistanceEdit}) {
        e->setFocus();
        ScriptedUi ui;
        ui.expectMessage(kWholeNumberMessage);  // the comma is refused with a word
        QTest::keyClicks(e, "3,0");
        EXPECT_EQ(e->text(), "30") << e->objectName().toStdString();
    }
    rcdPointDialog->hide();
}

TEST_F(PointDialogsTest, TextsThatCannotBeStoredKeepTheDialogOpen)
{
    const QString table = path("t.dbf");
    // A scratch table whose column widths bound what the dialog may store; _rcd is 20 characters
    // wide.
    DbfTable::create(table, {{"_point", FieldType::Char, 100}, {"_rcd", FieldType::Char, 20}, {"_typ", FieldType::Char, 20},
                             {"_In", FieldType::Char, 20}, {"_Ia", FieldType::Char, 20}, {"_Ta", FieldType::Char, 20},
                             {"_Trcd", FieldType::Char, 20}, {"_Ud", FieldType::Char, 20}, {"_Rs", FieldType::Char, 20},
                             {"_kontrola", FieldType::Char, 20}, {"_ocena", FieldType::Char, 50}});
    Dataset ds;
    ds.setFilePath(table);
    ds.open();
    rcdPointDialog->setTable(&ds);
    rcdPointDialog->clearFields();
    rcdPointDialog->pointNameEdit->setText("OBWÓD 1 – 😀");
    ScriptedUi ui;
    ui.expectMessage("Pole „Badany punkt” zawiera znak „\xF0\x9F\x98\x80”, którego nie można zapisać. Usuń go lub zamień.");
    // The result is set to 0 before the click, so a result still 0 afterwards shows that OK did
    // not accept.
    rcdPointDialog->setResult(0);
    rcdPointDialog->okButton->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(rcdPointDialog->result(), 0);
    // The field's length limit matches the 20-character _rcd column.
    EXPECT_EQ(rcdPointDialog->rcdEdit->maxLength(), 20);
}

// A point table in code page 852: a character Windows-1250 has but 852 has not is refused at OK.
TEST_F(PointDialogsTest, TextsTheTablesOwnCodePageCannotHoldKeepTheDialogOpen)
{
    const QString table = path("t.dbf");
    DbfTable::create(table, {{"_point", FieldType::Char, 100}, {"_ocena", FieldType::Char, 50}});
    // One byte of the new table's header is changed and written back before the Dataset opens it,
    // so the dialog reads the patched table.
    QByteArray bytes = fileBytes(table);
    bytes[29] = char(0x64);
    writeBytes(table, bytes);
    Dataset ds;
    ds.setFilePath(table);
    ds.open();
    fireSwitchPointDialog->setTable(&ds);
    fireSwitchPointDialog->clearFields();
    fireSwitchPointDialog->switchNameEdit->setText("WYŁĄCZNIK 5€");
    ScriptedUi ui;
    ui.expectMessage("Pole „Nazwa wyłącznika” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
    fireSwitchPointDialog->setResult(0);
    fireSwitchPointDialog->okButton->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(fireSwitchPointDialog->result(), 0);
    // The refused text is left in the field so the user can edit it.
    EXPECT_EQ(fireSwitchPointDialog->switchNameEdit->text(), "WYŁĄCZNIK 5€");
    // The Dataset is local to this test, so the dialog is detached from it before it goes out of
    // scope.
    fireSwitchPointDialog->setTable(nullptr);
}
