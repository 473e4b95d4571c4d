#include "masterdata/StockLedger.h"

#include "core/Errors.h"

namespace {
const QString kQuantity = QStringLiteral("_ilosc");
}

Decimal StockLedger::quantity() const
{
    return readDecimal(stock_.value(kQuantity));
}

bool StockLedger::covers(Decimal q, Decimal returned) const
{
    return !(q > quantity() + returned);
}

StockChange StockLedger::set(Decimal quantity)
{
    if (!stock_.active() || stock_.isEmpty())
        throw TableError(QStringLiteral("Brak materiału w magazynie."));
    StockChange c{stock_.bookmark(), this->quantity(), quantity};
    stock_.writeRow(false, [&] { stock_.setValue(kQuantity, formatQuantity(quantity)); });
    return c;
}

StockChange StockLedger::take(Decimal q, Decimal returned)
{
    if (!covers(q, returned))
        throw TableError(QStringLiteral("Nie ma takiej ilości w magazynie"));
    return set(quantity() + returned - q);
}

StockChange StockLedger::giveBack(Decimal q)
{
    return set(quantity() + q);
}

void StockLedger::undo(const StockChange& change)
{
    if (stock_.active() && stock_.bookmark() != change.row)
        stock_.gotoBookmark(change.row);
    set(change.before);
}

void StockLedger::together(const StockChange& change, const std::function<void()>& write)
{
    try {
        write();
    } catch (...) {
        undo(change);
        throw;
    }
}
