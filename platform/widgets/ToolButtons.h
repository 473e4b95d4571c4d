// The text buttons of a window's tool bar, each with its object name ("printButton"), in the
// order they were added: Tab goes along them in that order, a button added later still right
// after the last. Windows keep the buttons they use again in members.
#pragma once
#include <QString>

class QToolBar;
class QToolButton;
class QWidget;

// A window's tool bar of text buttons ("toolBar" unless named otherwise).
QToolBar* textToolBar(QWidget* parent, const QString& objectName = QStringLiteral("toolBar"));

// A text button `objectName` showing `caption`, with `hint` as its tool tip, added to `bar` after
// what the bar holds. `accessibleName` is set unless it is null (a caption with a mnemonic, such
// as "&Dodaj", then gives no accessible name of its own).
QToolButton* addTextButton(QToolBar* bar, const QString& objectName, const QString& caption, const QString& hint,
                           const QString& accessibleName);

class ToolButtons {
public:
    // Button `objectName` with `caption` (also its accessible name) and `hint`, after the others.
    QToolButton* add(QToolBar* bar, const QString& objectName, const QString& caption, const QString& hint);

private:
    QToolButton* last_ = nullptr;  // Tab goes from it to the next button added
};
