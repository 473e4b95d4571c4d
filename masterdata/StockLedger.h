// The stock ledger: material taken from the stock and given back, on the current row of the
// stock table (datafile/materiały.dbf), each change written and posted at once, and undone
// when what goes with it (a job's row) cannot be written, so that stock and job never disagree.
// No widgets: the windows find the row (the stock window's chooser or findMaterial), the
// ledger changes it.
#pragma once
#include "core/Money.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/Dataset.h"

// A move of material between the stock's current row and a row of another table (a job's
// material list, an order's lines). The stock row is written first, then the other row: two
// files, which no single step changes together. So that a crash or a power cut between the two
// writes can neither lose the material nor count it twice, the move is one TwoStepChange
// (platform/data/ChangeJournal.h), recorded in the journal before its first write; at start,
// recoverInterruptedChanges() (masterdata/JournalRecovery.h) puts the stock back for a move
// whose other row was never written.
struct StockMove {
    enum class Row { Append, Edit, Remove };
    QString operation;              // what the user did, for the message at start: "pobranie 2 do roboty „ALFA”"
    Dataset* rows = nullptr;        // the other table
    Row row = Row::Edit;
    Dataset::Bookmark record = -1;  // Edit, Remove: the row
    FieldValues values;             // Append, Edit: the fields the row gets
};

// The move whose other side is `row` of `rows` (Edit, Remove: the current row; Append: a new
// one), with what the user did and, for Append and Edit, the fields written there.
StockMove stockMoveOn(Dataset& rows, StockMove::Row row, const QString& operation, FieldValues values = {});

class StockLedger {
public:
    // `stock` is the open stock table; the ledger acts on its current row.
    explicit StockLedger(Dataset& stock) : stock_(stock) {}

    // The current material's quantity ("_ilosc"); one that does not read throws MoneyError
    // naming the material (materialNumber).
    Decimal quantity() const;
    // True when the stock, with `returned` given back first, holds at least `q`.
    bool covers(Decimal q, Decimal returned = {}) const;

    // Sets the current material's quantity to `quantity` and writes the other side of `move`,
    // as one change recorded in the journal: when the other side fails, the stock is put back
    // and the error goes on. Throws FileError with nothing written when the journal cannot be
    // written, and TableError when the stock has no row, there is no other table, or the
    // stock's write fails (the row is then as it was). A journal that cannot be removed after
    // both writes leaves the move made; the next start finds it whole.
    void move(const StockMove& move, Decimal quantity);

private:
    Dataset& stock_;
};

// A stored number of the stock's current material ("_ilosc", "_cena_nett"), read for a use:
// one that does not read throws MoneyError naming the material and `what` it is ("ilość").
Decimal materialNumber(const Dataset& stock, const QString& field, const QString& what);
// The current material's net unit price ("_cena_nett"), read as materialNumber reads.
Decimal materialNetPrice(const Dataset& stock);
// The current material's VAT rate ("_st_vat"); one that is not a rate throws MoneyError
// naming the material.
int materialVatPercent(const Dataset& stock);
