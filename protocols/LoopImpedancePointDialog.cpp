/*
 * Builds the short-circuit loop point dialog and keeps Ia, Za and the OK button in step with the
 * type and In lists. Choosing a type (B gives factor 5, C gives 10) or an In sets Ia to the factor
 * times In; updateLimit then recomputes Za from Ia, and a warning is shown when Zs exceeds Za.
 * prepareNew and prepareEdit reset or reload the factor and In for a new or an edited point, and
 * the editing flag they set decides whether fieldEntered may fill Zs with a random value from the
 * ZsRangeDialog range. okAccepted remembers the point name for the repeat button.
 */
#include "protocols/LoopImpedancePointDialog.h"

#include "core/Measurements.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "protocols/PointWidgets.h"
#include "protocols/ZsRangeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

LoopImpedancePointDialog* loopImpedancePointDialog = nullptr;

LoopImpedancePointDialog::LoopImpedancePointDialog(QWidget* parent) : PointDialog(QStringLiteral("LoopImpedancePointDialog"), parent)
{
    setWindowTitle(QStringLiteral("Nowy punkt [Badanie skuteczności przeciwporażeniowej]"));
    PointRows rows{beginRows(), {}};
    QGridLayout* grid = rows.grid;
    pointNameEdit = pointEdit(this, "pointNameEdit");
    pointNameEdit->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), pointNameEdit, QStringLiteral("Badany punkt"));
    lastPointButton = new QToolButton(this);
    lastPointButton->setObjectName(QStringLiteral("lastPointButton"));
    lastPointButton->setText(QStringLiteral("↺"));
    lastPointButton->setToolTip(QStringLiteral("Ostatni badany punkt: brak"));
    lastPointButton->setAccessibleName(QStringLiteral("Ostatni badany punkt"));
    // The repeat button shares row 0 at column 2, after the point's label and edit.
    grid->addWidget(lastPointButton, 0, 2);
    breakerCombo = pointList(this, "breakerCombo", {QStringLiteral("S 301"), QStringLiteral("S 303")}, true,
                          QStringLiteral("Wyłącznik nadprądowy"));
    rows.add(1, 0, QStringLiteral("_wyl"), breakerCombo, QStringLiteral("Wyłącznik"));
    typeCombo = pointList(this, "typeCombo", {QStringLiteral("B"), QStringLiteral("C")}, false,
                          QStringLiteral("Typ wyłącznika nadprądowego"));
    rows.add(2, 0, QStringLiteral("_typ"), typeCombo, QStringLiteral("Typ"));
    ratedCurrentCombo = pointList(this, "ratedCurrentCombo", ratedCurrentItems(), false,
                          QStringLiteral("In [A] - prąd znamionowy wyłącznika nadprądowego"));
    rows.add(3, 0, QStringLiteral("_In"), ratedCurrentCombo, QStringLiteral("In"), QStringLiteral("[A]"));
    tripCurrentEdit = pointEdit(this, "tripCurrentEdit", true, QStringLiteral("Ia [A] - prąd wyłączeniowy podczas automatycznego wyłączenia"));
    rows.add(4, 0, QStringLiteral("_Ia"), tripCurrentEdit, QStringLiteral("Ia"), QStringLiteral("[A]"));
    loopImpedanceEdit = pointEdit(this, "loopImpedanceEdit", true, QStringLiteral("Zs L-N [Ω] - impedancja pętli zwarcia"));
    rows.add(5, 0, QStringLiteral("_Zs"), loopImpedanceEdit, QStringLiteral("Zs L-N"), QStringLiteral("[Ω]"));
    auto* random = new QHBoxLayout;
    randomCheck = new QCheckBox(QStringLiteral("Losowo"), this);
    randomCheck->setObjectName(QStringLiteral("randomCheck"));
    randomRangeButton = new QToolButton(this);
    randomRangeButton->setObjectName(QStringLiteral("randomRangeButton"));
    randomRangeButton->setText(QStringLiteral("…"));
    randomRangeButton->setToolTip(QStringLiteral("Ustaw zakres do automatycznego wypełniania w pola Zs L-N [Ω]"));
    randomRangeButton->setAccessibleName(randomRangeButton->toolTip());
    // Stays disabled until Losowo is ticked; the toggled connection below keeps the two in step.
    randomRangeButton->setEnabled(false);
    random->addWidget(randomCheck);
    random->addWidget(randomRangeButton);
    grid->addLayout(random, 5, 3);
    limitEdit = pointEdit(this, "limitEdit", true, QStringLiteral("Za [Ω] - Dopuszczalna wartość impedancji pętli zwarcia"));
    rows.add(6, 0, QStringLiteral("_Za"), limitEdit, QStringLiteral("Za"), QStringLiteral("[Ω]"));
    verdictCombo = pointList(this, "verdictCombo", {QStringLiteral("Poztytwna"), QStringLiteral("Negatywna")});
    rows.add(7, 0, QStringLiteral("_ocena"), verdictCombo, QStringLiteral("Ocena"));
    for (QLineEdit* e : {tripCurrentEdit, loopImpedanceEdit, limitEdit})
        measurementField(e);


    endRows(std::move(rows.controls));

    // Emptying Ia puts back 0 and selects it so the next key replaces it; that setText emits
    // textChanged again with 0, which stops here.
    connect(tripCurrentEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            tripCurrentEdit->setText(QStringLiteral("0"));
            tripCurrentEdit->selectAll();
        }
    });
    // The type and In rules run on the user's choice only; the caller fills the lists with
    // their signals blocked.
    connect(typeCombo, &QComboBox::currentIndexChanged, this, handler([this] {
                // An index of -1 (no item) keeps the last factor; index 0 (B) gives 5 and any
                // other item (C) gives 10.
                if (typeCombo->currentIndex() >= 0)
                    tripFactor = typeCombo->currentIndex() == 0 ? 5 : 10;
                typeOrCurrentChosen();
            }));
    connect(ratedCurrentCombo, &QComboBox::currentIndexChanged, this, handler([this] {
                // The In item text is read as an integer, e.g. 16; an index of -1 keeps the last
                // value.
                if (ratedCurrentCombo->currentIndex() >= 0)
                    ratedCurrent = ratedCurrentCombo->currentText().toInt();
                typeOrCurrentChosen();
            }));
    connect(randomCheck, &QCheckBox::toggled, randomRangeButton, &QWidget::setEnabled);
    connect(randomRangeButton, &QToolButton::clicked, this, handler([this] { editRandomRange(); }));
    connect(lastPointButton, &QToolButton::clicked, this, handler([this] { repeatLastPoint(); }));

    sideButton(lastPointButton, QKeySequence(Qt::Key_F2));
    sideButton(randomRangeButton, QKeySequence(Qt::Key_F3));
    setTabChain({pointNameEdit, breakerCombo, typeCombo, ratedCurrentCombo, tripCurrentEdit, loopImpedanceEdit, randomCheck, limitEdit, verdictCombo, okButton, cancelButton});
}

LoopImpedancePointDialog::~LoopImpedancePointDialog()
{
    if (loopImpedancePointDialog == this)
        loopImpedancePointDialog = nullptr;
}

void LoopImpedancePointDialog::prepareNew()
{
    // A new point starts with 0,00 in Zs and Za, which fieldEntered treats as unmeasured; factor
    // and In are cleared afterwards, so picking only In 16 later gives Ia 0.
    loopImpedanceEdit->setText(QStringLiteral("0,00"));
    limitEdit->setText(QStringLiteral("0,00"));
    updateLimit();
    editing = false;
    ratedCurrent = 0;
    tripFactor = 0;
}

void LoopImpedancePointDialog::prepareEdit()
{
    // A stored type or current that is not a list item counts as not chosen (0), never as the
    // previous point's value.
    tripFactor = tripFactorOf(typeCombo->currentIndex() >= 0 ? typeCombo->currentText() : QString());
    ratedCurrent = ratedCurrentCombo->currentIndex() >= 0 ? ratedCurrentOf(ratedCurrentCombo->currentText()) : 0;
    updateLimit();
    // editing stays true until the next prepareNew and blocks random Zs filling on edited points.
    editing = true;
}

// The base's OK-button refresh also recomputes Za here.
void LoopImpedancePointDialog::updateOkButton() { updateLimit(); }

void LoopImpedancePointDialog::updateLimit()
{
    // Skipped while okButton does not exist yet; OK is enabled once any control other than Za has
    // text, since Za can be filled by the computation alone.
    if (okButton) {
        bool any = false;
        for (const PointControl& c : controls())
            if (c.control != limitEdit)
                any = any || !textOf(c.control).isEmpty();
        okButton->setEnabled(any);
    }
    // While type and In are chosen, Za is computed: what is typed into it is put back without
    // a word (it takes no keys); with either missing it is typed freely.
    const bool computed = typeCombo->currentIndex() >= 0 && ratedCurrentCombo->currentIndex() >= 0;
    limitEdit->setReadOnly(computed);
    if (computed) {
        // Za always stands for the Ia shown: an Ia that is not a number (",", a stored "1,2,3")
        // leaves Za empty, never the limit of an earlier Ia.
        limitEdit->setText(loopLimitText(tripCurrentEdit->text()).value_or(QString()));
    }
}

void LoopImpedancePointDialog::warnWhenAboveLimit()
{
    const std::optional<double> zs = parseMeasurement(loopImpedanceEdit->text());
    const std::optional<double> za = parseMeasurement(limitEdit->text());
    // Warns only when both values parse and Zs is strictly greater; e.g. Zs 1.2 against Za 1.15
    // warns, while equal values or an unparsable field do not.
    if (zs && za && *zs > *za)
        ui().message(kLoopWarning);
}

void LoopImpedancePointDialog::typeOrCurrentChosen()
{
    // The product is taken in long long so a large In cannot overflow int; e.g. factor 10 and In
    // 16 put 160 into Ia, and that setText also runs the Ia handler above.
    tripCurrentEdit->setText(QString::number(static_cast<long long>(tripFactor) * ratedCurrent));
    updateLimit();
    // Za is refreshed first so the comparison uses the limit for the new Ia.
    warnWhenAboveLimit();
    updateLimit();
}

void LoopImpedancePointDialog::fieldEntered(QWidget* w)
{
    // Random filling needs Zs as the entered field, Losowo ticked and a new point.
    if (w != loopImpedanceEdit || !randomCheck->isChecked() || editing)
        return;
    // Only an unmeasured Zs is filled: empty, or the "0,00" a new point starts with.
    if (!loopImpedanceEdit->text().isEmpty() && loopImpedanceEdit->text() != QLatin1String("0,00"))
        return;
    // The bounds are read from the ZsRangeDialog edits on each entry, so a range changed through
    // the range button applies at once; an unparsable bound shows the range message and leaves Zs
    // untouched.
    const std::optional<double> a = parseMeasurement(zsRangeDialog->rangeStartEdit->text());
    const std::optional<double> b = parseMeasurement(zsRangeDialog->rangeEndEdit->text());
    if (!a || !b) {
        ui().message(kBadRangeMessage);
        return;
    }
    // r is drawn uniformly from [0, 1) with the dialog's own generator and mapped into the range
    // by randomInRange; the new Zs is then checked against Za like a typed one.
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    loopImpedanceEdit->setText(measurementText(randomInRange(*a, *b, r)));
    warnWhenAboveLimit();
}

void LoopImpedancePointDialog::editRandomRange() { ui().showModal(zsRangeDialog); }

void LoopImpedancePointDialog::repeatLastPoint() { pointNameEdit->setText(lastPoint); }

void LoopImpedancePointDialog::okAccepted()
{
    // Saved on every OK, for new and edited points alike, and shown through plainToolTip in the
    // repeat button's tooltip.
    lastPoint = pointNameEdit->text();
    lastPointButton->setToolTip(plainToolTip(QStringLiteral("Ostatni badany punkt: ") + lastPoint));
}
