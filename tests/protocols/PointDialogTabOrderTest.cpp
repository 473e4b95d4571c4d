/*
 * Checks keyboard movement in the shared point dialogs. FieldsThenListsThenButtons walks each of
 * seven dialogs by pressing Tab a fixed number of times from a chosen first field, and compares
 * the object names reached with an expected chain that ends back at that first field.
 * SideButtonsAnswerTheirShortCuts presses F1, F2 and F3 on fields whose side buttons are out of
 * the chain and checks that each key still does its job. The dialogs outlive a single test, so
 * each case clears or prepares its dialog first, and TearDown hides any that is still shown.
 */
#include "platform/widgets/PointDialog.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "protocols/InverterPointDialog.h"
#include "protocols/DcCircuitPointDialog.h"
#include "protocols/FireSwitchPointDialog.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// Tab in the point dialogs walks the fields, then the lists, then OK and Anuluj, and back to
// the first field: the small buttons beside fields ("?", last point, random range) are out of
// the chain and answer their short-cuts.
class PointDialogTabOrderTest : public AppTest {
protected:
    // Every top-level PointDialog still visible is hidden, so a dialog left on screen by one test
    // cannot hold focus in the next.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PointDialog*>(w))
                w->hide();
        AppTest::TearDown();
    }
    // Returns the names of the widgets reached, joined by single spaces. `steps` must equal the
    // number of names the caller expects, and the dialog is hidden again before returning.
    static QString walk(PointDialog* d, QWidget* first, int steps)
    {
        showActive(d);
        first->setFocus(Qt::OtherFocusReason);
        // Only the widget reached after each press is recorded, never `first` itself, so a closed
        // chain ends with the first field's name.
        QStringList seen;
        for (int i = 0; i < steps; ++i)
            seen << tab()->objectName();
        d->hide();
        return seen.join(' ');
    }
};

TEST_F(PointDialogTabOrderTest, FieldsThenListsThenButtons)
{
    ScriptedUi ui;
    const struct {
        PointDialog* dialog;
        QWidget* first;
        // Space-separated object names in Tab order; the last one is the first field again, which
        // proves the chain wraps around.
        const char* order;
    } cases[] = {
        {insulationPointDialog, insulationPointDialog->pointNameEdit,
         "l1l2Edit l2l3Edit l1l3Edit l1nEdit l2nEdit l3nEdit l1peEdit l2peEdit l3peEdit npeEdit raEdit uisoEdit verdictCombo defaultsCheck resistanceDefaultEdit "
         "raDefaultCombo uisoDefaultCombo okButton cancelButton pointNameEdit"},
        {loopImpedancePointDialog, loopImpedancePointDialog->pointNameEdit, "breakerCombo typeCombo ratedCurrentCombo tripCurrentEdit loopImpedanceEdit randomCheck limitEdit verdictCombo okButton cancelButton pointNameEdit"},
        {rcdPointDialog, rcdPointDialog->pointNameEdit, "rcdEdit typeCombo ratedResidualCurrentEdit tripCurrentEdit maxTripTimeEdit tripTimeEdit touchVoltageEdit earthResistanceEdit testCheckCombo verdictCombo okButton cancelButton pointNameEdit"},
        {earthingPointDialog, earthingPointDialog->pointNameEdit, "rsEdit kgEdit rsCorrectedEdit raEdit continuityCombo verdictCombo okButton cancelButton pointNameEdit"},
        {inverterPointDialog, inverterPointDialog->producerEdit, "modelEdit powerEdit voltageCombo inputsCombo verdictCombo okButton cancelButton producerEdit"},
        {dcCircuitPointDialog, dcCircuitPointDialog->circuitNameEdit, "plusPeEdit minusPeEdit raEdit uisoEdit verdictCombo defaultsCheck resistanceDefaultEdit raDefaultCombo uisoDefaultCombo okButton cancelButton circuitNameEdit"},
        {fireSwitchPointDialog, fireSwitchPointDialog->switchNameEdit, "disconnectionCombo verdictCombo okButton cancelButton switchNameEdit"},
    };
    for (const auto& c : cases) {
        c.dialog->clearFields();
        // The loop impedance dialog is also prepared as a new point, as the other loop tests do
        // before using it.
        if (c.dialog == loopImpedancePointDialog)
            loopImpedancePointDialog->prepareNew();
        // With Rs 10 and kg 1,2 filled in, the Tab from kg into Rs' computes 10 × 1,2 = 12,00,
        // which is checked after the loop.
        if (c.dialog == earthingPointDialog) {
            earthingPointDialog->rsEdit->setText("10");
            earthingPointDialog->kgEdit->setText("1,2");
        }
        c.dialog->setControlText(c.first, "PUNKT 1");  // OK enabled: it is in the chain
        // Number of presses = spaces + 1; for example the fire switch chain has 4 spaces, so 5
        // presses are needed to get back to switchNameEdit.
        EXPECT_EQ(walk(c.dialog, c.first, int(QString(c.order).count(' ')) + 1), c.order) << c.dialog->objectName().toStdString();
    }
    // Tab from kg reached Rs' and computed it.
    EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "12,00");
}

TEST_F(PointDialogTabOrderTest, SideButtonsAnswerTheirShortCuts)
{
    ScriptedUi ui;
    // F1 in kg opens CorrectionFactorHelp, which the script cancels.
    showActive(earthingPointDialog);
    earthingPointDialog->kgEdit->setFocus(Qt::MouseFocusReason);
    ui.expectModal("CorrectionFactorHelp", cancelDialog);
    QTest::keyClick(earthingPointDialog->kgEdit, Qt::Key_F1);
    EXPECT_TRUE(ui.done());
    earthingPointDialog->hide();

    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->prepareNew();
    // F2 in the point name copies lastPoint into the field.
    loopImpedancePointDialog->lastPoint = "KUCHNIA";
    showActive(loopImpedancePointDialog);
    loopImpedancePointDialog->pointNameEdit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(loopImpedancePointDialog->pointNameEdit, Qt::Key_F2);
    EXPECT_EQ(loopImpedancePointDialog->pointNameEdit->text(), "KUCHNIA");
    // The range window answers F3 only when the random fill is ticked; the script closes it with
    // result 1.
    loopImpedancePointDialog->randomCheck->setChecked(true);
    ui.expectModal("ZsRangeDialog", [](QDialog*) { return 1; });
    QTest::keyClick(loopImpedancePointDialog->pointNameEdit, Qt::Key_F3);
    EXPECT_TRUE(ui.done());
    // The random tick and lastPoint belong to a dialog the other tests share, so they are put back
    // here.
    loopImpedancePointDialog->randomCheck->setChecked(false);
    loopImpedancePointDialog->lastPoint.clear();
    loopImpedancePointDialog->hide();
}
