// Services: the price list "Usługi" over datafile/service.dbf, open from start-up to exit; the
// service chooser of the line-item dialog of invoices and offers.
//
// Contract:
// - The search box looks for its text in `_service` and is emptied every time the window is
//   shown (refreshOnShow), which switches the filter off.
// - "Dodaj" presets the editor's name with the search box text; a service added with OK is
//   written, the search box emptied and the new row made current as the last row.
// - "Edytuj" (and a double click) writes the four fields back on OK; the filter is left as it is.
// - Chooser: chooseService() shows the window modally as "Usługi"; only OK on a row gives the
//   chosen service (the table's current row stays on it), anything else gives nothing.
#pragma once
#include "platform/widgets/RegisterForm.h"

#include <optional>

// One row of service.dbf as stored: money texts "0,00", the rate in whole percent.
struct ServiceRow {
    QString name;   // _service
    QString net;    // _cena_nett
    QString vat;    // _vat
    QString gross;  // _cena_brut
};

class ServicesWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit ServicesWindow(QWidget* parent = nullptr);
    ~ServicesWindow() override;

    void openRegisterTable();
    void refreshOnShow() override;
    void addRow() override;
    void editService() { editRecord(); }

    // The current row (the list must have one).
    ServiceRow currentService() const;
    std::optional<ServiceRow> chooseService();
};

extern ServicesWindow* servicesWindow;
