// "Inwerter fotowoltaiczny": one inverter of a photovoltaic protocol (texts and choices only).
#pragma once
#include "platform/widgets/PointDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class InverterPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit InverterPointDialog(QWidget* parent = nullptr);
    ~InverterPointDialog() override;
    QLineEdit *producerEdit = nullptr, *modelEdit = nullptr, *powerEdit = nullptr;
    QComboBox *voltageCombo = nullptr, *inputsCombo = nullptr, *verdictCombo = nullptr;
};

extern InverterPointDialog* inverterPointDialog;
