// The program's folders and files under the program folder, and the catalogue of its main
// tables: the one place that knows every folder, table file and temporary upgrade name.
// Paths here are relative to the program folder, with "/" as separator; platform/ProgramDir.h
// puts them under the folder the program runs from.
#pragma once
#include <QString>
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
QString invoiceSummaryFile();  // "faktury_in.dbf" in dataFolder(): the rate summary of the printed invoice

// The material table of a job: "data/<client> <job>.dbf". The names are not checked here
// (jobFileNameError in core/SafeNames.h does that).
QString jobTable(const QString& client, const QString& job);

}  // namespace catalogue
