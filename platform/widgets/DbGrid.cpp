/*
 * Shows a Dataset in a QTableView. DatasetModel exposes the dataset's rows through the chosen
 * GridColumns, and adds one extra row while an editable dataset is inserting. DbGrid keeps the
 * view's current row and the dataset cursor in step in both directions; syncing_ stops each side
 * from echoing the other. Column widths come from fitColumns until the user resizes a column.
 * Editable grids edit in place through GridEditDelegate, which checks the text against the table's
 * code page and reopens a refused editor with the typed text. commitEditor() and cancelEditor()
 * let the owning form end an open edit.
 */
#include "platform/widgets/DbGrid.h"

#include "platform/widgets/Widgets.h"

#include "core/ColumnFit.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolTip>
#include <climits>
#include <QScrollBar>
#include <algorithm>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <optional>

namespace {
// The in-place editor of an editable grid column: a line edit limited to the field's width.
class GridEditDelegate : public QStyledItemDelegate {
public:
    explicit GridEditDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("InplaceEditor"));
        e->setFrame(false);
        // Only character fields report a width; 0, for other types or unbound columns, leaves the
        // editor's length unlimited.
        const int w = grid_->datasetModel()->fieldWidth(index.column());
        if (w > 0)
            e->setMaxLength(w);
        e->setAccessibleName(grid_->datasetModel()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        // Kept so commitEditor() and cancelEditor() can reach the open editor; the QPointer turns
        // null once the view deletes it.
        editor_ = e;
        return e;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        // reopenText_ is set only after a refused commit. reopening_ covers the first fill during
        // the delayed edit() call, and the "reopened" property covers later refills of that same
        // editor.
        if (reopenText_ && (reopening_ || e->property("reopened").toBool())) {
            // The refused text, kept until the editor hands it over again: the model's own
            // text must not replace it.
            e->setProperty("reopened", true);
            if (e->text() != *reopenText_)
                e->setText(*reopenText_);
        } else {
            e->setText(index.data(Qt::EditRole).toString());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        const QString text = e->text();
        // Cleared first, so a successful commit ends any pending reopen.
        reopenText_.reset();
        if (!check(text, index.column())) {
            // The editor closes after this; it opens again with the typed text.
            reopenText_ = text;
            // The reopen waits one turn of the event loop because the view closes the editor after
            // setModelData returns. The QPointer and the persistent index skip the reopen when the
            // grid or the row is gone by then.
            QPointer<DbGrid> grid = grid_;
            const QPersistentModelIndex at(index);
            QTimer::singleShot(0, grid_, [this, grid, at] {
                if (grid && at.isValid()) {
                    grid->setFocus();
                    reopening_ = true;
                    // With reopening_ set, setEditorData fills the new editor with the refused
                    // text instead of the model's value.
                    grid->edit(at);
                    reopening_ = false;
                }
            });
            return;
        }
        model->setData(index, text, Qt::EditRole);
    }

    // False (and the user told) when `text` holds a character the table cannot store in its
    // own code page.
    bool check(const QString& text, int column) const
    {
        const DatasetModel* model = grid_->datasetModel();
        // An empty message means every character can be stored; the column title names the field
        // in the message.
        const QString error = unstorableTextMessage(model->dataset()->table().codePage(),
                                                    model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), text);
        if (error.isEmpty())
            return true;
        ui().message(error);
        return false;
    }

    QLineEdit* openEditor() const { return editor_; }

private:
    DbGrid* grid_;
    mutable QPointer<QLineEdit> editor_;
    mutable std::optional<QString> reopenText_;
    mutable bool reopening_ = false;
};
}  // namespace

DatasetModel::DatasetModel(Dataset* ds, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), columns_(std::move(columns))
{
    // The model is editable when any column is, and only an editable model shows the insert row.
    for (const auto& c : columns_)
        editable_ = editable_ || c.editable;
    connect(ds_, &Dataset::rowsChanged, this, &DatasetModel::reset);
    connect(ds_, &Dataset::afterOpen, this, &DatasetModel::reset);
    if (editable_) {
        // A reset happens only when Insert state starts or ends, which adds or removes the extra
        // row; other state changes leave the model as it is.
        connect(ds_, &Dataset::stateChanged, this, [this] {
            if ((ds_->state() == Dataset::State::Insert) != insertShown_)
                reset();
        });
    }
    connect(ds_, &Dataset::dataChange, this, [this] {
        // A changed record count needs a full reset; otherwise only the current record's row is
        // repainted, across every column.
        if (ds_->recordCount() != rows_) {
            reset();
        } else if (rows_ > 0) {
            const int r = ds_->recNo();
            if (r >= 0)
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
    });
    reset();
}

void DatasetModel::reset()
{
    beginResetModel();
    fieldIdx_.clear();
    for (const auto& c : columns_)
        fieldIdx_.push_back(ds_->active() ? ds_->fieldIndex(c.field) : -1);
    rows_ = ds_->active() ? ds_->recordCount() : 0;
    insertShown_ = editable_ && ds_->state() == Dataset::State::Insert;
    endResetModel();
}

int DatasetModel::currentRow() const
{
    // While inserting, the current row is the extra one past the stored rows: with rows_ = 5 it is
    // row 5, the sixth shown.
    return insertShown_ ? rows_ : ds_->recNo();
}

int DatasetModel::fieldWidth(int col) const
{
    if (col < 0 || col >= columnCount())
        return 0;
    const int f = fieldIdx_[static_cast<size_t>(col)];
    if (f < 0)
        return 0;
    const DbfField& field = ds_->table().field(f);
    // Only type 'C' fields give an editor limit; any other type returns 0.
    return field.type == 'C' ? field.length : 0;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[static_cast<size_t>(index.column())].editable)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !columns_[static_cast<size_t>(index.column())].editable)
        return false;
    const int f = fieldIdx_[static_cast<size_t>(index.column())];
    if (f < 0 || !ds_->active())
        return false;
    const QString text = value.toString();
    const bool ok = guarded([&] {
        // Editing a row other than the current one first moves the dataset there; the insert row
        // is already the current record.
        if (index.row() != insertRow() && index.row() != ds_->recNo())
            ds_->moveTo(index.row());
        // In Browse state an unchanged value or an empty dataset starts no edit, so a cell left as
        // it was never marks the record modified.
        if (ds_->state() == Dataset::State::Browse && (ds_->isEmpty() || ds_->value(f) == text))
            return;  // nothing typed: no change is started
        // An exception from the move, edit or setValue is caught by guarded, which makes ok false.
        ds_->edit();
        ds_->setValue(columns_[static_cast<size_t>(index.column())].field, text);
    });
    // Emitted even on failure, so the view rereads the stored value instead of keeping the refused
    // text.
    emit dataChanged(index, index);
    return ok;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // One row more than the stored count while the insert row is shown.
    return parent.isValid() ? 0 : rows_ + (insertShown_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // The row being inserted (one past the stored rows) shows what was typed into it.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto col = static_cast<size_t>(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const int f = fieldIdx_[col];
        // The insert row reads the dataset's current record buffer, while stored rows are read by
        // position with valueAt.
        return f < 0 ? QVariant() : QVariant(index.row() == insertRow() ? ds_->value(f) : ds_->valueAt(index.row(), f));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[col].align);
    if (role == Qt::BackgroundRole && columns_[col].background.isValid())
        return columns_[col].background;
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[static_cast<size_t>(section)].title;
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < columnCount())
        return QVariant::fromValue(columns_[static_cast<size_t>(section)].align);
    return QAbstractTableModel::headerData(section, o, role);
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing can be edited until bind() finds an editable column.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected and nothing is edited: Tab leaves the grid for the next control
    // instead of walking its cells (arrows move between rows).
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    // Fixed row height: the font height plus 6 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    setWordWrap(false);
}

void DbGrid::bind(Dataset* ds, std::vector<GridColumn> columns)
{
    model_ = new DatasetModel(ds, std::move(columns), this);
    setModel(model_);
    QHeaderView* header = horizontalHeader();
    wanted_.clear();
    for (int i = 0; i < model_->columnCount(); ++i) {
        const int w = model_->columns()[static_cast<size_t>(i)].width;
        // Each column wants its configured width, or the header default when none is set, and
        // never less than its title needs: width 0, default 100 and title hint 140 give 140.
        wanted_.push_back(std::max(w > 0 ? w : header->defaultSectionSize(), header->sectionSizeHint(i)));
    }
    fitColumnsToRoom();
    // A column the user sizes himself stays as he left it: the grid no longer fits its columns.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        // Resizes made by fitColumnsToRoom run with fitting_ set and do not count as the user's.
        if (!fitting_)
            userSized_ = true;
    });
    if (model_->editable()) {
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
        setItemDelegate(new GridEditDelegate(this));
    }
    // Both a cursor move and a model reset move the selection to the dataset's current row.
    connect(ds, &Dataset::currentRowChanged, this, [this](int) { followCursor(model_->currentRow()); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followCursor(model_->currentRow()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, ds](const QModelIndex& cur) {
                // syncing_ marks selection changes made by followCursor or editCurrent; without it
                // they would move the dataset back onto itself.
                if (syncing_ || !cur.isValid() || !ds->active())
                    return;
                if (!guarded([&] { ds->moveTo(cur.row()); })) {
                    // The pending change could not be posted: the cursor stayed; so does the grid.
                    QTimer::singleShot(0, this, [this] { followCursor(model_->currentRow()); });
                }
            });
}

int DbGrid::chromeWidth() const
{
    // The frame and the vertical scroll bar (counted always: rows may come), the row header.
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        w += verticalHeader()->width();
    return w;
}

QSize DbGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    int columns = 0;
    // Before bind(), or after the user sizes columns, the header's real length is used; otherwise
    // the sum of the wanted widths, so the layout can offer every column its full width.
    if (userSized_ || wanted_.empty())
        columns = horizontalHeader()->length();
    else
        for (int w : wanted_)
            columns += w;
    hint.setWidth(std::max(hint.width(), chromeWidth() + columns));
    return hint;
}

void DbGrid::fitColumnsToRoom()
{
    if (!model_ || userSized_ || wanted_.empty())
        return;
    QHeaderView* header = horizontalHeader();
    std::vector<int> least;
    for (int i = 0; i < static_cast<int>(wanted_.size()); ++i)
        least.push_back(header->sectionSizeHint(i));
    // Before the grid is laid out it has no room of its own yet: the columns take what they want.
    const int room = isVisible() ? width() - chromeWidth() : INT_MAX;
    // The widths come from fitColumns, given each column's wanted and least width and the room
    // inside the frame.
    const std::vector<int> widths = fitColumns(wanted_, least, room);
    // fitting_ stays set while the widths are applied, so the sectionResized handler does not take
    // them for the user's.
    fitting_ = true;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        setColumnWidth(i, widths[static_cast<size_t>(i)]);
    fitting_ = false;
}

void DbGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // The columns are refitted after each resize, until the user sizes one.
    fitColumnsToRoom();
}

bool DbGrid::viewportEvent(QEvent* e)
{
    // A text cut short by its column shows whole in the cell's tool tip.
    if (e->type() == QEvent::ToolTip && model_) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex idx = indexAt(help->pos());
        const QString text = idx.isValid() ? idx.data(Qt::DisplayRole).toString() : QString();
        // The text counts as cut when its width plus 2 × (focus-frame margin + 1) exceeds the
        // column: with a margin of 2 that adds 6 px.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + margin > columnWidth(idx.column()))
            QToolTip::showText(help->globalPos(), plainToolTip(text), viewport(), visualRect(idx));
        else
            QToolTip::hideText();
        // The tool-tip event is consumed in both cases, so the base handling is skipped.
        return true;
    }
    return QTableView::viewportEvent(e);
}

void DbGrid::editCurrent()
{
    if (!model_)
        return;
    const int row = model_->currentRow();
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!model_->columns()[static_cast<size_t>(c)].editable)
            continue;
        // The row is checked only once an editable column is found; with no current record nothing
        // is edited.
        if (row < 0 || row >= model_->rowCount())
            return;
        const QModelIndex idx = model_->index(row, c);
        // Set around the selection change so the connected handler does not move the dataset.
        syncing_ = true;
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
        setFocus();
        edit(idx);
        return;
    }
}

bool DbGrid::commitEditor()
{
    auto* d = dynamic_cast<GridEditDelegate*>(itemDelegate());
    QLineEdit* e = d ? d->openEditor() : nullptr;
    // With no open editor there is nothing to commit, and the caller may go on.
    if (!e || !editing())
        return true;
    // The check runs here too, so a refused text keeps its editor open and focused instead of
    // going through setModelData's delayed reopen.
    if (!d->check(e->text(), currentIndex().column())) {
        e->setFocus();
        return false;
    }
    // These are the signals a delegate emits itself when an edit ends: the text is committed
    // through setModelData, then the editor closes, and NoHint moves to no other cell.
    emit d->commitData(e);
    emit d->closeEditor(e, QAbstractItemDelegate::NoHint);
    return true;
}

void DbGrid::cancelEditor()
{
    auto* d = dynamic_cast<GridEditDelegate*>(itemDelegate());
    QLineEdit* e = d ? d->openEditor() : nullptr;
    if (e && editing())
        emit d->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor leaves the grid as Tab does elsewhere, instead of editing the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // The editor is closed with NoHint first so the view does not open the neighbouring cell,
        // and then the focus moves on.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void DbGrid::followCursor(int row)
{
    if (!model_ || !selectionModel())
        return;
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        // The current column is kept when the row changes, or column 0 when there is none.
        const QModelIndex idx = model_->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    } else {
        // With no valid row (empty or closed dataset) the selection is cleared.
        selectionModel()->clear();
    }
    syncing_ = false;
}

void DbGrid::keyPressEvent(QKeyEvent* e)
{
    // Keys the in-place editor passed on (Enter after it handed its text over) are not the grid's.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter goes to the owning form as a signal and is not passed to the base view.
        emit enterPressed();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        emit escapePressed();
        // The event is ignored after the signal so it still propagates to the parent widget.
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // Emitted after the base handling, so in an editable grid the double click may already have
    // opened the editor.
    emit rowDoubleClicked();
}
