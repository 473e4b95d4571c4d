// The table store: the one way tables are created and brought to a newer layout, and the
// layouts of the main tables and of a job's material table.
#pragma once
#include "core/Catalogue.h"
#include "platform/data/DbfTable.h"

#include <QString>
#include <vector>

class Dataset;

namespace layouts {
TableLayout stock();          // materiały.dbf
TableLayout clients();        // klienci.dbf
TableLayout wholesalers();    // hurtownie.dbf
TableLayout jobs();           // roboty.dbf
TableLayout invoiceHeads();   // faktury_m.dbf
TableLayout invoiceLines();   // faktury_d.dbf
TableLayout services();       // service.dbf
TableLayout orders();         // zamówienia.dbf
TableLayout requests();       // wyceny.dbf
TableLayout offers();         // oferty.dbf
TableLayout protocols();      // protokoły.dbf
TableLayout protocolsPv();    // protokoły_pv.dbf
TableLayout switchboards();   // tablice.dbf
TableLayout documentation();  // dokumentacja.dbf
TableLayout documents();      // dokumenty.dbf
TableLayout notes();          // notatki.dbf
TableLayout jobMaterialTable();
TableLayout switchboardLayoutTable();  // a switchboard's layout and its four width lists
}  // namespace layouts

// A main table of core/Catalogue.h with its layouts.
struct MainTable {
    QString folder;  // relative to the program folder
    QString file;
    TableLayout layout;
    QString upgradeTmp;  // the temporary name its layout upgrade uses; empty: never upgraded
    // Layouts this table had in earlier versions of the program: such a table is brought to
    // `layout` when its window opens it. Any other layout is refused, never "upgraded".
    std::vector<TableLayout> olderLayouts;
};
// The sixteen main tables in the order of their creation at first start.
const std::vector<MainTable>& mainTables();
// The main table `t` of the catalogue.
const MainTable& mainTable(catalogue::Table t);

// The main table whose folder and file name end `path`, or null.
const MainTable* mainTableAt(const QString& path);
// The main table whose current layout is `layout`, or null.
const MainTable* mainTableWithLayout(const TableLayout& layout);

enum class LayoutCheck { Current, Older, Foreign };
// How the open table `t` stands to `current` and the known `older` layouts. A layout is the
// same when the table has exactly its fields (names in any letter case, in any order) with
// the stored types and widths. For Foreign, `difference` receives what differs, in Polish.
LayoutCheck checkLayout(const DbfTable& t, const TableLayout& current, const std::vector<TableLayout>& older,
                        QString* difference = nullptr);

// Opens `ds`: the one way every window and every document opens its tables. A main table whose
// layout is neither its current nor a known older one, or another table that lacks a field of
// `layout` (when given), is closed again before the data set announces it (no handler reads its
// rows), never written, and refused with a TableError naming the file and what differs; the data
// set keeps that message as its open error (Dataset::openError), as it keeps the error of a
// table that cannot be opened at all.
void openTableChecked(Dataset& ds, const TableLayout* layout = nullptr);

// Creates one empty table `folder`/`fileName` (folder without a trailing separator).
void createTableFile(const QString& folder, const QString& fileName, const TableLayout& layout);

// True when the table has fewer fields than `layout` or a character field narrower than the
// layout's (widths above 255 count as 255). Whether it is upgraded is decided by the known
// older layouts (upgradeTableLayout).
bool tableNeedsUpgrade(const DbfTable& table, const TableLayout& layout);

// Brings the open table of `ds` to `layout` when its layout is a known older one of the main
// table with that layout (MainTable::olderLayouts; nothing happens for any other table, nor
// for a closed data set): every row is copied into
// a complete new table `tmpName` beside it, which then takes the old one's place. At every
// moment the folder holds the old table whole or the new one whole; a failure restores the old
// table, reopens it and throws TableError. Returns true when the table was upgraded.
bool upgradeTableLayout(Dataset& ds, const TableLayout& layout, const QString& tmpName, bool hasMemo);

// Finishes or rolls back an upgrade that was cut short (the program died half-way): run
// before the table is opened or created. `dbfPath` is the table, `tmpName` its temporary name.
void recoverTableUpgrade(const QString& dbfPath, const QString& tmpName);
