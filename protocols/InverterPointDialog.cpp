/*
 * Builds the inverter dialog as six labelled rows on the PointDialog grid, each registered under
 * its data field name: producer, model and rated power as text edits, then AC voltage, MPPT input
 * count (1 to 8) and verdict as lists. The rows are closed with the PlainButtons form of endRows,
 * and the dialog keeps no state beyond its widget pointers.
 */
#include "protocols/InverterPointDialog.h"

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

InverterPointDialog* inverterPointDialog = nullptr;

InverterPointDialog::InverterPointDialog(QWidget* parent) : PointDialog(QStringLiteral("InverterPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Inwerter fotowoltaiczny"));
    PointRows rows{beginRows(), {}};
    producerEdit = pointEdit(this, "producerEdit");
    producerEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_producent"), producerEdit, QStringLiteral("Producent inwertera"));
    modelEdit = pointEdit(this, "modelEdit");
    rows.add(1, 0, QStringLiteral("_model"), modelEdit, QStringLiteral("Model/Typ"));
    powerEdit = pointEdit(this, "powerEdit", true);
    rows.add(2, 0, QStringLiteral("_moc"), powerEdit, QStringLiteral("Moc znamionowa"), QStringLiteral("kW"));
    voltageCombo = pointList(this, "voltageCombo", {QStringLiteral("1x230"), QStringLiteral("3x230/400")});
    rows.add(3, 0, QStringLiteral("_napiecie"), voltageCombo, QStringLiteral("Napięcie AC"), QStringLiteral("V"));
    inputsCombo = pointList(this, "inputsCombo", {"1", "2", "3", "4", "5", "6", "7", "8"});
    rows.add(4, 0, QStringLiteral("_wejscia"), inputsCombo, QStringLiteral("Ilość wejść MPPT"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));
    endRows(PlainButtons, std::move(rows.controls));
}

// Clears the global pointer only while it still refers to this dialog.
InverterPointDialog::~InverterPointDialog()
{
    if (inverterPointDialog == this)
        inverterPointDialog = nullptr;
}

