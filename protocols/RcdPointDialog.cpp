/*
 * Builds the dialog for one residual-current device test point: the tested point, the device, its
 * type, six whole-number measurements, the test check and the verdict. Each row is placed through
 * a PointRows started by beginRows(), which pairs a field name with its control and label, and the
 * gathered controls are handed to endRows() once every row is placed. The tab order is then set
 * from the top row down to the buttons, and the destructor clears the global rcdPointDialog when
 * it points to this dialog.
 */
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

// Global instance; the destructor resets it to null only when it still points to the dialog being
// destroyed.
RcdPointDialog* rcdPointDialog = nullptr;

RcdPointDialog::RcdPointDialog(QWidget* parent) : PointDialog(QStringLiteral("RcdPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badania działania wyłączników różnicowoprądowych]"));
    // The grid from beginRows() plus the list of controls that endRows() receives at the end.
    PointRows rows{beginRows(), {}};
    pointNameEdit = pointEdit(this, "pointNameEdit");
    pointNameEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), pointNameEdit, QStringLiteral("Badany punkt"));
    rcdEdit = pointEdit(this, "rcdEdit");
    rows.add(1, 0, QStringLiteral("_rcd"), rcdEdit, QStringLiteral("RCD"));
    typeCombo = pointList(this, "typeCombo", {QStringLiteral("[AC]"), QStringLiteral("[A]"), QStringLiteral("[B]")},
                          false, QStringLiteral("Typ wyłącznika różnicowoprądowego"));
    rows.add(2, 0, QStringLiteral("_typ"), typeCombo, QStringLiteral("Typ"));
    // One entry per measurement, holding a pointer to the member that stores the edit, so a single
    // loop can create, store, format and place all six.
    struct R {
        QLineEdit* RcdPointDialog::*edit;
        const char* name;
        const char* field;
        const char* label;
        const char* unit;
        const char* hint;
    };
    const R table[] = {
        {&RcdPointDialog::ratedResidualCurrentEdit, "ratedResidualCurrentEdit", "_In", "IΔn", "[mA]", "IΔn [mA] - znamionowy prąd różnicowy"},
        {&RcdPointDialog::tripCurrentEdit, "tripCurrentEdit", "_Ia", "Ia", "[mA]", "Ia [mA] - prąd wyłączenia przy którym było wyłączenie różnicówki"},
        {&RcdPointDialog::maxTripTimeEdit, "maxTripTimeEdit", "_Ta", "Ta", "[ms]", "Ta [ms] - maksymalny czas zadziałania różnicówki do momentu wyłączenia obwodu"},
        {&RcdPointDialog::tripTimeEdit, "tripTimeEdit", "_Trcd", "Trcd", "[ms]", "Trcd [ms] - czas przy którym różnicówka się wyłączyła"},
        {&RcdPointDialog::touchVoltageEdit, "touchVoltageEdit", "_Ud", "Ud", "[V]", "Ud [V] - Dopuszczalne napięcie dla danych warunków środowiskowych"},
        {&RcdPointDialog::earthResistanceEdit, "earthResistanceEdit", "_Rs", "Rs", "[Ω]", "Rs [Ω] - maksymalna rezystancja uziemienia"},
    };
    // Rows 0..2 hold point, RCD and type; the six entries take rows 3..8, which is why the test
    // check and verdict sit on the fixed rows 9 and 10.
    int row = 3;
    for (const R& r : table) {
        QLineEdit* e = pointEdit(this, r.name, true, QString::fromUtf8(r.hint));
        // Stores through the member pointer; for the first entry this sets
        // ratedResidualCurrentEdit.
        this->*r.edit = e;
        wholeNumberField(e);
        // Field names are plain ASCII and read as Latin-1, while labels, units and hints hold
        // characters such as Δ and Ω and are read as UTF-8.
        rows.add(row++, 0, QString::fromLatin1(r.field), e, QString::fromUtf8(r.label), QString::fromUtf8(r.unit));
    }
    testCheckCombo = pointList(this, "testCheckCombo", {QStringLiteral("Zadziałał"), QStringLiteral("Nie zadziałał")});
    rows.add(9, 0, QStringLiteral("_kontrola"), testCheckCombo, QStringLiteral("Kontrola testu"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(10, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));


    // Every row must already be added, because rows.controls is moved out here and is empty
    // afterwards.
    endRows(std::move(rows.controls));
    setTabChain({pointNameEdit, rcdEdit, typeCombo, ratedResidualCurrentEdit, tripCurrentEdit, maxTripTimeEdit, tripTimeEdit,
                 touchVoltageEdit, earthResistanceEdit, testCheckCombo, verdictCombo, okButton, cancelButton});
}

RcdPointDialog::~RcdPointDialog()
{
    // Another instance being destroyed leaves the global untouched.
    if (rcdPointDialog == this)
        rcdPointDialog = nullptr;
}
