// The table store: the one way tables are created and brought to a newer layout, and the
// layouts of the main tables and of a job's material table.
#pragma once
#include "platform/DbfTable.h"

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
TableLayout JobMaterialTable();
TableLayout SwitchboardLayoutTable();  // a switchboard's layout and its four width lists
}  // namespace layouts

struct MainTable {
    QString folder;  // relative to the program folder
    QString file;
    TableLayout layout;
    QString upgradeTmp;  // the temporary name its layout upgrade uses; empty: never upgraded
};
// The sixteen main tables in the order of their creation at first start.
const std::vector<MainTable>& mainTables();

// Creates one empty table `folder`/`fileName` (folder without a trailing separator).
void CreateTableFile(const QString& folder, const QString& fileName, const TableLayout& layout);

// True when the table has fewer fields than `layout` or a character field narrower than the
// layout's (widths above 255 count as 255).
bool TableNeedsUpgrade(const DbfTable& table, const TableLayout& layout);

// Brings the open table of `ds` to `layout` when TableNeedsUpgrade(): every row is copied into
// a complete new table `tmpName` beside it, which then takes the old one's place. At every
// moment the folder holds the old table whole or the new one whole; a failure restores the old
// table, reopens it and throws TableError. Returns true when the table was upgraded.
bool UpgradeTableLayout(Dataset& ds, const TableLayout& layout, const QString& tmpName, bool hasMemo);

// Finishes or rolls back an upgrade that was cut short (the program died half-way): run
// before the table is opened or created. `dbfPath` is the table, `tmpName` its temporary name.
void RecoverTableUpgrade(const QString& dbfPath, const QString& tmpName);
