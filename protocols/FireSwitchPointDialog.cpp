/*
 * Builds the fire switch dialog: a name field and two lists, one for whether the DC circuit
 * disconnected and one for the verdict. These form three rows whose controls go to endRows with
 * plain buttons. The destructor clears the global pointer only when it refers to the dialog being
 * destroyed.
 */
#include "protocols/FireSwitchPointDialog.h"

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

FireSwitchPointDialog* fireSwitchPointDialog = nullptr;

FireSwitchPointDialog::FireSwitchPointDialog(QWidget* parent) : PointDialog(QStringLiteral("FireSwitchPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Wyłącznik P.Poż."));
    PointRows rows{beginRows(), {}};
    switchNameEdit = pointEdit(this, "switchNameEdit");
    switchNameEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), switchNameEdit, QStringLiteral("Nazwa wyłącznika"));
    disconnectionCombo = pointList(this, "disconnectionCombo", {QStringLiteral("Rozłączył"), QStringLiteral("Nie rozłączył")});
    rows.add(1, 0, QStringLiteral("_correct"), disconnectionCombo, QStringLiteral("Poprawność rozłączenia obwodu DC"));
    verdictCombo = pointList(this, "verdictCombo", {QStringLiteral("Sprawny"), QStringLiteral("Nie sprawny")});
    rows.add(2, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));
    endRows(PlainButtons, std::move(rows.controls));
    // This runs after endRows, so it overrides whatever enabled state endRows left on OK.
    okButton->setEnabled(true);  // as designed, until the caller's OK rule runs
}

FireSwitchPointDialog::~FireSwitchPointDialog()
{
    if (fireSwitchPointDialog == this)
        fireSwitchPointDialog = nullptr;
}
