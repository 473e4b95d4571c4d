#include "platform/data/TableStore.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A stock table of the older 14-field layout (no picture) with a few rows.
QString makeOldStock(const QString& dir)
{
    TableLayout old = layouts::stock();
    old.pop_back();
    createTableFile(dir, "materiały.dbf", old);
    Dataset ds;
    ds.setFilePath(dir + "/materiały.dbf");
    ds.open();
    for (int i = 1; i <= 5; ++i) {
        ds.append();
        ds.setValue("_klucz", QString("MAG-%1-MAG").arg(i));
        ds.setValue("_naz_tow", QString("PRZEWÓD YDY 3x2,5 nr %1").arg(i));
        ds.setValue("_ilosc", QString("%1,5").arg(i));
        ds.post();
    }
    ds.first();
    ds.remove();  // a deleted row is not carried over
    return dir + "/materiały.dbf";
}

struct Seen {
    int fields = 0;
    QStringList keys;
};

Seen readStock(const QString& path)
{
    const auto doc = QJsonDocument::fromJson(dbfreadJson(path).toUtf8()).object();
    Seen s;
    s.fields = doc["fields"].toArray().size();
    for (const auto& r : doc["rows"].toArray()) {
        s.keys << r.toObject()["_klucz"].toString();
        EXPECT_TRUE(r.toObject()["_naz_tow"].toString().startsWith("PRZEWÓD YDY"));
    }
    return s;
}

const QStringList kKeys = {"MAG-2-MAG", "MAG-3-MAG", "MAG-4-MAG", "MAG-5-MAG"};

}  // namespace

TEST(UpgradeTest, OldStockGetsThePictureFieldAndKeepsEveryRow)
{
    QTemporaryDir dir;
    Dataset ds;
    ds.setFilePath(makeOldStock(dir.path()));
    ds.open();
    EXPECT_TRUE(upgradeTableLayout(ds, layouts::stock(), "convert_tmp.dbf", true));
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 15);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_TRUE(ds.blob("_graphic").isEmpty());
    const Seen s = readStock(ds.filePath());
    EXPECT_EQ(s.fields, 15);
    EXPECT_EQ(s.keys, kKeys);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"materiały.dbf", "materiały.dbt"}));
    // A table with the current layout is left alone.
    EXPECT_FALSE(upgradeTableLayout(ds, layouts::stock(), "convert_tmp.dbf", true));
}

TEST(UpgradeTest, EmptyOldTableBecomesEmptyNewTable)
{
    QTemporaryDir dir;
    TableLayout old = layouts::clients();
    old.pop_back();
    createTableFile(dir.path(), "klienci.dbf", old);
    Dataset ds;
    ds.setFilePath(dir.path() + "/klienci.dbf");
    ds.open();
    EXPECT_TRUE(upgradeTableLayout(ds, layouts::clients(), "convert_klienci_tmp.dbf", false));
    EXPECT_EQ(ds.fieldCount(), 7);
    EXPECT_TRUE(ds.isEmpty());
}

// Each file step of the upgrade fails in turn: the folder then holds the old table whole or
// the new one whole, with every row, both right after the failure and after a recovery.
TEST(UpgradeTest, AFailureAtAnyFileStepNeverLosesTheTable)
{
    int steps = 0;
    {
        QTemporaryDir dir;
        Dataset ds;
        ds.setFilePath(makeOldStock(dir.path()));
        ds.open();
        fileops::setFaultHook([&](fileops::Step, const QString&) { ++steps; return false; });
        upgradeTableLayout(ds, layouts::stock(), "convert_tmp.dbf", true);
        fileops::setFaultHook({});
    }
    ASSERT_GT(steps, 8);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        QTemporaryDir dir;
        const QString path = makeOldStock(dir.path());
        Dataset ds;
        ds.setFilePath(path);
        ds.open();
        int n = 0;
        fileops::setFaultHook([&](fileops::Step, const QString&) { return ++n == failAt; });
        bool upgraded = false;
        try {
            upgraded = upgradeTableLayout(ds, layouts::stock(), "convert_tmp.dbf", true);
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().contains("Tabela pozostała bez zmian")) << e.message().toStdString();
        }
        fileops::setFaultHook({});
        EXPECT_TRUE(ds.active());
        Seen s = readStock(path);
        EXPECT_EQ(s.fields, upgraded ? 15 : 14);
        EXPECT_EQ(s.keys, kKeys);
        ds.close();
        recoverTableUpgrade(path, "convert_tmp.dbf");
        s = readStock(path);
        EXPECT_EQ(s.keys, kKeys);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        for (const QString& f : files)
            EXPECT_FALSE(f.startsWith("convert_tmp")) << f.toStdString();
    }
}

// The program died half-way through the swap: the next start puts back a whole table.
TEST(UpgradeTest, RecoveryAfterACrashInTheSwap)
{
    QTemporaryDir dir;
    const QString path = makeOldStock(dir.path());
    // Simulate: the new table complete as convert_tmp, the old one already stepped aside.
    createTableFile(dir.path(), "convert_tmp.dbf", layouts::stock());
    QFile::rename(path, dir.path() + "/convert_tmp_old.dbf");
    recoverTableUpgrade(path, "convert_tmp.dbf");
    EXPECT_EQ(readStock(path).keys, kKeys);
    EXPECT_FALSE(QFile::exists(dir.path() + "/convert_tmp.dbf"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/convert_tmp_old.dbf"));
}

// An older stock whose descriptions are memos, one of them running past the end of the memo
// file (its length damaged): the table opens, but the upgrade, which reads every memo, does not
// carry that one over as empty; it is refused naming the memo file, and both files stay as they
// were.
TEST(UpgradeTest, AMemoPastTheEndOfItsFileIsNotCarriedOverAsEmpty)
{
    QTemporaryDir dir;
    TableLayout old = layouts::stock();
    old.pop_back();
    for (FieldSpec& f : old)
        if (f.name == "_opis")
            f = {"_opis", FieldType::Memo, 0};
    createTableFile(dir.path(), "materiały.dbf", old);
    const QString path = dir.path() + "/materiały.dbf";
    const QString memo = dir.path() + "/materiały.dbt";
    {
        Dataset ds;
        ds.setFilePath(path);
        ds.open();
        for (int i = 1; i <= 3; ++i)
            ds.writeRow(true, [&] {
                ds.setValue("_klucz", QString("MAG-%1-MAG").arg(i));
                ds.setValue("_opis", QString(1400, QChar('0' + i)));  // blocks 1, 4 and 7
            });
    }
    QByteArray dbt = fileBytes(memo);
    ASSERT_EQ(dbt.size(), 10 * 512);
    qToLittleEndian<quint32>(0x7FFFFF00, dbt.data() + 4 * 512 + 4);
    writeBytes(memo, dbt);
    const QByteArray dbf = fileBytes(path);

    Dataset ds;
    ds.setFilePath(path);
    ds.open();
    try {
        upgradeTableLayout(ds, layouts::stock(), "convert_tmp.dbf", true);
        ADD_FAILURE() << "upgraded";
    } catch (const TableError& e) {
        EXPECT_TRUE(e.message().contains("Plik notatek " + QDir::toNativeSeparators(memo) + " jest obcięty"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Tabela pozostała bez zmian")) << e.message().toStdString();
    }
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 14);
    EXPECT_THROW(ds.writeRow(false, [&] { ds.setValue("_naz_tow", "ZMIANA"); }), TableError);
    ds.close();
    EXPECT_EQ(fileBytes(path), dbf);
    EXPECT_EQ(fileBytes(memo), dbt);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"materiały.dbf", "materiały.dbt"}));
}
