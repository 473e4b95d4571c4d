/*
 * Edits one priced line of an invoice or offer in a modal dialog, and converts such a line to and
 * from a line-table row. The caller calls prepareAdd or prepareEdit, shows the dialog, and on OK
 * reads line(); writeLineItem then stores the result. Focus moves caught by eventFilter choose the
 * active side, net or gross. Each NumberField change signal then recomputes from that side through
 * computeLineFromNet, computeLineFromGross or grossUnitRule. The shared filling_ flag stops text
 * set by code from recomputing, and every handler first calls updateOkButton so OK tracks the
 * fields.
 */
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

// Shared instance used by callers such as OffersWindow; the destructor resets it only while it
// still points at the dialog being destroyed.
LineItemDialog* lineItemDialog = nullptr;

// Reads the row's eight stored columns; unitGross is not read and stays empty, so a caller that
// needs it sets it (storedService sets it to "0,00").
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

// Writes the same eight columns storedLineItem reads; unitGross is not written. The row must
// already be in a write, as in OffersWindow's writeLine callback.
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

// Only focus changes the user makes (Tab, Shift+Tab, mouse, shortcut) switch the entry side. Focus
// set by code, such as showEvent's OtherFocusReason, leaves the side unchanged.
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
    // Every line edit is a child of the dialog with an object name; only nameEdit is forced to
    // upper case.
    auto makeEdit = [this](const char* name, const QString& text, bool upper = false) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        if (upper)
            forceUpperCase(e);
        return e;
    };
    nameEdit = makeEdit("nameEdit", {}, true);
    nameEdit->setMinimumWidth(380);
    nameEdit->setMaxLength(255);
    chooseServiceButton = new QToolButton(this);
    chooseServiceButton->setObjectName(QStringLiteral("chooseServiceButton"));
    chooseServiceButton->setText(QStringLiteral("&Usługi..."));
    chooseServiceButton->setToolTip(QStringLiteral("Wybierz usługę z cennika"));
    chooseServiceButton->setFocusPolicy(Qt::StrongFocus);
    unitCombo = new QComboBox(this);
    unitCombo->setObjectName(QStringLiteral("unitCombo"));
    unitCombo->setEditable(true);
    // The combo is editable with NoInsert, so a typed unit is kept as text but never added to the
    // three-item list.
    unitCombo->addItems({QStringLiteral("SZT."), QStringLiteral("MB."), QStringLiteral("KG.")});
    unitCombo->lineEdit()->setMaxLength(kUnitWidth);
    unitCombo->setInsertPolicy(QComboBox::NoInsert);
    quantityEdit = makeEdit("quantityEdit", kDefaultQuantity);
    unitNetEdit = makeEdit("unitNetEdit", kZero);
    unitGrossEdit = makeEdit("unitGrossEdit", kZero);
    netValueEdit = makeEdit("netValueEdit", kZero);
    vatRateEdit = makeEdit("vatRateEdit", kDefaultRate);
    grossValueEdit = makeEdit("grossValueEdit", kZero);
    // The net value is only ever computed, never typed; it is also left out of the tab order and
    // the event filter.
    netValueEdit->setEnabled(false);
    for (QLineEdit* e : {quantityEdit, unitNetEdit, unitGrossEdit, netValueEdit, vatRateEdit, grossValueEdit}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(kAmountWidth);
        e->setMaximumWidth(140);
    }
    // This runs after the loop so that it overrides the width of 20 the loop gave the rate field.
    vatRateEdit->setMaxLength(3);
    // Each edit gets its NumberField role here, before the connects below reach the same edits
    // through NumberField::of.
    quantityField(quantityEdit, kDefaultQuantity);
    priceField(unitNetEdit);
    priceField(unitGrossEdit);
    amountField(netValueEdit);
    vatField(vatRateEdit, kDefaultRate);
    amountField(grossValueEdit);

    auto* grid = new QGridLayout;
    int row = 0;
    // The input spans columns 1 and 2 only when it has neither a suffix nor an extra widget. For
    // example, unitCombo spans two columns, while unitNetEdit takes one and has "zł" in column 2.
    auto addRow = [&](QWidget* input, const QString& caption, const QString& suffix, QWidget* extra = nullptr) {
        grid->addWidget(captionFor(input, caption, this), row, 0);
        grid->addWidget(input, row, 1, 1, extra || !suffix.isEmpty() ? 1 : 2);
        if (!suffix.isEmpty())
            grid->addWidget(new QLabel(suffix, this), row, 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(nameEdit, QStringLiteral("&Nazwa usługi"), {}, chooseServiceButton);
    addRow(unitCombo, QStringLiteral("&J.m."), {});
    addRow(quantityEdit, QStringLiteral("&Ilość"), {});
    addRow(unitNetEdit, QStringLiteral("Cena za j.m. ne&tto"), QStringLiteral("zł"));
    addRow(unitGrossEdit, QStringLiteral("Cena za j.m. &brutto"), QStringLiteral("zł"));
    addRow(netValueEdit, QStringLiteral("Wartość netto"), QStringLiteral("zł"));
    addRow(vatRateEdit, QStringLiteral("&Stawka podatku VAT"), QStringLiteral("%"));
    addRow(grossValueEdit, QStringLiteral("&Wartość brutto"), QStringLiteral("zł"));
    grid->setColumnStretch(1, 1);

    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // netValueEdit is skipped. unitGrossEdit stays in the chain, but prepare disables it, so Tab
    // passes over it.
    setTabOrder(nameEdit, chooseServiceButton);
    setTabOrder(chooseServiceButton, unitCombo);
    setTabOrder(unitCombo, quantityEdit);
    setTabOrder(quantityEdit, unitNetEdit);
    setTabOrder(unitNetEdit, unitGrossEdit);
    setTabOrder(unitGrossEdit, vatRateEdit);
    setTabOrder(vatRateEdit, grossValueEdit);
    setTabOrder(grossValueEdit, okButton);
    setTabOrder(okButton, cancelButton);

    // Only these four edits decide the entry side; unitGrossEdit and netValueEdit are not watched.
    for (QLineEdit* e : {quantityEdit, unitNetEdit, vatRateEdit, grossValueEdit})
        e->installEventFilter(this);

    connect(nameEdit, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
    connect(unitCombo, &QComboBox::currentTextChanged, this, handler([this] { updateOkButton(); }));
    // On the net side a quantity change recomputes from the net price. Otherwise it reapplies
    // grossUnitRule, which multiplies the gross unit price by the new quantity.
    connect(NumberField::of(quantityEdit), &NumberField::changed, this, handler([this] {
                updateOkButton();
                if (filling_)
                    return;
                if (netEntryActive)
                    computeLineFromNet();
                else
                    grossUnitRule();
            }));
    // Only the net side recomputes here. On the gross side, computeLineFromGross writes this
    // field, and netEntryActive being false keeps that write from feeding back.
    connect(NumberField::of(unitNetEdit), &NumberField::changed, this, handler([this] {
                updateOkButton();
                if (!filling_ && netEntryActive)
                    computeLineFromNet();
            }));
    // Outside the net side an accepted rate change recomputes nothing; a refused rate only empties
    // the gross value and the VAT.
    connect(NumberField::of(vatRateEdit), &NumberField::changed, this, handler([this] {
                updateOkButton();
                if (filling_)
                    return;
                if (netEntryActive)
                    computeLineFromNet();
                else if (rateRefused())
                    showNoGross();
            }));
    // computeLineFromNet writes grossValueEdit while the net side is active, and grossEntryActive
    // being false keeps that write from recomputing.
    connect(NumberField::of(grossValueEdit), &NumberField::changed, this, handler([this] {
                updateOkButton();
                if (!filling_ && grossEntryActive)
                    computeLineFromGross();
            }));
    connect(NumberField::of(netValueEdit), &NumberField::changed, this, handler([this] { updateOkButton(); }));
    // This runs whatever the active side is; only filling_ stops it.
    connect(NumberField::of(unitGrossEdit), &NumberField::changed, this, handler([this] {
                updateOkButton();
                if (!filling_)
                    grossUnitRule();
            }));
    connect(chooseServiceButton, &QToolButton::clicked, this, handler([this] { chooseService(); }));
}

LineItemDialog::~LineItemDialog()
{
    if (lineItemDialog == this)
        lineItemDialog = nullptr;
}

// Resets amounts_, so a too-large state from an earlier showing does not carry over. The entry
// side is not reset.
void LineItemDialog::prepare(const QString& caption, Caller from, int nameWidth)
{
    setWindowTitle(caption);
    caller = from;
    amounts_.reset();
    nameEdit->setMaxLength(nameWidth);
    unitGrossEdit->setEnabled(false);
    unitNetEdit->setEnabled(true);
    vatRateEdit->setEnabled(true);
    grossValueEdit->setEnabled(true);
}

void LineItemDialog::prepareAdd(const QString& caption, Caller from, int nameWidth)
{
    prepare(caption, from, nameWidth);
    // With filling_ set, each setText below runs only updateOkButton in its handler and computes
    // nothing.
    filling_ = true;
    nameEdit->clear();
    // The unit starts empty, which keeps OK disabled until a unit is chosen or typed.
    unitCombo->setCurrentIndex(-1);
    unitCombo->setEditText(QString());
    unitGrossEdit->setText(kZero);
    quantityEdit->setText(kDefaultQuantity);
    unitNetEdit->setText(kZero);
    netValueEdit->setText(kZero);
    vatRateEdit->setText(kDefaultRate);
    grossValueEdit->setText(kZero);
    vatAmount = kZero;
    filling_ = false;
    updateOkButton();
}

void LineItemDialog::prepareEdit(const QString& caption, Caller from, int nameWidth, const LineItem& stored)
{
    prepare(caption, from, nameWidth);
    filling_ = true;
    nameEdit->setText(stored.name);
    // A unit that is not in the list gives index -1. setEditText still shows the stored text, so
    // "M2" stays "M2".
    const int unitIndex = unitCombo->findText(stored.unit);
    unitCombo->setCurrentIndex(unitIndex);
    unitCombo->setEditText(stored.unit);
    quantityEdit->setText(stored.quantity);
    unitNetEdit->setText(stored.unitNet);
    // The gross unit price is not stored, so an edited line shows zero here like a new one.
    unitGrossEdit->setText(kZero);
    netValueEdit->setText(stored.net);
    vatRateEdit->setText(stored.rate);
    grossValueEdit->setText(stored.gross);
    vatAmount = stored.vat.isEmpty() ? kZero : stored.vat;
    // This runs while filling_ is still set, so emptying the gross does not trigger any recompute.
    if (rateRefused())
        showNoGross();  // a gross stored for a rate the dialog refuses is not shown as one
    filling_ = false;
    updateOkButton();
}

// The values follow the order of LineItem's members. vatAmount comes from the member, not from a
// field.
LineItem LineItemDialog::line() const
{
    return {nameEdit->text(), unitCombo->currentText(), quantityEdit->text(), unitNetEdit->text(), unitGrossEdit->text(),
            netValueEdit->text(),  vatRateEdit->text(),            vatAmount,     grossValueEdit->text()};
}

void LineItemDialog::computeLineFromNet()
{
    // The first list holds the inputs. The first lambda computes, and the last one empties the
    // results when amounts_ cannot hold them.
    amounts_.update(
        {quantityEdit, unitNetEdit},
        [this] {
            const Decimal q = readDecimal(quantityEdit->text());
            const Decimal u = readDecimal(unitNetEdit->text());
            const auto v = parseVatPercent(vatRateEdit->text());
            if (!v) {
                // The net does not depend on the rate; a rate the dialog refuses gives no gross.
                netValueEdit->setText(formatMoney(lineFromNet(q, u, 0).net));
                showNoGross();
                return;
            }
            const LineAmounts a = lineFromNet(q, u, *v);
            vatAmount = formatMoney(a.vat);
            netValueEdit->setText(formatMoney(a.net));
            grossValueEdit->setText(formatMoney(a.gross));
        },
        [this] { showNoAmounts({netValueEdit, grossValueEdit}); });
}

void LineItemDialog::computeLineFromGross()
{
    // A refused rate leaves every field as it is, so readVatPercent below is only called on a rate
    // parseVatPercent accepts.
    if (rateRefused())
        return;
    amounts_.update(
        {grossValueEdit, quantityEdit},
        [this] {
            const LineAmounts a = lineFromGross(readDecimal(grossValueEdit->text()), readVatPercent(vatRateEdit->text()),
                                                readDecimal(quantityEdit->text()));
            vatAmount = formatMoney(a.vat);
            netValueEdit->setText(formatMoney(a.net));
            unitNetEdit->setText(formatMoney(a.unitNet));
        },
        [this] { showNoAmounts({netValueEdit, unitNetEdit}); });
}

void LineItemDialog::grossUnitRule()
{
    amounts_.update(
        {unitGrossEdit, quantityEdit},
        [this] {
            // A refused rate shows no gross and computes no net from it.
            if (rateRefused()) {
                showNoGross();
                return;
            }
            grossValueEdit->setText(
                formatMoney(mulTrunc(readDecimal(unitGrossEdit->text()), readDecimal(quantityEdit->text()))));
            // The gross value set here is a typed gross: the net and the VAT follow from it (the
            // change of grossValueEdit did that already while the gross side is active), so the
            // line adds up.
            if (!grossEntryActive) {
                const QScopedValueRollback<bool> quiet(filling_, true);  // no net-side recompute in turn
                computeLineFromGross();
            }
        },
        [this] { showNoAmounts({netValueEdit, grossValueEdit}); });
}

// Any text that parseVatPercent rejects counts as refused, including an empty field.
bool LineItemDialog::rateRefused() const { return !parseVatPercent(vatRateEdit->text()); }

void LineItemDialog::showNoGross()
{
    // The rollback restores the earlier value, so a caller that had already set filling_ stays
    // quiet after this returns.
    const QScopedValueRollback<bool> quiet(filling_, true);
    vatAmount.clear();
    NumberField::of(grossValueEdit)->showEmpty();
}

void LineItemDialog::showNoAmounts(std::initializer_list<QLineEdit*> fields)
{
    const QScopedValueRollback<bool> quiet(filling_, true);
    vatAmount.clear();
    for (QLineEdit* e : fields)
        NumberField::of(e)->showEmpty();
}

void LineItemDialog::updateOkButton()
{
    // okButton is null until okCancelRow in the constructor sets it.
    if (!okButton)
        return;
    bool ok = !nameEdit->text().isEmpty() && !unitCombo->currentText().isEmpty();
    // unitGrossEdit is not checked; it is disabled by prepare. An emptied gross or net fails
    // fieldValid here and disables OK.
    for (QLineEdit* e : {quantityEdit, unitNetEdit, netValueEdit, vatRateEdit, grossValueEdit})
        ok = ok && fieldValid(e);
    okButton->setEnabled(ok);
}

void LineItemDialog::chooseService()
{
    // With no services window, or when the choice is cancelled, nothing in the dialog changes.
    if (!servicesWindow)
        return;
    const auto service = servicesWindow->chooseService();
    if (!service)
        return;
    // The net side is made active before the texts are set, so each change recomputes from the
    // net. The net price comes last, so the final recompute sees the name, the rate and the price.
    // An offer with any offerKind other than 1 takes the else branch.
    if (caller == Caller::Invoice || (caller == Caller::Offer && offerKind == 1)) {
        netEntryActive = true;
        grossEntryActive = false;
        nameEdit->setText(service->name);
        vatRateEdit->setText(service->vat);
        unitNetEdit->setText(service->net);
    } else if (caller == Caller::Offer) {
        nameEdit->setText(service->name);
        vatRateEdit->setText(service->vat);
        // The change of unitGrossEdit runs grossUnitRule through its handler, whatever side is
        // active.
        unitGrossEdit->setText(service->gross);
    }
}

void LineItemDialog::done(int r)
{
    if (r == mrOK) {
        // Enter in a field can reach done while OK is disabled; the dialog then stays open.
        if (!okButton->isEnabled())
            return;
        if (!checkStorableText(QStringLiteral("Nazwa usługi"), nameEdit->text()) ||
            !checkStorableText(QStringLiteral("J.m."), unitCombo->currentText()))
            return;
        // Confirmed straight from a field (Enter): the price whole to four places and the gross
        // as money, as they are stored.
        filling_ = true;
        // Dereferencing is only reached with OK enabled, which needs fieldValid on both fields.
        // filling_ keeps the rewrites from recomputing, and a text that is already whole is left
        // untouched so no change signal fires.
        const QString price = formatPrice(*parseDecimal(unitNetEdit->text()));
        if (price != unitNetEdit->text())
            unitNetEdit->setText(price);
        const QString money = formatMoney(*parseDecimal(grossValueEdit->text()));
        if (money != grossValueEdit->text())
            grossValueEdit->setText(money);
        filling_ = false;
    }
    QDialog::done(r);
}

// Escape and the close button go through done, like OK and Cancel.
void LineItemDialog::reject() { done(mrCancel); }

bool LineItemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && userMove(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == quantityEdit) {
            // With exactly one unit price enabled (after prepare, the net one), entering the
            // quantity makes the net side active. With the net price disabled, neither side is
            // active; with both enabled, the side stays as it was.
            if (unitNetEdit->isEnabled() != unitGrossEdit->isEnabled()) {
                netEntryActive = true;
                grossEntryActive = false;
            }
            if (!unitNetEdit->isEnabled())
                netEntryActive = grossEntryActive = false;
        } else if (watched == unitNetEdit || watched == vatRateEdit) {
            netEntryActive = true;
            grossEntryActive = false;
        } else if (watched == grossValueEdit) {
            netEntryActive = false;
            grossEntryActive = true;
        }
    }
    // The event is always passed on; the filter only records the side.
    return QDialog::eventFilter(watched, event);
}

void LineItemDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // OtherFocusReason is not a user move, so showing the dialog keeps the entry side of the
    // previous use.
    nameEdit->setFocus(Qt::OtherFocusReason);
}
