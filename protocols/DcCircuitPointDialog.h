// One DC circuit of the photovoltaic insulation test; while "Automatycznie wstaw wartość
// domyślną" is ticked, a measurement field the user enters while it is empty gets its default.
#pragma once
#include "platform/widgets/PointDialog.h"
#include "protocols/PointWidgets.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class DcCircuitPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit DcCircuitPointDialog(QWidget* parent = nullptr);
    ~DcCircuitPointDialog() override;
    QLineEdit *circuitNameEdit = nullptr, *plusPeEdit = nullptr, *minusPeEdit = nullptr, *raEdit = nullptr, *uisoEdit = nullptr;
    QComboBox* verdictCombo = nullptr;  // "Ocena"
    QCheckBox* defaultsCheck = nullptr;
    QLineEdit* resistanceDefaultEdit = nullptr;
    QComboBox* raDefaultCombo = nullptr;
    QComboBox* uisoDefaultCombo = nullptr;

protected:
    void fieldEntered(QWidget* w) override;

private:
    InsulationDefaults defaults_;
};

extern DcCircuitPointDialog* dcCircuitPointDialog;
