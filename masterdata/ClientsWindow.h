// Clients: the register "Klienci" over datafile/klienci.dbf, open from start-up to exit; the
// client chooser of jobs, invoices, offers and switchboards.
#pragma once
#include "platform/widgets/RegisterForm.h"

class ClientsWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit ClientsWindow(QWidget* parent = nullptr);
    ~ClientsWindow() override;

    // searchMode: 0 searches _nip, 1 _naz_klien (1 after start-up, as the setup chooses).
    void openRegisterTable();
    void editClient() { editRecord(); }
};

extern ClientsWindow* clientsWindow;
