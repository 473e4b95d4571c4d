/*
 * Maps every folder, table file and counter file of the program to a fixed relative path with "/"
 * separators, prefixed with dataFolder() or jobsFolder() where a name lies below them. The main
 * tables form one static list, tables(), whose position i holds the table of enumerator i, so
 * table() looks them up by index. The remaining functions return plain names and leave it to
 * callers to place counter and document files in the right register folder.
 */
#include "core/Catalogue.h"

#include "core/SafeNames.h"

namespace catalogue {

const std::vector<TableEntry>& tables()
{
    // Built once, on the first call, and returned by reference, so a TableEntry reference stays
    // valid for the whole run; the first seven tables lie in dataFolder(), and each of the rest
    // has a folder of its own.
    static const std::vector<TableEntry> all = {
        {Table::Stock, dataFolder(), QStringLiteral("materiały.dbf"), QStringLiteral("convert_tmp.dbf")},
        {Table::Clients, dataFolder(), QStringLiteral("klienci.dbf"), QStringLiteral("convert_klienci_tmp.dbf")},
        {Table::Wholesalers, dataFolder(), QStringLiteral("hurtownie.dbf"), {}},
        {Table::Jobs, dataFolder(), QStringLiteral("roboty.dbf"), {}},
        {Table::InvoiceHeads, dataFolder(), QStringLiteral("faktury_m.dbf"), QStringLiteral("convert_faktury_m_tmp.dbf")},
        {Table::InvoiceLines, dataFolder(), QStringLiteral("faktury_d.dbf"), QStringLiteral("convert_faktury_d_tmp.dbf")},
        {Table::Services, dataFolder(), QStringLiteral("service.dbf"), {}},
        {Table::Orders, QStringLiteral("zamówienia"), QStringLiteral("zamówienia.dbf"), {}},
        {Table::Requests, QStringLiteral("wyceny"), QStringLiteral("wyceny.dbf"), {}},
        {Table::Offers, QStringLiteral("oferty"), QStringLiteral("oferty.dbf"), {}},
        {Table::Protocols, QStringLiteral("protokoły"), QStringLiteral("protokoły.dbf"), {}},
        {Table::ProtocolsPv, QStringLiteral("protokoły_pv"), QStringLiteral("protokoły_pv.dbf"), {}},
        {Table::Switchboards, QStringLiteral("tablice"), QStringLiteral("tablice.dbf"), QStringLiteral("convert_tablice_tmp.dbf")},
        {Table::Documentation, QStringLiteral("dokumentacja"), QStringLiteral("dokumentacja.dbf"), {}},
        {Table::Documents, QStringLiteral("dokumenty"), QStringLiteral("dokumenty.dbf"), {}},
        {Table::Notes, QStringLiteral("notatki"), QStringLiteral("notatki.dbf"), {}},
    };
    return all;
}

// Nothing checks the index, so an entry inserted out of enumeration order makes this return
// another table's entry.
const TableEntry& table(Table t)
{
    // The list is in the order of the enumeration.
    return tables()[static_cast<size_t>(t)];
}

QString dataFolder() { return QStringLiteral("datafile"); }
QString jobsFolder() { return QStringLiteral("data"); }

QString settingsFile() { return QStringLiteral("data.ini"); }
QString mailAccountFile() { return QStringLiteral("poczta.ini"); }
QString logoFile() { return QStringLiteral("logo.jpg"); }
// These four carry the dataFolder() prefix themselves; the other file names here are returned
// bare.
QString stockCounterFile() { return dataFolder() + QStringLiteral("/mn.ini"); }
QString producersFile() { return dataFolder() + QStringLiteral("/producent.txt"); }
QString changeJournal() { return dataFolder() + QStringLiteral("/ruch.ini"); }
QString changeJournalNotice() { return dataFolder() + QStringLiteral("/ruch_cofanie.ini"); }
QString invoiceSummaryFile() { return QStringLiteral("faktury_in.dbf"); }

// Joins jobsFolder() and the name jobFileName() builds from the two names, with "/" between them.
QString jobTable(const QString& client, const QString& job)
{
    return jobsFolder() + QLatin1Char('/') + jobFileName(client, job);
}

// Bare file names: the caller joins each with its register's folder, which is how "pn.ini" serves
// both protocol registers without clashing.
QString ordersCounterFile() { return QStringLiteral("zn.ini"); }
QString requestsCounterFile() { return QStringLiteral("wn.ini"); }
QString offersCounterFile() { return QStringLiteral("on.ini"); }
QString protocolsCounterFile() { return QStringLiteral("pn.ini"); }
QString protocolStoreRecordFile() { return QStringLiteral("zapis.ini"); }
QString switchboardsCounterFile() { return QStringLiteral("tn.ini"); }
QString documentationCounterFile() { return QStringLiteral("dn.ini"); }
QString invoiceCounterFile() { return QStringLiteral("fn.ini"); }
QString proformaCounterFile() { return QStringLiteral("fnpf.ini"); }

// documentTable("Z1-2026") gives "Z1-2026.dbf"; the number is used as given.
QString documentTable(const QString& number) { return number + QStringLiteral(".dbf"); }

// switchboardWidthTable(3) gives "modul3x.dbf"; the width is not checked against 1..4.
QString switchboardWidthTable(int width) { return QStringLiteral("modul%1x.dbf").arg(width); }

QStringList switchboardTables(const QString& number)
{
    // The layout comes first, then widths 1 to 4, five names in all.
    QStringList files = {documentTable(number)};
    for (int width = 1; width <= 4; ++width)
        files << switchboardWidthTable(width);
    return files;
}

QString pointTable(PointTable t)
{
    switch (t) {
    case PointTable::Insulation: return QStringLiteral("rio.dbf");
    case PointTable::Shock: return QStringLiteral("sp.dbf");
    case PointTable::Rcd: return QStringLiteral("dwr.dbf");
    case PointTable::No: return QStringLiteral("no.dbf");
    case PointTable::Earthing: return QStringLiteral("ru.dbf");
    case PointTable::PvInverters: return QStringLiteral("inw_pv.dbf");
    case PointTable::PvDcInsulation: return QStringLiteral("rio_pv_dc.dbf");
    case PointTable::PvDcFireSwitches: return QStringLiteral("ppoz_pv_dc.dbf");
    case PointTable::PvAcInsulation: return QStringLiteral("rio_pv_ac.dbf");
    case PointTable::PvAcShock: return QStringLiteral("sp_pv_ac.dbf");
    case PointTable::PvAcRcd: return QStringLiteral("dwr_pv_ac.dbf");
    case PointTable::PvAcEarthing: return QStringLiteral("ru_pv_ac.dbf");
    }
    // Reached only for a value outside the enumerators, such as a cast integer, and then gives an
    // empty name.
    return {};
}

QStringList houseProtocolFiles()
{
    QStringList files;
    // Built through pointTable(), so the names come from that one switch; the order of this loop
    // is the order the caller gets.
    for (PointTable t : {PointTable::Insulation, PointTable::Shock, PointTable::Rcd, PointTable::No, PointTable::Earthing})
        files << pointTable(t);
    return files;
}

QStringList pvProtocolFiles()
{
    QStringList files;
    for (PointTable t : {PointTable::PvInverters, PointTable::PvDcInsulation, PointTable::PvDcFireSwitches,
                         PointTable::PvAcInsulation, PointTable::PvAcShock, PointTable::PvAcRcd, PointTable::PvAcEarthing})
        files << pointTable(t);
    return files;
}

QString houseConclusionFile() { return QStringLiteral("opis.txt"); }
QString pvConclusionFile() { return QStringLiteral("opis_pv.txt"); }

}  // namespace catalogue
