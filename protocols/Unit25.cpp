/*
 * Builds the TForm25 dialog for one residual-current device test point: tested point, device,
 * type, six whole-number measurements, test check and verdict. The edits live in the Edit array
 * indexed by their number, placed on the grid from beginRows() with placeRow(), while the field
 * names are given separately in a single list to endRows(). The tab order then follows the grid
 * from top to bottom, ending at the two buttons.
 */
#include "protocols/Unit25.h"

#include "platform/NumberField.h"
#include "platform/Widgets.h"
#include "protocols/PointWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Global instance, cleared by the destructor only while it points here.
TForm25* Form25 = nullptr;

TForm25::TForm25(QWidget* parent) : PointDialog(QStringLiteral("TForm25"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badania działania wyłączników różnicowoprądowych]"));
    // Rows are placed on this grid; the field-to-control pairs are given to endRows() at the end.
    QGridLayout* grid = beginRows();
    // Edit[1] is the point name, Edit[8] the device, Edit[2]..Edit[7] the six measurements; index
    // 0 is not set here.
    Edit[1] = pointEdit(this, "Edit1");
    Edit[1]->setMinimumWidth(260);
    placeRow(grid, 0, 0, Edit[1], QStringLiteral("Badany punkt"));
    Edit[8] = pointEdit(this, "Edit8");
    placeRow(grid, 1, 0, Edit[8], QStringLiteral("RCD"));
    ComboBox2 = pointList(this, "ComboBox2", {QStringLiteral("[AC]"), QStringLiteral("[A]"), QStringLiteral("[B]")},
                          false, QStringLiteral("Typ wyłącznika różnicowoprądowego"));
    placeRow(grid, 2, 0, ComboBox2, QStringLiteral("Typ"));
    struct R {
        const char* name;
        const char* label;
        const char* unit;
        const char* hint;
    };
    // Entries follow Edit2..Edit7 in order, and their position also gives the grid row.
    const R rows[] = {
        {"Edit2", "IΔn", "[mA]", "IΔn [mA] - znamionowy prąd różnicowy"},
        {"Edit3", "Ia", "[mA]", "Ia [mA] - prąd wyłączenia przy którym było wyłączenie różnicówki"},
        {"Edit4", "Ta", "[ms]", "Ta [ms] - maksymalny czas zadziałania różnicówki do momentu wyłączenia obwodu"},
        {"Edit5", "Trcd", "[ms]", "Trcd [ms] - czas przy którym różnicówka się wyłączyła"},
        {"Edit6", "Ud", "[V]", "Ud [V] - Dopuszczalne napięcie dla danych warunków środowiskowych"},
        {"Edit7", "Rs", "[Ω]", "Rs [Ω] - maksymalna rezystancja uziemienia"},
    };
    // The bound 6 must match the size of rows[]. For example, i = 3 creates Edit[5] "Trcd" on row
    // 6.
    for (int i = 0; i < 6; ++i) {
        Edit[i + 2] = pointEdit(this, rows[i].name, true, QString::fromUtf8(rows[i].hint));
        wholeNumberField(Edit[i + 2]);
        // Labels, units and hints are read as UTF-8 because they contain Δ and Ω.
        placeRow(grid, 3 + i, 0, Edit[i + 2], QString::fromUtf8(rows[i].label), QString::fromUtf8(rows[i].unit));
    }
    ComboBox3 = pointList(this, "ComboBox3", {QStringLiteral("Zadziałał"), QStringLiteral("Nie zadziałał")});
    placeRow(grid, 9, 0, ComboBox3, QStringLiteral("Kontrola testu"));
    ComboBox4 = pointList(this, "ComboBox4", kVerdicts);
    placeRow(grid, 10, 0, ComboBox4, QStringLiteral("Ocena"));


    // Pairs each table field with its control and label; for example _rcd is Edit[8], although it
    // sits on row 1.
    endRows({{QStringLiteral("_point"), Edit[1], QStringLiteral("Badany punkt")},
                  {QStringLiteral("_rcd"), Edit[8], QStringLiteral("RCD")},
                  {QStringLiteral("_typ"), ComboBox2, QStringLiteral("Typ")},
                  {QStringLiteral("_In"), Edit[2], QStringLiteral("IΔn")},
                  {QStringLiteral("_Ia"), Edit[3], QStringLiteral("Ia")},
                  {QStringLiteral("_Ta"), Edit[4], QStringLiteral("Ta")},
                  {QStringLiteral("_Trcd"), Edit[5], QStringLiteral("Trcd")},
                  {QStringLiteral("_Ud"), Edit[6], QStringLiteral("Ud")},
                  {QStringLiteral("_Rs"), Edit[7], QStringLiteral("Rs")},
                  {QStringLiteral("_kontrola"), ComboBox3, QStringLiteral("Kontrola testu")},
                  {QStringLiteral("_ocena"), ComboBox4, QStringLiteral("Ocena")}});
    // Follows the grid order, which differs from the Edit numbering because Edit[8] comes second.
    setTabChain({Edit[1], Edit[8], ComboBox2, Edit[2], Edit[3], Edit[4], Edit[5], Edit[6], Edit[7], ComboBox3, ComboBox4,
                 Button1, Button2});
}

TForm25::~TForm25()
{
    // Another instance being destroyed leaves the global untouched.
    if (Form25 == this)
        Form25 = nullptr;
}
