#include "core/Catalogue.h"

#include "core/SafeNames.h"

namespace catalogue {

const std::vector<TableEntry>& tables()
{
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
QString stockCounterFile() { return dataFolder() + QStringLiteral("/mn.ini"); }
QString producersFile() { return dataFolder() + QStringLiteral("/producent.txt"); }
QString invoiceSummaryFile() { return QStringLiteral("faktury_in.dbf"); }

QString jobTable(const QString& client, const QString& job)
{
    return jobsFolder() + QLatin1Char('/') + jobFileName(client, job);
}

}  // namespace catalogue
