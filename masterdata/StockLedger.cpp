#include "masterdata/StockLedger.h"

#include "core/Errors.h"
#include "core/ValueMessages.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/data/IniFile.h"
#include "platform/data/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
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

StockMove stockMoveOn(Dataset& rows, StockMove::Row row, const QString& operation, const QString& quantity)
{
    StockMove m;
    m.operation = operation;
    m.table = rows.table().path();
    m.row = row;
    m.record = row == StockMove::Row::Append ? rows.table().recordCount() : rows.bookmark();
    m.quantity = quantity;
    return m;
}

Decimal StockLedger::quantity() const
{
    return materialNumber(stock_, kQuantity, QStringLiteral("ilość"));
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

namespace {

const QString kSection = QStringLiteral("Ruch");

QString journalPath() { return programPath(catalogue::stockMoveJournal()); }

QString rowName(StockMove::Row r)
{
    switch (r) {
    case StockMove::Row::Append: return QStringLiteral("dopisanie");
    case StockMove::Row::Edit: return QStringLiteral("zmiana");
    case StockMove::Row::Remove: return QStringLiteral("usunięcie");
    }
    return {};
}

std::optional<StockMove::Row> rowFromName(const QString& s)
{
    for (auto r : {StockMove::Row::Append, StockMove::Row::Edit, StockMove::Row::Remove})
        if (rowName(r) == s)
            return r;
    return std::nullopt;
}

// Removes the journal; a journal that cannot be removed now is looked at again at the next
// start, where the move is found whole.
void clearJournal()
{
    try {
        fileops::removeFile(journalPath());
    } catch (const AppError&) {
    }
}

// What the journal holds.
struct Journal {
    StockMove move;
    QString key;
    int stockRecord = -1;
    Decimal before, after;
};

std::optional<Journal> readJournal()
{
    const IniFile ini(journalPath());
    Journal j;
    bool recordOk = false, otherOk = false;
    j.key = ini.readString(kSection, QStringLiteral("Klucz"));
    j.stockRecord = ini.readString(kSection, QStringLiteral("WierszMagazynu")).toInt(&recordOk);
    j.move.operation = ini.readString(kSection, QStringLiteral("Operacja"));
    j.move.table = ini.readString(kSection, QStringLiteral("Tabela"));
    j.move.record = ini.readString(kSection, QStringLiteral("WierszTabeli")).toInt(&otherOk);
    j.move.quantity = ini.readString(kSection, QStringLiteral("IloscWTabeli"));
    const auto row = rowFromName(ini.readString(kSection, QStringLiteral("ZmianaWTabeli")));
    if (j.key.isEmpty() || !recordOk || !otherOk || j.move.table.isEmpty() || !row)
        return std::nullopt;
    j.move.row = *row;
    try {
        j.before = readDecimal(ini.readString(kSection, QStringLiteral("Przed")));
        j.after = readDecimal(ini.readString(kSection, QStringLiteral("Po")));
    } catch (const AppError&) {
        return std::nullopt;
    }
    return j;
}

void writeJournal(const Journal& j)
{
    IniFile ini(journalPath());
    ini.eraseSection(kSection);
    ini.writeString(kSection, QStringLiteral("Operacja"), j.move.operation);
    ini.writeString(kSection, QStringLiteral("Klucz"), j.key);
    ini.writeString(kSection, QStringLiteral("WierszMagazynu"), QString::number(j.stockRecord));
    ini.writeString(kSection, QStringLiteral("Przed"), formatQuantity(j.before));
    ini.writeString(kSection, QStringLiteral("Po"), formatQuantity(j.after));
    ini.writeString(kSection, QStringLiteral("Tabela"), QDir(programDir()).relativeFilePath(j.move.table));
    ini.writeString(kSection, QStringLiteral("ZmianaWTabeli"), rowName(j.move.row));
    ini.writeString(kSection, QStringLiteral("WierszTabeli"), QString::number(j.move.record));
    ini.writeString(kSection, QStringLiteral("IloscWTabeli"), j.move.quantity);
    ini.save();
}

// True when the other table holds the row as the move writes it.
bool otherRowWritten(const StockMove& m, const QString& key)
{
    DbfTable t;
    t.open(programPath(m.table));
    const int keyField = t.fieldIndex(QStringLiteral("_klucz"));
    const int qtyField = t.fieldIndex(kQuantity);
    const int rec = m.record;
    const bool there = rec >= 0 && rec < t.recordCount();
    switch (m.row) {
    case StockMove::Row::Remove:
        return there && t.isDeleted(rec);
    case StockMove::Row::Append:  // an append cut short leaves its record deleted
        return there && !t.isDeleted(rec) && keyField >= 0 && t.text(rec, keyField) == key;
    case StockMove::Row::Edit:
        return there && qtyField >= 0 && t.text(rec, qtyField) == m.quantity;
    }
    return false;
}

// The live stock record of `key`, `hint` first.
int stockRecordOf(const DbfTable& stock, const QString& key, int hint)
{
    const int keyField = stock.fieldIndex(QStringLiteral("_klucz"));
    if (keyField < 0)
        return -1;
    if (hint >= 0 && hint < stock.recordCount() && !stock.isDeleted(hint) && stock.text(hint, keyField) == key)
        return hint;
    for (int r = 0; r < stock.recordCount(); ++r)
        if (!stock.isDeleted(r) && stock.text(r, keyField) == key)
            return r;
    return -1;
}

}  // namespace

void StockLedger::move(const StockMove& m, Decimal q, const std::function<void()>& write)
{
    if (!stock_.active() || stock_.isEmpty())
        throw TableError(QStringLiteral("Brak materiału w magazynie."));
    if (q == quantity()) {
        write();
        return;
    }
    writeJournal(Journal{m, stock_.value(QStringLiteral("_klucz")), stock_.bookmark(), quantity(), q});
    StockChange change;
    try {
        change = set(q);
    } catch (...) {
        clearJournal();
        throw;
    }
    try {
        write();
    } catch (...) {
        undo(change);  // when this throws too, the journal stays and the next start puts it right
        clearJournal();
        throw;
    }
    clearJournal();
}

QString recoverStockMove()
{
    if (!QFileInfo::exists(journalPath()))
        return {};
    const std::optional<Journal> j = readJournal();
    const QString stockPath = tablePath(catalogue::Table::Stock);
    if (!j) {
        clearJournal();
        return QStringLiteral("Plik %1 z zapisem przerwanej operacji magazynowej jest nieczytelny i został usunięty. "
                              "Sprawdź ilości materiałów w magazynie.")
            .arg(QDir::toNativeSeparators(journalPath()));
    }
    const QString what = QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1.").arg(j->move.operation);
    try {
        if (QFileInfo::exists(programPath(j->move.table)) && otherRowWritten(j->move, j->key)) {
            clearJournal();
            return {};
        }
        DbfTable stock;
        stock.open(stockPath);
        const int rec = stockRecordOf(stock, j->key, j->stockRecord);
        const int qtyField = stock.fieldIndex(kQuantity);
        if (rec < 0 || qtyField < 0) {
            clearJournal();
            return what + QStringLiteral(" Tego materiału nie ma już w magazynie; sprawdź ilości materiałów.");
        }
        Decimal now;
        try {
            now = readDecimal(stock.text(rec, qtyField));
        } catch (const AppError&) {
            clearJournal();
            return what + QStringLiteral(" Ilość tego materiału w magazynie nie jest liczbą; sprawdź ją.");
        }
        if (now == j->before) {
            clearJournal();
            return {};
        }
        if (!(now == j->after)) {
            clearJournal();
            return what + QStringLiteral(" Ilość tego materiału w magazynie (%1) nie jest ani ilością sprzed operacji (%2), "
                                         "ani po niej (%3); sprawdź ją.")
                              .arg(formatQuantity(now), formatQuantity(j->before), formatQuantity(j->after));
        }
        QByteArray record = stock.record(rec);
        stock.encodeInto(record, qtyField, formatQuantity(j->before));
        stock.writeRecord(rec, record);
        stock.close();
        clearJournal();
        return what + QStringLiteral(" Nie została dokończona: ilość tego materiału w magazynie przywrócono do %1. "
                                     "Operację można wykonać ponownie.")
                          .arg(formatQuantity(j->before));
    } catch (const AppError& e) {
        return what + QStringLiteral(" Nie można jej sprawdzić: %1 Program sprawdzi ją ponownie przy następnym uruchomieniu.")
                          .arg(e.message());
    }
}
