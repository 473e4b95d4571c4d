/*
 * Describes the field layout of every main table, both the current one and the older ones that
 * tables once had, and checks a table's stored fields against them when a data set opens it. A
 * table whose fields match neither is refused before any row is read. upgradeTableLayout rebuilds
 * a table in an older layout: it copies the live rows into a temporary table of the current
 * layout, then swaps the files by renames that keep the old copies. recoverTableUpgrade reads
 * which files exist to finish or undo a swap cut short. It runs before each upgrade and after a
 * failed one.
 */
#include "platform/data/TableStore.h"

#include "platform/data/Cp1250.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Every field with each given name is removed, and a name that is absent changes nothing. For
// example, without(stock, {"_graphic"}) leaves 14 of the 15 fields.
TableLayout without(TableLayout layout, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        std::erase_if(layout, [f](const FieldSpec& s) { return s.name == QLatin1String(f); });
    return layout;
}

// `layout` with the character fields named given other widths.
TableLayout widths(TableLayout layout, std::initializer_list<std::pair<const char*, int>> changes)
{
    // Only the width changes; the type and position stay.
    for (const auto& [name, width] : changes)
        for (FieldSpec& f : layout)
            if (f.name == QLatin1String(name))
                f.width = width;
    return layout;
}

// `layout` with the field `name` stored as `spec` instead.
TableLayout replaced(TableLayout layout, const FieldSpec& spec)
{
    // The whole spec is swapped, type included. For example, _opis becomes a Memo field in one of
    // the older stock layouts.
    for (FieldSpec& f : layout)
        if (f.name == spec.name)
            f = spec;
    return layout;
}

// Builders of field specs: Logical fields get width 1, while Memo and Blob fields are given width
// 0 here.
FieldSpec C(const char* n, int w) { return {QString::fromLatin1(n), FieldType::Char, w}; }
FieldSpec L(const char* n) { return {QString::fromLatin1(n), FieldType::Logical, 1}; }
FieldSpec N(const char* n, int w) { return {QString::fromLatin1(n), FieldType::Numeric, w}; }
FieldSpec M(const char* n) { return {QString::fromLatin1(n), FieldType::Memo, 0}; }
FieldSpec B(const char* n) { return {QString::fromLatin1(n), FieldType::Blob, 0}; }
}  // namespace

namespace layouts {
TableLayout stock()
{
    return {C("_klucz", 50), C("_symbol", 50), C("_nr_kat", 50), C("_kod", 50), C("_producent", 50),
            C("_naz_tow", 200), C("_opis", 200), C("_jm", 20), C("_ilosc", 20), C("_ce_zak_ne", 20),
            C("_cena_nett", 20), C("_st_vat", 20), C("_cena_brut", 20), C("_cenazdnia", 20), B("_graphic")};
}
TableLayout clients()
{
    return {C("_nip", 13), C("_naz_klien", 100), C("_adres", 50), C("_kod", 6),
            C("_poczta", 50), C("_telefon", 9), C("_email", 50)};
}
TableLayout wholesalers()
{
    return {C("_nip", 13), C("_naz_hurt", 100), C("_adres", 50), C("_kod", 6), C("_poczta", 50),
            C("_telefon", 9), C("_naz_hand", 80), C("_tel_hand", 9), C("_mail_hand", 50)};
}
TableLayout jobs()
{
    return {C("_ID", 100), C("_data_rozp", 50), C("_data_zako", 50), C("_status", 50),
            C("_naz_klien", 100), C("_naz_rob", 100), C("_mail_kli", 100), C("_stat_send", 50)};
}
TableLayout invoiceHeads()
{
    // _no_fakt holds every invoice number (FPV100\12\2026 has 14 characters), _email
    // a client's whole address (50, as in klienci.dbf); older tables had 12 and 40.
    return {C("_type", 20), C("_no_fakt", 20), C("_m_wyst", 100), C("_data_sprz", 12), C("_data_wyst", 12),
            C("_nip", 13), C("_naz_klien", 100), C("_adres", 100), C("_kod", 10), C("_poczta", 50),
            C("_sp_zap", 20), C("_netto", 20), C("_vat", 20), C("_brutto", 20), C("_termin", 20),
            C("_data_term", 12), C("_naz_banku", 60), C("_nr_konta", 40), C("_status", 40),
            C("_stat_send", 40), C("_email", 50)};
}
TableLayout invoiceLines()
{
    return {C("_type", 10), C("_no_fakt", 20), C("_lp", 5), C("_naz_tow", 255), C("_jm", 20), C("_ilosc", 20),
            C("_jm_netto", 20), C("_jm_brutto", 20), C("_wart_nett", 20), C("_st_podat", 5),
            C("_wart_pod", 20), C("_wart_brut", 20)};
}
TableLayout services()
{
    return {C("_service", 100), C("_cena_nett", 20), C("_vat", 5), C("_cena_brut", 20)};
}
TableLayout orders()
{
    return {C("_date", 20), C("_zam_numer", 20), C("_naz_hurt", 100), C("_naz_hand", 80), C("_mail_hand", 50),
            C("_status", 50)};
}
TableLayout requests()
{
    return {C("_date", 20), C("_wyc_numer", 20), C("_naz_hurt", 100), C("_naz_hand", 80), C("_mail_hand", 50),
            C("_status", 50)};
}
TableLayout offers()
{
    return {C("_date", 20), C("_ofk_numer", 20), C("_naz_klien", 100), C("_naz_ofer", 80), C("_adres", 50),
            C("_kod", 6), C("_poczta", 50), C("_nip", 13), C("_mail_kli", 50), C("_remarks", 500),
            N("_oferta", 10), C("_status", 50)};
}
TableLayout protocols()
{
    return {C("_numer", 20), C("_n_firmy", 100), C("_adres", 50), C("_kod", 10), C("_poczta", 50), C("_nip", 20),
            C("_miejsc", 50), C("_date", 20), C("_dat_bad", 20), C("_miejsce", 100), C("_przycz", 100),
            C("_name", 100), C("_object", 100), C("_pogoda", 100), C("_miernik", 100), C("_uklad", 20),
            C("_nap", 10), C("_freq", 10), C("_nap_dop", 10), C("_czas", 10), L("_rio"), L("_sp"), L("_dwr"),
            L("_no"), L("_ru"), L("_swpp"), M("_opis"), C("_o", 100)};
}
TableLayout protocolsPv()
{
    return {C("_numer", 20), C("_n_firmy", 100), C("_adres", 50), C("_kod", 10), C("_poczta", 50), C("_nip", 20),
            C("_miejsc", 50), C("_date", 20), C("_dat_bad", 20), C("_miejsce", 100), C("_przycz", 100),
            C("_name", 100), C("_obiect", 100), C("_pogoda", 100), C("_temp", 10), C("_miernik", 100),
            C("_uklad", 20), C("_nap", 10), C("_freq", 10), C("_nap_dop", 10), C("_czas", 10), L("_inw_dc"),
            L("_kpol_dc"), L("_kop_dc"), L("_kp_ac"), L("_kop_ac"), L("_koii"), L("_kcp"), N("_w_kpol_dc", 10),
            N("_w_kop_dc", 10), N("_w_kp_ac", 10), N("_w_kop_ac", 10), N("_w_koii", 10), N("_w_kcp", 10),
            L("_rio_pv_dc"), L("_wpp_pv_dc"), L("_rio_pv_ac"), L("_sp_pv_ac"), L("_dwr_pv_ac"), L("_ru_pv_ac"),
            M("_opis_pv")};
}
TableLayout switchboards()
{
    return {C("_numer", 100), C("_nazwa_inw", 100), C("_mail", 100), C("_naz_rob", 100), C("_tab_el", 100),
            C("_status", 50)};
}
TableLayout documentation() { return {C("_numer", 100), C("_nazwa_inw", 100), C("_naz_rob", 100)}; }
TableLayout documents() { return {C("_nazwa_dok", 100), C("_path", 300)}; }
TableLayout notes() { return {C("_nazwa", 100), M("_notatka")}; }
TableLayout jobMaterialTable()
{
    return {C("_klucz", 50), C("_symbol", 50), C("_nr_kat", 50), C("_naz_tow", 100), C("_jm", 20),
            C("_ilosc", 20), C("_cena_nett", 20), C("_wart_nett", 20), C("_st_vat", 20), C("_wart_brut", 20)};
}
TableLayout switchboardLayoutTable()
{
    return {C("_ozn", 100), C("_nr_obwodu", 100), C("_opis", 100), C("_parametry", 100), C("_type", 100),
            C("_ilosc_pol", 100)};
}
}  // namespace layouts

namespace {
// The folder, the file name and the temporary name for upgrades come from the catalogue. With no
// older layouts, checkLayout can only give Current or Foreign.
MainTable entry(catalogue::Table id, TableLayout layout, std::vector<TableLayout> older = {})
{
    const catalogue::TableEntry& e = catalogue::table(id);
    return {e.folder, e.file, std::move(layout), e.upgradeTmp, std::move(older)};
}
}  // namespace

const std::vector<MainTable>& mainTables()
{
    using catalogue::Table;
    // Built once, on the first call. mainTable indexes this list by the enumerator's value, so an
    // entry must sit at its enumerator's position.
    static const std::vector<MainTable> tables = {
        entry(Table::Stock, layouts::stock(),
              {without(layouts::stock(), {"_graphic"}), without(layouts::stock(), {"_cenazdnia"}),
               without(layouts::stock(), {"_graphic", "_cenazdnia"}),
               replaced(without(layouts::stock(), {"_graphic"}), {QStringLiteral("_opis"), FieldType::Memo, 0})}),
        entry(Table::Clients, layouts::clients(), {without(layouts::clients(), {"_email"})}),
        entry(Table::Wholesalers, layouts::wholesalers()),
        entry(Table::Jobs, layouts::jobs()),
        entry(Table::InvoiceHeads, layouts::invoiceHeads(),
              {widths(layouts::invoiceHeads(), {{"_no_fakt", 12}, {"_email", 40}}),
               widths(layouts::invoiceHeads(), {{"_no_fakt", 12}}), widths(layouts::invoiceHeads(), {{"_email", 40}})}),
        entry(Table::InvoiceLines, layouts::invoiceLines(), {widths(layouts::invoiceLines(), {{"_no_fakt", 12}})}),
        entry(Table::Services, layouts::services()),
        entry(Table::Orders, layouts::orders()),
        entry(Table::Requests, layouts::requests()),
        entry(Table::Offers, layouts::offers()),
        entry(Table::Protocols, layouts::protocols()),
        entry(Table::ProtocolsPv, layouts::protocolsPv()),
        entry(Table::Switchboards, layouts::switchboards(), {without(layouts::switchboards(), {"_status"})}),
        entry(Table::Documentation, layouts::documentation()),
        entry(Table::Documents, layouts::documents()),
        entry(Table::Notes, layouts::notes()),
    };
    return tables;
}

const MainTable& mainTable(catalogue::Table t)
{
    // Both lists are in the catalogue's order.
    return mainTables()[static_cast<size_t>(t)];
}

const MainTable* mainTableAt(const QString& path)
{
    // Backslashes become '/' and "." and ".." are resolved. For example,
    // "C:\Prog\Dane\..\Dane\x.dbf" becomes "C:/Prog/Dane/x.dbf".
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    for (const MainTable& t : mainTables())
        if (p.endsWith(QLatin1Char('/') + t.folder + QLatin1Char('/') + t.file, Qt::CaseInsensitive))
            return &t;
    return nullptr;
}

namespace {
// Fields are compared by position here, after storedField turns each spec into its stored name,
// type and length.
bool sameSpecs(const TableLayout& a, const TableLayout& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const DbfField x = storedField(a[i]), y = storedField(b[i]);
        if (x.name != y.name || x.type != y.type || x.length != y.length)
            return false;
    }
    return true;
}

// For example, a character field of length 20 gives "C 20".
QString describe(const DbfField& f) { return QStringLiteral("%1 %2").arg(QChar::fromLatin1(f.type)).arg(f.length); }

QString missingField(const QString& name) { return QStringLiteral("brak pola %1").arg(name); }

// The first three differences, and "…" when there are more: for a message.
QString firstDifferences(const QStringList& diff)
{
    // Five differences give "a, b, c, …". Three or fewer are joined as they are.
    return (diff.size() > 3 ? diff.mid(0, 3) + QStringList{QStringLiteral("…")} : diff).join(QStringLiteral(", "));
}

// What differs between the table's fields and `layout`; empty when nothing does.
QStringList differences(const DbfTable& t, const TableLayout& layout)
{
    QStringList out;
    // Marks the table's fields that some layout field claims, so that the rest can be reported as
    // unknown.
    std::vector<bool> matched(static_cast<size_t>(t.fieldCount()), false);
    // Fields are found by name, so a table with the same fields in another order shows no
    // difference. Missing and mismatched fields are listed in the layout's order, and unknown ones
    // after them.
    for (const FieldSpec& spec : layout) {
        const DbfField want = storedField(spec);
        const int i = t.fieldIndex(want.name);
        if (i < 0) {
            out << missingField(want.name);
            continue;
        }
        matched[static_cast<size_t>(i)] = true;
        const DbfField& have = t.field(i);
        if (have.type != want.type || have.length != want.length)
            out << QStringLiteral("pole %1 jest typu %2 zamiast %3").arg(want.name, describe(have), describe(want));
    }
    for (int i = 0; i < t.fieldCount(); ++i)
        if (!matched[static_cast<size_t>(i)])
            out << QStringLiteral("nieznane pole %1").arg(t.field(i).name);
    return out;
}
}  // namespace

// Returns the first main table whose current layout equals `layout` field by field.
// upgradeTableLayout uses it to find that table's older layouts.
const MainTable* mainTableWithLayout(const TableLayout& layout)
{
    for (const MainTable& t : mainTables())
        if (sameSpecs(t.layout, layout))
            return &t;
    return nullptr;
}

LayoutCheck checkLayout(const DbfTable& t, const TableLayout& current, const std::vector<TableLayout>& older,
                        QString* difference)
{
    // The difference text always describes the current layout, even when an older layout is close.
    // `difference` is written only when the result is Foreign, and may be null.
    const QStringList diff = differences(t, current);
    if (diff.isEmpty())
        return LayoutCheck::Current;
    for (const TableLayout& o : older)
        if (differences(t, o).isEmpty())
            return LayoutCheck::Older;
    if (difference)
        *difference = firstDifferences(diff);
    return LayoutCheck::Foreign;
}

void openTableChecked(Dataset& ds, const TableLayout* layout)
{
    const MainTable* main = mainTableAt(ds.filePath());
    // A table that is neither a main table nor given a layout opens unchecked. When both apply,
    // the main table's layouts are used.
    if (!main && !layout) {
        ds.open();
        return;
    }
    // The layout is looked at before the data set announces the table: no window's handler reads
    // a row of a table that is then refused.
    ds.open([&](const DbfTable& table) {
        QString difference;
        if (main) {
            // A table in an older layout is accepted here and left for upgradeTableLayout.
            if (checkLayout(table, main->layout, main->olderLayouts, &difference) != LayoutCheck::Foreign)
                return;
        } else {
            // A document's own table may come from any earlier version: only a field it lacks is refused.
            QStringList missing;
            for (const FieldSpec& spec : *layout)
                if (table.fieldIndex(spec.name) < 0)
                    missing << missingField(storedField(spec).name);
            if (missing.isEmpty())
                return;
            difference = firstDifferences(missing);
        }
        // Throwing inside the callback refuses the table, and the data set announces nothing.
        throw TableError(QStringLiteral("Tabela %1 ma inny układ pól niż ten, który zna program (%2). "
                                        "Program nie zapisze w niej niczego.")
                             .arg(QDir::toNativeSeparators(table.path()), difference));
    });
}

void createTableFile(const QString& folder, const QString& fileName, const TableLayout& layout)
{
    // The folder is made absolute with '/' separators before the file name is appended.
    QString dir = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    DbfTable::create(dir + QLatin1Char('/') + fileName, layout);
}

namespace {

struct UpgradeFiles {
    QString dbf, dbt, tmpDbf, tmpDbt, oldDbf, oldDbt;
};

// The temporary and old names share the base name of `tmpName` and sit in the table's folder. For
// example, with "/p/Dane/x.dbf" and "x_tmp.dbf" the paths are "/p/Dane/x_tmp.dbf",
// "/p/Dane/x_tmp.dbt", "/p/Dane/x_tmp_old.dbf" and "/p/Dane/x_tmp_old.dbt".
UpgradeFiles upgradeFiles(const QString& dbfPath, const QString& tmpName)
{
    const QFileInfo fi(dbfPath);
    const QString dir = fi.path() + QLatin1Char('/');
    const QString tmpBase = QFileInfo(tmpName).completeBaseName();
    UpgradeFiles f;
    f.dbf = dbfPath;
    f.dbt = DbfTable::memoPathFor(dbfPath);
    f.tmpDbf = dir + tmpBase + QStringLiteral(".dbf");
    f.tmpDbt = dir + tmpBase + QStringLiteral(".dbt");
    f.oldDbf = dir + tmpBase + QStringLiteral("_old.dbf");
    f.oldDbt = dir + tmpBase + QStringLiteral("_old.dbt");
    return f;
}

bool exists(const QString& p) { return QFileInfo::exists(p); }

void syncPath(const QString& path)
{
    // Opened for writing so that it can be synced. A file that cannot be opened throws FileError
    // naming it.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw FileError(QStringLiteral("Nie można otworzyć pliku: %1").arg(QDir::toNativeSeparators(path)));
    fileops::syncFile(f);
}

}  // namespace

void recoverTableUpgrade(const QString& dbfPath, const QString& tmpName)
{
    const UpgradeFiles f = upgradeFiles(dbfPath, tmpName);
    // upgradeTableLayout renames the temporary .dbf into place last. So while either temporary
    // file exists the swap is unfinished, and the old files, wherever they were moved, are put
    // back over the new ones.
    if (exists(f.tmpDbf) || exists(f.tmpDbt)) {
        // The new table never took the old one's place completely: put the old one back.
        if (exists(f.oldDbf))
            fileops::renameReplacing(f.oldDbf, f.dbf);
        if (exists(f.oldDbt))
            fileops::renameReplacing(f.oldDbt, f.dbt);
        fileops::removeFile(f.tmpDbf);
        fileops::removeFile(f.tmpDbt);
    } else {
        // The new table is in place; only the old copies are left to remove.
        fileops::removeFile(f.oldDbf);
        fileops::removeFile(f.oldDbt);
    }
    // Half-written temporary files of a creation that was cut short.
    fileops::removeFile(f.tmpDbf + QStringLiteral(".tmp"));
    fileops::removeFile(f.tmpDbt + QStringLiteral(".tmp"));
}

// Needs an upgrade when the table has fewer fields than the layout, or when a character field is
// narrower than the layout's width capped at 255. For example, a stored _no_fakt of 12 against 20
// gives true, while a 255-wide _path against 300 gives false.
bool tableNeedsUpgrade(const DbfTable& table, const TableLayout& layout)
{
    if (table.fieldCount() < static_cast<int>(layout.size()))
        return true;
    // A character field the layout made wider.
    for (const FieldSpec& f : layout) {
        if (f.type != FieldType::Char)
            continue;
        const int i = table.fieldIndex(f.name);
        if (i >= 0 && table.field(i).type == 'C' && table.field(i).length < qMin(f.width, 255))
            return true;
    }
    return false;
}

bool upgradeTableLayout(Dataset& ds, const TableLayout& layout, const QString& tmpName, bool hasMemo)
{
    // Returns false and changes nothing when the data set is closed, when no main table has
    // `layout` as its current one, or when the table is current or foreign.
    if (!ds.active())
        return false;
    // Only a layout the table once had is upgraded; a foreign one is left as it is.
    const MainTable* main = mainTableWithLayout(layout);
    if (!main || checkLayout(ds.table(), layout, main->olderLayouts) != LayoutCheck::Older)
        return false;
    const QString path = ds.filePath();
    const UpgradeFiles f = upgradeFiles(path, tmpName);
    try {
        // Clears what an earlier upgrade cut short may have left, before the same temporary names
        // are used again.
        recoverTableUpgrade(path, tmpName);
        createTableFile(QFileInfo(f.tmpDbf).path(), QFileInfo(f.tmpDbf).fileName(), layout);
        {
            DbfTable out;
            out.open(f.tmpDbf);
            const DbfTable& in = ds.table();
            std::vector<int> source;
            for (int i = 0; i < out.fieldCount(); ++i)
                source.push_back(in.fieldIndex(out.field(i).name));  // -1: the old table lacks it
            for (int rec = 0; rec < in.recordCount(); ++rec) {
                // Deleted records are left out, so the new table holds only live rows and later
                // rows get lower record numbers.
                if (in.isDeleted(rec))
                    continue;
                // A blank record gives fields that the old table lacks their empty value.
                QByteArray row = out.blankRecord();
                for (int i = 0; i < out.fieldCount(); ++i) {
                    const int from = source[static_cast<size_t>(i)];
                    if (from < 0)
                        continue;
                    const char inType = in.field(from).type;
                    if (out.field(i).type == 'M') {
                        // Memo, blob and general bytes are copied raw. Text is encoded with the
                        // new table's code page, and text that cannot be encoded leaves the memo
                        // empty.
                        const QByteArray bytes = (inType == 'M' || inType == 'B' || inType == 'G')
                                                     ? in.memoBytes(rec, from)
                                                     : out.codePage().encode(in.text(rec, from)).value_or(QByteArray());
                        out.writeMemoInto(row, i, bytes);
                    } else {
                        // A character field is filled from the old field's text, including an old
                        // memo, as in the stock layout where _opis was once a memo.
                        out.encodeInto(row, i, in.text(rec, from));
                    }
                }
                out.writeRecord(out.recordCount(), row);
            }
            in.checkNotCut();  // a memo that ran past the end of its file was read as empty: not copied so
        }
        // The new files are flushed to disk before any rename, so a crash after the swap cannot
        // leave a table whose rows never reached the disk.
        syncPath(f.tmpDbf);
        if (exists(f.tmpDbt))
            syncPath(f.tmpDbt);
        // Closed so that the data set no longer holds the files that are about to be renamed.
        ds.close();
        // The old files step aside, the new ones take their names, the old ones go.
        fileops::renameReplacing(f.dbf, f.oldDbf);
        if (exists(f.dbt))
            fileops::renameReplacing(f.dbt, f.oldDbt);
        if (exists(f.tmpDbt))
            fileops::renameReplacing(f.tmpDbt, f.dbt);
        fileops::renameReplacing(f.tmpDbf, f.dbf);
        Q_UNUSED(hasMemo);
    } catch (const std::exception& e) {
        // The reason is taken first. Failures of the recovery and of reopening are then swallowed,
        // so that the error thrown always names the upgrade's own reason.
        const QString reason = errorText(e);
        try {
            recoverTableUpgrade(path, tmpName);
        } catch (...) {
        }
        try {
            ds.open();
        } catch (...) {
        }
        throw TableError(QStringLiteral("Nie udało się uaktualnić układu tabeli %1 (%2). Tabela pozostała bez zmian.")
                             .arg(QDir::toNativeSeparators(path), reason));
    }
    // The new table is in place: the old copies go now, or at the next recovery.
    try {
        // A failure to remove the old copies is ignored, because the new table is already in
        // place. The next recoverTableUpgrade finds no temporary files and removes them.
        fileops::removeFile(f.oldDbt);
        fileops::removeFile(f.oldDbf);
    } catch (const FileError&) {
    }
    // Reopened on the new files.
    ds.open();
    return true;
}
