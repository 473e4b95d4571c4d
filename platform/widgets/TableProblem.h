// A window whose table cannot be opened (damaged, cut short, of a foreign layout, its memo file
// missing) goes on without it: the user hears of it once, when the window opens the table; the
// window then shows the problem in its problem label each time it opens and offers nothing
// that would write to the table; every other window works.
#pragma once
#include "platform/data/DbfTable.h"

#include <QString>

class Dataset;
class QLabel;
class QWidget;

// The label that shows a table's problem (plain text, red on pink), hidden until there is one.
QLabel* tableProblemLabel(QWidget* parent, const QString& objectName = QStringLiteral("ProblemLabel"));

// "Okno „<caption>” pokaże tylko ten komunikat; pozostałe okna działają."
QString onlyThisWindowAffected(const QString& caption);

// Opens `ds` at `path` through openTableChecked (against `layout` when given). When the table
// cannot be opened, the user is told what is wrong, then `consequence`; `label` (when given)
// shows the problem from then on. Returns whether the table is open.
bool openWindowTable(Dataset& ds, const QString& path, const QString& consequence, QLabel* label = nullptr,
                     const TableLayout* layout = nullptr);

// Why `ds` is not open (its open error); empty while it is open.
QString tableProblem(const Dataset& ds);
// Shows the problem of `ds` in `label`, or hides the label while there is none.
void showTableProblem(QLabel* label, const Dataset& ds);
