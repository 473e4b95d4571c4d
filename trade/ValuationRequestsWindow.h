// Valuation requests to wholesalers: the window "Wyceny towarów do hurtowni" over
// wyceny/wyceny.dbf, numbers "W<n>-<yyyy>" counted in wyceny/wn.ini [WN], each request's lines
// in wyceny/<number>/<number>.dbf. A document to a wholesaler like an order, without print and
// booking; editing a line locates the material among the rows the stock window's search shows.
#pragma once
#include "trade/WholesalerDocumentForm.h"

class ValuationRequestsWindow : public WholesalerDocumentForm {
    Q_OBJECT
public:
    explicit ValuationRequestsWindow(QWidget* parent = nullptr);
    ~ValuationRequestsWindow() override;
};

extern ValuationRequestsWindow* valuationRequestsWindow;
