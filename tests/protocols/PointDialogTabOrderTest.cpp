#include "platform/widgets/PointDialog.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/Unit22.h"
#include "protocols/Unit23.h"
#include "protocols/Unit25.h"
#include "protocols/Unit26.h"
#include "protocols/Unit42.h"
#include "protocols/Unit43.h"
#include "protocols/Unit44.h"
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
        {Form22, Form22->Edit[1],
         "Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit11 Edit13 Edit14 ComboBox1 CheckBox1 Edit12 "
         "ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {Form23, Form23->Edit1, "ComboBox1 ComboBox2 ComboBox4 Edit3 Edit4 CheckBox1 Edit5 ComboBox3 Button1 Button2 Edit1"},
        {Form25, Form25->Edit[1], "Edit8 ComboBox2 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 ComboBox3 ComboBox4 Button1 Button2 Edit1"},
        {Form26, Form26->Edit[1], "Edit2 Edit3 Edit4 Edit5 ComboBox1 ComboBox2 Button1 Button2 Edit1"},
        {Form42, Form42->Edit1, "Edit2 Edit3 ComboBox1 ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {Form43, Form43->Edit1, "Edit2 Edit3 Edit4 Edit5 ComboBox1 CheckBox1 Edit6 ComboBox2 ComboBox3 Button1 Button2 Edit1"},
        {Form44, Form44->Edit1, "ComboBox1 ComboBox2 Button1 Button2 Edit1"},
    };
    for (const auto& c : cases) {
        c.dialog->clearFields();
        if (c.dialog == Form23)
            Form23->PrepareNew();
        if (c.dialog == Form26) {
            Form26->Edit[2]->setText("10");
            Form26->Edit[3]->setText("1,2");
        }
        c.dialog->setControlText(c.first, "PUNKT 1");  // OK enabled: it is in the chain
        EXPECT_EQ(walk(c.dialog, c.first, int(QString(c.order).count(' ')) + 1), c.order) << c.dialog->objectName().toStdString();
    }
    // Tab from kg reached Rs' and computed it.
    EXPECT_EQ(Form26->Edit[4]->text(), "12,00");
}

TEST_F(PointDialogTabOrderTest, SideButtonsAnswerTheirShortCuts)
{
    ScriptedUi ui;
    showActive(Form26);
    Form26->Edit[3]->setFocus(Qt::MouseFocusReason);
    ui.expectModal("TForm34", cancelDialog);
    QTest::keyClick(Form26->Edit[3], Qt::Key_F1);
    EXPECT_TRUE(ui.done());
    Form26->hide();

    Form23->clearFields();
    Form23->PrepareNew();
    Form23->LastPoint = "KUCHNIA";
    showActive(Form23);
    Form23->Edit1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Form23->Edit1, Qt::Key_F2);
    EXPECT_EQ(Form23->Edit1->text(), "KUCHNIA");
    Form23->CheckBox1->setChecked(true);
    ui.expectModal("TForm24", [](QDialog*) { return 1; });
    QTest::keyClick(Form23->Edit1, Qt::Key_F3);
    EXPECT_TRUE(ui.done());
    Form23->CheckBox1->setChecked(false);
    Form23->LastPoint.clear();
    Form23->hide();
}
