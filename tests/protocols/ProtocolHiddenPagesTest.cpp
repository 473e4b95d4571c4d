// A list page of a protocol editor shows exactly while its box is ticked: Ctrl+Tab and its
// kin walk only the shown tabs, and no key, click or call makes an unticked list's page
// current, so no point can be added to it.
#include "platform/widgets/PointList.h"
#include "platform/widgets/WrappingTabBar.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QToolButton>

namespace {
struct Kind : EditorKind {
    // Two list pages ticked, two left unticked (their lists and pages).
    std::vector<QCheckBox*> (*ticked)();
    std::vector<PointList*> (*untickedLists)();
    std::vector<QWidget*> (*untickedPages)();
};

const Kind kKinds[] = {
    {kHouseEditor,
     [] { return std::vector<QCheckBox*>{houseProtocolEditor->insulationCheck, houseProtocolEditor->rcdCheck}; },
     [] { return std::vector<PointList*>{houseProtocolEditor->shockProtectionList, houseProtocolEditor->earthingList}; },
     [] { return std::vector<QWidget*>{houseProtocolEditor->shockProtectionTab, houseProtocolEditor->earthingTab}; }},
    {kPvEditor,
     [] { return std::vector<QCheckBox*>{pvProtocolEditor->invertersCheck, pvProtocolEditor->dcInsulationCheck, pvProtocolEditor->dcFireSwitchCheck,
                                         pvProtocolEditor->acInsulationCheck, pvProtocolEditor->acRcdCheck}; },
     [] { return std::vector<PointList*>{pvProtocolEditor->acShockProtectionList, pvProtocolEditor->acEarthingList}; },
     [] { return std::vector<QWidget*>{pvProtocolEditor->acShockProtectionTab, pvProtocolEditor->acEarthingTab}; }},
};

// The current tab after each of `presses` presses of `key` with `mods` in the focused widget.
std::vector<int> walk(QTabWidget* tabs, Qt::Key key, Qt::KeyboardModifiers mods, int presses)
{
    std::vector<int> seen;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        seen.push_back(tabs->currentIndex());
    }
    return seen;
}

// The shown tabs from the header on, `presses` steps forward (or back), round.
std::vector<int> shownWalk(QTabWidget* tabs, bool back, int presses)
{
    std::vector<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown.push_back(i);
    std::vector<int> out;
    const int n = static_cast<int>(shown.size());
    for (int k = 1; k <= presses; ++k)
        out.push_back(shown[static_cast<size_t>(((back ? -k : k) % n + n) % n)]);
    return out;
}
}  // namespace

class ProtocolHiddenPagesTest : public AppTest {};

TEST_F(ProtocolHiddenPagesTest, CtrlTabFromTheHeaderVisitsOnlyShownTabs)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        ScriptedUi ui;
        inNewProtocol(ui, k.editorName, k.newButton(), [&](QDialog* d) {
            ProtocolEditor* e = k.editor();
            QTabWidget* tabs = e->pageTabs;
            const int presses = tabs->count() + 2;
            struct Key {
                Qt::Key key;
                Qt::KeyboardModifiers mods;
                bool back;
            };
            for (const Key& key : {Key{Qt::Key_Tab, Qt::ControlModifier, false}, Key{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true},
                                   Key{Qt::Key_PageDown, Qt::ControlModifier, false}, Key{Qt::Key_PageUp, Qt::ControlModifier, true}}) {
                SCOPED_TRACE(QKeySequence(key.key | key.mods).toString().toStdString());
                tabs->setCurrentIndex(0);
                e->firmNameEdit->setFocus(Qt::MouseFocusReason);
                EXPECT_EQ(walk(tabs, key.key, key.mods, presses), shownWalk(tabs, key.back, presses));
            }
            ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
            return cancelDialog(d);
        }, k.ticked);
    }
}

TEST_F(ProtocolHiddenPagesTest, AnUntickedListsPageNeverShowsAndTakesNoPoint)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        ScriptedUi ui;  // no point dialog may open
        inNewProtocol(ui, k.editorName, k.newButton(), [&](QDialog* d) {
            ProtocolEditor* e = k.editor();
            QTabWidget* tabs = e->pageTabs;
            tabs->setCurrentIndex(0);
            for (QWidget* page : k.untickedPages()) {
                // Asked for from the code, by a click where its tab would be, by the keys.
                tabs->setCurrentWidget(page);
                EXPECT_EQ(tabs->currentIndex(), 0);
                EXPECT_FALSE(page->isVisible());
            }
            auto* rows = static_cast<WrappingTabWidget*>(tabs)->rows();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(i).center());
            e->firmNameEdit->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 2 * tabs->count(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                for (PointList* list : k.untickedLists()) {
                    QToolButton* add = list->button(PointCommand::Add);
                    EXPECT_FALSE(add->isVisible());
                    if (add->isVisible())  // only a button in sight can be clicked
                        QTest::mouseClick(add, Qt::LeftButton);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
                }
            }
            for (PointList* list : k.untickedLists())
                EXPECT_TRUE(!list->dataset()->active() || list->dataset()->isEmpty());
            ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
            return cancelDialog(d);
        }, k.ticked);
    }
}
