// Measurements typed into the point dialogs as a user types them (key presses on the focused
// field, Tab between fields), stored through the protocol's lists and read back from the tables.
#include "platform/data/Dataset.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/LoopImpedancePointDialog.h"
#include "protocols/RcdPointDialog.h"
#include "protocols/EarthingPointDialog.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {
// Tab until `target` has the focus (at most 30 presses); false when it never gets it.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 30 && QApplication::focusWidget() != target; ++i)
        tab();
    return QApplication::focusWidget() == target;
}

// Selects the whole text of the focused edit with the keys (Home, Shift+End).
void selectAll()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
}

// Types `text` into the focused widget, key by key.
void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
}  // namespace

// A house protocol with its four lists, confirmed; points are added through the lists.
class PointEntryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
            houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
            return pressOk(d);
        });
        protocolsWindow->newHouseProtocol();
        dir_ = path("protokoły/" + numberOf(1) + "/");
    }
    QJsonObject row(const char* file, int n = 0) const { return tableRows(dir_ + file)[n].toObject(); }
    // Shows the point dialog and puts the focus on its first field, as opening it does.
    static void open(QDialog* d, QWidget* first)
    {
        showActive(d);
        first->setFocus(Qt::OtherFocusReason);
    }
    QString dir_;
};

// A comma in a whole-number field of the RCD dialog is refused with a message where it is
// typed: "22,5" never becomes 225 without a word.
TEST_F(PointEntryTest, RcdCommaIsRefusedWithAMessageNotDropped)
{
    ScriptedUi ui;
    ui.expectModal("RcdPointDialog", [&](QDialog* d) {
        open(d, rcdPointDialog->pointNameEdit);
        type("OBWOD 1");
        EXPECT_TRUE(tabTo(rcdPointDialog->tripCurrentEdit));  // Ia [mA]
        type("22");
        ui.expectMessage(kWholeNumberMessage);
        type(",");
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(rcdPointDialog->tripCurrentEdit->text(), "22");
        // The other numbers refuse the comma and the point alike; digits go on as typed.
        for (QLineEdit* e : {rcdPointDialog->ratedResidualCurrentEdit, rcdPointDialog->maxTripTimeEdit, rcdPointDialog->tripTimeEdit,
                             rcdPointDialog->touchVoltageEdit, rcdPointDialog->earthResistanceEdit}) {
            const std::string n = e->objectName().toStdString();
            e->setFocus(Qt::MouseFocusReason);
            type("3");
            ui.expectMessage(kWholeNumberMessage);
            type(",");
            ui.expectMessage(kWholeNumberMessage);
            type(".");
            type("0");
            EXPECT_TRUE(ui.done()) << n;
            EXPECT_EQ(e->text(), "30") << n;
        }
        return pressOk(d);
    });
    houseProtocolEditor->rcdList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    const QJsonObject r = row("dwr.dbf");
    EXPECT_EQ(r["_point"].toString(), "OBWOD 1");
    EXPECT_EQ(r["_Ia"].toString(), "22");
    EXPECT_EQ(r["_In"].toString(), "30");
}

// Two commas are refused in every number of the loop-impedance dialog, and Za always stands
// for the Ia shown.
TEST_F(PointEntryTest, LoopImpedanceRefusesASecondCommaAndZaFollowsTheShownIa)
{
    ScriptedUi ui;
    ui.expectModal("LoopImpedancePointDialog", [&](QDialog* d) {
        open(d, loopImpedancePointDialog->pointNameEdit);
        type("GNIAZDA");
        loopImpedancePointDialog->typeCombo->setCurrentIndex(0);  // B
        loopImpedancePointDialog->ratedCurrentCombo->setCurrentText("16");  // Ia 80, Za 2,88
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "2,88");
        EXPECT_TRUE(tabTo(loopImpedancePointDialog->tripCurrentEdit));
        selectAll();
        type("1,2");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "191,67");
        ui.expectMessage(kOneCommaMessage);
        type(",");
        EXPECT_TRUE(ui.done());
        type("3");
        EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "1,23");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "186,99");
        // A lone comma is no number: Za is emptied, not left at the limit of the Ia before.
        selectAll();
        type(",");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "");
        type("5");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "460,00");
        EXPECT_TRUE(tabTo(loopImpedancePointDialog->loopImpedanceEdit));  // Zs
        selectAll();
        type("9,9");
        ui.expectMessage(kOneCommaMessage);
        type(",");
        ui.expectMessage(kUseCommaMessage);
        type(".");
        type("9");
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(loopImpedancePointDialog->loopImpedanceEdit->text(), "9,99");
        return pressOk(d);
    });
    houseProtocolEditor->shockProtectionList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    QJsonObject r = row("sp.dbf");
    EXPECT_EQ(r["_Ia"].toString(), ",5");
    EXPECT_EQ(r["_Zs"].toString(), "9,99");
    EXPECT_EQ(r["_Za"].toString(), "460,00");

    // A stored Ia with two commas (written by another program): Za is not computed from part
    // of it, and OK is refused naming the field until Ia is a number.
    houseProtocolEditor->shockProtectionTable->writeRow(false, [] {
        houseProtocolEditor->shockProtectionTable->setValue("_Ia", "1,2,3");
        houseProtocolEditor->shockProtectionTable->setValue("_Za", "191,67");
    });
    ui.expectModal("LoopImpedancePointDialog", [&](QDialog* d) {
        open(d, loopImpedancePointDialog->pointNameEdit);
        EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "1,2,3");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "");
        ui.expectMessage(notANumberMessage("Ia"));
        loopImpedancePointDialog->okButton->click();
        EXPECT_TRUE(ui.done());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), loopImpedancePointDialog->tripCurrentEdit);
        QTest::keyClick(loopImpedancePointDialog->tripCurrentEdit, Qt::Key_End);
        QTest::keyClick(loopImpedancePointDialog->tripCurrentEdit, Qt::Key_Backspace);
        QTest::keyClick(loopImpedancePointDialog->tripCurrentEdit, Qt::Key_Backspace);
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "191,67");
        return pressOk(d);
    });
    houseProtocolEditor->shockProtectionList->editPoint();
    EXPECT_TRUE(ui.done());
    r = row("sp.dbf");
    EXPECT_EQ(r["_Ia"].toString(), "1,2");
    EXPECT_EQ(r["_Za"].toString(), "191,67");
}

// The earthing dialog's numbers take one comma too.
TEST_F(PointEntryTest, EarthingNumbersTakeOneComma)
{
    ScriptedUi ui;
    ui.expectModal("EarthingPointDialog", [&](QDialog* d) {
        open(d, earthingPointDialog->pointNameEdit);
        type("UZIOM");
        for (QLineEdit* e : {earthingPointDialog->rsEdit, earthingPointDialog->kgEdit, earthingPointDialog->raEdit}) {
            const std::string n = e->objectName().toStdString();
            e->setFocus(Qt::MouseFocusReason);
            type("1,2");
            ui.expectMessage(kOneCommaMessage);
            type(",");
            EXPECT_TRUE(ui.done()) << n;
            type("3");
            EXPECT_EQ(e->text(), "1,23") << n;
        }
        return pressOk(d);
    });
    houseProtocolEditor->earthingList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    const QJsonObject r = row("ru.dbf");
    EXPECT_EQ(r["_Rs"].toString(), "1,23");
    EXPECT_EQ(r["_Kg"].toString(), "1,23");
    EXPECT_EQ(r["_Ra"].toString(), "1,23");
}

// Rs' always stands for the Rs and kg shown: a value typed by hand stays only while they stay;
// Tab from kg reaches Rs' and computes it.
TEST_F(PointEntryTest, TypedCorrectedResistanceFollowsRsAndKgOnceTheyChange)
{
    ScriptedUi ui;
    ui.expectModal("EarthingPointDialog", [&](QDialog* d) {
        open(d, earthingPointDialog->pointNameEdit);
        type("UZIOM 1");
        EXPECT_EQ(tab(), earthingPointDialog->rsEdit);
        type("10");
        EXPECT_EQ(tab(), earthingPointDialog->kgEdit);
        type("1,2");
        EXPECT_EQ(tab(), earthingPointDialog->rsCorrectedEdit);
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "12,00");
        selectAll();
        type("11");
        // Kept while Rs and kg stay as they were, also when Rs' is entered again.
        EXPECT_EQ(tab(true), earthingPointDialog->kgEdit);
        EXPECT_EQ(tab(), earthingPointDialog->rsCorrectedEdit);
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "11");
        // kg changed: Rs' follows at once, before anyone enters it again.
        tab(true);
        selectAll();
        type("1,5");
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "15,00");
        return pressOk(d);
    });
    houseProtocolEditor->earthingList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    QJsonObject r = row("ru.dbf");
    EXPECT_EQ(r["_Kg"].toString(), "1,5");
    EXPECT_EQ(r["_RsP"].toString(), "15,00");

    // A stored point whose Rs' was typed by hand keeps it until Rs changes; with kg emptied
    // the outdated Rs' cannot be stored.
    houseProtocolEditor->earthingTable->writeRow(false, [] { houseProtocolEditor->earthingTable->setValue("_RsP", "11"); });
    ui.expectModal("EarthingPointDialog", [&](QDialog* d) {
        open(d, earthingPointDialog->pointNameEdit);
        EXPECT_TRUE(tabTo(earthingPointDialog->rsCorrectedEdit));
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "11");
        tab(true);
        tab(true);  // Rs
        selectAll();
        type("20");
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "30,00");
        tab();  // kg
        selectAll();
        QTest::keyClick(earthingPointDialog->kgEdit, Qt::Key_Backspace);
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "30,00");
        ui.expectMessage(kRsKgMessage);
        earthingPointDialog->okButton->click();
        EXPECT_TRUE(ui.done());
        EXPECT_TRUE(d->isVisible());
        earthingPointDialog->kgEdit->setFocus(Qt::MouseFocusReason);
        type("1,2");
        EXPECT_EQ(earthingPointDialog->rsCorrectedEdit->text(), "24,00");
        return pressOk(d);
    });
    houseProtocolEditor->earthingList->editPoint();
    EXPECT_TRUE(ui.done());
    r = row("ru.dbf");
    EXPECT_EQ(r["_Rs"].toString(), "20");
    EXPECT_EQ(r["_RsP"].toString(), "24,00");
}

// While Za is computed from "Typ" and "In", what is typed into it is put back without a word
// (C 32: "9,99" typed leaves 0,72 and no message about a second comma); with either missing,
// Za is typed freely.
TEST_F(PointEntryTest, ZaComputedFromTypeAndInPutsTypedTextBackSilently)
{
    ScriptedUi ui;
    ui.expectModal("LoopImpedancePointDialog", [&](QDialog* d) {
        open(d, loopImpedancePointDialog->pointNameEdit);
        type("GNIAZDA");
        EXPECT_TRUE(tabTo(loopImpedancePointDialog->typeCombo));
        type("C");
        EXPECT_EQ(tab(), loopImpedancePointDialog->ratedCurrentCombo);
        type("32");
        EXPECT_EQ(loopImpedancePointDialog->tripCurrentEdit->text(), "320");
        EXPECT_TRUE(tabTo(loopImpedancePointDialog->limitEdit));
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,72");
        type("9,99");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,72");
        selectAll();
        type("9,99");
        QTest::keyClick(loopImpedancePointDialog->limitEdit, Qt::Key_Backspace);
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "0,72");
        return pressOk(d);
    });
    houseProtocolEditor->shockProtectionList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    QJsonObject r = row("sp.dbf");
    EXPECT_EQ(r["_typ"].toString(), "C");
    EXPECT_EQ(r["_In"].toString(), "32");
    EXPECT_EQ(r["_Za"].toString(), "0,72");

    ui.expectModal("LoopImpedancePointDialog", [&](QDialog* d) {
        open(d, loopImpedancePointDialog->pointNameEdit);
        type("OBWOD BEZ WYLACZNIKA");
        EXPECT_TRUE(tabTo(loopImpedancePointDialog->limitEdit));
        selectAll();
        type("9,99");
        EXPECT_EQ(loopImpedancePointDialog->limitEdit->text(), "9,99");
        return pressOk(d);
    });
    houseProtocolEditor->shockProtectionList->button(PointCommand::Add)->click();
    EXPECT_TRUE(ui.done());
    EXPECT_EQ(row("sp.dbf", 1)["_Za"].toString(), "9,99");
}
