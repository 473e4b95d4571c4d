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
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setMinimumWidth(260);
    rows.add(0, 0, QStringLiteral("_point"), Edit1, QStringLiteral("Badany punkt"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("↺"));
    SpeedButton2->setToolTip(QStringLiteral("Ostatni badany punkt: brak"));
    SpeedButton2->setAccessibleName(QStringLiteral("Ostatni badany punkt"));
    grid->addWidget(SpeedButton2, 0, 2);
    ComboBox1 = pointList(this, "ComboBox1", {QStringLiteral("S 301"), QStringLiteral("S 303")}, true,
                          QStringLiteral("Wyłącznik nadprądowy"));
    rows.add(1, 0, QStringLiteral("_wyl"), ComboBox1, QStringLiteral("Wyłącznik"));
    ComboBox2 = pointList(this, "ComboBox2", {QStringLiteral("B"), QStringLiteral("C")}, false,
                          QStringLiteral("Typ wyłącznika nadprądowego"));
    rows.add(2, 0, QStringLiteral("_typ"), ComboBox2, QStringLiteral("Typ"));
    ComboBox4 = pointList(this, "ComboBox4", ratedCurrentItems(), false,
                          QStringLiteral("In [A] - prąd znamionowy wyłącznika nadprądowego"));
    rows.add(3, 0, QStringLiteral("_In"), ComboBox4, QStringLiteral("In"), QStringLiteral("[A]"));
    Edit3 = pointEdit(this, "Edit3", true, QStringLiteral("Ia [A] - prąd wyłączeniowy podczas automatycznego wyłączenia"));
    rows.add(4, 0, QStringLiteral("_Ia"), Edit3, QStringLiteral("Ia"), QStringLiteral("[A]"));
    Edit4 = pointEdit(this, "Edit4", true, QStringLiteral("Zs L-N [Ω] - impedancja pętli zwarcia"));
    rows.add(5, 0, QStringLiteral("_Zs"), Edit4, QStringLiteral("Zs L-N"), QStringLiteral("[Ω]"));
    auto* random = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Losowo"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("Ustaw zakres do automatycznego wypełniania w pola Zs L-N [Ω]"));
    SpeedButton1->setAccessibleName(SpeedButton1->toolTip());
    SpeedButton1->setEnabled(false);
    random->addWidget(CheckBox1);
    random->addWidget(SpeedButton1);
    grid->addLayout(random, 5, 3);
    Edit5 = pointEdit(this, "Edit5", true, QStringLiteral("Za [Ω] - Dopuszczalna wartość impedancji pętli zwarcia"));
    rows.add(6, 0, QStringLiteral("_Za"), Edit5, QStringLiteral("Za"), QStringLiteral("[Ω]"));
    ComboBox3 = pointList(this, "ComboBox3", {QStringLiteral("Poztytwna"), QStringLiteral("Negatywna")});
    rows.add(7, 0, QStringLiteral("_ocena"), ComboBox3, QStringLiteral("Ocena"));
    for (QLineEdit* e : {Edit3, Edit4, Edit5})
        measurementField(e);


    endRows(std::move(rows.controls));

    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            Edit3->setText(QStringLiteral("0"));
            Edit3->selectAll();
        }
    });
    // The type and In rules run on the user's choice only; the caller fills the lists with
    // their signals blocked.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, handler([this] {
                if (ComboBox2->currentIndex() >= 0)
                    TripFactor = ComboBox2->currentIndex() == 0 ? 5 : 10;
                TypeOrCurrentChosen();
            }));
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, handler([this] {
                if (ComboBox4->currentIndex() >= 0)
                    RatedCurrent = ComboBox4->currentText().toInt();
                TypeOrCurrentChosen();
            }));
    connect(CheckBox1, &QCheckBox::toggled, SpeedButton1, &QWidget::setEnabled);
    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, handler([this] { SpeedButton2Click(); }));

    sideButton(SpeedButton2, QKeySequence(Qt::Key_F2));
    sideButton(SpeedButton1, QKeySequence(Qt::Key_F3));
    setTabChain({Edit1, ComboBox1, ComboBox2, ComboBox4, Edit3, Edit4, CheckBox1, Edit5, ComboBox3, Button1, Button2});
}

LoopImpedancePointDialog::~LoopImpedancePointDialog()
{
    if (loopImpedancePointDialog == this)
        loopImpedancePointDialog = nullptr;
}

void LoopImpedancePointDialog::PrepareNew()
{
    Edit4->setText(QStringLiteral("0,00"));
    Edit5->setText(QStringLiteral("0,00"));
    UpdateLimit();
    Editing = false;
    RatedCurrent = 0;
    TripFactor = 0;
}

void LoopImpedancePointDialog::PrepareEdit()
{
    // A stored type or current that is not a list item counts as not chosen (0), never as the
    // previous point's value.
    TripFactor = tripFactorOf(ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString());
    RatedCurrent = ComboBox4->currentIndex() >= 0 ? ratedCurrentOf(ComboBox4->currentText()) : 0;
    UpdateLimit();
    Editing = true;
}

void LoopImpedancePointDialog::UpdateOkButton() { UpdateLimit(); }

void LoopImpedancePointDialog::UpdateLimit()
{
    if (Button1) {
        bool any = false;
        for (const PointControl& c : controls())
            if (c.control != Edit5)
                any = any || !textOf(c.control).isEmpty();
        Button1->setEnabled(any);
    }
    // While type and In are chosen, Za is computed: what is typed into it is put back without
    // a word (it takes no keys); with either missing it is typed freely.
    const bool computed = ComboBox2->currentIndex() >= 0 && ComboBox4->currentIndex() >= 0;
    Edit5->setReadOnly(computed);
    if (computed) {
        // Za always stands for the Ia shown: an Ia that is not a number (",", a stored "1,2,3")
        // leaves Za empty, never the limit of an earlier Ia.
        Edit5->setText(loopLimitText(Edit3->text()).value_or(QString()));
    }
}

void LoopImpedancePointDialog::warnWhenAboveLimit()
{
    const std::optional<double> zs = parseMeasurement(Edit4->text());
    const std::optional<double> za = parseMeasurement(Edit5->text());
    if (zs && za && *zs > *za)
        ui().message(kLoopWarning);
}

void LoopImpedancePointDialog::TypeOrCurrentChosen()
{
    Edit3->setText(QString::number(static_cast<long long>(TripFactor) * RatedCurrent));
    UpdateLimit();
    warnWhenAboveLimit();
    UpdateLimit();
}

void LoopImpedancePointDialog::fieldEntered(QWidget* w)
{
    if (w != Edit4 || !CheckBox1->isChecked() || Editing)
        return;
    // Only an unmeasured Zs is filled: empty, or the "0,00" a new point starts with.
    if (!Edit4->text().isEmpty() && Edit4->text() != QLatin1String("0,00"))
        return;
    const std::optional<double> a = parseMeasurement(zsRangeDialog->Edit1->text());
    const std::optional<double> b = parseMeasurement(zsRangeDialog->Edit2->text());
    if (!a || !b) {
        ui().message(kBadRangeMessage);
        return;
    }
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    Edit4->setText(measurementText(randomInRange(*a, *b, r)));
    warnWhenAboveLimit();
}

void LoopImpedancePointDialog::SpeedButton1Click() { ui().showModal(zsRangeDialog); }

void LoopImpedancePointDialog::SpeedButton2Click() { Edit1->setText(LastPoint); }

void LoopImpedancePointDialog::okAccepted()
{
    LastPoint = Edit1->text();
    SpeedButton2->setToolTip(plainToolTip(QStringLiteral("Ostatni badany punkt: ") + LastPoint));
}
