/*
 * Lays out the insulation point dialog on the PointDialog grid: the point name across the top row,
 * ten resistance edits three to a row, Ra and Uiso beside the last resistance and the verdict
 * below, then a separator and a defaults group built by addInsulationDefaults. Every value field
 * is registered with its data field name through PointRows before endRows. Entering a field is
 * passed on to the defaults helper together with the ten resistance edits, Ra and Uiso.
 */
#include "protocols/InsulationPointDialog.h"

#include "platform/widgets/Widgets.h"
#include "protocols/PointWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

InsulationPointDialog* insulationPointDialog = nullptr;

namespace {
const QString kBetween = QStringLiteral("Rezystancja między żyłami  - [MΩ]");
const QString kRaHint = QStringLiteral("Ra [MΩ] - Wymagana wartość rezystancji izolacji");
const QString kUisoHint = QStringLiteral("Uiso [V] - Napięcie probiercze prądu stałego");
}  // namespace

InsulationPointDialog::InsulationPointDialog(QWidget* parent) : PointDialog(QStringLiteral("InsulationPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badanie rezystancji obwodów]"));
    PointRows rows{beginRows(), {}};
    QGridLayout* grid = rows.grid;
    // The point's box spans the whole width of the rows under it.
    const QString point = QStringLiteral("Badany punkt");
    pointNameEdit = pointEdit(this, "pointNameEdit");
    grid->addWidget(captionFor(pointNameEdit, point, this), 0, 0);
    // The name edit spans eight columns starting at column 1, across the resistance rows below.
    grid->addWidget(pointNameEdit, 0, 1, 1, 8);
    rows.controls.push_back({QStringLiteral("_point"), pointNameEdit, point});
    // The resistances, three to a row.
    struct R {
        // Pointer to the member that receives the edit, so one loop can create and store all ten.
        QLineEdit* InsulationPointDialog::*edit;
        const char* name;
        const char* field;
        const char* label;
    };
    static const R resistances[] = {
        {&InsulationPointDialog::l1l2Edit, "l1l2Edit", "_L1L2", "L1-L2"},
        {&InsulationPointDialog::l2l3Edit, "l2l3Edit", "_L2L3", "L2-L3"},
        {&InsulationPointDialog::l1l3Edit, "l1l3Edit", "_L1L3", "L1-L3"},
        {&InsulationPointDialog::l1nEdit, "l1nEdit", "_L1N", "L1-N"},
        {&InsulationPointDialog::l2nEdit, "l2nEdit", "_L2N", "L2-N"},
        {&InsulationPointDialog::l3nEdit, "l3nEdit", "_L3N", "L3-N"},
        {&InsulationPointDialog::l1peEdit, "l1peEdit", "_L1PE", "L1-PE"},
        {&InsulationPointDialog::l2peEdit, "l2peEdit", "_L2PE", "L2-PE"},
        {&InsulationPointDialog::l3peEdit, "l3peEdit", "_L3PE", "L3-PE"},
        {&InsulationPointDialog::npeEdit, "npeEdit", "_NPE", "N-PE"},
    };
    int i = 0;
    for (const R& r : resistances) {
        // The first has no hint.
        QLineEdit* e = pointEdit(this, r.name, true, i == 0 ? QString() : kBetween);
        this->*r.edit = e;
        // Three entries per row starting at row 1, each three columns apart: e.g. i = 4 (L2-N)
        // goes to row 2, column 3, and i = 9 (N-PE) to row 4, column 0, which leaves columns 3 and
        // 6 of row 4 for Ra and Uiso.
        rows.add(1 + i / 3, (i % 3) * 3, QString::fromLatin1(r.field), e, QString::fromLatin1(r.label),
                 QStringLiteral("[MΩ]"));
        ++i;
    }
    raEdit = pointEdit(this, "raEdit", true, kRaHint);
    rows.add(4, 3, QStringLiteral("_ra"), raEdit, QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    uisoEdit = pointEdit(this, "uisoEdit", true, kUisoHint);
    rows.add(4, 6, QStringLiteral("_uiso"), uisoEdit, QStringLiteral("Uiso"), QStringLiteral("[V]"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    dialogBox()->addWidget(line);
    auto* defaults = new QGridLayout;
    dialogBox()->addLayout(defaults);
    // The helper builds the defaults box, the resistance default edit and the Ra and Uiso combos,
    // given 500 and the three hint texts; its result is kept in defaults_ for fieldEntered and its
    // widgets are copied into the public members.
    defaults_ = addInsulationDefaults(defaults, this, "resistanceDefaultEdit", QStringLiteral("500"), {kBetween, kRaHint, kUisoHint});
    defaultsCheck = defaults_.box;
    resistanceDefaultEdit = defaults_.resistance;
    raDefaultCombo = defaults_.ra;
    uisoDefaultCombo = defaults_.uiso;


    endRows(std::move(rows.controls));

    // Tab order follows the grid row by row, then the defaults group, then the buttons.
    setTabChain({pointNameEdit, l1l2Edit, l2l3Edit, l1l3Edit, l1nEdit, l2nEdit, l3nEdit, l1peEdit, l2peEdit, l3peEdit, npeEdit,
                 raEdit, uisoEdit, verdictCombo, defaultsCheck, resistanceDefaultEdit, raDefaultCombo, uisoDefaultCombo,
                 okButton, cancelButton});
}

InsulationPointDialog::~InsulationPointDialog()
{
    if (insulationPointDialog == this)
        insulationPointDialog = nullptr;
}

void InsulationPointDialog::fieldEntered(QWidget* w)
{
    defaults_.entered(w, {l1l2Edit, l2l3Edit, l1l3Edit, l1nEdit, l2nEdit, l3nEdit, l1peEdit, l2peEdit, l3peEdit, npeEdit},
                      raEdit, uisoEdit);
}
