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
    Edit[1] = pointEdit(this, "Edit1");
    Edit[1]->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), Edit[1], QStringLiteral("Badany punkt"));
    Edit[8] = pointEdit(this, "Edit8");
    rows.add(1, 0, QStringLiteral("_rcd"), Edit[8], QStringLiteral("RCD"));
    ComboBox2 = pointList(this, "ComboBox2", {QStringLiteral("[AC]"), QStringLiteral("[A]"), QStringLiteral("[B]")},
                          false, QStringLiteral("Typ wyłącznika różnicowoprądowego"));
    rows.add(2, 0, QStringLiteral("_typ"), ComboBox2, QStringLiteral("Typ"));
    struct R {
        const char* name;
        const char* field;
        const char* label;
        const char* unit;
        const char* hint;
    };
    const R table[] = {
        {"Edit2", "_In", "IΔn", "[mA]", "IΔn [mA] - znamionowy prąd różnicowy"},
        {"Edit3", "_Ia", "Ia", "[mA]", "Ia [mA] - prąd wyłączenia przy którym było wyłączenie różnicówki"},
        {"Edit4", "_Ta", "Ta", "[ms]", "Ta [ms] - maksymalny czas zadziałania różnicówki do momentu wyłączenia obwodu"},
        {"Edit5", "_Trcd", "Trcd", "[ms]", "Trcd [ms] - czas przy którym różnicówka się wyłączyła"},
        {"Edit6", "_Ud", "Ud", "[V]", "Ud [V] - Dopuszczalne napięcie dla danych warunków środowiskowych"},
        {"Edit7", "_Rs", "Rs", "[Ω]", "Rs [Ω] - maksymalna rezystancja uziemienia"},
    };
    for (int i = 0; i < 6; ++i) {
        Edit[i + 2] = pointEdit(this, table[i].name, true, QString::fromUtf8(table[i].hint));
        wholeNumberField(Edit[i + 2]);
        rows.add(3 + i, 0, QString::fromLatin1(table[i].field), Edit[i + 2], QString::fromUtf8(table[i].label),
                 QString::fromUtf8(table[i].unit));
    }
    ComboBox3 = pointList(this, "ComboBox3", {QStringLiteral("Zadziałał"), QStringLiteral("Nie zadziałał")});
    rows.add(9, 0, QStringLiteral("_kontrola"), ComboBox3, QStringLiteral("Kontrola testu"));
    ComboBox4 = pointList(this, "ComboBox4", kVerdicts);
    rows.add(10, 0, QStringLiteral("_ocena"), ComboBox4, QStringLiteral("Ocena"));


    endRows(std::move(rows.controls));
    setTabChain({Edit[1], Edit[8], ComboBox2, Edit[2], Edit[3], Edit[4], Edit[5], Edit[6], Edit[7], ComboBox3, ComboBox4,
                 Button1, Button2});
}

RcdPointDialog::~RcdPointDialog()
{
    if (rcdPointDialog == this)
        rcdPointDialog = nullptr;
}
