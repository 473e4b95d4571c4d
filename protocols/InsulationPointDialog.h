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

    QLineEdit* pointNameEdit = nullptr;  // "Badany punkt"
    // The resistances between the conductors.
    QLineEdit *l1l2Edit = nullptr, *l2l3Edit = nullptr, *l1l3Edit = nullptr, *l1nEdit = nullptr, *l2nEdit = nullptr,
              *l3nEdit = nullptr, *l1peEdit = nullptr, *l2peEdit = nullptr, *l3peEdit = nullptr, *npeEdit = nullptr;
    QLineEdit* raEdit = nullptr;
    QLineEdit* uisoEdit = nullptr;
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

extern InsulationPointDialog* insulationPointDialog;
