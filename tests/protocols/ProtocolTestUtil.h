// Helpers for the protocol windows' tests.
#pragma once
#include "masterdata/RegisterTestUtil.h"
#include "platform/data/IniFile.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "protocols/PvProtocolEditor.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

// One of the two protocol editors as a test walks both: its name in the trace, the editor's
// object name, the editor, and the register's button that opens a new protocol in it.
struct EditorKind {
    const char* name;
    const char* editorName;
    ProtocolEditor* (*editor)();
    QToolButton* (*newButton)();
};
inline const EditorKind kHouseEditor = {"house", "HouseProtocolEditor",
                                        [] { return static_cast<ProtocolEditor*>(houseProtocolEditor); },
                                        [] { return protocolsWindow->newHouseButton; }};
inline const EditorKind kPvEditor = {"photovoltaic", "PvProtocolEditor",
                                     [] { return static_cast<ProtocolEditor*>(pvProtocolEditor); },
                                     [] { return protocolsWindow->newPvButton; }};

inline int thisYear() { return QDate::currentDate().year(); }
inline QString numberOf(int n) { return QStringLiteral("%1-%2").arg(n).arg(thisYear()); }

// The fields of a table as python3-dbfread reads them: [[name, type, length], ...].
inline QJsonArray tableFields(const QString& dbfPath)
{
    return QJsonDocument::fromJson(dbfreadJson(dbfPath).toUtf8()).object()["fields"].toArray();
}

inline void writeCounter(const QString& iniPath, int no, int year)
{
    QDir().mkpath(QFileInfo(iniPath).path());
    IniFile ini(iniPath);
    ini.writeInteger("PN", "No", no);
    ini.writeInteger("PN", "NoY", year);
    ini.save();
}

inline std::pair<int, int> readCounter(const QString& iniPath)
{
    IniFile ini(iniPath);
    return {ini.readInteger("PN", "No", -1), ini.readInteger("PN", "NoY", -1)};
}

// Shows a modal dialog as the user sees it (active window), for real focus moves.
inline void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Tab from the focused widget; returns the widget that has the focus afterwards.
inline QWidget* tab(bool back = false)
{
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
}

// A new protocol opened by `newButton`: its editor (object name `editorName`) is shown as the
// user sees it, the boxes `ticked` gives are ticked, and `inEditor` ends it (its result is the
// editor's). Every answer `ui` was given must have been used by then.
inline void inNewProtocol(ScriptedUi& ui, const char* editorName, QToolButton* newButton,
                          const std::function<int(QDialog*)>& inEditor,
                          const std::function<std::vector<QCheckBox*>()>& ticked = {})
{
    ui.expectModal(editorName, [inEditor, ticked](QDialog* d) {
        showActive(d);
        if (ticked)
            for (QCheckBox* c : ticked())
                c->setChecked(true);
        return inEditor(d);
    });
    newButton->click();
    EXPECT_TRUE(ui.done());
}
