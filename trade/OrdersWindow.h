// Orders to wholesalers: the window "Zamówienia do hurtowni" over zamówienia/zamówienia.dbf,
// numbers "Z<n>-<yyyy>" counted in zamówienia/zn.ini [ZN], each order's lines in
// zamówienia/<number>/<number>.dbf. Besides what every document to a wholesaler does: print
// (lrfs/zamówienie.lrf) and, once the order was sent, booking its lines into the stock.
#pragma once
#include "platform/report/Report.h"
#include "trade/WholesalerDocumentForm.h"

class QAction;
class QMenu;

class OrdersWindow : public WholesalerDocumentForm {
    Q_OBJECT
public:
    explicit OrdersWindow(QWidget* parent = nullptr);
    ~OrdersWindow() override;

    QToolButton* printButton = nullptr;
    QToolButton* addToStockButton = nullptr;  // opens addToStockMenu
    QMenu* addToStockMenu = nullptr;
    QAction* bookSelectedAction = nullptr;
    QAction* bookAllAction = nullptr;
    Report report;  // frDBDataSet1 over the open order's lines

    void printOrder();
    std::optional<QString> reportValue(const QString& name) const;
    void bookSelectedLine();  // book the current line into the stock
    void bookAllLines();  // book every line whose material is in the stock

protected:
    void addDocumentButtons() override;
    void addLineButtons() override;

private:
    bool mayBook() const;
    // Adds the current line's quantity to its material in the whole stock and removes the
    // line; false (nothing changed) when the material is not in the stock.
    bool bookCurrentLine();
};

extern OrdersWindow* ordersWindow;
