/*
 * Builds the earthing point dialog and keeps Rs' consistent with the Rs and kg shown. Three pieces
 * of state work together: computed_ holds the last Rs' text the formula gave, basis_ holds the Rs
 * and kg texts the shown Rs' stands for, and loading_ mutes the text-change handlers while
 * clearFields() or loadFrom() fill the fields. Edits to Rs or kg go through basisChanged(),
 * entering Rs' goes through fieldEntered(), and done() keeps the dialog open while Rs' belongs to
 * other Rs and kg values.
 */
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
    pointNameEdit = pointEdit(this, "pointNameEdit");
    pointNameEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), pointNameEdit, QStringLiteral("Badany punkt"));
    rsEdit = pointEdit(this, "rsEdit", true, QStringLiteral("Rs [Ω] - zmierzona wartość rezystancji"));
    rows.add(1, 0, QStringLiteral("_Rs"), rsEdit, QStringLiteral("Rs"), QStringLiteral("[Ω]"));
    kgEdit = pointEdit(this, "kgEdit", true, QStringLiteral("kg - Wartość współczynnika korekcyjnego"));
    rows.add(2, 0, QStringLiteral("_Kg"), kgEdit, QStringLiteral("kg"));
    helpButton = new QToolButton(this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setText(QStringLiteral("?"));
    helpButton->setToolTip(QStringLiteral("Pomoc do współczynnika korekcyjnego"));
    helpButton->setAccessibleName(helpButton->toolTip());
    // The help button sits in column 2 of the kg row, beside the kg field.
    grid->addWidget(helpButton, 2, 2);
    rsCorrectedEdit = pointEdit(this, "rsCorrectedEdit", true, QStringLiteral("Rs` [Ω] - Rzeczywista wartość rezystancji"));
    rows.add(3, 0, QStringLiteral("_RsP"), rsCorrectedEdit, QStringLiteral("Rs'"), QStringLiteral("[Ω]"));
    raEdit = pointEdit(this, "raEdit", true, QStringLiteral("Ra [Ω] - Wymagana wartość rezystancji"));
    rows.add(4, 0, QStringLiteral("_Ra"), raEdit, QStringLiteral("Ra"), QStringLiteral("[Ω]"));
    for (QLineEdit* e : {rsEdit, kgEdit, rsCorrectedEdit, raEdit})
        measurementField(e);
    continuityCombo = pointList(this, "continuityCombo", {QStringLiteral("Tak"), QStringLiteral("Nie")});
    rows.add(5, 0, QStringLiteral("_cont"), continuityCombo, QStringLiteral("Ciągłość"));
    verdictCombo = pointList(this, "verdictCombo", kVerdicts);
    rows.add(6, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));


    endRows(std::move(rows.controls));
    // The lambda captures nothing, so the global pointer is read at click time, not when
    // connecting.
    connect(helpButton, &QToolButton::clicked, this, handler([] { ui().showModal(correctionFactorHelp); }));
    sideButton(helpButton, QKeySequence(Qt::Key_F1));
    // The help button is left out of this chain; it is reached by F1 instead.
    setTabChain({pointNameEdit, rsEdit, kgEdit, rsCorrectedEdit, raEdit, continuityCombo, verdictCombo, okButton, cancelButton});

    for (QLineEdit* e : {rsEdit, kgEdit})
        connect(e, &QLineEdit::textChanged, this, handler([this] { basisChanged(); }));
    // Any other text in Rs' (typed by hand) stands for the Rs and kg shown when it was typed.
    connect(rsCorrectedEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!loading_ && t != computed_)
            basis_ = basis();
    });
}

EarthingPointDialog::~EarthingPointDialog()
{
    if (earthingPointDialog == this)
        earthingPointDialog = nullptr;
}

QStringList EarthingPointDialog::basis() const { return {rsEdit->text(), kgEdit->text()}; }

void EarthingPointDialog::clearFields()
{
    {
        // Clearing fires textChanged on Rs, kg and Rs'. With loading_ set, those handlers do
        // nothing, and the rollback restores the flag when this scope ends.
        const QScopedValueRollback<bool> quiet(loading_, true);
        PointDialog::clearFields();
    }
    // After clearing there is no computed value, and the empty Rs' stands for the empty Rs and kg.
    computed_.clear();
    basis_ = basis();
}

void EarthingPointDialog::loadFrom(const Dataset& ds)
{
    {
        const QScopedValueRollback<bool> quiet(loading_, true);
        PointDialog::loadFrom(ds);
    }
    // A loaded Rs' equal to the formula's result counts as computed, so entering Rs' later
    // recomputes it. Any other loaded text counts as typed for the loaded Rs and kg. When Rs or kg
    // is not a number, computed_ stays empty.
    computed_ = correctedResistanceText(rsEdit->text(), kgEdit->text()).value_or(QString());
    basis_ = basis();
}

void EarthingPointDialog::setComputed(const QString& text)
{
    // basis_ is set before setText(), so the Rs' handler sees text equal to computed_ and leaves
    // basis_ alone.
    computed_ = text;
    basis_ = basis();
    rsCorrectedEdit->setText(text);
}

void EarthingPointDialog::computeRsCorrected()
{
    const std::optional<QString> rs = correctedResistanceText(rsEdit->text(), kgEdit->text());
    // When Rs or kg is not numeric, only the message is shown and Rs' keeps its text.
    if (!rs) {
        ui().message(kRsKgMessage);
        return;
    }
    setComputed(*rs);
}

void EarthingPointDialog::basisChanged()
{
    // There is nothing to follow when Rs' is empty or already stands for the shown Rs and kg. If
    // kg is changed to text that is not a number, Rs' keeps its old value and basis_ keeps the old
    // pair, so fieldEntered() and done() still see the mismatch.
    if (loading_ || rsCorrectedEdit->text().isEmpty() || basis_ == basis())
        return;
    // Rs or kg changed under a Rs' that stood for the old ones: it follows them at once when
    // they are numbers; otherwise entering Rs' or OK says so.
    if (const std::optional<QString> rs = correctedResistanceText(rsEdit->text(), kgEdit->text()))
        setComputed(*rs);
}

void EarthingPointDialog::fieldEntered(QWidget* w)
{
    if (w != rsCorrectedEdit)
        return;
    // A value typed by hand for the Rs and kg shown stays; an empty, computed or outdated one
    // follows Rs and kg.
    if (rsCorrectedEdit->text().isEmpty() || rsCorrectedEdit->text() == computed_ || basis_ != basis())
        computeRsCorrected();
}

void EarthingPointDialog::done(int r)
{
    // This applies only to OK with its button enabled. An empty Rs', or one that stands for the
    // shown Rs and kg, lets the dialog close; otherwise the message is shown, the dialog stays
    // open and focus moves to Rs.
    if (r == mrOK && okButton->isEnabled() && !rsCorrectedEdit->text().isEmpty() && basis_ != basis()) {
        ui().message(kRsKgMessage);
        rsEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    PointDialog::done(r);
}
