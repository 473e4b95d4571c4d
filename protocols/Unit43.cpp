/*
 * Builds the dialog for one DC circuit insulation point: circuit, PLUS-PE and MINUS-PE
 * resistances, Ra, Uiso and verdict, with a "default values" group underneath. While the group's
 * checkbox is ticked, fieldEntered() passes the default for a field to fillIfEmpty() when the user
 * enters PLUS-PE, MINUS-PE, Ra or Uiso. The group's controls are not in the bindControls() list,
 * so they are not stored with the point and keep their values between points.
 */
#include "protocols/Unit43.h"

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

TForm43* Form43 = nullptr;

TForm43::TForm43(QWidget* parent) : PointDialog(QStringLiteral("TForm43"), parent)
{
    setWindowTitle(QStringLiteral("Badanie rezystancji izolacji obwodów DC"));
    QGridLayout* grid = beginRows();
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    placeRow(grid, 0, 0, Edit1, QStringLiteral("Badany obwód"));
    Edit2 = pointEdit(this, "Edit2", true);
    placeRow(grid, 1, 0, Edit2, QStringLiteral("PLUS - PE"), QStringLiteral("[MΩ]"));
    Edit3 = pointEdit(this, "Edit3", true);
    placeRow(grid, 2, 0, Edit3, QStringLiteral("MINUS - PE"), QStringLiteral("[MΩ]"));
    Edit4 = pointEdit(this, "Edit4", true);
    placeRow(grid, 3, 0, Edit4, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    Edit5 = pointEdit(this, "Edit5", true);
    placeRow(grid, 4, 0, Edit5, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    ComboBox1 = pointList(this, "ComboBox1", kVerdicts);
    placeRow(grid, 5, 0, ComboBox1, QStringLiteral("Ocena"));

    // Added below the rows through dialogBox(), outside the grid from beginRows().
    auto* group = new QGroupBox(QStringLiteral("Wartości domyślne"), this);
    auto* dg = new QGridLayout(group);
    CheckBox1 = new QCheckBox(QStringLiteral("Automatycznie wstaw wartość domyślną"), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked at start, so defaults are offered until the user unticks it.
    CheckBox1->setChecked(true);
    dg->addWidget(CheckBox1, 0, 0, 1, 3);
    Edit6 = pointEdit(group, "Edit6", true);
    Edit6->setText(QStringLiteral(">100"));
    placeRow(dg, 1, 0, Edit6, QStringLiteral("Rezystancja między żyłami"), QStringLiteral("[MΩ]"));
    ComboBox2 = pointList(group, "ComboBox2", {QStringLiteral("0,5"), QStringLiteral("1,0")}, true);
    // Index 1 selects "1,0" MΩ as the default Ra.
    ComboBox2->setCurrentIndex(1);
    placeRow(dg, 2, 0, ComboBox2, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    ComboBox3 = pointList(group, "ComboBox3", {QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")}, true);
    // Index 2 selects 1000 V as the default Uiso.
    ComboBox3->setCurrentIndex(2);
    placeRow(dg, 3, 0, ComboBox3, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    dialogBox()->addWidget(group);

    // Called without a field list; the buttons' texts and the field binding are set afterwards.
    endRows();
    Button1->setText(QStringLiteral("OK"));
    Button2->setText(QStringLiteral("Anuluj"));
    bindControls({{QStringLiteral("_point"), Edit1, QStringLiteral("Badany obwód")},
                  {QStringLiteral("_PLUS_PE"), Edit2, QStringLiteral("PLUS - PE")},
                  {QStringLiteral("_MINUS_PE"), Edit3, QStringLiteral("MINUS - PE")},
                  {QStringLiteral("_ra"), Edit4, QStringLiteral("Ra")},
                  {QStringLiteral("_uiso"), Edit5, QStringLiteral("Uiso")},
                  {QStringLiteral("_ocena"), ComboBox1, QStringLiteral("Ocena")}});
}

TForm43::~TForm43()
{
    if (Form43 == this)
        Form43 = nullptr;
}

// Handles the user entering a field: picks the default that matches the entered field.
void TForm43::fieldEntered(QWidget* w)
{
    // With the checkbox unticked, no field is filled.
    if (!CheckBox1->isChecked())
        return;
    // Both conductor-to-PE fields take the same default; for example entering an empty PLUS-PE
    // field passes ">100" to fillIfEmpty(). The point name and the verdict have no default.
    if (w == Edit2 || w == Edit3)
        fillIfEmpty(static_cast<QLineEdit*>(w), Edit6->text());
    else if (w == Edit4)
        fillIfEmpty(Edit4, ComboBox2->currentText());
    else if (w == Edit5)
        fillIfEmpty(Edit5, ComboBox3->currentText());
}

