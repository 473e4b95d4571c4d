#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/PvProtocolEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Tab from the last network field goes through the editor's scope (ticking a box on the way)
// and then to Drukuj, not to Anuluj first.
class ProtocolTabOrderTest : public AppTest {
protected:
    static QString walk(QWidget* window, QWidget* start, int steps)
    {
        showActive(window);
        start->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
            if (auto* box = qobject_cast<QCheckBox*>(QApplication::focusWidget()))
                QTest::keyClick(box, Qt::Key_Space);  // ticked: a result list next to it opens
        }
        window->hide();
        return seen.join(' ');
    }
};

TEST_F(ProtocolTabOrderTest, HouseEditorScopeBeforePrint)
{
    EXPECT_EQ(walk(houseProtocolEditor, houseProtocolEditor->disconnectionTimeEdit, 5), "insulationCheck shockProtectionCheck rcdCheck earthingCheck printButton");
}

TEST_F(ProtocolTabOrderTest, PvEditorScopeBeforePrint)
{
    EXPECT_EQ(walk(pvProtocolEditor, pvProtocolEditor->disconnectionTimeEdit, 20),
              "invertersCheck dcConnectionsCheck dcConnectionsResultCombo dcSurgeProtectionCheck dcSurgeProtectionResultCombo acConnectionsCheck acConnectionsResultCombo acSurgeProtectionCheck acSurgeProtectionResultCombo "
              "markingCheck markingResultCombo bondingContinuityCheck bondingContinuityResultCombo dcInsulationCheck dcFireSwitchCheck acInsulationCheck acShockProtectionCheck acRcdCheck "
              "acEarthingCheck printButton");
}
