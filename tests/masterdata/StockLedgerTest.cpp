// The stock ledger on a bare stock table: no window is created.
#include "masterdata/StockLedger.h"

#include "core/Errors.h"
#include "masterdata/RegisterTestUtil.h"
#include "platform/data/Dataset.h"
#include "platform/data/TableStore.h"
#include "support/data/Faults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StockLedgerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTableFile(dir.path(), QStringLiteral("materiały.dbf"), layouts::stock());
        stock.setFilePath(path());
        stock.open();
        for (const auto& [key, qty] : {std::pair{"MAG-1-MAG", "10"}, std::pair{"MAG-2-MAG", "5,5"}})
            stock.writeRow(true, [&] {
                stock.setValue(QStringLiteral("_klucz"), QString::fromLatin1(key));
                stock.setValue(QStringLiteral("_ilosc"), QString::fromLatin1(qty));
            });
        ASSERT_TRUE(stock.locate(QStringLiteral("_klucz"), QStringLiteral("MAG-2-MAG")));
    }
    QString path() const { return dir.filePath(QStringLiteral("materiały.dbf")); }
    // The stored quantities, as an independent reader sees them.
    QStringList stored() const
    {
        QStringList out;
        for (const auto& r : tableRows(path()))
            out << r.toObject()[QStringLiteral("_ilosc")].toString();
        return out;
    }

    QTemporaryDir dir;
    Dataset stock;
};

}  // namespace

TEST_F(StockLedgerTest, TakeAndGiveBackWriteTheCurrentRowAtOnce)
{
    StockLedger ledger(stock);
    EXPECT_EQ(ledger.quantity(), readDecimal("5,5"));
    const StockChange taken = ledger.take(readDecimal("2"));
    EXPECT_EQ(taken.before, readDecimal("5,5"));
    EXPECT_EQ(taken.after, readDecimal("3,5"));
    EXPECT_EQ(stored(), (QStringList{"10", "3,5"}));
    ledger.giveBack(readDecimal("0,25"));
    EXPECT_EQ(stored(), (QStringList{"10", "3,75"}));
    // Taking all of it leaves "0"; an edited line gives back what it held and takes anew.
    ledger.take(readDecimal("3,75"));
    EXPECT_EQ(stored(), (QStringList{"10", "0"}));
    ledger.take(readDecimal("4"), readDecimal("4"));
    EXPECT_EQ(stored(), (QStringList{"10", "0"}));
}

TEST_F(StockLedgerTest, MoreThanTheStockIsRefusedAndNothingWritten)
{
    StockLedger ledger(stock);
    EXPECT_TRUE(ledger.covers(readDecimal("5,5")));
    EXPECT_FALSE(ledger.covers(readDecimal("5,51")));
    EXPECT_TRUE(ledger.covers(readDecimal("7,5"), readDecimal("2")));
    EXPECT_THROW(ledger.take(readDecimal("6")), TableError);
    EXPECT_EQ(stored(), (QStringList{"10", "5,5"}));
}

TEST_F(StockLedgerTest, UndoPutsTheRowBackEvenWhenAnotherRowIsCurrent)
{
    StockLedger ledger(stock);
    const StockChange c = ledger.take(readDecimal("1,5"));
    stock.first();
    ledger.undo(c);
    EXPECT_EQ(stored(), (QStringList{"10", "5,5"}));
}

TEST_F(StockLedgerTest, AFailingOtherSideUndoesTheChangeAndTheErrorGoesOn)
{
    StockLedger ledger(stock);
    const StockChange c = ledger.take(readDecimal("5"));
    EXPECT_THROW(ledger.together(c, [] { throw TableError(QStringLiteral("zapis roboty")); }), TableError);
    EXPECT_EQ(stored(), (QStringList{"10", "5,5"}));
    // A side that succeeds keeps the change.
    ledger.together(ledger.giveBack(readDecimal("1")), [] {});
    EXPECT_EQ(stored(), (QStringList{"10", "6,5"}));
}

TEST_F(StockLedgerTest, AFailedWriteLeavesTheStockUnchanged)
{
    int steps = 0;
    {
        QTemporaryDir probe;
        Dataset copy;
        faults::copyFolderFiles(dir.path(), probe.path() + QStringLiteral("/s"));
        copy.setFilePath(probe.path() + QStringLiteral("/s/materiały.dbf"));
        copy.open();
        ASSERT_TRUE(copy.locate(QStringLiteral("_klucz"), QStringLiteral("MAG-2-MAG")));
        StockLedger probeLedger(copy);
        faults::StepRecorder rec;
        probeLedger.take(readDecimal("2"));
        steps = rec.count();
    }
    ASSERT_GE(steps, 1);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE(n);
        StockLedger ledger(stock);
        {
            faults::FailStep fail(n);
            EXPECT_ANY_THROW(ledger.take(readDecimal("2")));
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_EQ(stored(), (QStringList{"10", "5,5"}));
        EXPECT_EQ(ledger.quantity(), readDecimal("5,5"));
    }
}
