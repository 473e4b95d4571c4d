// The data-aware grid: a QTableView over a Dataset. The model answers from the dataset's
// visible records without moving the cursor; the current row follows the cursor and a click
// moves the cursor. Whole-row selection; Tab and Shift+Tab leave the grid. Each column is at
// least as wide as its title. A grid narrower than its columns' widths narrows them (never below
// their titles) so that every column shows, until the user sizes a column himself; a text cut
// short by its column shows whole in the cell's tool tip.
//
// Read-only unless a column is marked editable. Then:
// - typing, F2 or a double click opens an in-place editor on that column, limited to the
//   field's width; Enter or leaving the cell puts the text into the dataset's change buffer
//   (edit, then the field set); Esc in the editor drops what was typed in it. The change is
//   posted as the dataset posts it (another row chosen, or the window's own OK).
// - a text with a character the table cannot store is refused with a message naming the
//   character, and the editor opens again with the typed text.
// - a new record being inserted shows as the last row (where it will be stored) until it is
//   posted or dropped.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <vector>

class Dataset;

struct GridColumn {
    QString field;
    QString title;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;  // pixels; 0 leaves the view's default; never narrower than the title
    QColor background = {};  // cell background of the column; invalid: the grid's own
    bool editable = false;   // edited in place (see above)
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset* ds, std::vector<GridColumn> columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    const std::vector<GridColumn>& columns() const { return columns_; }
    Dataset* dataset() const { return ds_; }
    bool editable() const { return editable_; }
    // The row of the record being inserted; -1 when none is shown.
    int insertRow() const { return insertShown_ ? rows_ : -1; }
    // The grid row of the dataset's current record (the insert row while inserting).
    int currentRow() const;
    // Storage width in characters of the field under column `col` (0: no limit known).
    int fieldWidth(int col) const;

private:
    void reset();
    bool editable_ = false;
    bool insertShown_ = false;
    Dataset* ds_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIdx_;
    int rows_ = 0;
};

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    void bind(Dataset* ds, std::vector<GridColumn> columns);
    DatasetModel* datasetModel() const { return model_; }
    // Wide enough to show every column whole, without a horizontal scroll bar.
    QSize sizeHint() const override;
    // Opens the in-place editor on the current row's first editable column.
    void editCurrent();
    // Puts an open in-place editor's text into the dataset (false when it was refused), or
    // closes it dropping the text.
    bool commitEditor();
    void cancelEditor();
    bool editing() const { return state() == QAbstractItemView::EditingState; }

signals:
    void enterPressed();
    void escapePressed();
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void followCursor(int row);
    int chromeWidth() const;
    void fitColumnsToRoom();
    DatasetModel* model_ = nullptr;
    std::vector<int> wanted_;  // the columns' widths as given (at least their titles)
    bool fitting_ = false;
    bool userSized_ = false;
    bool syncing_ = false;
};
