#include "core/Catalogue.h"

#include <gtest/gtest.h>
#include <QSet>

using catalogue::Table;

TEST(Catalogue, EveryTableIsFoundUnderItsOwnNameAndNoTwoShareAFile)
{
    const auto& all = catalogue::tables();
    ASSERT_EQ(all.size(), 16u);
    QSet<QString> paths, temporaries;
    for (size_t i = 0; i < all.size(); ++i) {
        const Table t = static_cast<Table>(i);
        EXPECT_EQ(catalogue::table(t).id, t) << i;
        EXPECT_FALSE(catalogue::table(t).folder.isEmpty()) << i;
        EXPECT_TRUE(catalogue::table(t).file.endsWith(QStringLiteral(".dbf"))) << i;
        paths.insert(catalogue::table(t).path().toLower());
        if (!all[i].upgradeTmp.isEmpty())
            temporaries.insert(all[i].folder + QLatin1Char('/') + all[i].upgradeTmp.toLower());
    }
    EXPECT_EQ(paths.size(), 16);
    EXPECT_EQ(temporaries.size(), 5);
    // A temporary upgrade file never has the name of a table in its folder.
    EXPECT_FALSE(paths.intersects(temporaries));
}

TEST(Catalogue, PathsUnderTheProgramFolder)
{
    EXPECT_EQ(catalogue::table(Table::Stock).path(), QStringLiteral("datafile/materiały.dbf"));
    EXPECT_EQ(catalogue::table(Table::ProtocolsPv).path(), QStringLiteral("protokoły_pv/protokoły_pv.dbf"));
    EXPECT_EQ(catalogue::jobTable(QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŁAZIENKA")),
              QStringLiteral("data/KOWALSKI JAN ŁAZIENKA.dbf"));
    EXPECT_EQ(catalogue::stockCounterFile(), QStringLiteral("datafile/mn.ini"));
}
