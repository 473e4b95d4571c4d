#include "core/Catalogue.h"
#include "protocols/ProtocolFiles.h"

#include <gtest/gtest.h>

// The tables a protocol creates are the ones its deletion removes, in the same order; the
// house deletion also names no.dbf, which is never created.
TEST(PointTableFiles, CreatedTablesAreTheOnesTheDeletionRemoves)
{
    QStringList pv;
    for (const PointTableSpec& t : pvPointTables())
        pv << t.file;
    EXPECT_EQ(pv, pvProtocolFiles());

    QStringList house;
    for (const PointTableSpec& t : housePointTables())
        house << t.file;
    QStringList removed = houseProtocolFiles();
    EXPECT_TRUE(removed.removeOne(catalogue::pointTable(catalogue::PointTable::No)));
    EXPECT_EQ(house, removed);
}
