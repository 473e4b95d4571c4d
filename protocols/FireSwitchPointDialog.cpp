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
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), Edit1, QStringLiteral("Nazwa wyłącznika"));
    ComboBox1 = pointList(this, "ComboBox1", {QStringLiteral("Rozłączył"), QStringLiteral("Nie rozłączył")});
    rows.add(1, 0, QStringLiteral("_correct"), ComboBox1, QStringLiteral("Poprawność rozłączenia obwodu DC"));
    ComboBox2 = pointList(this, "ComboBox2", {QStringLiteral("Sprawny"), QStringLiteral("Nie sprawny")});
    rows.add(2, 0, QStringLiteral("_ocena"), ComboBox2, QStringLiteral("Ocena"));
    endRows(PlainButtons, std::move(rows.controls));
    Button1->setEnabled(true);  // as designed, until the caller's OK rule runs
}

FireSwitchPointDialog::~FireSwitchPointDialog()
{
    if (fireSwitchPointDialog == this)
        fireSwitchPointDialog = nullptr;
}
