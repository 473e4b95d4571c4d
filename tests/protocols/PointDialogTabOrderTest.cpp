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
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PointDialog*>(w))
                w->hide();
        AppTest::TearDown();
    }
    static QString walk(PointDialog* d, QWidget* first, int steps)
    {
        showActive(d);
        first->setFocus(Qt::OtherFocusReason);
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
        const char* order;
    } cases[] = {
        {insulationPointDialog, insulationPointDialog->Edit[1],
         "Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit11 Edit13 Edit14 ComboBox1 CheckBox1 Edit12 "
         "ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {loopImpedancePointDialog, loopImpedancePointDialog->Edit1, "ComboBox1 ComboBox2 ComboBox4 Edit3 Edit4 CheckBox1 Edit5 ComboBox3 Button1 Button2 Edit1"},
        {rcdPointDialog, rcdPointDialog->Edit[1], "Edit8 ComboBox2 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 ComboBox3 ComboBox4 Button1 Button2 Edit1"},
        {earthingPointDialog, earthingPointDialog->Edit[1], "Edit2 Edit3 Edit4 Edit5 ComboBox1 ComboBox2 Button1 Button2 Edit1"},
        {inverterPointDialog, inverterPointDialog->Edit1, "Edit2 Edit3 ComboBox1 ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {dcCircuitPointDialog, dcCircuitPointDialog->Edit1, "Edit2 Edit3 Edit4 Edit5 ComboBox1 CheckBox1 Edit6 ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {fireSwitchPointDialog, fireSwitchPointDialog->Edit1, "ComboBox1 ComboBox2 Button1 Button2 Edit1"},
    };
    for (const auto& c : cases) {
        c.dialog->clearFields();
        if (c.dialog == loopImpedancePointDialog)
            loopImpedancePointDialog->PrepareNew();
        if (c.dialog == earthingPointDialog) {
            earthingPointDialog->Edit[2]->setText("10");
            earthingPointDialog->Edit[3]->setText("1,2");
        }
        c.dialog->setControlText(c.first, "PUNKT 1");  // OK enabled: it is in the chain
        EXPECT_EQ(walk(c.dialog, c.first, int(QString(c.order).count(' ')) + 1), c.order) << c.dialog->objectName().toStdString();
    }
    // Tab from kg reached Rs' and computed it.
    EXPECT_EQ(earthingPointDialog->Edit[4]->text(), "12,00");
}

TEST_F(PointDialogTabOrderTest, SideButtonsAnswerTheirShortCuts)
{
    ScriptedUi ui;
    showActive(earthingPointDialog);
    earthingPointDialog->Edit[3]->setFocus(Qt::MouseFocusReason);
    ui.expectModal("CorrectionFactorHelp", cancelDialog);
    QTest::keyClick(earthingPointDialog->Edit[3], Qt::Key_F1);
    EXPECT_TRUE(ui.done());
    earthingPointDialog->hide();

    loopImpedancePointDialog->clearFields();
    loopImpedancePointDialog->PrepareNew();
    loopImpedancePointDialog->LastPoint = "KUCHNIA";
    showActive(loopImpedancePointDialog);
    loopImpedancePointDialog->Edit1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(loopImpedancePointDialog->Edit1, Qt::Key_F2);
    EXPECT_EQ(loopImpedancePointDialog->Edit1->text(), "KUCHNIA");
    loopImpedancePointDialog->CheckBox1->setChecked(true);
    ui.expectModal("ZsRangeDialog", [](QDialog*) { return 1; });
    QTest::keyClick(loopImpedancePointDialog->Edit1, Qt::Key_F3);
    EXPECT_TRUE(ui.done());
    loopImpedancePointDialog->CheckBox1->setChecked(false);
    loopImpedancePointDialog->LastPoint.clear();
    loopImpedancePointDialog->hide();
}
