// A list of measured points on a protocol page: a tool bar ("Dodaj nowy", "Usuń", "Edycja",
// "Przesuń w górę", "Przesuń w dół") over a read-only grid of one point table, with add and
// edit through a point dialog. Every list of both protocol editors is a configuration of it.
//
// Contract:
// - Button states follow the table: with no row, delete, edit and both moves are disabled;
//   otherwise enabled, except up on the first row and down on the last. Add is enabled while
//   the table is open (a table that could not be opened takes no point).
// - Add: caption, the dialog cleared, prepareNew, shown modally; its OK appends a row with
//   every control's text and posts it. Edit: caption, the dialog loaded from the current row,
//   prepareEdit, shown; its OK gives the row every control's text. Cancel writes nothing. A
//   failed write leaves the row as it was (the change is cancelled), shows the error and keeps
//   the dialog open with everything typed.
// - Delete: the setup's question for the current row; only Yes removes it.
// - Move: the current row and its neighbour exchange all their fields (swapWithNeighbour); the
//   moved row stays selected.
// - Keys in the grid: Enter or a double click edits (nothing on an empty list), Insert adds,
//   Delete deletes, Ctrl+Up and Ctrl+Down move.
#pragma once
#include "platform/widgets/DbGrid.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class Dataset;
class PointDialog;
class QToolBar;
class QToolButton;

// Exchanges the contents of the current visible row and the row `step` (-1 or +1) away, as one
// change recorded in the journal (exchangeRows, platform/data/ChangeJournal.h), so that a crash
// at any write leaves both entries there; the cursor ends on the other row (the moved contents).
// False, nothing changed, when there is no such row. When a write fails, what was written is
// put back and an AppError says that the order is unchanged (or, when even that failed, that
// the next start puts it back).
bool swapWithNeighbour(Dataset& ds, int step);

inline const QString kSwapFailedMessage =
    QStringLiteral("Nie udało się przesunąć wpisu; kolejność na liście nie została zmieniona.");
inline const QString kSwapNotUndoneMessage =
    QStringLiteral("Nie udało się przesunąć wpisu ani przywrócić poprzedniej kolejności; program przywróci ją "
                   "przy następnym uruchomieniu.");

// The commands of a list's tool bar, in its order.
enum class PointCommand { Add, Delete, Edit, Up, Down };
inline constexpr int kPointCommandCount = 5;

struct PointListSetup {
    // What the list holds ("insulation"): the grid is "<name>Grid", the buttons "<name>AddButton",
    // "<name>DeleteButton", "<name>EditButton", "<name>UpButton" and "<name>DownButton".
    QString name;
    std::vector<GridColumn> columns;
    // The buttons' hints.
    QString addHint = QStringLiteral("Dodaj nowy punkt");
    QString deleteHint = QStringLiteral("Usuń z tabeli");
    QString editHint = QStringLiteral("Edycja punktu");
    QString upHint = QStringLiteral("Przesuń wpis w górę");
    QString downHint = QStringLiteral("Przesuń wpis w dół");
    QString newCaption, editCaption;
    std::function<QString(const Dataset&)> deleteQuestion;
    std::function<PointDialog*()> dialog;
    std::function<void(PointDialog*)> prepareNew;   // after the dialog was cleared
    std::function<void(PointDialog*)> prepareEdit;  // after the dialog was loaded
};

class PointList : public QWidget {
    Q_OBJECT
public:
    PointList(PointListSetup setup, Dataset* ds, QWidget* parent = nullptr);

    Dataset* dataset() const { return ds_; }
    DbGrid* grid() const { return grid_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolButton* button(PointCommand command) const { return buttons_[static_cast<size_t>(command)]; }
    // Adds another button (object name `objectName`) after the five.
    QToolButton* addButton(const QString& objectName, const QString& caption, const QString& hint);

    void addPoint();
    void editPoint();
    void deletePoint();
    void moveUp();
    void moveDown();
    void updateButtons();  // button states

private:
    void move(int step);
    void showAndStore(PointDialog* d, bool append);
    PointListSetup setup_;
    Dataset* ds_;
    DbGrid* grid_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::array<QToolButton*, kPointCommandCount> buttons_ = {};
};
