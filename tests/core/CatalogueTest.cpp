/*
 * Pins down the table catalogue. Each Table value from 0 up indexes an entry whose id is that
 * value, with a folder and a .dbf file. No two entries share a path, even ignoring letter case,
 * and no temporary upgrade name equals a table path in its folder. The other tests fix the exact
 * relative paths and names used for the stock and PV protocol tables, job tables, counter and
 * description files, document and switchboard tables, and the point tables of both protocol kinds.
 */
#include "core/Catalogue.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QStringList>
#include <utility>

using catalogue::Table;

TEST(Catalogue, EveryTableIsFoundUnderItsOwnNameAndNoTwoShareAFile)
{
    const auto& all = catalogue::tables();
    ASSERT_EQ(all.size(), 16u);
    QSet<QString> paths, temporaries;
    for (size_t i = 0; i < all.size(); ++i) {
        // The cast assumes tables() lists its entries in Table order from 0; the id check on the
        // next line fails for any entry out of place.
        const Table t = static_cast<Table>(i);
        EXPECT_EQ(catalogue::table(t).id, t) << i;
        EXPECT_FALSE(catalogue::table(t).folder.isEmpty()) << i;
        EXPECT_TRUE(catalogue::table(t).file.endsWith(QStringLiteral(".dbf"))) << i;
        // Lower-cased so names that differ only in letter case count as one file, which they are
        // on a case-insensitive file system.
        paths.insert(catalogue::table(t).path().toLower());
        if (!all[i].upgradeTmp.isEmpty())
            temporaries.insert(all[i].folder + QLatin1Char('/') + all[i].upgradeTmp.toLower());
    }
    // 16 distinct paths for 16 entries means no path is shared; the temporaries must come to 5
    // distinct ones.
    EXPECT_EQ(paths.size(), 16);
    EXPECT_EQ(temporaries.size(), 5);
    // A temporary upgrade file never has the name of a table in its folder.
    EXPECT_FALSE(paths.intersects(temporaries));
}

TEST(Catalogue, PathsUnderTheProgramFolder)
{
    EXPECT_EQ(catalogue::table(Table::Stock).path(), QStringLiteral("datafile/materiały.dbf"));
    EXPECT_EQ(catalogue::table(Table::ProtocolsPv).path(), QStringLiteral("protokoły_pv/protokoły_pv.dbf"));
    // A job's table is its two names joined by one space under data/, with Polish letters kept as
    // they are.
    EXPECT_EQ(catalogue::jobTable(QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŁAZIENKA")),
              QStringLiteral("data/KOWALSKI JAN ŁAZIENKA.dbf"));
    EXPECT_EQ(catalogue::stockCounterFile(), QStringLiteral("datafile/mn.ini"));
}

TEST(Catalogue, CounterFilesAndTheTablesOfADocument)
{
    const std::pair<QString, const char*> names[] = {
        {catalogue::ordersCounterFile(), "zn.ini"},
        {catalogue::requestsCounterFile(), "wn.ini"},
        {catalogue::offersCounterFile(), "on.ini"},
        {catalogue::protocolsCounterFile(), "pn.ini"},
        {catalogue::switchboardsCounterFile(), "tn.ini"},
        {catalogue::documentationCounterFile(), "dn.ini"},
        {catalogue::invoiceCounterFile(), "fn.ini"},
        {catalogue::proformaCounterFile(), "fnpf.ini"},
        {catalogue::houseConclusionFile(), "opis.txt"},
        {catalogue::pvConclusionFile(), "opis_pv.txt"},
        {catalogue::documentTable(QStringLiteral("Z12-2026")), "Z12-2026.dbf"},
        {catalogue::switchboardWidthTable(3), "modul3x.dbf"},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(name, QString::fromUtf8(expected));
    // The document's own table comes first, then four module tables named like the width-3 table
    // checked above.
    EXPECT_EQ(catalogue::switchboardTables(QStringLiteral("TE3-2025")),
              QStringList({QStringLiteral("TE3-2025.dbf"), QStringLiteral("modul1x.dbf"), QStringLiteral("modul2x.dbf"),
                           QStringLiteral("modul3x.dbf"), QStringLiteral("modul4x.dbf")}));
}

TEST(Catalogue, PointTablesOfTheProtocols)
{
    EXPECT_EQ(catalogue::houseProtocolFiles(),
              QStringList({QStringLiteral("rio.dbf"), QStringLiteral("sp.dbf"), QStringLiteral("dwr.dbf"),
                           QStringLiteral("no.dbf"), QStringLiteral("ru.dbf")}));
    EXPECT_EQ(catalogue::pvProtocolFiles(),
              QStringList({QStringLiteral("inw_pv.dbf"), QStringLiteral("rio_pv_dc.dbf"), QStringLiteral("ppoz_pv_dc.dbf"),
                           QStringLiteral("rio_pv_ac.dbf"), QStringLiteral("sp_pv_ac.dbf"), QStringLiteral("dwr_pv_ac.dbf"),
                           QStringLiteral("ru_pv_ac.dbf")}));
    // Every point table has its own name.
    QSet<QString> all;
    for (const QStringList& files : {catalogue::houseProtocolFiles(), catalogue::pvProtocolFiles()})
        for (const QString& f : files)
            all.insert(f);
    // Five house names and seven PV names make 12 only when no name repeats, within a list or
    // across the two.
    EXPECT_EQ(all.size(), 12);
}
