// The dates of a protocol, in both editors: a new protocol opens with both empty; a day chosen
// in the calendar or a date typed is enough for OK and is stored as shown, the other date empty;
// the dates alone are no work to lose on leaving; a stored protocol opens with its stored dates.
#include "platform/widgets/DateEdit.h"
#include "protocols/ProtocolTestUtil.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "support/ScriptedUi.h"

#include <QPushButton>
#include <QToolButton>

namespace {
struct Kind : EditorKind {
    QToolButton* (*editButton)();
    const char* registerFile;
    QLineEdit* ProtocolEditor::*town;  // the box before "Data" in the Tab order
};

const Kind kKinds[] = {
    {kHouseEditor, [] { return protocolsWindow->openHouseButton; }, "protokoły/protokoły.dbf", &ProtocolEditor::townEdit},
    {kPvEditor, [] { return protocolsWindow->openPvButton; }, "protokoły_pv/protokoły_pv.dbf", &ProtocolEditor::townEdit},
};

QString dayText(const QDate& d) { return d.toString("dd.MM.yyyy"); }
}  // namespace

class ProtocolDatesTest : public AppTest {};

TEST_F(ProtocolDatesTest, NewProtocolDatesStartEmptyAndADateTypedOrChosenIsEnoughForOk)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        ScriptedUi ui;
        // A day chosen in the calendar of "Data przeprowadzonych badań" enables OK; leaving
        // with only that asks nothing.
        inNewProtocol(ui, k.editorName, k.newButton(), [&](QDialog* d) {
            DateEdit* date = k.editor()->protocolDateEdit;
            DateEdit* measured = k.editor()->measurementDateEdit;
            EXPECT_EQ(date->dateText(), "");
            EXPECT_EQ(measured->dateText(), "");
            EXPECT_EQ(date->text().trimmed(), "");
            EXPECT_EQ(measured->text().trimmed(), "");
            EXPECT_FALSE(k.editor()->okButton->isEnabled());
            QTest::mouseClick(measured, Qt::LeftButton, {}, QPoint(measured->width() - 8, measured->height() / 2));
            EXPECT_NE(QApplication::activePopupWidget(), nullptr);  // the calendar, on today
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(measured->dateText(), dayText(QDate::currentDate().addDays(1)));
            EXPECT_EQ(date->dateText(), "");
            EXPECT_TRUE(k.editor()->okButton->isEnabled());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        EXPECT_EQ(tableRows(path(k.registerFile)).size(), 0);

        // A date typed into "Data" enables OK and is stored; the other date is stored empty.
        inNewProtocol(ui, k.editorName, k.newButton(), [&](QDialog* d) {
            DateEdit* date = k.editor()->protocolDateEdit;
            (k.editor()->*k.town)->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 5 && QApplication::focusWidget() != date; ++i)
                tab();
            EXPECT_EQ(QApplication::focusWidget(), date);
            QTest::keyClicks(date, "abc;<<<");  // no date: nothing taken
            EXPECT_EQ(date->dateText(), "");
            EXPECT_FALSE(k.editor()->okButton->isEnabled());
            QTest::keyClicks(date, "05032026");
            EXPECT_EQ(date->dateText(), "05.03.2026");
            EXPECT_TRUE(k.editor()->okButton->isEnabled());
            return pressOk(d);
        });
        const QJsonArray rows = tableRows(path(k.registerFile));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].toObject()["_date"].toString(), "05.03.2026");
        EXPECT_EQ(rows[0].toObject()["_dat_bad"].toString(), "");

        // Opened again: the stored date, the empty one empty, and nothing to tell.
        ui.expectModal(k.editorName, [&](QDialog* d) {
            EXPECT_EQ(k.editor()->protocolDateEdit->dateText(), "05.03.2026");
            EXPECT_EQ(k.editor()->measurementDateEdit->dateText(), "");
            EXPECT_TRUE(k.editor()->okButton->isEnabled());
            return cancelDialog(d);
        });
        k.editButton()->click();
        EXPECT_TRUE(ui.done());
    }
}
