// The data-aware grid: a QTableView over a Dataset. The model answers from the dataset's
// visible records without moving the cursor; the current row follows the cursor and a click
// moves the cursor. Read-only, whole-row selection; Tab and Shift+Tab leave the grid. Each
// column is at least as wide as its title.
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
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset* ds, std::vector<GridColumn> columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const std::vector<GridColumn>& columns() const { return columns_; }
    Dataset* dataset() const { return ds_; }

private:
    void reset();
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

signals:
    void enterPressed();
    void escapePressed();
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void followCursor(int row);
    DatasetModel* model_ = nullptr;
    bool syncing_ = false;
};
