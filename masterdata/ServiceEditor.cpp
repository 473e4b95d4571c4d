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
    Edit1 = edit(1);
    Edit2 = edit(2);
    Edit3 = edit(3);
    Edit4 = edit(4);
    Edit2->setText(kDefaultRate);
    Edit3->setText(kZeroMoney);
    Edit4->setText(kZeroMoney);
    Edit4->setEnabled(false);
    for (QLineEdit* e : {Edit2, Edit3, Edit4})
        e->setAlignment(Qt::AlignRight);

    vatField(Edit2, kDefaultRate);
    amountField(Edit3);
    for (QLineEdit* e : {Edit2, Edit3})
        connect(NumberField::of(e), &NumberField::changed, this, handler([this] {
                    UpdateServicePrices();
                    UpdateOkButton();
                }));
    Edit2->installEventFilter(this);
    UpdateOkButton();
}

ServiceEditor::~ServiceEditor()
{
    if (serviceEditor == this)
        serviceEditor = nullptr;
}

void ServiceEditor::clearFields()
{
    Edit1->clear();
    Edit3->setText(kZeroMoney);
    Edit2->setText(kDefaultRate);
    UpdateServicePrices();
}

void ServiceEditor::loadFrom(const Dataset& ds)
{
    Edit1->setText(ds.value(QStringLiteral("_service")));
    Edit3->setText(ds.value(QStringLiteral("_cena_nett")));
    Edit2->setText(ds.value(QStringLiteral("_vat")));
    Edit4->setText(ds.value(QStringLiteral("_cena_brut")));
    UpdateOkButton();
}

namespace {
// The VAT amount and gross price of a net price and rate text; nothing when either is not a
// number or the result does not fit.
std::optional<std::pair<Decimal, Decimal>> servicePrices(const QString& netText, const QString& rateText)
{
    const auto net = parseDecimal(netText);
    const auto rate = parseVatPercent(rateText);
    if (!net || !rate)
        return std::nullopt;
    try {
        // The line rule for a quantity of 1: the gross is the shown net + the shown VAT.
        const LineAmounts a = lineFromNet(Decimal::fromInt(1), *net, *rate);
        return std::make_pair(a.vat, a.gross);
    } catch (const MoneyError&) {
        return std::nullopt;
    }
}
}  // namespace

void ServiceEditor::UpdateOkButton()
{
    if (!Edit1 || !Button1)
        return;  // still being built
    const auto rate = parseVatPercent(Edit2->text());
    Button1->setEnabled(!Edit1->text().isEmpty() && rate && *rate != 0 &&
                        servicePrices(Edit3->text(), Edit2->text()).has_value());
}

void ServiceEditor::UpdateServicePrices()
{
    // The net value of a quantity of 1 is the net price itself.
    if (const auto prices = servicePrices(Edit3->text(), Edit2->text())) {
        VatAmount = formatMoney(prices->first);
        Edit4->setText(formatMoney(prices->second));
    } else {
        // No gross price belongs to a price or rate that is not a number (yet).
        VatAmount.clear();
        Edit4->clear();
    }
}

void ServiceEditor::Edit2Exit()
{
    const auto rate = parseVatPercent(Edit2->text());
    if (!rate || *rate != 0)
        return;
    Edit2->setText(kDefaultRate);
    Edit2->selectAll();
    busy_ = true;
    ui().message(QStringLiteral("Wartość nie może być 0"));
    busy_ = false;
    Edit2->setFocus(Qt::OtherFocusReason);
}

bool ServiceEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        if (!busy_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && Edit2->isVisible())
            guarded([this] { Edit2Exit(); });
    }
    return FieldEditor::eventFilter(watched, event);
}

void ServiceEditor::done(int r)
{
    if (r == mrOK) {
        if (!Button1->isEnabled())
            return;
        // Confirmed straight from a field (Enter), the texts are still as typed: store the net
        // price as money and the rate as its number ("05" is 5), as the list shows them.
        const QString net = formatMoney(*parseDecimal(Edit3->text()));
        if (net != Edit3->text())
            Edit3->setText(net);
        const QString rate = QString::number(*parseVatPercent(Edit2->text()));
        if (rate != Edit2->text())
            Edit2->setText(rate);
    }
    FieldEditor::done(r);
}
