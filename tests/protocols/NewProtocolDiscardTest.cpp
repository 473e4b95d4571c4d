// Esc, Anuluj or the close box on a new protocol with work in it ask before the protocol (its
// folder and every point) is dropped; with nothing entered it goes at once.
#include "platform/widgets/PointList.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/InsulationPointDialog.h"
#include "protocols/PvProtocolEditor.h"
#include "protocols/FireSwitchPointDialog.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace {
enum class Way { Esc, Cancel, CloseBox };

// Leaves the shown editor as the user does.
void leave(QDialog* d, Way way)
{
    switch (way) {
    case Way::Esc: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case Way::Cancel: QTest::mouseClick(d->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); break;
    case Way::CloseBox: d->close(); break;
    }
}
}  // namespace

class NewProtocolDiscardTest : public AppTest {
protected:
    QString folder(const char* kind) const { return path(QString::fromUtf8(kind) + "/" + numberOf(1)); }
};

// A point entered: the question comes whichever way the editor is left; No keeps the editor
// open with the point, Yes removes the protocol.
TEST_F(NewProtocolDiscardTest, HousePointEnteredAsksFirst)
{
    for (Way way : {Way::Esc, Way::Cancel, Way::CloseBox}) {
        ScriptedUi ui;
        ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
            showActive(d);
            ui.expectModal("InsulationPointDialog", [](QDialog* p) {
                insulationPointDialog->pointNameEdit->setText("KUCHNIA");
                return pressOk(p);
            });
            houseProtocolEditor->insulationCheck->setChecked(true);
            houseProtocolEditor->insulationList->button(PointCommand::Add)->click();
            houseProtocolEditor->insulationCheck->setChecked(false);  // the page hidden: its points still count
            ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::No);
            leave(d, way);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(tableRows(folder("protokoły") + "/rio.dbf").size(), 1);
            ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
            leave(d, way);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        protocolsWindow->newHouseProtocol();
        EXPECT_TRUE(ui.done()) << int(way);
        EXPECT_FALSE(QFileInfo::exists(folder("protokoły"))) << int(way);
        EXPECT_EQ(tableRows(path("protokoły/protokoły.dbf")).size(), 0);
    }
}

// Header text typed into the photovoltaic editor counts as work; nothing entered does not.
TEST_F(NewProtocolDiscardTest, PvHeaderTextAsksNothingEnteredDoesNot)
{
    ScriptedUi ui;
    ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
        showActive(d);
        pvProtocolEditor->objectEdit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(pvProtocolEditor->objectEdit, "DOM");
        ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::No);
        leave(d, Way::Esc);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(QFileInfo::exists(folder("protokoły_pv")));
        ui.expectQuestion(kDiscardNewProtocolQuestion, UiServices::Answer::Yes);
        leave(d, Way::CloseBox);
        return -1;
    });
    protocolsWindow->newPvProtocol();
    EXPECT_TRUE(ui.done());
    EXPECT_FALSE(QFileInfo::exists(folder("protokoły_pv")));

    // Opened and left untouched: no question, nothing left behind.
    for (Way way : {Way::Esc, Way::Cancel, Way::CloseBox}) {
        ui.expectModal("PvProtocolEditor", [&](QDialog* d) {
            showActive(d);
            leave(d, way);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        protocolsWindow->newPvProtocol();
        EXPECT_TRUE(ui.done()) << int(way);
        EXPECT_FALSE(QFileInfo::exists(folder("protokoły_pv"))) << int(way);
    }
}

// A confirmed protocol opened again is no new protocol: Esc closes it without a question.
TEST_F(NewProtocolDiscardTest, ExistingProtocolClosesWithoutAsking)
{
    ScriptedUi ui;
    ui.expectModal("HouseProtocolEditor", [](QDialog* d) {
        houseProtocolEditor->ownersEdit->setText("KOWALSKI JAN");
        return pressOk(d);
    });
    protocolsWindow->newHouseProtocol();
    ui.expectModal("HouseProtocolEditor", [&](QDialog* d) {
        showActive(d);
        houseProtocolEditor->ownersEdit->setText("NOWAK");
        leave(d, Way::Esc);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    protocolsWindow->openHouseProtocol();
    EXPECT_TRUE(ui.done());
    EXPECT_TRUE(QFileInfo::exists(folder("protokoły")));
    EXPECT_EQ(tableRows(path("protokoły/protokoły.dbf"))[0].toObject()["_name"].toString(), "KOWALSKI JAN");
}
