// A table file cut shorter by another program while the table is open: the records past the cut
// must not end the program, must not show as rows of garbage, and the file must not be written.
// (On Windows the cut itself is refused while the file is mapped.)
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "core/Errors.h"
#include "support/data/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>

#ifndef Q_OS_WIN

namespace {

constexpr int kRows = 300;  // about 70 kB of records: many pages of the map

class DbfCutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        DbfTable::create(path(), {{"_klucz", FieldType::Char, 12}, {"_nazwa", FieldType::Char, 200},
                                  {"_ilosc", FieldType::Numeric, 8}});
        // The rows are put straight into the file: one write instead of hundreds of synced ones.
        QByteArray file = fileBytes(path());
        headerLength = qFromLittleEndian<quint16>(file.constData() + 8);
        recordLength = qFromLittleEndian<quint16>(file.constData() + 10);
        file.truncate(headerLength);
        for (int i = 0; i < kRows; ++i) {
            QByteArray r = QByteArray(" ") + QByteArray("K" + QByteArray::number(i)).leftJustified(12, ' ') +
                           QByteArray("KABEL YDY 3X1,5 nr " + QByteArray::number(i)).leftJustified(200, ' ') +
                           QByteArray::number(i + 1).rightJustified(8, ' ');
            ASSERT_EQ(r.size(), recordLength);
            file += r;
        }
        file += '\x1A';
        qToLittleEndian<quint32>(kRows, file.data() + 4);
        writeBytes(path(), file);
    }
    QString path() const { return dir.path() + "/ciety.dbf"; }
    // Cuts the file in the middle of its records, as another program would.
    QByteArray cut()
    {
        const qint64 size = headerLength + static_cast<qint64>(kRows / 3) * recordLength + recordLength / 2;
        EXPECT_TRUE(QFile::resize(path(), size));
        const QByteArray bytes = fileBytes(path());
        EXPECT_EQ(bytes.size(), size);
        return bytes;
    }
    static void expectCutMessage(const TableError& e)
    {
        EXPECT_TRUE(e.message().contains("ciety.dbf")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("został skrócony przez inny program, gdy był otwarty"))
            << e.message().toStdString();
    }

    QTemporaryDir dir;
    int headerLength = 0;
    int recordLength = 0;
};

}  // namespace

TEST_F(DbfCutTest, DatasetReadsEveryRowWithoutDyingThenReportsTheCutAndWritesNothing)
{
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    ASSERT_EQ(ds.recordCount(), kRows);
    EXPECT_EQ(ds.value("_nazwa"), "KABEL YDY 3X1,5 nr 0");
    const QByteArray cutBytes = cut();

    // Every row read through the cursor: what lies past the cut reads as empty, never as garbage.
    int read = 0;
    int i = 0;
    for (ds.first(); !ds.atEnd(); ds.next(), ++i) {
        const QString name = ds.value("_nazwa");
        EXPECT_TRUE(name.isEmpty() || name == QString("KABEL YDY 3X1,5 nr %1").arg(i)) << name.toStdString();
        EXPECT_TRUE(ds.value("_klucz").isEmpty() || ds.value("_klucz") == QString("K%1").arg(i));
        ++read;
    }
    EXPECT_EQ(read, kRows);
    EXPECT_TRUE(ds.table().cutShort());

    try {
        ds.refresh();
        ADD_FAILURE() << "a refresh over a cut file went on";
    } catch (const TableError& e) {
        expectCutMessage(e);
    }
    // A change is refused and the file keeps the bytes the other program left.
    try {
        ds.first();
        ds.edit();
        ds.setValue("_nazwa", "ZMIANA");
        ds.post();
        ADD_FAILURE() << "a change to a cut file was written";
    } catch (const TableError& e) {
        expectCutMessage(e);
    }
    ds.cancel();
    try {
        ds.append();
        ds.setValue("_klucz", "NOWY");
        ds.post();
        ADD_FAILURE() << "a new row was appended to a cut file";
    } catch (const TableError& e) {
        expectCutMessage(e);
    }
    ds.cancel();
    EXPECT_EQ(fileBytes(path()), cutBytes);
    ds.close();
    EXPECT_EQ(fileBytes(path()), cutBytes);

    // Opened again, the cut file is refused as damaged, and not written either.
    Dataset again;
    again.setFilePath(path());
    EXPECT_THROW(again.open(), TableError);
    EXPECT_EQ(fileBytes(path()), cutBytes);
}

TEST_F(DbfCutTest, TableRefusesTheSearchColumnAndEveryWriteAfterTheCut)
{
    DbfTable t;
    t.open(path());
    const QByteArray cutBytes = cut();
    for (int rec = 0; rec < t.recordCount(); ++rec)
        (void)t.text(rec, 1);
    EXPECT_TRUE(t.cutShort());
    try {
        std::vector<char> match;
        t.findInColumn(1, "KABEL", match);
        ADD_FAILURE() << "a search column was made from a cut file";
    } catch (const TableError& e) {
        expectCutMessage(e);
    }
    EXPECT_THROW(t.checkInPlace(), TableError);
    EXPECT_THROW(t.writeRecord(0, t.blankRecord()), TableError);
    EXPECT_THROW(t.writeRecord(t.recordCount(), t.blankRecord()), TableError);
    EXPECT_THROW(t.setDeleted(1, true), TableError);
    EXPECT_EQ(fileBytes(path()), cutBytes);
    t.close();
    EXPECT_FALSE(t.cutShort());
    EXPECT_EQ(fileBytes(path()), cutBytes);
}

TEST_F(DbfCutTest, ATableThatIsNotCutReadsAsBeforeAndABusErrorElsewhereStillEndsTheProgram)
{
    DbfTable t;
    t.open(path());
    for (int rec = 0; rec < t.recordCount(); ++rec)
        ASSERT_EQ(t.text(rec, 0), QString("K%1").arg(rec));
    EXPECT_FALSE(t.cutShort());
    t.checkInPlace();
    t.close();
    // A map that is not a table's is not covered: its fault goes to the handler before ours.
    EXPECT_DEATH(
        {
            QFile other(dir.path() + "/inny.bin");
            other.open(QIODevice::ReadWrite);
            other.write(QByteArray(3 * 65536, 'x'));
            other.flush();
            const uchar* m = other.map(0, 3 * 65536);
            if (!m)
                std::exit(0);  // no map: not the death this test is about
            other.resize(10);
            volatile uchar c = m[2 * 65536];
            (void)c;
        },
        "");
}

#endif
