#include "protocols/EarthingPointDialog.h"

#include "core/Measurements.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "protocols/PointWidgets.h"
#include "protocols/CorrectionFactorHelp.h"

#include <QComboBox>
#include <QKeySequence>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

EarthingPointDialog* earthingPointDialog = nullptr;

EarthingPointDialog::EarthingPointDialog(QWidget* parent) : PointDialog(QStringLiteral("EarthingPointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badanie rezystancji uziemienia]"));
    PointRows rows{beginRows(), {}};
    QGridLayout* grid = rows.grid;
    Edit[1] = pointEdit(this, "Edit1");
    Edit[1]->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), Edit[1], QStringLiteral("Badany punkt"));
    Edit[2] = pointEdit(this, "Edit2", true, QStringLiteral("Rs [Ω] - zmierzona wartość rezystancji"));
    rows.add(1, 0, QStringLiteral("_Rs"), Edit[2], QStringLiteral("Rs"), QStringLiteral("[Ω]"));
    Edit[3] = pointEdit(this, "Edit3", true, QStringLiteral("kg - Wartość współczynnika korekcyjnego"));
    rows.add(2, 0, QStringLiteral("_Kg"), Edit[3], QStringLiteral("kg"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("?"));
    SpeedButton1->setToolTip(QStringLiteral("Pomoc do współczynnika korekcyjnego"));
    SpeedButton1->setAccessibleName(SpeedButton1->toolTip());
    grid->addWidget(SpeedButton1, 2, 2);
    Edit[4] = pointEdit(this, "Edit4", true, QStringLiteral("Rs` [Ω] - Rzeczywista wartość rezystancji"));
    rows.add(3, 0, QStringLiteral("_RsP"), Edit[4], QStringLiteral("Rs'"), QStringLiteral("[Ω]"));
    Edit[5] = pointEdit(this, "Edit5", true, QStringLiteral("Ra [Ω] - Wymagana wartość rezystancji"));
    rows.add(4, 0, QStringLiteral("_Ra"), Edit[5], QStringLiteral("Ra"), QStringLiteral("[Ω]"));
    for (int n = 2; n <= 5; ++n)
        measurementField(Edit[n]);
    ComboBox1 = pointList(this, "ComboBox1", {QStringLiteral("Tak"), QStringLiteral("Nie")});
    rows.add(5, 0, QStringLiteral("_cont"), ComboBox1, QStringLiteral("Ciągłość"));
    ComboBox2 = pointList(this, "ComboBox2", kVerdicts);
    rows.add(6, 0, QStringLiteral("_ocena"), ComboBox2, QStringLiteral("Ocena"));


    endRows(std::move(rows.controls));
    connect(SpeedButton1, &QToolButton::clicked, this, handler([] { ui().showModal(correctionFactorHelp); }));
    sideButton(SpeedButton1, QKeySequence(Qt::Key_F1));
    setTabChain({Edit[1], Edit[2], Edit[3], Edit[4], Edit[5], ComboBox1, ComboBox2, Button1, Button2});

    for (QLineEdit* e : {Edit[2], Edit[3]})
        connect(e, &QLineEdit::textChanged, this, handler([this] { basisChanged(); }));
    // Any other text in Rs' (typed by hand) stands for the Rs and kg shown when it was typed.
    connect(Edit[4], &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!loading_ && t != computed_)
            basis_ = basis();
    });
}

EarthingPointDialog::~EarthingPointDialog()
{
    if (earthingPointDialog == this)
        earthingPointDialog = nullptr;
}

QStringList EarthingPointDialog::basis() const { return {Edit[2]->text(), Edit[3]->text()}; }

void EarthingPointDialog::clearFields()
{
    {
        const QScopedValueRollback<bool> quiet(loading_, true);
        PointDialog::clearFields();
    }
    computed_.clear();
    basis_ = basis();
}

void EarthingPointDialog::loadFrom(const Dataset& ds)
{
    {
        const QScopedValueRollback<bool> quiet(loading_, true);
        PointDialog::loadFrom(ds);
    }
    computed_ = correctedResistanceText(Edit[2]->text(), Edit[3]->text()).value_or(QString());
    basis_ = basis();
}

void EarthingPointDialog::setComputed(const QString& text)
{
    computed_ = text;
    basis_ = basis();
    Edit[4]->setText(text);
}

void EarthingPointDialog::ComputeRsCorrected()
{
    const std::optional<QString> rs = correctedResistanceText(Edit[2]->text(), Edit[3]->text());
    if (!rs) {
        ui().message(kRsKgMessage);
        return;
    }
    setComputed(*rs);
}

void EarthingPointDialog::basisChanged()
{
    if (loading_ || Edit[4]->text().isEmpty() || basis_ == basis())
        return;
    // Rs or kg changed under a Rs' that stood for the old ones: it follows them at once when
    // they are numbers; otherwise entering Rs' or OK says so.
    if (const std::optional<QString> rs = correctedResistanceText(Edit[2]->text(), Edit[3]->text()))
        setComputed(*rs);
}

void EarthingPointDialog::fieldEntered(QWidget* w)
{
    if (w != Edit[4])
        return;
    // A value typed by hand for the Rs and kg shown stays; an empty, computed or outdated one
    // follows Rs and kg.
    if (Edit[4]->text().isEmpty() || Edit[4]->text() == computed_ || basis_ != basis())
        ComputeRsCorrected();
}

void EarthingPointDialog::done(int r)
{
    if (r == mrOK && Button1->isEnabled() && !Edit[4]->text().isEmpty() && basis_ != basis()) {
        ui().message(kRsKgMessage);
        Edit[2]->setFocus(Qt::OtherFocusReason);
        return;
    }
    PointDialog::done(r);
}
