#include "trade/LineItemDialog.h"

#include "core/LineAmounts.h"
#include "masterdata/ServicesWindow.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"
#include "trade/TradeTexts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

LineItemDialog* lineItemDialog = nullptr;

LineItem storedLineItem(const Dataset& row)
{
    LineItem li;
    li.name = row.value(QStringLiteral("_naz_tow"));
    li.unit = row.value(QStringLiteral("_jm"));
    li.quantity = row.value(QStringLiteral("_ilosc"));
    li.unitNet = row.value(QStringLiteral("_jm_netto"));
    li.net = row.value(QStringLiteral("_wart_nett"));
    li.rate = row.value(QStringLiteral("_st_podat"));
    li.vat = row.value(QStringLiteral("_wart_pod"));
    li.gross = row.value(QStringLiteral("_wart_brut"));
    return li;
}

void writeLineItem(Dataset& row, const LineItem& line)
{
    row.setValue(QStringLiteral("_naz_tow"), line.name);
    row.setValue(QStringLiteral("_jm"), line.unit);
    row.setValue(QStringLiteral("_ilosc"), line.quantity);
    row.setValue(QStringLiteral("_jm_netto"), line.unitNet);
    row.setValue(QStringLiteral("_wart_nett"), line.net);
    row.setValue(QStringLiteral("_st_podat"), line.rate);
    row.setValue(QStringLiteral("_wart_pod"), line.vat);
    row.setValue(QStringLiteral("_wart_brut"), line.gross);
}

namespace {
const QString kZero = QStringLiteral("0,00");
const QString kDefaultRate = QStringLiteral("23");
const QString kDefaultQuantity = QStringLiteral("1");
constexpr int kUnitWidth = 20;  // _jm
constexpr int kAmountWidth = 20;

bool userMove(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}
}  // namespace

LineItemDialog::LineItemDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LineItemDialog"));
    setWindowTitle(QStringLiteral("Dodaj usługę do faktury"));
    auto makeEdit = [this](const char* name, const QString& text, bool upper = false) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        if (upper)
            forceUpperCase(e);
        return e;
    };
    Edit1 = makeEdit("Edit1", {}, true);
    Edit1->setMinimumWidth(380);
    Edit1->setMaxLength(255);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&Usługi..."));
    SpeedButton1->setToolTip(QStringLiteral("Wybierz usługę z cennika"));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("SZT."), QStringLiteral("MB."), QStringLiteral("KG.")});
    ComboBox1->lineEdit()->setMaxLength(kUnitWidth);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit3 = makeEdit("Edit3", kDefaultQuantity);
    Edit4 = makeEdit("Edit4", kZero);
    Edit2 = makeEdit("Edit2", kZero);
    Edit5 = makeEdit("Edit5", kZero);
    Edit6 = makeEdit("Edit6", kDefaultRate);
    Edit7 = makeEdit("Edit7", kZero);
    Edit5->setEnabled(false);
    for (QLineEdit* e : {Edit3, Edit4, Edit2, Edit5, Edit6, Edit7}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(kAmountWidth);
        e->setMaximumWidth(140);
    }
    Edit6->setMaxLength(3);
    quantityField(Edit3, kDefaultQuantity);
    amountField(Edit4);
    amountField(Edit2);
    amountField(Edit5);
    vatField(Edit6, kDefaultRate);
    amountField(Edit7);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](QWidget* input, const QString& caption, const QString& suffix, QWidget* extra = nullptr) {
        grid->addWidget(captionFor(input, caption, this), row, 0);
        grid->addWidget(input, row, 1, 1, extra || !suffix.isEmpty() ? 1 : 2);
        if (!suffix.isEmpty())
            grid->addWidget(new QLabel(suffix, this), row, 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(Edit1, QStringLiteral("&Nazwa usługi"), {}, SpeedButton1);
    addRow(ComboBox1, QStringLiteral("&J.m."), {});
    addRow(Edit3, QStringLiteral("&Ilość"), {});
    addRow(Edit4, QStringLiteral("Cena za j.m. ne&tto"), QStringLiteral("zł"));
    addRow(Edit2, QStringLiteral("Cena za j.m. &brutto"), QStringLiteral("zł"));
    addRow(Edit5, QStringLiteral("Wartość netto"), QStringLiteral("zł"));
    addRow(Edit6, QStringLiteral("&Stawka podatku VAT"), QStringLiteral("%"));
    addRow(Edit7, QStringLiteral("&Wartość brutto"), QStringLiteral("zł"));
    grid->setColumnStretch(1, 1);

    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2, false);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit1, SpeedButton1);
    setTabOrder(SpeedButton1, ComboBox1);
    setTabOrder(ComboBox1, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit2);
    setTabOrder(Edit2, Edit6);
    setTabOrder(Edit6, Edit7);
    setTabOrder(Edit7, Button1);
    setTabOrder(Button1, Button2);

    for (QLineEdit* e : {Edit3, Edit4, Edit6, Edit7})
        e->installEventFilter(this);

    connect(Edit1, &QLineEdit::textChanged, this, handler([this] { UpdateOkButton(); }));
    connect(ComboBox1, &QComboBox::currentTextChanged, this, handler([this] { UpdateOkButton(); }));
    connect(NumberField::of(Edit3), &NumberField::changed, this, handler([this] {
                UpdateOkButton();
                if (filling_)
                    return;
                if (NetEntryActive)
                    ComputeLineFromNet();
                else
                    GrossUnitRule();
            }));
    connect(NumberField::of(Edit4), &NumberField::changed, this, handler([this] {
                UpdateOkButton();
                if (!filling_ && NetEntryActive)
                    ComputeLineFromNet();
            }));
    connect(NumberField::of(Edit6), &NumberField::changed, this, handler([this] {
                UpdateOkButton();
                if (filling_)
                    return;
                if (NetEntryActive)
                    ComputeLineFromNet();
                else if (rateRefused())
                    showNoGross();
            }));
    connect(NumberField::of(Edit7), &NumberField::changed, this, handler([this] {
                UpdateOkButton();
                if (!filling_ && GrossEntryActive)
                    ComputeLineFromGross();
            }));
    connect(NumberField::of(Edit5), &NumberField::changed, this, handler([this] { UpdateOkButton(); }));
    connect(NumberField::of(Edit2), &NumberField::changed, this, handler([this] {
                UpdateOkButton();
                if (!filling_)
                    GrossUnitRule();
            }));
    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
}

LineItemDialog::~LineItemDialog()
{
    if (lineItemDialog == this)
        lineItemDialog = nullptr;
}

void LineItemDialog::prepare(const QString& caption, int callerCode, int nameWidth)
{
    setWindowTitle(caption);
    CallerCode = callerCode;
    Edit1->setMaxLength(nameWidth);
    Edit2->setEnabled(false);
    Edit4->setEnabled(true);
    Edit6->setEnabled(true);
    Edit7->setEnabled(true);
}

void LineItemDialog::PrepareAdd(const QString& caption, int callerCode, int nameWidth)
{
    prepare(caption, callerCode, nameWidth);
    filling_ = true;
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Edit2->setText(kZero);
    Edit3->setText(kDefaultQuantity);
    Edit4->setText(kZero);
    Edit5->setText(kZero);
    Edit6->setText(kDefaultRate);
    Edit7->setText(kZero);
    VatAmount = kZero;
    filling_ = false;
    UpdateOkButton();
}

void LineItemDialog::PrepareEdit(const QString& caption, int callerCode, int nameWidth, const LineItem& stored)
{
    prepare(caption, callerCode, nameWidth);
    filling_ = true;
    Edit1->setText(stored.name);
    const int unitIndex = ComboBox1->findText(stored.unit);
    ComboBox1->setCurrentIndex(unitIndex);
    ComboBox1->setEditText(stored.unit);
    Edit3->setText(stored.quantity);
    Edit4->setText(stored.unitNet);
    Edit2->setText(kZero);
    Edit5->setText(stored.net);
    Edit6->setText(stored.rate);
    Edit7->setText(stored.gross);
    VatAmount = stored.vat.isEmpty() ? kZero : stored.vat;
    if (rateRefused())
        showNoGross();  // a gross stored for a rate the dialog refuses is not shown as one
    filling_ = false;
    UpdateOkButton();
}

LineItem LineItemDialog::Line() const
{
    return {Edit1->text(), ComboBox1->currentText(), Edit3->text(), Edit4->text(), Edit2->text(),
            Edit5->text(),  Edit6->text(),            VatAmount,     Edit7->text()};
}

void LineItemDialog::ComputeLineFromNet()
{
    const auto q = parseDecimal(Edit3->text());
    const auto u = parseDecimal(Edit4->text());
    if (!q || !u)
        return;  // not a number (yet): nothing is computed
    const auto v = parseVatPercent(Edit6->text());
    if (!v) {
        // The net does not depend on the rate; a rate the dialog refuses gives no gross.
        Edit5->setText(formatMoney(lineFromNet(*q, *u, 0).net));
        showNoGross();
        return;
    }
    const LineAmounts a = lineFromNet(*q, *u, *v);
    VatAmount = formatMoney(a.vat);
    Edit5->setText(formatMoney(a.net));
    Edit7->setText(formatMoney(a.gross));
}

void LineItemDialog::ComputeLineFromGross()
{
    const auto g = parseDecimal(Edit7->text());
    const auto v = parseVatPercent(Edit6->text());
    const auto q = parseDecimal(Edit3->text());
    if (!g || !v || !q)
        return;
    const LineAmounts a = lineFromGross(*g, *v, *q);
    VatAmount = formatMoney(a.vat);
    Edit5->setText(formatMoney(a.net));
    Edit4->setText(formatMoney(a.unitNet));
}

void LineItemDialog::GrossUnitRule()
{
    const auto unitGross = parseDecimal(Edit2->text());
    const auto q = parseDecimal(Edit3->text());
    if (!unitGross || !q)
        return;
    if (rateRefused()) {
        showNoGross();
        return;
    }
    Edit7->setText(formatMoney(mulTrunc(*unitGross, *q)));
    // The gross value set here is a typed gross: the net and the VAT follow from it (the change
    // of Edit7 did that already while the gross side is active), so the line adds up.
    if (!GrossEntryActive) {
        const QScopedValueRollback<bool> quiet(filling_, true);  // no net-side recompute in turn
        ComputeLineFromGross();
    }
}

bool LineItemDialog::rateRefused() const { return !parseVatPercent(Edit6->text()); }

void LineItemDialog::showNoGross()
{
    const QScopedValueRollback<bool> quiet(filling_, true);
    VatAmount.clear();
    NumberField::of(Edit7)->showEmpty();
}

void LineItemDialog::UpdateOkButton()
{
    if (!Button1)
        return;
    bool ok = !Edit1->text().isEmpty() && !ComboBox1->currentText().isEmpty();
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6, Edit7})
        ok = ok && fieldValid(e);
    Button1->setEnabled(ok);
}

void LineItemDialog::SpeedButton1Click()
{
    if (!servicesWindow)
        return;
    const auto service = servicesWindow->ChooseService();
    if (!service)
        return;
    if (CallerCode == InvoiceCaller || (CallerCode == OfferCaller && OfferKind == 1)) {
        NetEntryActive = true;
        GrossEntryActive = false;
        Edit1->setText(service->name);
        Edit6->setText(service->vat);
        Edit4->setText(service->net);
    } else if (CallerCode == OfferCaller) {
        Edit1->setText(service->name);
        Edit6->setText(service->vat);
        Edit2->setText(service->gross);
    }
}

void LineItemDialog::done(int r)
{
    if (r == mrOK) {
        if (!Button1->isEnabled())
            return;
        if (!checkStorableText(QStringLiteral("Nazwa usługi"), Edit1->text()) ||
            !checkStorableText(QStringLiteral("J.m."), ComboBox1->currentText()))
            return;
        // Confirmed straight from a field (Enter): the amounts as money, as they are stored.
        filling_ = true;
        for (QLineEdit* e : {Edit4, Edit7}) {
            const QString money = formatMoney(*parseDecimal(e->text()));
            if (money != e->text())
                e->setText(money);
        }
        filling_ = false;
    }
    QDialog::done(r);
}

void LineItemDialog::reject() { done(mrCancel); }

bool LineItemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && userMove(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == Edit3) {
            if (Edit4->isEnabled() != Edit2->isEnabled()) {
                NetEntryActive = true;
                GrossEntryActive = false;
            }
            if (!Edit4->isEnabled())
                NetEntryActive = GrossEntryActive = false;
        } else if (watched == Edit4 || watched == Edit6) {
            NetEntryActive = true;
            GrossEntryActive = false;
        } else if (watched == Edit7) {
            NetEntryActive = false;
            GrossEntryActive = true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LineItemDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Edit1->setFocus(Qt::OtherFocusReason);
}
