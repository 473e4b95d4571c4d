#include "masterdata/OlderStockJournal.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "core/ValueMessages.h"
#include "masterdata/StockLedger.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/data/IniFile.h"
#include "platform/data/JournalMessages.h"
#include "platform/data/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

const QString kSection = QStringLiteral("Ruch");
const QString kQuantity = QStringLiteral("_ilosc");

// The older journal's names of what happens to the other row.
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

// What a journal of the older form holds.
struct OlderJournal {
    QString operation;
    QString key;
    int stockRecord = -1;
    Decimal before, after;
    QString table;  // the other table, relative to the program folder
    StockMove::Row row = StockMove::Row::Edit;
    int record = -1;   // its record; for Append the record count before the append
    QString quantity;  // Append, Edit: the row's _ilosc once written
};

std::optional<OlderJournal> readOlderJournal()
{
    std::optional<IniFile> file;
    try {
        file.emplace(changejournal::journalPath());
    } catch (const AppError&) {
        return std::nullopt;
    }
    const IniFile& ini = *file;
    OlderJournal j;
    bool recordOk = false, otherOk = false;
    j.key = ini.readString(kSection, QStringLiteral("Klucz"));
    j.stockRecord = ini.readString(kSection, QStringLiteral("WierszMagazynu")).toInt(&recordOk);
    j.operation = ini.readString(kSection, QStringLiteral("Operacja"));
    j.table = ini.readString(kSection, QStringLiteral("Tabela"));
    j.record = ini.readString(kSection, QStringLiteral("WierszTabeli")).toInt(&otherOk);
    j.quantity = ini.readString(kSection, QStringLiteral("IloscWTabeli"));
    const auto row = rowFromName(ini.readString(kSection, QStringLiteral("ZmianaWTabeli")));
    if (j.key.isEmpty() || !recordOk || !otherOk || j.table.isEmpty() || !row)
        return std::nullopt;
    j.row = *row;
    try {
        j.before = readDecimal(ini.readString(kSection, QStringLiteral("Przed")));
        j.after = readDecimal(ini.readString(kSection, QStringLiteral("Po")));
    } catch (const AppError&) {
        return std::nullopt;
    }
    return j;
}

// True when `rel` names a file inside the program folder.
bool insideProgramFolder(const QString& rel)
{
    if (rel.isEmpty() || QDir::isAbsolutePath(rel))
        return false;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(rel));
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

// The other table's row as the journal's move leaves it: written, not yet written, or neither
// (the journal is not about this table).
enum class OtherRow { Written, NotWritten, Neither };

OtherRow otherRowOf(const OlderJournal& j)
{
    DbfTable t;
    t.open(programPath(j.table));
    const int keyField = t.fieldIndex(QStringLiteral("_klucz"));
    const int qtyField = t.fieldIndex(kQuantity);
    const int rec = j.record;
    if (rec < 0 || keyField < 0)
        return OtherRow::Neither;
    if (j.row == StockMove::Row::Append) {  // an append cut short leaves its record deleted
        if (rec >= t.recordCount() || t.isDeleted(rec))
            return rec <= t.recordCount() ? OtherRow::NotWritten : OtherRow::Neither;
        return t.text(rec, keyField) == j.key ? OtherRow::Written : OtherRow::Neither;
    }
    if (rec >= t.recordCount())
        return OtherRow::Neither;
    if (j.row == StockMove::Row::Remove && t.isDeleted(rec))
        return OtherRow::Written;
    if (t.isDeleted(rec) || t.text(rec, keyField) != j.key)
        return OtherRow::Neither;
    if (j.row == StockMove::Row::Edit && qtyField >= 0 && t.text(rec, qtyField) == j.quantity)
        return OtherRow::Written;
    return OtherRow::NotWritten;
}

}  // namespace

QString recoverStockMove()
{
    const QString path = changejournal::journalPath();
    if (!QFileInfo(path).isFile() || changejournal::isChangeJournal(path) ||
        QFileInfo::exists(programPath(catalogue::changeJournalNotice())))
        return {};
    const std::optional<OlderJournal> j = readOlderJournal();
    if (!j) {
        bool older = false;
        try {
            older = IniFile(path).sections().contains(kSection, Qt::CaseInsensitive);
        } catch (const AppError&) {
        }
        return older ? journalmsg::stockJournalUnreadable(path, fileops::removeFileOrError(path)) : journalmsg::journalUnreadable(path, fileops::removeFileOrError(path));
    }
    const auto doesNotMatch = [&](const QString& why) {
        return journalmsg::journalDoesNotMatch(path, j->operation, why, fileops::removeFileOrError(path));
    };
    if (!insideProgramFolder(j->table))
        return doesNotMatch(journalmsg::outsideProgramFolder(j->table));
    try {
        // The other row first: written, the move is whole. A table that is not there any more
        // tells nothing; one whose row the move cannot have left says the journal is not this
        // folder's.
        if (QFileInfo::exists(programPath(j->table))) {
            OtherRow other = OtherRow::Neither;
            try {
                other = otherRowOf(*j);
            } catch (const AppError& e) {
                return changejournal::waitForTable(path, j->operation, j->table, e.message());
            }
            switch (other) {
            case OtherRow::Written:
                fileops::removeFileOrError(path);
                return {};
            case OtherRow::Neither:
                return doesNotMatch(journalmsg::rowDiffers(j->record, j->table));
            case OtherRow::NotWritten:
                break;
            }
        }
        const QString stockRel = catalogue::table(catalogue::Table::Stock).path();
        DbfTable stock;
        try {
            stock.open(programPath(stockRel));
        } catch (const AppError& e) {
            return changejournal::waitForTable(path, j->operation, stockRel, e.message());
        }
        const int keyField = stock.fieldIndex(QStringLiteral("_klucz"));
        const int qtyField = stock.fieldIndex(kQuantity);
        const int nameField = stock.fieldIndex(QStringLiteral("_naz_tow"));
        const int rec = j->stockRecord;
        if (keyField < 0 || qtyField < 0) {
            fileops::removeFileOrError(path);
            return journalmsg::stockMaterialGone(j->operation);
        }
        // Rows never move in a table: the material is the journal's row of the stock, live and
        // with its key, and the operation names it.
        if (rec < 0 || rec >= stock.recordCount() || stock.isDeleted(rec) || stock.text(rec, keyField) != j->key) {
            for (int r = 0; r < stock.recordCount(); ++r)
                if (!stock.isDeleted(r) && stock.text(r, keyField) == j->key)
                    return doesNotMatch(journalmsg::rowDiffers(rec, stockRel));
            fileops::removeFileOrError(path);
            return journalmsg::stockMaterialGone(j->operation);
        }
        const QString name = nameField >= 0 ? stock.text(rec, nameField) : QString();
        if (!name.isEmpty() && !j->operation.contains(QStringLiteral("„") + name + QStringLiteral("”")))
            return doesNotMatch(journalmsg::materialDiffers(name));
        Decimal now;
        try {
            now = readDecimal(stock.text(rec, qtyField));
        } catch (const AppError&) {
            fileops::removeFileOrError(path);
            return journalmsg::stockQuantityNotANumber(j->operation);
        }
        if (now == j->before) {
            fileops::removeFileOrError(path);
            return {};
        }
        if (!(now == j->after)) {
            fileops::removeFileOrError(path);
            return journalmsg::stockQuantityNeither(j->operation, formatQuantity(now), formatQuantity(j->before),
                                                    formatQuantity(j->after));
        }
        // The stock was changed and the other row not: undone as this version undoes a move, so
        // that a second crash during it is still told at the start after it.
        JournalEntry entry;
        entry.operation = j->operation;
        entry.undone = journalmsg::stockQuantityRestored(formatQuantity(j->before));
        JournalStep step;
        step.file = stockRel;
        step.record = rec;
        step.after = stock.record(rec);
        step.before = step.after;
        stock.encodeInto(step.before, qtyField, formatQuantity(j->before));
        entry.steps.push_back(step);
        stock.close();
        return changejournal::undoAtStart(entry, path);
    } catch (const AppError& e) {
        return journalmsg::notCheckedNow(j->operation, e.message());
    }
}
