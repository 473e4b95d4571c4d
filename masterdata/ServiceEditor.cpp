/*
 * Edits one service row. The constructor takes the four line edits that FieldEditor built from
 * serviceFields and gives them start texts and number-field behaviour. Every change of the rate or
 * the net price then runs updateServicePrices and after it updateOkButton. That order matters
 * because updateOkButton reads prices_ and vatAmount, which updateServicePrices has just set. A
 * focus-out filter on the rate field calls checkRateOnLeave, and done turns the typed texts into
 * their stored forms before FieldEditor closes the dialog.
 */
#include "masterdata/ServiceEditor.h"

#include "core/LineAmounts.h"
#include "core/Money.h"
#include "platform/widgets/NumberField.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <utility>

ServiceEditor* serviceEditor = nullptr;

namespace {
// The order of this list is the order in which edit(1) to edit(4) are read in the constructor, so
// reordering it swaps the edits.
std::vector<EditorField> serviceFields()
{
    return {{QStringLiteral("_service"), QStringLiteral("Nazwa usługi"), {}, true, {}},
            {QStringLiteral("_vat"), QStringLiteral("Stawka VAT"), {}, false, QStringLiteral("%")},
            {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto"), {}, false, QStringLiteral("zł")},
            {QStringLiteral("_cena_brut"), QStringLiteral("Cena brutto"), {}, false, QStringLiteral("zł")}};
}

const QString kDefaultRate = QStringLiteral("23");
const QString kZeroMoney = QStringLiteral("0,00");
}  // namespace

ServiceEditor::ServiceEditor(QWidget* parent)
    : FieldEditor(QStringLiteral("ServiceEditor"), QStringLiteral("Nowa usługa"), serviceFields(), parent)
{
    nameEdit = edit(1);
    vatRateEdit = edit(2);
    netPriceEdit = edit(3);
    grossPriceEdit = edit(4);
    vatRateEdit->setText(kDefaultRate);
    netPriceEdit->setText(kZeroMoney);
    grossPriceEdit->setText(kZeroMoney);
    // The gross price is only ever computed, never typed.
    grossPriceEdit->setEnabled(false);
    for (QLineEdit* e : {vatRateEdit, netPriceEdit, grossPriceEdit})
        e->setAlignment(Qt::AlignRight);

    vatField(vatRateEdit, kDefaultRate);
    amountField(netPriceEdit);
    // Prices are recomputed before the OK button is checked, so updateOkButton sees the fits() and
    // vatAmount of the new texts.
    for (QLineEdit* e : {vatRateEdit, netPriceEdit})
        connect(NumberField::of(e), &NumberField::changed, this, handler([this] {
                    updateServicePrices();
                    updateOkButton();
                }));
    // This routes the rate field's focus-out through eventFilter below, where checkRateOnLeave is
    // started.
    vatRateEdit->installEventFilter(this);
    // This sets OK's first state from the start texts.
    updateOkButton();
}

ServiceEditor::~ServiceEditor()
{
    // The global is cleared only while it still names this editor, so another editor stored there
    // is left alone.
    if (serviceEditor == this)
        serviceEditor = nullptr;
}

void ServiceEditor::clearFields()
{
    nameEdit->clear();
    netPriceEdit->setText(kZeroMoney);
    vatRateEdit->setText(kDefaultRate);
    // The gross price is not set directly: it is derived from "0,00" and "23", so it shows "0,00"
    // (0 net plus 0 VAT).
    updateServicePrices();
}

void ServiceEditor::loadFrom(const Dataset& ds)
{
    nameEdit->setText(ds.value(QStringLiteral("_service")));
    netPriceEdit->setText(ds.value(QStringLiteral("_cena_nett")));
    vatRateEdit->setText(ds.value(QStringLiteral("_vat")));
    grossPriceEdit->setText(ds.value(QStringLiteral("_cena_brut")));
    updateOkButton();
}

void ServiceEditor::updateOkButton()
{
    if (!nameEdit || !okButton)
        return;  // still being built
    const auto rate = parseVatPercent(vatRateEdit->text());
    // For example, name "KOSZENIE", net "100" and rate "0" leave OK disabled because the rate is
    // 0. An empty vatAmount means the last computation failed.
    okButton->setEnabled(!nameEdit->text().isEmpty() && rate && *rate != 0 && fieldValid(netPriceEdit) &&
                         prices_.fits() && !vatAmount.isEmpty());
}

void ServiceEditor::updateServicePrices()
{
    // No gross price belongs to a price or rate that is not a number (yet); one too large to
    // hold, or whose gross does not fit, shows none and says so once.
    const auto showNone = [this] {
        vatAmount.clear();
        grossPriceEdit->clear();
    };
    // A net price that is invalid only because it is too large is not cleared here. It reaches
    // prices_.update like every other case, and that is where its message is shown.
    if (!fieldValid(netPriceEdit) && !NumberField::of(netPriceEdit)->tooLarge())
        showNone();
    else if (!fieldValid(vatRateEdit))
        showNone();
    // prices_.update runs the first lambda when the two fields allow a result and showNone
    // otherwise. For example, net "100,00" at rate "23" gives VAT "23,00" and gross "123,00".
    prices_.update({netPriceEdit, vatRateEdit},
                   [this] {
                       // The line rule for a quantity of 1: the gross is the shown net + the shown VAT.
                       const LineAmounts a = lineFromNet(Decimal::fromInt(1), readDecimal(netPriceEdit->text()),
                                                         readVatPercent(vatRateEdit->text()));
                       vatAmount = formatMoney(a.vat);
                       grossPriceEdit->setText(formatMoney(a.gross));
                   },
                   showNone);
}

void ServiceEditor::checkRateOnLeave()
{
    // Only a rate that parses and equals 0 is refused. A text that does not parse, or any other
    // rate, leaves the field as it is.
    const auto rate = parseVatPercent(vatRateEdit->text());
    if (!rate || *rate != 0)
        return;
    vatRateEdit->setText(kDefaultRate);
    vatRateEdit->selectAll();
    // The message box takes the focus away from the rate field. While busy_ is set, eventFilter
    // ignores that focus-out, so the check cannot start again on its own message.
    busy_ = true;
    ui().message(QStringLiteral("Wartość nie może być 0"));
    busy_ = false;
    // The focus goes back so the user overtypes the selected "23".
    vatRateEdit->setFocus(Qt::OtherFocusReason);
}

bool ServiceEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == vatRateEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the field. A
        // hidden field, as when the dialog is closing, is not checked.
        if (!busy_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && vatRateEdit->isVisible())
            guarded([this] { checkRateOnLeave(); });
    }
    // The event is always passed on; the filter never consumes it.
    return FieldEditor::eventFilter(watched, event);
}

void ServiceEditor::done(int r)
{
    if (r == mrOK) {
        // Enter, or a call of done(mrOK) from code, while OK is disabled keeps the dialog open.
        if (!okButton->isEnabled())
            return;
        // Confirmed straight from a field (Enter), the texts are still as typed: store the net
        // price as money and the rate as its number ("05" is 5), as the list shows them.
        const QString net = formatMoney(*parseDecimal(netPriceEdit->text()));
        // The field is written only when its text differs from the money form.
        if (net != netPriceEdit->text())
            netPriceEdit->setText(net);
        const QString rate = QString::number(*parseVatPercent(vatRateEdit->text()));
        if (rate != vatRateEdit->text())
            vatRateEdit->setText(rate);
    }
    FieldEditor::done(r);
}
