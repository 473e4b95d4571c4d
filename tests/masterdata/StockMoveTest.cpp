// The journal of a move between the stock and another table, read back at start: what it holds
// survives any text, and a journal another tool damaged is set aside without a table written.
#include "masterdata/StockLedger.h"

#include "masterdata/RegisterTestUtil.h"
#include "platform/data/IniFile.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StockMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgramDir(dir.path());
        QDir().mkpath(dir.filePath("datafile"));
        QDir().mkpath(dir.filePath("data"));
        CreateTableFile(dir.filePath("datafile"), QStringLiteral("materiały.dbf"), layouts::stock());
        CreateTableFile(dir.filePath("data"), QStringLiteral("JOB.dbf"), layouts::JobMaterialTable());
        Dataset stock;
        stock.setFilePath(stockPath());
        stock.open();
        stock.writeRow(true, [&] {
            stock.setValue(QStringLiteral("_klucz"), QStringLiteral("MAG-1-MAG"));
            stock.setValue(QStringLiteral("_ilosc"), QStringLiteral("3,5"));
        });
    }
    QString stockPath() const { return dir.filePath("datafile/materiały.dbf"); }
    QString journal() const { return dir.filePath("datafile/ruch.ini"); }
    // A journal as a move writes it: the stock changed from 5,5 to 3,5, the job's row not yet appended.
    void writeJournal(const QString& operation) const
    {
        IniFile ini(journal());
        for (const auto& [k, v] : {std::pair{"Operacja", operation}, std::pair{"Klucz", QStringLiteral("MAG-1-MAG")},
                                   std::pair{"WierszMagazynu", QStringLiteral("0")}, std::pair{"Przed", QStringLiteral("5,5")},
                                   std::pair{"Po", QStringLiteral("3,5")}, std::pair{"Tabela", QStringLiteral("data/JOB.dbf")},
                                   std::pair{"ZmianaWTabeli", QStringLiteral("dopisanie")},
                                   std::pair{"WierszTabeli", QStringLiteral("0")}, std::pair{"IloscWTabeli", QStringLiteral("2")}})
            ini.writeString(QStringLiteral("Ruch"), QString::fromLatin1(k), v);
        ini.save();
    }
    QString stockQuantity() const { return tableRows(stockPath())[0].toObject()[QStringLiteral("_ilosc")].toString(); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(StockMoveTest, TheOperationReadsBackWholeWhateverItHolds)
{
    const QString hostile = QStringLiteral("pobranie <<<;=[x] „ŻÓŁW” 😀 ") + QString(300, QLatin1Char('x'));
    writeJournal(hostile);
    const QString told = recoverStockMove();
    EXPECT_TRUE(told.contains(QStringLiteral("operacji: ") + hostile + QStringLiteral(". Nie została dokończona")))
        << told.toStdString();
    EXPECT_EQ(stockQuantity(), QStringLiteral("5,5"));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(recoverStockMove(), QString());
}

TEST_F(StockMoveTest, ADamagedJournalIsSetAsideAndNoTableWritten)
{
    const QByteArray before = fileBytes(stockPath());
    for (const QByteArray& bytes : {QByteArray("\x00\xff\xfe garbage", 12), QByteArray("[Ruch]\nKlucz=MAG-1-MAG\nPrzed=abc\n")}) {
        writeBytes(journal(), bytes);
        EXPECT_TRUE(recoverStockMove().startsWith(QStringLiteral("Plik ")));
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(fileBytes(stockPath()), before);
    }
}

TEST_F(StockMoveTest, AMissingTableKeepsTheJournalForTheNextStart)
{
    writeJournal(QStringLiteral("pobranie"));
    QFile::rename(stockPath(), stockPath() + ".away");
    QFile::remove(dir.filePath("data/JOB.dbf"));
    EXPECT_TRUE(recoverStockMove().contains(QStringLiteral("ponownie przy następnym uruchomieniu")));
    EXPECT_TRUE(QFileInfo::exists(journal()));
    QFile::rename(stockPath() + ".away", stockPath());
    EXPECT_TRUE(recoverStockMove().contains(QStringLiteral("przywrócono do 5,5")));
    EXPECT_EQ(stockQuantity(), QStringLiteral("5,5"));
}
