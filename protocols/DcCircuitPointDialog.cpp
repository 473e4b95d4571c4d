#include "protocols/DcCircuitPointDialog.h"

#include "protocols/PointWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DcCircuitPointDialog* dcCircuitPointDialog = nullptr;

DcCircuitPointDialog::DcCircuitPointDialog(QWidget* parent) : PointDialog(QStringLiteral("DcCircuitPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Badanie rezystancji izolacji obwodów DC"));
    PointRows rows{beginRows(), {}};
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), Edit1, QStringLiteral("Badany obwód"));
    Edit2 = pointEdit(this, "Edit2", true);
    rows.add(1, 0, QStringLiteral("_PLUS_PE"), Edit2, QStringLiteral("PLUS - PE"), QStringLiteral("[MΩ]"));
    Edit3 = pointEdit(this, "Edit3", true);
    rows.add(2, 0, QStringLiteral("_MINUS_PE"), Edit3, QStringLiteral("MINUS - PE"), QStringLiteral("[MΩ]"));
    Edit4 = pointEdit(this, "Edit4", true);
    rows.add(3, 0, QStringLiteral("_ra"), Edit4, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    Edit5 = pointEdit(this, "Edit5", true);
    rows.add(4, 0, QStringLiteral("_uiso"), Edit5, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    ComboBox1 = pointList(this, "ComboBox1", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), ComboBox1, QStringLiteral("Ocena"));

    auto* group = new QGroupBox(QStringLiteral("Wartości domyślne"), this);
    auto* dg = new QGridLayout(group);
    defaults_ = addInsulationDefaults(dg, group, "Edit6", QStringLiteral("1000"));
    CheckBox1 = defaults_.box;
    Edit6 = defaults_.resistance;
    ComboBox2 = defaults_.ra;
    ComboBox3 = defaults_.uiso;
    dialogBox()->addWidget(group);

    endRows(PlainButtons, std::move(rows.controls));
}

DcCircuitPointDialog::~DcCircuitPointDialog()
{
    if (dcCircuitPointDialog == this)
        dcCircuitPointDialog = nullptr;
}

void DcCircuitPointDialog::fieldEntered(QWidget* w) { defaults_.entered(w, {Edit2, Edit3}, Edit4, Edit5); }

