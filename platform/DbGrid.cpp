/*
 * Adapts a Dataset to Qt's model/view. DatasetModel caches the field index of each column and the
 * record count, and answers cells by row number through valueAt. It rebuilds that cache on
 * rowsChanged, afterOpen, or any dataChange that alters the count. DbGrid binds a model, sizes the
 * columns, and keeps the view's current row and the dataset cursor in step in both directions.
 * Enter, Escape and double clicks leave the grid as signals for the owning window.
 */
#include "platform/DbGrid.h"

#include "platform/Dataset.h"
#include "platform/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

DatasetModel::DatasetModel(Dataset* ds, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), columns_(std::move(columns))
{
    connect(ds_, &Dataset::rowsChanged, this, &DatasetModel::reset);
    connect(ds_, &Dataset::afterOpen, this, &DatasetModel::reset);
    connect(ds_, &Dataset::dataChange, this, [this] {
        // A changed count, such as 10 records becoming 11 after an insert, needs a full reset;
        // with the same count only the cursor's row is repainted, and no row at all when recNo is
        // below zero.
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
    // Field indexes are looked up again on every reset, so a reopened dataset's layout is used.
    // While the dataset is closed, every column maps to -1 and the model reports zero rows.
    fieldIdx_.clear();
    for (const auto& c : columns_)
        fieldIdx_.push_back(ds_->active() ? ds_->fieldIndex(c.field) : -1);
    rows_ = ds_->active() ? ds_->recordCount() : 0;
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    const auto col = static_cast<size_t>(index.column());
    if (role == Qt::DisplayRole) {
        const int f = fieldIdx_[col];
        // A column whose field was not found (index -1) shows an empty cell and never calls
        // valueAt.
        return f < 0 ? QVariant() : QVariant(ds_->valueAt(index.row(), f));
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
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected and nothing is edited: Tab leaves the grid for the next control
    // instead of walking its cells (arrows move between rows).
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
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
    for (int i = 0; i < model_->columnCount(); ++i) {
        const int w = model_->columns()[static_cast<size_t>(i)].width;
        // The width is the configured one, or the header default when it is 0, but never less than
        // the title's size hint: width 90 with a title needing 120 px gives 120.
        setColumnWidth(i, std::max(w > 0 ? w : header->defaultSectionSize(), header->sectionSizeHint(i)));
    }
    connect(ds, &Dataset::currentRowChanged, this, &DbGrid::followCursor);
    // A model reset clears the view's current index, so the selection is put back on the cursor's
    // row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this, ds] { followCursor(ds->recNo()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, ds](const QModelIndex& cur) {
                // syncing_ is true while followCursor moves the selection, so that change does not
                // move the dataset cursor a second time.
                if (syncing_ || !cur.isValid() || !ds->active())
                    return;
                guarded([&] { ds->moveTo(cur.row()); });
            });
}

QSize DbGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    // Both frame edges, every column width and room for a vertical scroll bar; the row header adds
    // its width only when it is shown.
    int w = 2 * frameWidth() + horizontalHeader()->length() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        w += verticalHeader()->width();
    hint.setWidth(std::max(hint.width(), w));
    return hint;
}

void DbGrid::followCursor(int row)
{
    if (!model_ || !selectionModel())
        return;
    syncing_ = true;
    // An out-of-range row, such as -1 for no cursor, clears the selection. Otherwise the current
    // column is kept (0 when there is none) and the row is scrolled into view.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex idx = model_->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    } else {
        selectionModel()->clear();
    }
    syncing_ = false;
}

void DbGrid::keyPressEvent(QKeyEvent* e)
{
    // Enter never reaches the base class, so it acts only through enterPressed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        emit escapePressed();
        // After the signal the event is ignored, so it still propagates to the parent widget.
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The signal goes out only after the base class has handled the double click.
    QTableView::mouseDoubleClickEvent(e);
    emit rowDoubleClicked();
}
