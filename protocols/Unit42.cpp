/*
 * Builds the dialog for one photovoltaic inverter: manufacturer, model, rated power in kW, AC
 * voltage, number of MPPT inputs and verdict. The rows are placed on the grid from beginRows(),
 * and endRows() receives PlainButtons together with the list that maps each table field to its
 * control and label.
 */
#include "protocols/Unit42.h"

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

// Global instance, cleared by the destructor only while it points here.
TForm42* Form42 = nullptr;

TForm42::TForm42(QWidget* parent) : PointDialog(QStringLiteral("TForm42"), parent)
{
    setWindowTitle(QStringLiteral("Inwerter fotowoltaiczny"));
    QGridLayout* grid = beginRows();
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    placeRow(grid, 0, 0, Edit1, QStringLiteral("Producent inwertera"));
    Edit2 = pointEdit(this, "Edit2");
    placeRow(grid, 1, 0, Edit2, QStringLiteral("Model/Typ"));
    Edit3 = pointEdit(this, "Edit3", true);
    placeRow(grid, 2, 0, Edit3, QStringLiteral("Moc znamionowa"), QStringLiteral("kW"));
    ComboBox1 = pointList(this, "ComboBox1", {QStringLiteral("1x230"), QStringLiteral("3x230/400")});
    placeRow(grid, 3, 0, ComboBox1, QStringLiteral("Napięcie AC"), QStringLiteral("V"));
    // The choices are the texts "1" to "8".
    ComboBox2 = pointList(this, "ComboBox2", {"1", "2", "3", "4", "5", "6", "7", "8"});
    placeRow(grid, 4, 0, ComboBox2, QStringLiteral("Ilość wejść MPPT"));
    ComboBox3 = pointList(this, "ComboBox3", kVerdicts);
    placeRow(grid, 5, 0, ComboBox3, QStringLiteral("Ocena"));
    // Must come after every control exists, since the list holds pointers to all six controls.
    endRows(PlainButtons, {{QStringLiteral("_producent"), Edit1, QStringLiteral("Producent inwertera")},
                  {QStringLiteral("_model"), Edit2, QStringLiteral("Model/Typ")},
                  {QStringLiteral("_moc"), Edit3, QStringLiteral("Moc znamionowa")},
                  {QStringLiteral("_napiecie"), ComboBox1, QStringLiteral("Napięcie AC")},
                  {QStringLiteral("_wejscia"), ComboBox2, QStringLiteral("Ilość wejść MPPT")},
                  {QStringLiteral("_ocena"), ComboBox3, QStringLiteral("Ocena")}});
}

TForm42::~TForm42()
{
    // Another instance being destroyed leaves the global untouched.
    if (Form42 == this)
        Form42 = nullptr;
}

