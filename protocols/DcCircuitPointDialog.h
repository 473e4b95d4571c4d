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
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // "Ocena"
    QCheckBox* CheckBox1 = nullptr;  // defaults on
    QLineEdit* Edit6 = nullptr;      // resistance default
    QComboBox* ComboBox2 = nullptr;  // Ra default
    QComboBox* ComboBox3 = nullptr;  // Uiso default

protected:
    void fieldEntered(QWidget* w) override;

private:
    InsulationDefaults defaults_;
};

extern DcCircuitPointDialog* dcCircuitPointDialog;
