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
    const char* names[15] = {nullptr, "pointNameEdit", "l1l2Edit", "l2l3Edit", "l1l3Edit", "l1nEdit", "l2nEdit", "l3nEdit",
                             "l1peEdit", "l2peEdit", "l3peEdit", "npeEdit", "resistanceDefaultEdit", "raEdit", "uisoEdit"};
    // The point's box spans the whole width of the rows under it.
    const QString point = QStringLiteral("Badany punkt");
    fieldEdits[1] = pointEdit(this, names[1]);
    grid->addWidget(captionFor(fieldEdits[1], point, this), 0, 0);
    grid->addWidget(fieldEdits[1], 0, 1, 1, 8);
    rows.controls.push_back({QStringLiteral("_point"), fieldEdits[1], point});
    static const char* labels[10] = {"L1-L2", "L2-L3", "L1-L3", "L1-N", "L2-N", "L3-N", "L1-PE", "L2-PE", "L3-PE", "N-PE"};
    static const char* fields[10] = {"_L1L2", "_L2L3", "_L1L3", "_L1N", "_L2N", "_L3N", "_L1PE", "_L2PE", "_L3PE", "_NPE"};
    for (int i = 0; i < 10; ++i) {
        const int n = i + 2;
        fieldEdits[n] = pointEdit(this, names[n], true, n == 2 ? QString() : kBetween);
        rows.add(1 + i / 3, (i % 3) * 3, QString::fromLatin1(fields[i]), fieldEdits[n], QString::fromLatin1(labels[i]),
                 QStringLiteral("[MΩ]"));
    }
    fieldEdits[13] = pointEdit(this, names[13], true, kRaHint);
    rows.add(4, 3, QStringLiteral("_ra"), fieldEdits[13], QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    fieldEdits[14] = pointEdit(this, names[14], true, kUisoHint);
    rows.add(4, 6, QStringLiteral("_uiso"), fieldEdits[14], QStringLiteral("Uiso"), QStringLiteral("[V]"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    dialogBox()->addWidget(line);
    auto* defaults = new QGridLayout;
    dialogBox()->addLayout(defaults);
    defaults_ = addInsulationDefaults(defaults, this, names[12], QStringLiteral("500"), {kBetween, kRaHint, kUisoHint});
    defaultsCheck = defaults_.box;
    fieldEdits[12] = defaults_.resistance;
    raDefaultCombo = defaults_.ra;
    uisoDefaultCombo = defaults_.uiso;


    endRows(std::move(rows.controls));

    setTabChain({fieldEdits[1], fieldEdits[2], fieldEdits[3], fieldEdits[4], fieldEdits[5], fieldEdits[6], fieldEdits[7], fieldEdits[8], fieldEdits[9], fieldEdits[10], fieldEdits[11],
                 fieldEdits[13], fieldEdits[14], verdictCombo, defaultsCheck, fieldEdits[12], raDefaultCombo, uisoDefaultCombo, okButton, cancelButton});
}

InsulationPointDialog::~InsulationPointDialog()
{
    if (insulationPointDialog == this)
        insulationPointDialog = nullptr;
}

void InsulationPointDialog::fieldEntered(QWidget* w)
{
    defaults_.entered(w, {fieldEdits[2], fieldEdits[3], fieldEdits[4], fieldEdits[5], fieldEdits[6], fieldEdits[7], fieldEdits[8], fieldEdits[9], fieldEdits[10], fieldEdits[11]},
                      fieldEdits[13], fieldEdits[14]);
}
