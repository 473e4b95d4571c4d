// Wholesalers: the register "Hurtownie elektryczne" over datafile/hurtownie.dbf, open from
// start-up to exit; the wholesaler chooser of orders and valuation requests (Enter in the
// grid chooses, Esc cancels).
#pragma once
#include "platform/widgets/RegisterForm.h"

class WholesalersWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit WholesalersWindow(QWidget* parent = nullptr);
    ~WholesalersWindow() override;

    void openRegisterTable();
    void editWholesaler() { editRecord(); }
};

extern WholesalersWindow* wholesalersWindow;
