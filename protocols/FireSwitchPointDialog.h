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
    QLineEdit* switchNameEdit = nullptr;
    QComboBox *disconnectionCombo = nullptr, *verdictCombo = nullptr;
};

extern FireSwitchPointDialog* fireSwitchPointDialog;
