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
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_producent"), Edit1, QStringLiteral("Producent inwertera"));
    Edit2 = pointEdit(this, "Edit2");
    rows.add(1, 0, QStringLiteral("_model"), Edit2, QStringLiteral("Model/Typ"));
    Edit3 = pointEdit(this, "Edit3", true);
    rows.add(2, 0, QStringLiteral("_moc"), Edit3, QStringLiteral("Moc znamionowa"), QStringLiteral("kW"));
    ComboBox1 = pointList(this, "ComboBox1", {QStringLiteral("1x230"), QStringLiteral("3x230/400")});
    rows.add(3, 0, QStringLiteral("_napiecie"), ComboBox1, QStringLiteral("Napięcie AC"), QStringLiteral("V"));
    ComboBox2 = pointList(this, "ComboBox2", {"1", "2", "3", "4", "5", "6", "7", "8"});
    rows.add(4, 0, QStringLiteral("_wejscia"), ComboBox2, QStringLiteral("Ilość wejść MPPT"));
    ComboBox3 = pointList(this, "ComboBox3", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), ComboBox3, QStringLiteral("Ocena"));
    endRows(PlainButtons, std::move(rows.controls));
}

InverterPointDialog::~InverterPointDialog()
{
    if (inverterPointDialog == this)
        inverterPointDialog = nullptr;
}

