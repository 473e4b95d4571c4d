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
    QLineEdit* fieldEdits[9] = {};  // 1 point, 2 IΔn, 3 Ia, 4 Ta, 5 Trcd, 6 Ud, 7 Rs, 8 RCD (0 unused)
    QComboBox* typeCombo = nullptr;  // "Typ"
    QComboBox* testCheckCombo = nullptr;  // "Kontrola testu"
    QComboBox* verdictCombo = nullptr;  // "Ocena"
};

extern RcdPointDialog* rcdPointDialog;
