// The stock register "Magazyn" over datafile/materiały.dbf, open from start-up to exit: the
// list with its search, the material editor for adds and edits (keys "MAG-n-MAG" counted in
// datafile/mn.ini), quantity changes, the picture and description of the current material,
// web searches, the printed list (lrfs/magazyn.lrf) and the material chooser of other windows.
//
// The material chooser (job materials, orders, valuation requests, offers):
//
//     if (!stockWindow->ChooseMaterial())            // or ChooseMaterial(key) to open on a row
//         return;                              // anything but OK: no choice
//     const QString key = stockWindow->Dbf1->value("_klucz");   // the chosen row is current
//     const Decimal inStock = stockWindow->Quantity();
//     ...
//     stockWindow->SetQuantity(inStock - taken);     // written and posted at once
//
// ChooseMaterial empties the search box and switches the filter off first, so the whole
// stock is offered; it returns true only for OK with a row (result 1), and the chosen
// material stays the current row of Dbf1 until the caller or the user moves it. To change a
// row without showing the window: FindMaterial(key), then Quantity()/SetQuantity() or
// writeRow(false, ...).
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

    // Components (designer names) besides the register's own.
    QToolButton* ToolButton4 = nullptr;  // "Drukuj"
    QToolButton* ToolButton6 = nullptr;  // "Informacje" (PopupMenu1 as drop-down)
    QToolButton* ToolButton8 = nullptr;  // "Zapisz zdjęcie"
    QMenu* PopupMenu1 = nullptr;         // also the grid's context menu
    QMenu* SearchMenu = nullptr;         // "Znajdź w internecie"
    QAction* MenuItem1 = nullptr;        // "Po numerze katalogowym"
    QAction* MenuItem2 = nullptr;        // "Po nazwie materiału"
    QAction* MenuItem5 = nullptr;        // "Dodaj do aktualnego stanu w magazynie"
    QAction* MenuItem6 = nullptr;        // "Odejmij od aktualnego stanu w magazynie"
    QAction* MenuItem3 = nullptr;        // "Cena zakupu netto"
    QWidget* Panel2 = nullptr;           // right-hand panel
    QLabel* DBImage1 = nullptr;          // picture of the current row
    QLabel* Label2 = nullptr;            // heading "Opis"
    QLabel* Label3 = nullptr;            // description of the current row
    Report frReport1;                    // data set frDBDataSet1 over Dbf1
    SaveDialog SavePictureDialog1;

    // For other windows.
    // Empties the search box and switches the filter off: the list shows every material.
    void ResetSearch();
    // The chooser: ResetSearch(), the row with `key` made current when given and found, then
    // shown modally. True only for a choice; the chosen material is the current row of Dbf1.
    bool ChooseMaterial(const QString& key = {});
    // ResetSearch(), then makes the row with this `_klucz` current; false when there is none.
    bool FindMaterial(const QString& key);
    // The current row's `_ilosc` as a number; MoneyError when it is not one.
    Decimal Quantity() const;
    // Writes `_ilosc` of the current row in the shortest form and posts it.
    void SetQuantity(Decimal quantity);
    // The picture of the current row (null when none).
    StockPicture CurrentPicture() const;
    QString CounterFile() const;  // datafile/mn.ini

    // Handlers and operations.
    void FormCreate();
    void Dbf1AfterOpen();
    void UpgradeStockTable();
    void DataSource1DataChange() override;
    bool Dbf1FilterRecord(const RecordView& row) const override;
    void ToolButton1Click() override;  // add a material
    void ToolButton3Click() override;  // EditStockMaterial()
    void EditStockMaterial();
    void ToolButton4Click();
    void ToolButton8Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem3Click();

private:
    void buildStockWindow();
    void showPicture();
    // After the editor closed (however): the filter follows the search box again.
    void restoreSearch(Dataset::Bookmark keep);
    int searchField_[4] = {-1, -1, -1, -1};
    // SearchText in the table's code page, kept while SearchText stays the same.
    mutable QString searchFor_;
    mutable QByteArray searchBytes_;
    mutable bool searchable_ = true;
};

extern StockWindow* stockWindow;
