// The stock ledger on a bare stock table and a job's material table: no window is created. The
// material goes through the journalled move the windows make.
#include "masterdata/StockLedger.h"

#include "core/Errors.h"
#include "masterdata/RegisterTestUtil.h"
#include "platform/data/Dataset.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "support/data/Faults.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A program folder holding the stock (two materials, the second current) and an empty job.
class StockFolder {
public:
    explicit StockFolder(const QString& root) : root_(root)
    {
        setProgramDir(root_);
        QDir().mkpath(root_ + QStringLiteral("/datafile"));
        QDir().mkpath(root_ + QStringLiteral("/data"));
        createTableFile(root_ + QStringLiteral("/datafile"), QStringLiteral("materiały.dbf"), layouts::stock());
        createTableFile(root_ + QStringLiteral("/data"), QStringLiteral("JOB.dbf"), layouts::jobMaterialTable());
        stock.setFilePath(stockPath());
        stock.open();
        for (const auto& [key, qty] : {std::pair{"MAG-1-MAG", "10"}, std::pair{"MAG-2-MAG", "5,5"}})
            stock.writeRow(true, [&, key = key, qty = qty] {
                stock.setValue(QStringLiteral("_klucz"), QString::fromLatin1(key));
                stock.setValue(QStringLiteral("_ilosc"), QString::fromLatin1(qty));
            });
        job.setFilePath(jobPath());
        job.open();
        stock.locate(QStringLiteral("_klucz"), QStringLiteral("MAG-2-MAG"));
    }
    QString stockPath() const { return root_ + QStringLiteral("/datafile/materiały.dbf"); }
    QString jobPath() const { return root_ + QStringLiteral("/data/JOB.dbf"); }
    // The stored quantities, as an independent reader sees them.
    static QStringList quantities(const QString& path)
    {
        QStringList out;
        for (const auto& r : tableRows(path))
            out << r.toObject()[QStringLiteral("_ilosc")].toString();
        return out;
    }
    QStringList stored() const { return quantities(stockPath()); }
    QStringList jobStored() const { return quantities(jobPath()); }

    // As the main window moves material between the stock's current row and the job: `taken`
    // of it goes to the job, whose row is appended, or, with `row` Edit, the current job row,
    // which held `returned` before, gets `taken`; `row` Remove gives the current job row back.
    void move(StockMove::Row row, Decimal taken, Decimal returned = {})
    {
        StockLedger ledger(stock);
        FieldValues values;
        if (row != StockMove::Row::Remove)
            values = {{QStringLiteral("_klucz"), stock.value(QStringLiteral("_klucz"))},
                      {QStringLiteral("_ilosc"), formatQuantity(taken)}};
        ledger.move(stockMoveOn(job, row, QStringLiteral("pobranie"), values), ledger.quantity() + returned - taken);
    }

    Dataset stock;
    Dataset job;

private:
    QString root_;
};

class StockLedgerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StockFolder folder{dir.path()};
};

}  // namespace

TEST_F(StockLedgerTest, TakeAndGiveBackWriteTheCurrentRowAtOnce)
{
    StockLedger ledger(folder.stock);
    EXPECT_EQ(ledger.quantity(), readDecimal("5,5"));
    folder.move(StockMove::Row::Append, readDecimal("2"));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "3,5"}));
    EXPECT_EQ(folder.jobStored(), (QStringList{"2"}));
    // A job line changed to less gives the rest back.
    folder.move(StockMove::Row::Edit, readDecimal("1,75"), readDecimal("2"));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "3,75"}));
    EXPECT_EQ(folder.jobStored(), (QStringList{"1,75"}));
    // Taking all of it leaves "0"; an edited line gives back what it held and takes anew.
    folder.move(StockMove::Row::Edit, readDecimal("5,5"), readDecimal("1,75"));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "0"}));
    EXPECT_EQ(folder.jobStored(), (QStringList{"5,5"}));
    folder.move(StockMove::Row::Edit, readDecimal("5,5"), readDecimal("5,5"));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "0"}));
    EXPECT_EQ(folder.jobStored(), (QStringList{"5,5"}));
    // A job line removed gives all it held back.
    folder.move(StockMove::Row::Remove, {}, readDecimal("5,5"));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "5,5"}));
    EXPECT_EQ(folder.jobStored(), QStringList{});
}

TEST_F(StockLedgerTest, MoreThanTheStockIsNotCovered)
{
    StockLedger ledger(folder.stock);
    EXPECT_TRUE(ledger.covers(readDecimal("5,5")));
    EXPECT_FALSE(ledger.covers(readDecimal("5,51")));
    EXPECT_TRUE(ledger.covers(readDecimal("7,5"), readDecimal("2")));
    EXPECT_EQ(folder.stored(), (QStringList{"10", "5,5"}));
}

TEST_F(StockLedgerTest, AMoveWithNoStockRowOrNoOtherTableWritesNothing)
{
    StockLedger ledger(folder.stock);
    EXPECT_THROW(ledger.move(StockMove{}, readDecimal("1")), TableError);
    folder.stock.close();
    EXPECT_THROW(ledger.move(stockMoveOn(folder.job, StockMove::Row::Append, QStringLiteral("pobranie")), readDecimal("1")),
                 TableError);
    EXPECT_EQ(folder.stored(), (QStringList{"10", "5,5"}));
    EXPECT_EQ(folder.jobStored(), QStringList{});
}

// A move cut at each of its file steps: it throws with stock and job as they were (the stock
// row put back when the job's write failed), or, cut only at removing its journal, stands whole.
TEST_F(StockLedgerTest, AFailedWriteLeavesStockAndJobInAgreement)
{
    int steps = 0;
    int jobStep = 0;  // the first step that writes the job, after the stock was written
    {
        QTemporaryDir probe;
        StockFolder copy(probe.path());
        faults::StepRecorder rec;
        copy.move(StockMove::Row::Append, readDecimal("2"));
        steps = rec.count();
        bool stockWritten = false;
        for (int i = 0; i < steps && !jobStep; ++i) {
            const QString path = QDir::cleanPath(rec.steps()[static_cast<size_t>(i)].path);
            if (path == QDir::cleanPath(copy.stockPath()))
                stockWritten = true;
            else if (stockWritten && path == QDir::cleanPath(copy.jobPath()))
                jobStep = i + 1;
        }
    }
    ASSERT_GE(steps, 2);
    // The job's write failing is among them: the stock, written first, is put back.
    ASSERT_GT(jobStep, 0);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir each;
        StockFolder f(each.path());
        bool failed = false;
        {
            faults::FailStep fail(n);
            try {
                f.move(StockMove::Row::Append, readDecimal("2"));
            } catch (const AppError&) {
                failed = true;
            }
            EXPECT_TRUE(fail.fired());
        }
        if (n == jobStep) {
            EXPECT_TRUE(failed);
        }
        if (failed) {
            EXPECT_EQ(f.stored(), (QStringList{"10", "5,5"}));
            EXPECT_EQ(f.jobStored(), QStringList{});
            EXPECT_EQ(StockLedger(f.stock).quantity(), readDecimal("5,5"));
        } else {
            EXPECT_EQ(f.stored(), (QStringList{"10", "3,5"}));
            EXPECT_EQ(f.jobStored(), (QStringList{"2"}));
        }
    }
}
