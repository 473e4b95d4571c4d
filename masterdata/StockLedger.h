// The stock ledger: material taken from the stock and given back, on the current row of the
// stock table (datafile/materiały.dbf), each change written and posted at once, and undone
// when what goes with it (a job's row) cannot be written, so that stock and job never disagree.
// No widgets: the windows find the row (the stock window's chooser or FindMaterial), the
// ledger changes it.
#pragma once
#include "core/Money.h"
#include "platform/Dataset.h"

#include <functional>

// One written change of a material's quantity.
struct StockChange {
    Dataset::Bookmark row = -1;
    Decimal before;
    Decimal after;
};

class StockLedger {
public:
    // `stock` is the open stock table; the ledger acts on its current row.
    explicit StockLedger(Dataset& stock) : stock_(stock) {}

    // The current material's quantity ("_ilosc").
    Decimal quantity() const;
    // True when the stock, with `returned` given back first, holds at least `q`.
    bool covers(Decimal q, Decimal returned = {}) const;

    // Takes `q` of the current material after `returned` of it came back (an edited job line
    // gives back what it held and takes its new quantity in one write). Throws TableError,
    // with nothing written, when the stock has no row or does not cover `q`, and when the
    // write fails (the row is then as it was).
    StockChange take(Decimal q, Decimal returned = {});
    // Gives `q` back to the current material; throws as take().
    StockChange giveBack(Decimal q);
    // Writes the quantity from before `change` back into its row.
    void undo(const StockChange& change);
    // Runs `write`, the other side of `change`; when it throws, the change is undone and the
    // error goes on.
    void together(const StockChange& change, const std::function<void()>& write);

private:
    StockChange set(Decimal quantity);
    Dataset& stock_;
};
