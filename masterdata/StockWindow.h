// The stock register "Magazyn" over datafile/materiały.dbf, open from start-up to exit: the
// list with its search, the material editor for adds and edits (keys "MAG-n-MAG" counted in
// datafile/mn.ini), quantity changes, the picture and description of the current material,
// web searches, the printed list (lrfs/magazyn.lrf) and the material chooser of other windows.
//
// The material chooser (job materials, orders, valuation requests, offers):
//
//     if (!stockWindow->chooseMaterial())            // or chooseMaterial(key) to open on a row
//         return;                              // anything but OK: no choice
//     const QString key = stockWindow->listTable->value("_klucz");   // the chosen row is current
//     const Decimal inStock = stockWindow->quantity();
//     ...
//     stockWindow->setQuantity(inStock - taken);     // written and posted at once
//
// chooseMaterial empties the search box and switches the filter off first, so the whole
// stock is offered; it returns true only for OK with a row (result 1), and the chosen
// material stays the current row of the stock table until the caller or the user moves it.
// To change a row without showing the window: findMaterial(key), then
// quantity()/setQuantity() or writeRow(false, ...).
#pragma once
#include "core/Money.h"
#include "masterdata/StockRules.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/RegisterForm.h"
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"

class QAction;
class QLabel;
class QMenu;

class StockWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit StockWindow(QWidget* parent = nullptr);
    ~StockWindow() override;

    // Controls besides the register's own.
    QToolButton* printButton = nullptr;
    QToolButton* infoButton = nullptr;         // drops infoMenu down
    QToolButton* savePictureButton = nullptr;
    QMenu* infoMenu = nullptr;                 // also the grid's context menu
    QMenu* webSearchMenu = nullptr;            // "Znajdź w internecie"
    QAction* searchByCatalogueNumberAction = nullptr;
    QAction* searchByNameAction = nullptr;
    QAction* addQuantityAction = nullptr;
    QAction* subtractQuantityAction = nullptr;
    QAction* purchasePriceAction = nullptr;    // tells the net purchase price
    QWidget* detailsPanel = nullptr;           // right-hand panel
    QLabel* pictureLabel = nullptr;            // picture of the current row
    QLabel* descriptionHeading = nullptr;
    QLabel* descriptionLabel = nullptr;        // description of the current row
    Report report;                             // data set frDBDataSet1 over the stock table
    SaveDialog savePictureDialog;

    // For other windows.
    // Empties the search box and switches the filter off: the list shows every material.
    void resetSearch();
    // The chooser: resetSearch(), the row with `key` made current when given and found, then
    // shown modally. True only for a choice; the chosen material is the current row of the
    // stock table.
    bool chooseMaterial(const QString& key = {});
    // resetSearch(), then makes the row with this `_klucz` current; false when there is none.
    bool findMaterial(const QString& key);
    // The current row's `_ilosc` as a number; MoneyError when it is not one.
    Decimal quantity() const;
    // Writes `_ilosc` of the current row in the shortest form and posts it.
    void setQuantity(Decimal quantity);
    // The picture of the current row (null when none).
    StockPicture currentPicture() const;
    QString counterFile() const;  // datafile/mn.ini

    // Handlers and operations.
    void openRegisterTable();
    void tableOpened();
    void upgradeStockTable();
    void updateControls() override;
    bool rowPassesFilter(const RecordView& row) const override;
    void addRow() override;  // add a material
    void editCurrentRow() override;  // editStockMaterial()
    void editStockMaterial();
    void printStock();
    void savePicture();
    void searchWebByCatalogueNumber();
    void searchWebByName();
    void addQuantity();
    void subtractQuantity();
    void showPurchasePrice();

private:
    void buildStockWindow();
    void showPicture();
    // After the editor closed (however): the filter follows the search box again.
    void restoreSearch(Dataset::Bookmark keep);
    int searchField_[4] = {-1, -1, -1, -1};
    // searchText in the table's code page, kept while searchText stays the same.
    mutable QString searchFor_;
    mutable QByteArray searchBytes_;
    mutable bool searchable_ = true;
};

extern StockWindow* stockWindow;
