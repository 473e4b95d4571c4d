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
    QLineEdit* pointNameEdit = nullptr;             // "Badany punkt"
    QLineEdit* rcdEdit = nullptr;                   // "RCD"
    QLineEdit* ratedResidualCurrentEdit = nullptr;  // IΔn
    QLineEdit* tripCurrentEdit = nullptr;           // Ia
    QLineEdit* maxTripTimeEdit = nullptr;           // Ta
    QLineEdit* tripTimeEdit = nullptr;              // Trcd
    QLineEdit* touchVoltageEdit = nullptr;          // Ud
    QLineEdit* earthResistanceEdit = nullptr;       // Rs
    QComboBox* typeCombo = nullptr;  // "Typ"
    QComboBox* testCheckCombo = nullptr;  // "Kontrola testu"
    QComboBox* verdictCombo = nullptr;  // "Ocena"
};

extern RcdPointDialog* rcdPointDialog;
