/*
 * Builds the dialog for one DC circuit of the insulation test. It has six rows: the circuit name,
 * the PLUS–PE and MINUS–PE resistances, Ra, Uiso and the verdict, each added with its field key,
 * caption and unit. A group of default values sits below the rows. The InsulationDefaults returned
 * by addInsulationDefaults holds the default controls, and its entered() is called whenever a
 * field is entered.
 */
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
    // PointRows gathers the controls as rows are added; they are handed to endRows at the end of
    // construction.
    PointRows rows{beginRows(), {}};
    circuitNameEdit = pointEdit(this, "circuitNameEdit");
    circuitNameEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), circuitNameEdit, QStringLiteral("Badany obwód"));
    plusPeEdit = pointEdit(this, "plusPeEdit", true);
    rows.add(1, 0, QStringLiteral("_PLUS_PE"), plusPeEdit, QStringLiteral("PLUS - PE"), QStringLiteral("[MΩ]"));
    minusPeEdit = pointEdit(this, "minusPeEdit", true);
    rows.add(2, 0, QStringLiteral("_MINUS_PE"), minusPeEdit, QStringLiteral("MINUS - PE"), QStringLiteral("[MΩ]"));
    raEdit = pointEdit(this, "raEdit", true);
    rows.add(3, 0, QStringLiteral("_ra"), raEdit, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    uisoEdit = pointEdit(this, "uisoEdit", true);
    rows.add(4, 0, QStringLiteral("_uiso"), uisoEdit, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));

    auto* group = new QGroupBox(QStringLiteral("Wartości domyślne"), this);
    auto* dg = new QGridLayout(group);
    // The returned controls are copied into the public pointers so callers reach them directly,
    // while defaults_ keeps them for fieldEntered().
    defaults_ = addInsulationDefaults(dg, group, "resistanceDefaultEdit", QStringLiteral("1000"));
    defaultsCheck = defaults_.box;
    resistanceDefaultEdit = defaults_.resistance;
    raDefaultCombo = defaults_.ra;
    uisoDefaultCombo = defaults_.uiso;
    dialogBox()->addWidget(group);

    endRows(PlainButtons, std::move(rows.controls));
}

DcCircuitPointDialog::~DcCircuitPointDialog()
{
    if (dcCircuitPointDialog == this)
        dcCircuitPointDialog = nullptr;
}

// The two PE resistances are passed together as one list, with Ra and Uiso on their own, and
// defaults_ matches the entered widget against them.
void DcCircuitPointDialog::fieldEntered(QWidget* w) { defaults_.entered(w, {plusPeEdit, minusPeEdit}, raEdit, uisoEdit); }

