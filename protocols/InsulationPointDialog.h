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

    QLineEdit* Edit[15] = {};  // Edit1 .. Edit14 by number (Edit12 is the default resistance)
    QComboBox* ComboBox1 = nullptr;  // "Ocena"
    QCheckBox* CheckBox1 = nullptr;  // defaults on
    QComboBox* ComboBox2 = nullptr;  // Ra default
    QComboBox* ComboBox3 = nullptr;  // Uiso default

protected:
    void fieldEntered(QWidget* w) override;

private:
    InsulationDefaults defaults_;
};

extern InsulationPointDialog* insulationPointDialog;
