/*
 * Reads numbers from the current stock row and moves material between that row and a row of
 * another table. materialNumber and materialVatPercent turn a stored text that does not read into
 * a MoneyError naming the material. stockMoveOn packages the other side of a move, and
 * StockLedger::move writes the new stock quantity and then that other side as one journalled
 * TwoStepChange.
 */
#include "masterdata/StockLedger.h"

#include "core/Errors.h"
#include "core/ValueMessages.h"
#include "platform/data/JournalMessages.h"

#include <optional>

namespace {
const QString kQuantity = QStringLiteral("_ilosc");
}

Decimal materialNumber(const Dataset& stock, const QString& field, const QString& what)
{
    const QString text = stock.value(field);
    if (const std::optional<Decimal> v = parseDecimal(text))
        return *v;
    throw MoneyError(badMaterialNumberMessage(stock.value(QStringLiteral("_naz_tow")), what, text));
}

Decimal materialNetPrice(const Dataset& stock)
{
    return materialNumber(stock, QStringLiteral("_cena_nett"), QStringLiteral("cena netto"));
}

int materialVatPercent(const Dataset& stock)
{
    const QString text = stock.value(QStringLiteral("_st_vat"));
    if (const std::optional<int> v = parseVatPercent(text))
        return *v;
    throw MoneyError(badMaterialVatMessage(stock.value(QStringLiteral("_naz_tow")), text));
}

StockMove stockMoveOn(Dataset& rows, StockMove::Row row, const QString& operation, FieldValues values)
{
    StockMove m;
    m.operation = operation;
    m.rows = &rows;
    m.row = row;
    // An append has no row yet, hence -1. Edit and Remove take the other table's current bookmark
    // at the time of the call, so its cursor must already be on the row.
    m.record = row == StockMove::Row::Append ? -1 : rows.bookmark();
    m.values = std::move(values);
    return m;
}

Decimal StockLedger::quantity() const
{
    return materialNumber(stock_, kQuantity, QStringLiteral("ilość"));
}

bool StockLedger::covers(Decimal q, Decimal returned) const
{
    // The test is "not greater", so equal quantities are covered. For example, stock 5 with 2
    // returned covers 7 but not 7,5.
    return !(q > quantity() + returned);
}

void StockLedger::move(const StockMove& m, Decimal q)
{
    if (!stock_.active() || stock_.isEmpty())
        throw TableError(QStringLiteral("Brak materiału w magazynie."));
    if (!m.rows)
        throw TableError(QStringLiteral("Brak tabeli, do której idzie materiał."));
    // The restore notice is built from the quantity before the move, read before any write. A
    // stock row that does not read throws MoneyError here, before anything is journalled.
    TwoStepChange change(m.operation, journalmsg::stockQuantityRestored(formatQuantity(quantity())));
    // The stock row is entered into the change first, so it is written before the other table's
    // row.
    change.editRow(stock_, stock_.bookmark(), {{kQuantity, formatQuantity(q)}});
    switch (m.row) {
    case StockMove::Row::Append:
        change.appendRow(*m.rows, m.values);
        break;
    case StockMove::Row::Edit:
        change.editRow(*m.rows, m.record, m.values);
        break;
    case StockMove::Row::Remove:
        change.removeRow(*m.rows, m.record);
        break;
    }
    // Both rows written: the move stands even when its journal cannot be removed.
    change.run(TwoStepChange::WhenJournalStays::KeepChange);
}
