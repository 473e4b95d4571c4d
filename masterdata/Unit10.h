// Clients: the register "Klienci" over datafile/klienci.dbf, open from start-up to exit; the
// client chooser of jobs, invoices, offers and switchboards.
#pragma once
#include "platform/widgets/RegisterForm.h"

class TForm10 : public RegisterForm {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    // SearchMode: 0 searches _nip, 1 _naz_klien (1 after start-up, as the setup chooses).
    void FormCreate();
    void EditClient() { EditRecord(); }
};

extern TForm10* Form10;
