// The program's folders and files under the program folder, and the catalogue of its main
// tables: the one place that knows every folder, table file, counter file, per-document table
// and temporary upgrade name.
// Paths here are relative to the program folder, with "/" as separator; platform/data/ProgramDir.h
// puts them under the folder the program runs from.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace catalogue {

enum class Table {
    Stock,
    Clients,
    Wholesalers,
    Jobs,
    InvoiceHeads,
    InvoiceLines,
    Services,
    Orders,
    Requests,
    Offers,
    Protocols,
    ProtocolsPv,
    Switchboards,
    Documentation,
    Documents,
    Notes,
};

struct TableEntry {
    Table id;
    QString folder;      // "datafile", "zamówienia", ...
    QString file;        // "materiały.dbf"
    QString upgradeTmp;  // the temporary name its layout upgrade uses; empty: never upgraded
    QString path() const { return folder + QLatin1Char('/') + file; }
};

// The sixteen main tables in the order of their creation at first start.
const std::vector<TableEntry>& tables();
// The entry of `t`.
const TableEntry& table(Table t);

// Folders.
QString dataFolder();  // "datafile": the master data registers, jobs, invoices and their files
QString jobsFolder();  // "data": one material table per job

// Files of the program that are not main tables.
QString settingsFile();        // "data.ini"
QString mailAccountFile();     // "poczta.ini"
QString logoFile();            // "logo.jpg"
QString stockCounterFile();    // "datafile/mn.ini"
QString producersFile();       // "datafile/producent.txt"
// "datafile/ruch.ini": the journal of a change that writes two files or two rows, under way
// (the name stays from when only stock moves were journalled).
QString changeJournal();
// "datafile/ruch_cofanie.ini": a change being undone at start, with what the user is to be told.
QString changeJournalNotice();
QString invoiceSummaryFile();  // "faktury_in.dbf" in dataFolder(): the rate summary of the printed invoice

// The material table of a job: "data/<client> <job>.dbf". The names are not checked here
// (jobFileNameError in core/SafeNames.h does that).
QString jobTable(const QString& client, const QString& job);

// The numbering counters. Each numbered register keeps its own in its folder; the protocol
// registers both name theirs "pn.ini". The invoice counters lie beside the program.
QString ordersCounterFile();         // "zn.ini" in zamówienia
QString requestsCounterFile();       // "wn.ini" in wyceny
QString offersCounterFile();         // "on.ini" in oferty
QString protocolsCounterFile();      // "pn.ini" in protokoły and in protokoły_pv
// The record of a new protocol being stored before it leaves the program ("zapis.ini" in
// protokoły and in protokoły_pv): there from before the store's first write to after its last.
QString protocolStoreRecordFile();
QString switchboardsCounterFile();   // "tn.ini" in tablice
QString documentationCounterFile();  // "dn.ini" in dokumentacja
QString invoiceCounterFile();        // "fn.ini": invoices and VAT invoices
QString proformaCounterFile();       // "fnpf.ini": pro forma invoices

// The tables in a document's own folder, "<register folder>/<number>".
// "<number>.dbf": the lines of an order, a valuation request or an offer, the document list
// of a works documentation, the layout of a switchboard.
QString documentTable(const QString& number);
// A switchboard's module list of width `width` (1..4): "modul1x.dbf".."modul4x.dbf".
QString switchboardWidthTable(int width);
// Every table of a switchboard: its layout first, then the four width lists.
QStringList switchboardTables(const QString& number);

// The point tables in a protocol's folder.
enum class PointTable {
    Insulation,        // "rio.dbf"
    Shock,             // "sp.dbf"
    Rcd,               // "dwr.dbf"
    No,                // "no.dbf": named by the house protocol, never created
    Earthing,          // "ru.dbf"
    PvInverters,       // "inw_pv.dbf"
    PvDcInsulation,    // "rio_pv_dc.dbf"
    PvDcFireSwitches,  // "ppoz_pv_dc.dbf"
    PvAcInsulation,    // "rio_pv_ac.dbf"
    PvAcShock,         // "sp_pv_ac.dbf"
    PvAcRcd,           // "dwr_pv_ac.dbf"
    PvAcEarthing,      // "ru_pv_ac.dbf"
};
QString pointTable(PointTable t);
// The files of a house protocol, as its deletion removes them: rio, sp, dwr, no, ru.
QStringList houseProtocolFiles();
// The seven files of a photovoltaic protocol in their order of creation: inw_pv, rio_pv_dc,
// ppoz_pv_dc, rio_pv_ac, sp_pv_ac, dwr_pv_ac, ru_pv_ac.
QStringList pvProtocolFiles();
// The default conclusions of new protocols, beside the program.
QString houseConclusionFile();  // "opis.txt"
QString pvConclusionFile();     // "opis_pv.txt"

}  // namespace catalogue
