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
    const char* names[15] = {nullptr, "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
                             "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14"};
    // The point's box spans the whole width of the rows under it.
    const QString point = QStringLiteral("Badany punkt");
    Edit[1] = pointEdit(this, names[1]);
    grid->addWidget(captionFor(Edit[1], point, this), 0, 0);
    grid->addWidget(Edit[1], 0, 1, 1, 8);
    rows.controls.push_back({QStringLiteral("_point"), Edit[1], point});
    static const char* labels[10] = {"L1-L2", "L2-L3", "L1-L3", "L1-N", "L2-N", "L3-N", "L1-PE", "L2-PE", "L3-PE", "N-PE"};
    static const char* fields[10] = {"_L1L2", "_L2L3", "_L1L3", "_L1N", "_L2N", "_L3N", "_L1PE", "_L2PE", "_L3PE", "_NPE"};
    for (int i = 0; i < 10; ++i) {
        const int n = i + 2;
        Edit[n] = pointEdit(this, names[n], true, n == 2 ? QString() : kBetween);
        rows.add(1 + i / 3, (i % 3) * 3, QString::fromLatin1(fields[i]), Edit[n], QString::fromLatin1(labels[i]),
                 QStringLiteral("[MΩ]"));
    }
    Edit[13] = pointEdit(this, names[13], true, kRaHint);
    rows.add(4, 3, QStringLiteral("_ra"), Edit[13], QStringLiteral("Ra"), QStringLiteral("[MΩ]"));
    Edit[14] = pointEdit(this, names[14], true, kUisoHint);
    rows.add(4, 6, QStringLiteral("_uiso"), Edit[14], QStringLiteral("Uiso"), QStringLiteral("[V]"));
    ComboBox1 = pointList(this, "ComboBox1", kVerdicts);
    rows.add(5, 0, QStringLiteral("_ocena"), ComboBox1, QStringLiteral("Ocena"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    dialogBox()->addWidget(line);
    auto* defaults = new QGridLayout;
    dialogBox()->addLayout(defaults);
    defaults_ = addInsulationDefaults(defaults, this, names[12], QStringLiteral("500"), {kBetween, kRaHint, kUisoHint});
    CheckBox1 = defaults_.box;
    Edit[12] = defaults_.resistance;
    ComboBox2 = defaults_.ra;
    ComboBox3 = defaults_.uiso;


    endRows(std::move(rows.controls));

    setTabChain({Edit[1], Edit[2], Edit[3], Edit[4], Edit[5], Edit[6], Edit[7], Edit[8], Edit[9], Edit[10], Edit[11],
                 Edit[13], Edit[14], ComboBox1, CheckBox1, Edit[12], ComboBox2, ComboBox3, Button1, Button2});
}

InsulationPointDialog::~InsulationPointDialog()
{
    if (insulationPointDialog == this)
        insulationPointDialog = nullptr;
}

void InsulationPointDialog::fieldEntered(QWidget* w)
{
    defaults_.entered(w, {Edit[2], Edit[3], Edit[4], Edit[5], Edit[6], Edit[7], Edit[8], Edit[9], Edit[10], Edit[11]},
                      Edit[13], Edit[14]);
}
