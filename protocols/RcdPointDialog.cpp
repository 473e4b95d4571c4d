#include "protocols/RcdPointDialog.h"

#include "platform/widgets/NumberField.h"
#include "platform/widgets/Widgets.h"
#include "protocols/PointWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RcdPointDialog* rcdPointDialog = nullptr;

RcdPointDialog::RcdPointDialog(QWidget* parent) : PointDialog(QStringLiteral("RcdPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badania działania wyłączników różnicowoprądowych]"));
    PointRows rows{beginRows(), {}};
    fieldEdits[1] = pointEdit(this, "pointNameEdit");
    fieldEdits[1]->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), fieldEdits[1], QStringLiteral("Badany punkt"));
    fieldEdits[8] = pointEdit(this, "rcdEdit");
    rows.add(1, 0, QStringLiteral("_rcd"), fieldEdits[8], QStringLiteral("RCD"));
    typeCombo = pointList(this, "typeCombo", {QStringLiteral("[AC]"), QStringLiteral("[A]"), QStringLiteral("[B]")},
                          false, QStringLiteral("Typ wyłącznika różnicowoprądowego"));
    rows.add(2, 0, QStringLiteral("_typ"), typeCombo, QStringLiteral("Typ"));
    struct R {
        const char* name;
        const char* field;
        const char* label;
        const char* unit;
        const char* hint;
    };
    const R table[] = {
        {"ratedResidualCurrentEdit", "_In", "IΔn", "[mA]", "IΔn [mA] - znamionowy prąd różnicowy"},
        {"tripCurrentEdit", "_Ia", "Ia", "[mA]", "Ia [mA] - prąd wyłączenia przy którym było wyłączenie różnicówki"},
        {"maxTripTimeEdit", "_Ta", "Ta", "[ms]", "Ta [ms] - maksymalny czas zadziałania różnicówki do momentu wyłączenia obwodu"},
        {"tripTimeEdit", "_Trcd", "Trcd", "[ms]", "Trcd [ms] - czas przy którym różnicówka się wyłączyła"},
        {"touchVoltageEdit", "_Ud", "Ud", "[V]", "Ud [V] - Dopuszczalne napięcie dla danych warunków środowiskowych"},
        {"earthResistanceEdit", "_Rs", "Rs", "[Ω]", "Rs [Ω] - maksymalna rezystancja uziemienia"},
    };
    for (int i = 0; i < 6; ++i) {
        fieldEdits[i + 2] = pointEdit(this, table[i].name, true, QString::fromUtf8(table[i].hint));
        wholeNumberField(fieldEdits[i + 2]);
        rows.add(3 + i, 0, QString::fromLatin1(table[i].field), fieldEdits[i + 2], QString::fromUtf8(table[i].label),
                 QString::fromUtf8(table[i].unit));
    }
    testCheckCombo = pointList(this, "testCheckCombo", {QStringLiteral("Zadziałał"), QStringLiteral("Nie zadziałał")});
    rows.add(9, 0, QStringLiteral("_kontrola"), testCheckCombo, QStringLiteral("Kontrola testu"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(10, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));


    endRows(std::move(rows.controls));
    setTabChain({fieldEdits[1], fieldEdits[8], typeCombo, fieldEdits[2], fieldEdits[3], fieldEdits[4], fieldEdits[5], fieldEdits[6], fieldEdits[7], testCheckCombo, verdictCombo,
                 okButton, cancelButton});
}

RcdPointDialog::~RcdPointDialog()
{
    if (rcdPointDialog == this)
        rcdPointDialog = nullptr;
}
