// "Wyłącznik P.Poż.": one DC fire switch of a photovoltaic protocol.
#pragma once
#include "platform/widgets/PointDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class FireSwitchPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit FireSwitchPointDialog(QWidget* parent = nullptr);
    ~FireSwitchPointDialog() override;
    QLineEdit* Edit1 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
};

extern FireSwitchPointDialog* fireSwitchPointDialog;
