// The reader maps a table's records instead of copying them: rows written by this program
// (changed, appended, removed) must read back through the map as they were written, a failed
// write must leave the row as it was read, and a file replaced, renamed or cut short must never
// be read past its end or written by mistake.
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "core/Errors.h"
#include "support/data/Faults.h"
#include "support/data/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

TableLayout layout()
{
    return {{"_klucz", FieldType::Char, 12}, {"_nazwa", FieldType::Char, 200}, {"_ilosc", FieldType::Numeric, 8},
            {"_opis", FieldType::Memo, 0}};
}

class DbfMappedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable::create(path(), layout());
        Dataset ds;
        ds.setFilePath(path());
        ds.open();
        for (int i = 1; i <= 5; ++i)
            ds.writeRow(true, [&] {
                ds.setValue("_klucz", QString("K%1").arg(i));
                ds.setValue("_nazwa", QString("KABEL YDY %1X1,5 ŻÓŁTY").arg(i));
                ds.setValue("_ilosc", QString::number(i * 10));
                ds.setValue("_opis", QString("opis %1").arg(i));
            });
    }
    QString path(const QString& name = "m.dbf") const { return dir.path() + "/" + name; }

    // Every live row as "klucz|nazwa|ilosc|opis", as this reader sees it from a fresh open.
    static QStringList freshRows(const QString& p)
    {
        Dataset ds;
        ds.setFilePath(p);
        ds.open();
        return rowsOf(ds);
    }
    static QStringList rowsOf(Dataset& ds)
    {
        QStringList out;
        for (ds.first(); !ds.atEnd(); ds.next())
            out << QStringList{ds.value("_klucz"), ds.value("_nazwa"), ds.value("_ilosc"), ds.value("_opis")}.join('|');
        return out;
    }
    static QStringList dbfreadRows(const QString& p)
    {
        QStringList out;
        const QJsonArray rows = QJsonDocument::fromJson(dbfreadJson(p).toUtf8()).object()["rows"].toArray();
        for (const auto& r : rows) {
            const QJsonObject o = r.toObject();
            out << QStringList{o["_klucz"].toString(), o["_nazwa"].toString(), QString::number(o["_ilosc"].toInt()),
                               o["_opis"].toString()}
                       .join('|');
        }
        return out;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(DbfMappedTest, ChangedAppendedAndRemovedRowsReadBackThroughTheMapAsWritten)
{
    Dataset ds;
    ds.setFilePath(path());
    ds.open();  // the five rows are now read through the map
    ds.locate("_klucz", "K2");
    ds.writeRow(false, [&] {
        ds.setValue("_nazwa", "GNIAZDO PODWÓJNE Z/U <<<;=");
        ds.setValue("_opis", "nowy opis, dłuższy " + QString(600, 'x'));
    });
    ds.locate("_klucz", "K4");
    ds.remove();
    ds.writeRow(true, [&] {
        ds.setValue("_klucz", "K6");
        ds.setValue("_nazwa", "ŁĄCZNIK ŚWIECZNIKOWY");
        ds.setValue("_ilosc", "7");
    });
    // The same row changed twice: the second change is the one read.
    ds.locate("_klucz", "K2");
    ds.writeRow(false, [&] { ds.setValue("_ilosc", "21"); });

    const QStringList expected = {
        "K1|KABEL YDY 1X1,5 ŻÓŁTY|10|opis 1",
        "K2|GNIAZDO PODWÓJNE Z/U <<<;=|21|nowy opis, dłuższy " + QString(600, 'x'),
        "K3|KABEL YDY 3X1,5 ŻÓŁTY|30|opis 3",
        "K5|KABEL YDY 5X1,5 ŻÓŁTY|50|opis 5",
        "K6|ŁĄCZNIK ŚWIECZNIKOWY|7|",
    };
    EXPECT_EQ(rowsOf(ds), expected);  // through this data set's own map
    ds.refresh();
    EXPECT_EQ(rowsOf(ds), expected);
    EXPECT_TRUE(ds.table().isDeleted(3));
    EXPECT_EQ(ds.table().recordCount(), 6);
    EXPECT_EQ(freshRows(path()), expected);  // a new map of the written file
    EXPECT_EQ(dbfreadRows(path()), expected);
}

TEST_F(DbfMappedTest, AFailedWriteOfAMappedRowLeavesItAsItWasRead)
{
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    const QStringList before = rowsOf(ds);
    ds.locate("_klucz", "K3");
    {
        faults::FailStep fail(1);  // the record's write
        EXPECT_THROW(ds.writeRow(false, [&] { ds.setValue("_nazwa", "ZMIENIONY"); }), FileError);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_EQ(ds.table().text(2, ds.fieldIndex("_nazwa")), "KABEL YDY 3X1,5 ŻÓŁTY");
    EXPECT_EQ(rowsOf(ds), before);
    EXPECT_EQ(freshRows(path()), before);
    // The next write of the same row goes through.
    ds.locate("_klucz", "K3");
    ds.writeRow(false, [&] { ds.setValue("_nazwa", "ZMIENIONY"); });
    EXPECT_EQ(freshRows(path())[2], "K3|ZMIENIONY|30|opis 3");
}

TEST_F(DbfMappedTest, ATableReplacedOrRenamedWhileOpenKeepsItsRowsAndIsNotWritten)
{
    const QStringList original = freshRows(path());
    // Another table in the place of this one (as a restore from a copy would put it there).
    const QString other = path("other.dbf");
    DbfTable::create(other, layout());
    {
        Dataset o;
        o.setFilePath(other);
        o.open();
        o.writeRow(true, [&] { o.setValue("_klucz", "OBCY"); });
    }
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"replaced", [&] { fileops::writeFileAtomic(path(), fileBytes(other)); }},
        {"renamed", [&] { ASSERT_TRUE(QFile::rename(path(), path("moved.dbf"))); }},
    };
    const QByteArray dbf = fileBytes(path());
    const QByteArray dbt = fileBytes(path("m.dbt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("moved.dbf"));
        QFile::remove(path());
        writeBytes(path(), dbf);
        writeBytes(path("m.dbt"), dbt);
        Dataset ds;
        ds.setFilePath(path());
        ds.open();
        c.act();
        EXPECT_EQ(rowsOf(ds), original);  // still the rows it opened
        ds.locate("_klucz", "K1");
        EXPECT_THROW(ds.writeRow(false, [&] { ds.setValue("_nazwa", "NIE ZAPISUJ"); }), TableError);
        EXPECT_THROW(ds.writeRow(true, [&] { ds.setValue("_klucz", "K9"); }), TableError);
        EXPECT_EQ(rowsOf(ds), original);
        for (const QString& p : {path(), path("moved.dbf")}) {
            const QByteArray bytes = QFile::exists(p) ? fileBytes(p) : QByteArray();
            EXPECT_FALSE(bytes.contains("NIE ZAPISUJ"));
            EXPECT_FALSE(bytes.contains("K9"));
        }
        // Closed and opened again, the data set reads what is at the path now.
        ds.close();
        if (QFile::exists(path())) {
            ds.open();
            EXPECT_EQ(ds.recordCount(), 1);
            EXPECT_EQ(ds.value("_klucz"), "OBCY");
        }
    }
}

TEST_F(DbfMappedTest, AFileShorterThanItsHeaderClaimsIsRefusedAndNotMapped)
{
    const QByteArray good = fileBytes(path());
    DbfTable t;
    t.open(path());
    const int headerLength = qFromLittleEndian<quint16>(good.constData() + 8);
    const int recordLength = t.recordLength();
    t.close();
    auto withCount = [](QByteArray b, quint32 count) {
        qToLittleEndian(count, b.data() + 4);
        return b;
    };
    const QByteArray records = good.left(headerLength + 5 * recordLength);  // no end mark
    struct Case {
        const char* what;
        QByteArray bytes;
        int rows;  // -1: refused
        QString why = QStringLiteral("obcięty");  // for a refused file
    };
    // Live records past the count are no part of a table to show or to append over.
    const QString pastCount = QStringLiteral("za liczbą wierszy podaną w nagłówku");
    const std::vector<Case> cases = {
        {"one byte short of the last record", good.left(headerLength + 5 * recordLength - 1), -1},
        {"one record more than the file holds", withCount(good, 6), -1},
        {"count near the largest", withCount(good, 0x7FFFFFF0), -1},
        {"header only, five records claimed", good.left(headerLength), -1},
        {"no end mark", records, 5},
        {"fewer records claimed than held", withCount(good, 2), -1, pastCount},
        {"none claimed", withCount(good, 0), -1, pastCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path("cut.dbf"), c.bytes);
        QFile::remove(path("cut.dbt"));
        QFile::copy(path("m.dbt"), path("cut.dbt"));
        Dataset ds;
        ds.setFilePath(path("cut.dbf"));
        if (c.rows < 0) {
            try {
                ds.open();
                ADD_FAILURE() << "opened";
            } catch (const TableError& e) {
                EXPECT_TRUE(e.message().contains("cut.dbf")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(c.why)) << e.message().toStdString();
            }
            EXPECT_FALSE(ds.active());
            EXPECT_EQ(fileBytes(path("cut.dbf")), c.bytes);  // never written
            continue;
        }
        ds.open();
        EXPECT_EQ(ds.recordCount(), c.rows);
        if (c.rows > 0) {
            ds.last();
            EXPECT_EQ(ds.value("_klucz"), QString("K%1").arg(c.rows));
        }
    }
}
