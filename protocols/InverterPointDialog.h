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
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
};

extern InverterPointDialog* inverterPointDialog;
