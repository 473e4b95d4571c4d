// One insulation-resistance point: the ten resistances between the conductors, Ra, Uiso and the
// verdict. While "Automatycznie wstaw wartość domyślną" is ticked, a resistance, Ra or Uiso
// field the user enters while it is empty gets the default shown in the lower group. Serves
// the insulation lists of both protocol editors.
#pragma once
#include "platform/widgets/PointDialog.h"
#include "protocols/PointWidgets.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class InsulationPointDialog : public PointDialog {
    Q_OBJECT
public:
    explicit InsulationPointDialog(QWidget* parent = nullptr);
    ~InsulationPointDialog() override;

    QLineEdit* fieldEdits[15] = {};  // 1 point, 2 .. 11 the resistances, 12 the default resistance, 13 Ra, 14 Uiso
    QComboBox* verdictCombo = nullptr;  // "Ocena"
    QCheckBox* defaultsCheck = nullptr;
    QComboBox* raDefaultCombo = nullptr;
    QComboBox* uisoDefaultCombo = nullptr;

protected:
    void fieldEntered(QWidget* w) override;

private:
    InsulationDefaults defaults_;
};

extern InsulationPointDialog* insulationPointDialog;
