// One residual-current device test point (data entry only; the verdict is the user's). Serves
// the RCD lists of both protocol editors.
#pragma once
#include "platform/widgets/PointDialog.h"

class QComboBox;
class QLineEdit;

class RcdPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit RcdPointDialog(QWidget* parent = nullptr);
    ~RcdPointDialog() override;
    QLineEdit* Edit[9] = {};  // Edit1 .. Edit8 by number
    QComboBox* ComboBox2 = nullptr;  // "Typ"
    QComboBox* ComboBox3 = nullptr;  // "Kontrola testu"
    QComboBox* ComboBox4 = nullptr;  // "Ocena"
};

extern RcdPointDialog* rcdPointDialog;
