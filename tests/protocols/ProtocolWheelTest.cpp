// The mouse wheel in the protocol editors changes only the box the user chose: over a result
// box or a date box without the focus it scrolls the header page and changes nothing; once the
// box has the focus (by Tab) the wheel steps it as before.
#include "platform/widgets/DateEdit.h"
#include "protocols/EarthingPointDialog.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "platform/widgets/PointList.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {
const EditorKind kKinds[] = {kHouseEditor, kPvEditor};

// Turns the wheel `notches` notches (up when positive) with the pointer over the middle of `w`.
void turnWheel(QWidget* w, int notches)
{
    const QPoint at = w->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

QScrollBar* headerScroll(ProtocolEditor* e) { return e->headerScroll->verticalScrollBar(); }

// The editor as tall as a small screen leaves it: its header page scrolls.
void fitSmallScreen(QDialog* d)
{
    d->resize(1024, 480);
    QApplication::processEvents();
}

// The editor shown on a small screen.
void showSmall(QDialog* d)
{
    showActive(d);
    fitSmallScreen(d);
}
}  // namespace

class ProtocolWheelTest : public AppTest {};

TEST_F(ProtocolWheelTest, WheelOverAnUnfocusedDateBoxScrollsTheHeaderAndLeavesTheDate)
{
    for (const EditorKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        ScriptedUi ui;
        inNewProtocol(ui, k.editorName, k.newButton(), [&](QDialog* d) {
            fitSmallScreen(d);
            ProtocolEditor* e = k.editor();
            QScrollBar* bar = headerScroll(e);
            EXPECT_GT(bar->maximum(), 0);
            DateEdit* date = e->protocolDateEdit;
            e->townEdit->setFocus(Qt::MouseFocusReason);
            bar->setValue(0);
            // Over the empty "Data": the page scrolls down and back, the date stays empty.
            turnWheel(date, -1);
            EXPECT_GT(bar->value(), 0);
            EXPECT_EQ(date->dateText(), "");
            turnWheel(date, 1);
            turnWheel(date, 1);
            EXPECT_EQ(bar->value(), 0);
            EXPECT_EQ(date->dateText(), "");
            EXPECT_EQ(QApplication::focusWidget(), e->townEdit);

            // Given the focus by Tab, the box takes the wheel: a date, stepped by the notches.
            for (int i = 0; i < 5 && !date->hasFocus(); ++i)
                tab();
            EXPECT_TRUE(date->hasFocus());
            turnWheel(date, 1);
            EXPECT_NE(date->dateText(), "");
            const QString stepped = date->dateText();
            turnWheel(date, 1);
            EXPECT_NE(date->dateText(), stepped);
            return cancelDialog(d);
        });
    }
}

TEST_F(ProtocolWheelTest, WheelOverAnUnfocusedResultBoxScrollsThePvHeaderAndKeepsTheResult)
{
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        showSmall(d);
        QCheckBox* marking = pvProtocolEditor->markingCheck;
        QComboBox* result = pvProtocolEditor->markingResultCombo;
        EXPECT_EQ(result->objectName(), "markingResultCombo");
        marking->setChecked(true);
        result->setCurrentIndex(1);  // "Negatywny"
        pvProtocolEditor->firmNameEdit->setFocus(Qt::MouseFocusReason);
        auto* scroll = pvProtocolEditor->headerScroll;
        scroll->ensureWidgetVisible(result);
        QScrollBar* bar = scroll->verticalScrollBar();
        const int shown = bar->value();
        EXPECT_GT(shown, 0);
        // Five notches up and five down over the box: the page scrolls, "Negatywny" stays.
        for (int i = 0; i < 5; ++i) {
            turnWheel(result, 1);
            EXPECT_EQ(result->currentText(), "Negatywny");
        }
        EXPECT_LT(bar->value(), shown);
        scroll->ensureWidgetVisible(result);
        for (int i = 0; i < 5; ++i)
            turnWheel(result, -1);
        EXPECT_EQ(result->currentText(), "Negatywny");
        EXPECT_FALSE(result->hasFocus());

        // Tab from its check box gives it the focus: now the wheel chooses.
        marking->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(tab(), result);
        turnWheel(result, 1);
        EXPECT_EQ(result->currentText(), "Pozytywny");
        ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
        return cancelDialog(d);
    });
    protocolsWindow->newPvButton->click();
    EXPECT_TRUE(ui.done());
}

TEST_F(ProtocolWheelTest, WheelOverAnUnfocusedVerdictOfAPointDialogChangesNothing)
{
    ScriptedUi ui;
    ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
        showActive(d);
        houseProtocolEditor->earthingCheck->setChecked(true);
        houseProtocolEditor->pageTabs->setCurrentWidget(houseProtocolEditor->earthingTab);
        {
        ScriptedUi inner;
        inner.expectModal("EarthingPointDialog", [](QDialog* p) {
            showActive(p);
            EarthingPointDialog* e = earthingPointDialog;
            e->pointNameEdit->setFocus(Qt::MouseFocusReason);
            e->verdictCombo->setCurrentIndex(0);
            turnWheel(e->verdictCombo, -1);
            turnWheel(e->continuityCombo, -1);
            EXPECT_EQ(e->verdictCombo->currentIndex(), 0);
            EXPECT_EQ(e->continuityCombo->currentIndex(), -1);
            EXPECT_EQ(QApplication::focusWidget(), e->pointNameEdit);
            e->continuityCombo->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(tab(), e->verdictCombo);
            turnWheel(e->verdictCombo, -1);
            EXPECT_EQ(e->verdictCombo->currentIndex(), 1);
            return cancelDialog(p);
        });
        QTest::mouseClick(houseProtocolEditor->earthingList->button(PointCommand::Add), Qt::LeftButton);
        EXPECT_TRUE(inner.done());
        }
        ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
        return cancelDialog(d);
    });
    protocolsWindow->newHouseButton->click();
    EXPECT_TRUE(ui.done());
}

TEST_F(ProtocolWheelTest, ANewPvProtocolOpensAtTheTopOfItsHeader)
{
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        showSmall(d);
        QScrollBar* bar = headerScroll(pvProtocolEditor);
        bar->setValue(bar->maximum());  // the user scrolled down to the measurements
        EXPECT_GT(bar->value(), 0);
        return cancelDialog(d);
    });
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        showSmall(d);
        EXPECT_EQ(headerScroll(pvProtocolEditor)->value(), 0);
        return cancelDialog(d);
    });
    protocolsWindow->newPvButton->click();
    protocolsWindow->newPvButton->click();
    EXPECT_TRUE(ui.done());
}
