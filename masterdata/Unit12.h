// Wholesalers: the register "Hurtownie elektryczne" over datafile/hurtownie.dbf, open from
// start-up to exit; the wholesaler chooser of orders and valuation requests (Enter in the
// grid chooses, Esc cancels).
#pragma once
#include "platform/widgets/RegisterForm.h"

class TForm12 : public RegisterForm {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
    ~TForm12() override;

    void FormCreate();
    void EditWholesaler() { EditRecord(); }
};

extern TForm12* Form12;
