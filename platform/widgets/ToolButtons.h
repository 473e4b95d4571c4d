// The numbered text buttons of a window's tool bar ("ToolButton<n>"), in the order they were
// added: Tab goes along them in that order, a button added later still right after the last.
#pragma once
#include <QString>
#include <utility>
#include <vector>

class QToolBar;
class QToolButton;
class QWidget;

// A window's tool bar of text buttons ("ToolBar1" unless named otherwise).
QToolBar* textToolBar(QWidget* parent, const QString& objectName = QStringLiteral("ToolBar1"));

class ToolButtons {
public:
    // Button `n` with `caption` (also its accessible name) and `hint`, after the others.
    QToolButton* add(QToolBar* bar, int n, const QString& caption, const QString& hint);
    // Button `n`, or null.
    QToolButton* find(int n) const;

private:
    std::vector<std::pair<int, QToolButton*>> buttons_;
};
