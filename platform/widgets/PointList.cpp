/*
 * Builds a tool bar over a grid bound to one point dataset. It wires the five commands to buttons,
 * grid shortcuts, double-click and Enter, and refreshes button states on the dataset's change,
 * close and row signals. Add and edit take a dialog from the setup, clear it or load it, run the
 * setup's preparation, and show it modally with a store closure that writes the row inside the
 * dialog's OK. Moves exchange the current row with a neighbour through swapWithNeighbour().
 */
#include "platform/widgets/PointList.h"

#include "core/Errors.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PointDialog.h"
#include "platform/widgets/ToolButtons.h"
#include "platform/widgets/UiServices.h"

#include <QHeaderView>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

bool swapWithNeighbour(Dataset& ds, int step)
{
    if (!ds.active() || ds.isEmpty())
        return false;
    const int row = ds.recNo();
    const int other = row + step;
    // Out-of-range moves return false. For example, row 0 with step -1 gives other = -1, and the
    // last row with step +1 gives other = recordCount().
    if (row < 0 || other < 0 || other >= ds.recordCount())
        return false;
    try {
        exchangeRows(ds, row, other);
    } catch (const ChangeNotUndone& e) {
        throw AppError(kSwapNotUndoneMessage + QStringLiteral("\n\n") + e.message());
    } catch (const std::exception& e) {
        throw AppError(kSwapFailedMessage + QStringLiteral("\n\n") + errorText(e));
    }
    return true;
}

PointList::PointList(PointListSetup setup, Dataset* ds, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), ds_(ds)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Command {
        PointCommand command;
        const char* caption;
        const char* mark;
        const char* role;  // the button's object name: the list's name + role
        // References a hint inside setup_, which is initialised before the constructor body runs.
        const QString& hint;
    };
    const Command commands[kPointCommandCount] = {
        {PointCommand::Add, "Dodaj nowy", "+", "AddButton", setup_.addHint},
        {PointCommand::Delete, "Usuń", "−", "DeleteButton", setup_.deleteHint},
        {PointCommand::Edit, "Edycja", "✎", "EditButton", setup_.editHint},
        {PointCommand::Up, "Przesuń w górę", "▲", "UpButton", setup_.upHint},
        {PointCommand::Down, "Przesuń w dół", "▼", "DownButton", setup_.downHint},
    };
    for (const Command& c : commands) {
        // A separator sets the two move buttons apart from the others.
        if (c.command == PointCommand::Up)
            toolBar_->addSeparator();
        // Stored by the enum value, which is the index button() reads.
        buttons_[static_cast<size_t>(c.command)] =
            addTextButton(toolBar_, setup_.name + QString::fromLatin1(c.role),
                          QString::fromUtf8(c.mark) + QLatin1Char(' ') + QString::fromUtf8(c.caption), c.hint,
                          QString::fromUtf8(c.caption));
    }
    grid_ = new DbGrid(this);
    grid_->setObjectName(setup_.name + QStringLiteral("Grid"));
    grid_->bind(ds_, setup_.columns);
    grid_->horizontalHeader()->setSectionsMovable(true);
    box->addWidget(toolBar_);
    box->addWidget(grid_, 1);

    connect(button(PointCommand::Add), &QToolButton::clicked, this, handler([this] { addPoint(); }));
    connect(button(PointCommand::Delete), &QToolButton::clicked, this, handler([this] { deletePoint(); }));
    connect(button(PointCommand::Edit), &QToolButton::clicked, this, handler([this] { editPoint(); }));
    connect(button(PointCommand::Up), &QToolButton::clicked, this, handler([this] { moveUp(); }));
    connect(button(PointCommand::Down), &QToolButton::clicked, this, handler([this] { moveDown(); }));
    // A double click or Enter on an empty list does nothing.
    auto editIfAny = [this] {
        if (ds_->active() && !ds_->isEmpty())
            editPoint();
    };
    connect(grid_, &DbGrid::rowDoubleClicked, this, handler(editIfAny));
    connect(grid_, &DbGrid::enterPressed, this, handler(editIfAny));
    // WidgetShortcut: the keys act only while the grid has focus.
    auto key = [this](QKeySequence seq, std::function<void()> f) {
        auto* s = new QShortcut(seq, grid_);
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, handler(std::move(f)));
    };
    key(QKeySequence(Qt::Key_Insert), [this] { addPoint(); });
    // Delete checks the button. Insert relies on addPoint()'s own check, and the moves rely on
    // swapWithNeighbour()'s bounds.
    key(QKeySequence(Qt::Key_Delete), [this] {
        if (button(PointCommand::Delete)->isEnabled())
            deletePoint();
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveUp(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveDown(); });

    connect(ds_, &Dataset::dataChange, this, [this] { updateButtons(); });
    connect(ds_, &Dataset::afterClose, this, [this] { updateButtons(); });
    connect(ds_, &Dataset::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

QToolButton* PointList::addButton(const QString& objectName, const QString& caption, const QString& hint)
{
    // Each extra button is preceded by its own separator.
    toolBar_->addSeparator();
    return addTextButton(toolBar_, objectName, caption, hint, caption);
}

void PointList::updateButtons()
{
    // A table that could not be opened takes no point, nor anything else from the tool bar.
    toolBar_->setEnabled(ds_->active());
    const bool any = ds_->active() && !ds_->isEmpty();
    for (PointCommand c : {PointCommand::Delete, PointCommand::Edit, PointCommand::Up, PointCommand::Down})
        button(c)->setEnabled(any);
    if (any) {
        // With three rows, recNo 0 disables Up and recNo 2 disables Down. A single row disables
        // both.
        if (ds_->recNo() <= 0)
            button(PointCommand::Up)->setEnabled(false);
        if (ds_->recNo() >= ds_->recordCount() - 1)
            button(PointCommand::Down)->setEnabled(false);
    }
}

void PointList::addPoint()
{
    // The Add button is not in the loop above. It reads disabled when the tool bar is, which
    // happens while the table is closed.
    if (!button(PointCommand::Add)->isEnabled())
        return;
    PointDialog* d = setup_.dialog();
    d->setWindowTitle(setup_.newCaption);
    d->setTable(ds_);
    d->clearFields();
    if (setup_.prepareNew)
        setup_.prepareNew(d);
    // Run again because prepareNew may have filled controls.
    d->updateOkButton();
    showAndStore(d, true);
}

void PointList::showAndStore(PointDialog* d, bool append)
{
    // The point is stored inside the dialog's OK: a store that fails keeps the dialog open with
    // everything typed.
    d->setStore([this, d, append] { ds_->writeRow(append, [&] { d->saveTo(*ds_); }); });
    ui().showModal(d);
    // Cleared after the modal dialog returns, so the dialog keeps no closure bound to this list.
    d->setStore(nullptr);
}

void PointList::editPoint()
{
    if (!ds_->active() || ds_->isEmpty())
        return;
    PointDialog* d = setup_.dialog();
    d->setWindowTitle(setup_.editCaption);
    d->setTable(ds_);
    d->loadFrom(*ds_);
    if (setup_.prepareEdit)
        setup_.prepareEdit(d);
    d->updateOkButton();
    showAndStore(d, false);
}

void PointList::deletePoint()
{
    if (!ds_->active() || ds_->isEmpty())
        return;
    if (ui().question(setup_.deleteQuestion(*ds_)) != UiServices::Answer::Yes)
        return;
    ds_->remove();
}

void PointList::move(int step)
{
    swapWithNeighbour(*ds_, step);
    // The cursor has moved to the other row, so the Up and Down states may change.
    updateButtons();
}

void PointList::moveUp() { move(-1); }
void PointList::moveDown() { move(+1); }
