// The open job's file deleted or renamed behind the program's back: taking material into the
// job is refused with a message naming the file, and the stock keeps its quantity.
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture: each test starts with one stock row, MAG-1-MAG with quantity 10, and an open, editable
// job whose material table file is new and empty.
class JobFileMovedTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Dataset* s = stockWindow->listTable;
        s->append();
        s->setValue("_klucz", "MAG-1-MAG");
        s->setValue("_naz_tow", "SKRZYNKA");
        s->setValue("_ilosc", "10");
        s->setValue("_cena_nett", "10,00");
        s->setValue("_st_vat", "23");
        s->post();
        // The job file must exist before reopenJob opens it by path.
        createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
        mainWindow->reopenJob(path("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
        mainWindow->jobEditable = true;
    }
    // Queues the answers before the action is triggered: the stock chooser finds MAG-1-MAG and
    // confirms with OK, then the quantity dialog gets qty.
    void scriptTake(ScriptedUi& s, const QString& qty)
    {
        s.expectModal("StockWindow", [](QDialog*) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
            stockWindow->okButton->click();
            return -1;
        });
        s.answerQuantity(qty);
    }
    // Reads the stock table from its file on disk, not from the dataset in memory, so it shows
    // what was really written; "?" for a table without rows makes the comparison fail instead of
    // indexing past the end.
    QString stockQty() const
    {
        const auto rows = QJsonDocument::fromJson(dbfreadJson(path("datafile/materiały.dbf")).toUtf8()).object()["rows"].toArray();
        return rows.isEmpty() ? QString("?") : rows[0].toObject()["_ilosc"].toString();
    }
};

}  // namespace

// The renamed pass runs first, then the deleted one; each pass ends by putting back an empty job
// file, a reopened editable job and a stock quantity of 10, so the second pass starts as the first
// did.
TEST_F(JobFileMovedTest, ATakeIntoAJobFileDeletedOrRenamedIsRefusedAndTheStockStays)
{
    const QString job = path("data/ALFA KUCHNIA.dbf");
    const QString moved = path("data/INNA.dbf");
    const QString native = QDir::toNativeSeparators(job);
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "renamed");
        if (deleted)
            ASSERT_TRUE(QFile::remove(job));
        else
            ASSERT_TRUE(QFile::rename(job, moved));
        // In the deleted pass INNA.dbf was already renamed back in the first pass, so moved names
        // no file there.
        const QByteArray movedBefore = fileBytes(moved);
        {
            ScriptedUi s;
            scriptTake(s, "2");
            // The message shows the job's path with the platform's native separators.
            s.expectError("Plik " + native + " został usunięty, przeniesiony lub zastąpiony");
            mainWindow->addMaterialAction->trigger();
        }
        // Stock must stay 10 both in the file and in the stock window.
        EXPECT_EQ(stockQty(), "10");
        EXPECT_EQ(stockWindow->quantity(), Decimal::fromInt(10));
        EXPECT_EQ(fileBytes(moved), movedBefore);  // the renamed file got nothing
        EXPECT_FALSE(QFile::exists(job));          // and nothing made a new one
        // Back in place, the same take works.
        if (deleted)
            createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
        else
            ASSERT_TRUE(QFile::rename(moved, job));
        // The job must be reopened once its file is back before the take can succeed.
        mainWindow->reopenJob(job, "ALFA", "KUCHNIA");
        mainWindow->jobEditable = true;
        {
            ScriptedUi s;
            scriptTake(s, "2");
            mainWindow->addMaterialAction->trigger();
        }
        // 10 - 2 = 8: the take now lowers the stock.
        EXPECT_EQ(stockQty(), "8");
        stockWindow->setQuantity(Decimal::fromInt(10));
        // The restored job file now holds the taken row, so it is replaced with an empty one for
        // the next pass.
        ASSERT_TRUE(QFile::remove(job));
        createTableFile(path("data"), "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
        mainWindow->reopenJob(job, "ALFA", "KUCHNIA");
        mainWindow->jobEditable = true;
    }
}
