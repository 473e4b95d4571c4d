// The files of the protocol registers: the point tables of each kind with their layouts, the
// protocol number n-yyyy and its counter pn.ini, the per-protocol folder, and the default
// conclusion texts opis.txt / opis_pv.txt.
#pragma once
#include "platform/data/DbfTable.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct PointTableSpec {
    QString file;       // "rio.dbf"
    QString component;  // the editor's table component, "insulationTable"
    TableLayout layout;
};

namespace layouts {
TableLayout insulationPoints();  // rio.dbf, rio_pv_ac.dbf: 14 fields
TableLayout shockPoints();       // sp.dbf, sp_pv_ac.dbf: 8 fields
TableLayout rcdPoints();         // dwr.dbf, dwr_pv_ac.dbf: 11 fields
TableLayout earthingPoints();    // ru.dbf, ru_pv_ac.dbf: 7 fields
TableLayout inverters();         // inw_pv.dbf: 6 fields
TableLayout dcInsulationPoints();  // rio_pv_dc.dbf: 6 fields
TableLayout dcFireSwitches();    // ppoz_pv_dc.dbf: 3 fields
}  // namespace layouts

// The tables of a house protocol, in their order of creation (rio, sp, dwr, ru).
const std::vector<PointTableSpec>& housePointTables();
// The seven tables of a photovoltaic protocol, in their order of creation.
const std::vector<PointTableSpec>& pvPointTables();
// The files a protocol's deletion removes (the house list also names no.dbf, never created).
QStringList houseProtocolFiles();
QStringList pvProtocolFiles();

// "8-2025"; the number of a protocol (no prefix).
QString protocolNumber(int n, int year);
// n and year of a stored number "n-yyyy" (n from 1, no leading zero); nullopt for anything
// else, which then never becomes a path.
std::optional<std::pair<int, int>> parseProtocolNumber(const QString& text);

// The next number n for `year` in the register folder `moduleDir` (with pn.ini) whose register
// table is `registerTable`: above the counter (read after its year rule), above every number of
// that year among the register's rows (deleted ones too) and among the existing folders; a
// number whose folder exists is skipped.
int nextProtocolNumber(const QString& moduleDir, const DbfTable& registerTable, int year);
// Writes [PN] No = n, NoY = year into moduleDir/pn.ini.
void writeProtocolCounter(const QString& moduleDir, int n, int year);

// A new protocol stored before it first leaves the program: the record of the store in
// progress (catalogue::protocolStoreRecordFile() in `moduleDir`, naming the protocol) is on the
// disk whole before the store's first write and goes after its last.
void writeStoreRecord(const QString& moduleDir, const QString& number);
void removeStoreRecord(const QString& moduleDir);
// At start, once the register `reg` is open (its own interrupted append finished): the record a
// crash left. When the protocol is in the register (a live row with its number) it is whole:
// the counter is brought up to its number; when it is not, its point tables (`files`) and its
// folder go. The record goes, and the text tells the user which; empty when there is no record.
QString settleStoreRecord(const QString& moduleDir, const DbfTable& reg, const QStringList& files);
// True when `reg` has a row (not deleted) numbered `number`.
bool hasLiveProtocol(const DbfTable& reg, const QString& number);

// The counter file's bytes as they are (nullopt: no file), and the counter put back to them
// when it still holds the number n of `year` (no later number was issued since).
std::optional<QByteArray> counterFileBytes(const QString& moduleDir);
void restoreCounter(const QString& moduleDir, const std::optional<QByteArray>& before, int n, int year);

// Creates the folder `dir` and in it the tables, in order. On failure removes only what this
// call made (the folder only when it made it and it is empty) and throws.
void createProtocolFolder(const QString& dir, const std::vector<PointTableSpec>& tables);
// Removes the known `files` (and their memo files) in `dir`, then `dir` when it is empty.
void removeProtocolFiles(const QString& dir, const QStringList& files);

// The default conclusion from a text file: UTF-8 (with or without a BOM), else Windows-1250.
// A missing file gives an empty text; a file that cannot be read throws FileError.
QString readConclusionFile(const QString& path);
