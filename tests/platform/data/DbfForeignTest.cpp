// Tables that other dBase tools wrote: the code page named in the header, other header ends,
// wide character fields, memo files in another letter case, numbers full of stars. Each is
// read as python3-dbfread reads it.
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "platform/data/TableStore.h"
#include "core/Errors.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// python3-dbfread's reading of each table, with the code page the header names (no encoding
// forced); undefined bytes come back as U+FFFD.
QJsonArray dbfreadOwnCodePage(const QStringList& paths)
{
    // dbfread picks the encoding from the header, and char_decode_errors='replace' turns undefined
    // bytes into U+FFFD instead of raising. Each table becomes one JSON object with the encoding
    // dbfread chose and its rows as dicts, and default=str turns values json cannot write as they
    // are into strings.
    static const char* script = R"PY(
import json, sys
from dbfread import DBF
out = []
for p in sys.argv[1:]:
    t = DBF(p, load=True, char_decode_errors='replace')
    out.append({"encoding": t.encoding, "rows": [dict(r) for r in t.records]})
print(json.dumps(out, ensure_ascii=False, default=str))
)PY";
    // The paths follow the script, so sys.argv[1:] is the list and the returned array is in the
    // same order as paths.
    QStringList args{QStringLiteral("-c"), QString::fromUtf8(script)};
    args += paths;
    return QJsonDocument::fromJson(runTool(QStringLiteral("/usr/bin/python3"), args).toUtf8()).array();
}

// Overwrites one byte in place. The tests aim it at offset 29, the language driver byte of the
// dBase header, or at bytes of a 32-byte field descriptor.
void patchByte(const QString& path, qint64 at, char value)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(&value, 1);
}

// Gives the hex of Python's own encoding of text in codec, the reference bytes for what the table
// should hold; trimmed() drops the newline print adds.
QString pyEncodeHex(const QString& text, const QString& codec)
{
    return runTool(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.argv[1].encode(sys.argv[2]).hex())"), text, codec})
        .trimmed();
}

// Each test gets a fresh temporary folder, and path() names a file inside it.
class DbfForeignTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

}  // namespace

// Every single-byte code page dbfread knows decodes all 128 upper bytes as dbfread does.
TEST_F(DbfForeignTest, EachLanguageDriverByteDecodesAsDbfreadDecodesIt)
{
    // Each driver byte gets its own table, named cp plus the byte in two hex digits.
    const int drivers[] = {0x01, 0x02, 0x03, 0x04, 0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
                           0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1F, 0x22, 0x23, 0x24,
                           0x25, 0x26, 0x37, 0x40, 0x50, 0x57, 0x58, 0x59, 0x64, 0x65, 0x66, 0x67, 0x6A, 0x6B,
                           0x7C, 0x7D, 0x7E, 0xC8, 0xC9, 0xCA, 0xCB, 0x96, 0x97, 0x98};
    QByteArray high;
    // Bytes 0x80 to 0xFF in order, so character b of the decoded field stands for byte 0x80 + b.
    for (int b = 0x80; b < 0x100; ++b)
        high += static_cast<char>(b);
    QStringList paths;
    for (int d : drivers) {
        const QString p = path(QStringLiteral("cp%1.dbf").arg(d, 2, 16, QLatin1Char('0')));
        DbfTable::create(p, {{"_text", FieldType::Char, 128}});
        // The byte is patched before the table is opened, so DbfTable reads the patched code page.
        // Offset 1 of the record skips the deletion flag, and the 128-wide field takes the 128
        // bytes exactly.
        patchByte(p, 29, static_cast<char>(d));
        DbfTable t;
        t.open(p);
        QByteArray rec = t.blankRecord();
        rec.replace(1, 128, high);
        t.writeRecord(0, rec);
        paths << p;
    }
    // One Python run reads every table.
    const QJsonArray seen = dbfreadOwnCodePage(paths);
    ASSERT_EQ(seen.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        DbfTable t;
        t.open(paths[i]);
        const QString ours = t.text(0, 0);
        const QString theirs = seen[i].toObject()["rows"].toArray()[0].toObject()["_text"].toString();
        // Both sides must give one character per byte, with none dropped or merged.
        ASSERT_EQ(ours.size(), 128) << paths[i].toStdString();
        ASSERT_EQ(theirs.size(), 128) << paths[i].toStdString();
        for (int b = 0; b < 128; ++b)
            if (theirs[b] != QChar(0xFFFD)) {  // a byte the code page leaves undefined
                EXPECT_EQ(ours[b], theirs[b]) << seen[i].toObject()["encoding"].toString().toStdString() << " byte "
                                              << (0x80 + b);
            }
    }
}

// A table in code page 852 is read and written in 852: dbfread sees the same text, the bytes
// are 852's, and a character 852 cannot hold is refused with nothing written.
TEST_F(DbfForeignTest, Table852IsReadAndWrittenIn852AndRefusesWhatItCannotHold)
{
    const QString p = path("polskie.dbf");
    DbfTable::create(p, {{"_naz", FieldType::Char, 20}, {"_opis", FieldType::Memo, 0}});
    patchByte(p, 29, 0x64);
    Dataset ds;
    ds.setFilePath(p);
    ds.open();
    ds.append();
    ds.setValue("_naz", QStringLiteral("ŁĄKA ŻÓŁW"));
    ds.setValue("_opis", QStringLiteral("źdźbło ćma"));
    ds.post();
    EXPECT_EQ(ds.value("_naz"), QStringLiteral("ŁĄKA ŻÓŁW"));
    const QByteArray bytes = fileBytes(p);
    // The header length sits at offset 8, little-endian. The first record starts there, and its
    // first byte is the deletion flag, so the field starts at header + 1. "ŁĄKA ŻÓŁW" is 9
    // characters and 9 bytes in 852.
    const int header = qFromLittleEndian<quint16>(bytes.constData() + 8);
    EXPECT_EQ(bytes.mid(header + 1, 9).toHex(), pyEncodeHex(QStringLiteral("ŁĄKA ŻÓŁW"), "cp852").toLatin1());
    const QJsonObject seen = dbfreadOwnCodePage({p})[0].toObject();
    EXPECT_EQ(seen["encoding"].toString(), "cp852");
    EXPECT_EQ(seen["rows"].toArray()[0].toObject()["_naz"].toString(), QStringLiteral("ŁĄKA ŻÓŁW"));
    EXPECT_EQ(seen["rows"].toArray()[0].toObject()["_opis"].toString(), QStringLiteral("źdźbło ćma"));

    // "€" has a byte in Windows-1250 but none in 852.
    const QByteArray before = fileBytes(p);
    // The character may be refused at setValue or at post; either way the TableError quotes it in
    // Polish quotation marks, cancel drops the edit, and the file must match byte for byte.
    ds.edit();
    try {
        ds.setValue("_naz", QStringLiteral("CENA 5€"));
        ds.post();
        ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("„€”"))) << e.message().toStdString();
    }
    ds.cancel();
    EXPECT_EQ(fileBytes(p), before);
}

TEST_F(DbfForeignTest, Windows1252TablesAndTablesNamingNoCodePage)
{
    // polishOk says whether "Ł" can be stored in the table's code page, and codec is the Python
    // name used for the reference bytes.
    struct Case {
        int driver;
        QString text;
        const char* codec;
        bool polishOk;
    } cases[] = {{0x03, QStringLiteral("Café Ñandú"), "cp1252", false},
                 {0x57, QStringLiteral("Straße"), "cp1252", false},
                 {0x59, QStringLiteral("Año"), "cp1252", false},
                 {0x00, QStringLiteral("Łódź"), "cp1250", true},
                 {0xC8, QStringLiteral("Łódź"), "cp1250", true}};
    for (const Case& c : cases) {
        const QString p = path(QStringLiteral("t%1.dbf").arg(c.driver));
        DbfTable::create(p, {{"_naz", FieldType::Char, 20}});
        patchByte(p, 29, static_cast<char>(c.driver));
        Dataset ds;
        ds.setFilePath(p);
        ds.open();
        ds.append();
        ds.setValue("_naz", c.text);
        ds.post();
        const QByteArray bytes = fileBytes(p);
        const int header = qFromLittleEndian<quint16>(bytes.constData() + 8);
        // The UTF-8 length is at least the character count; left() then keeps one byte per
        // character. For example, "Straße" has 6 characters and 7 UTF-8 bytes, so 7 bytes are
        // taken and 6 compared.
        EXPECT_EQ(bytes.mid(header + 1, c.text.toUtf8().size()).left(static_cast<int>(c.text.size())).toHex(),
                  pyEncodeHex(c.text, c.codec).toLatin1())
            << c.driver;
        ds.edit();
        // For the 1250 tables setValue of "Ł" must succeed and cancel discards it; for the 1252
        // tables setValue itself throws.
        if (c.polishOk) {
            ds.setValue("_naz", QStringLiteral("Ł"));
            ds.cancel();
        } else {
            EXPECT_THROW(ds.setValue("_naz", QStringLiteral("Ł")), TableError) << c.driver;
            ds.cancel();
        }
        ds.close();
        // Writing and closing keep the table's own driver byte, so the file is not moved to
        // another code page.
        EXPECT_EQ(static_cast<unsigned char>(fileBytes(p)[29]), c.driver);  // the byte stays
    }
}

TEST_F(DbfForeignTest, CreatedTablesSayWindows1250AndUnreadableCodePagesAreRefused)
{
    const QString p = path("nowa.dbf");
    DbfTable::create(p, {{"_naz", FieldType::Char, 20}});
    EXPECT_EQ(static_cast<unsigned char>(fileBytes(p)[29]), 0xC8);
    // Each of these bytes must be refused at open, with the path and "strona kodowa" in the
    // message, and the file left as it was.
    for (int driver : {0x13, 0x4D, 0x4E, 0x4F, 0x7B, 0x68, 0xFF}) {
        patchByte(p, 29, static_cast<char>(driver));
        const QByteArray before = fileBytes(p);
        DbfTable t;
        try {
            t.open(p);
            ADD_FAILURE() << driver;
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(p)));
            EXPECT_TRUE(e.message().contains(QStringLiteral("strona kodowa"))) << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(p), before);
    }
}

TEST_F(DbfForeignTest, HeaderEndedBy0x0AOr0x00IsRead)
{
    for (char end : {'\x0A', '\0'}) {
        // int(end) names the files koniec10.dbf and koniec0.dbf.
        const QString p = path(QStringLiteral("koniec%1.dbf").arg(int(end)));
        DbfTable::create(p, {{"_naz", FieldType::Char, 10}, {"_ile", FieldType::Numeric, 5}});
        {
            Dataset ds;
            ds.setFilePath(p);
            ds.open();
            ds.writeRow(true, [&] {
                ds.setValue("_naz", "KABEL");
                ds.setValue("_ile", "42");
            });
        }
        // 32 + 2 * 32 is the byte just after the two field descriptors, where the 0x0D terminator
        // normally stands; the header length at offset 8 is left as it was.
        patchByte(p, 32 + 2 * 32, end);
        DbfTable t;
        t.open(p);
        ASSERT_EQ(t.fieldCount(), 2);
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.text(0, 0), "KABEL");
        EXPECT_EQ(t.text(0, 1), "42");
        if (end == '\x0A') {  // dbfread ends the descriptors at 0x0A too
            const QJsonObject seen = dbfreadOwnCodePage({p})[0].toObject();
            EXPECT_EQ(seen["rows"].toArray()[0].toObject()["_naz"].toString(), "KABEL");
        }
    }
}

// The decimals byte of a character field is the high byte of its length only when the record
// length in the header agrees.
TEST_F(DbfForeignTest, CharacterFieldDecimalsByteCountsOnlyWhenTheRecordLengthAgrees)
{
    // A tool that put 2 into the decimals byte of a 10-wide field: the record is 1 + 10 + 5.
    const QString p = path("dziesiec.dbf");
    // The record is 1 + 10 + 5 = 16 bytes.
    DbfTable::create(p, {{"_naz", FieldType::Char, 10}, {"_ile", FieldType::Numeric, 5}});
    {
        DbfTable t;
        t.open(p);
        QByteArray rec = t.blankRecord();
        t.encodeInto(rec, 0, "KABEL");
        t.encodeInto(rec, 1, "7");
        t.writeRecord(0, rec);
    }
    // The decimals byte of the first descriptor. Taken as a high length byte, 2 would make the
    // field 2 * 256 + 10 = 522 wide, which disagrees with the 16-byte record length, so it must be
    // ignored.
    patchByte(p, 32 + 17, 2);
    {
        DbfTable t;
        t.open(p);
        EXPECT_EQ(t.field(0).length, 10);
        EXPECT_EQ(t.text(0, 0), "KABEL");
        EXPECT_EQ(t.text(0, 1), "7");
    }
    // A field of 300: length byte 44, decimals byte 1, record 1 + 300.
    const QString wide = path("szeroka.dbf");
    DbfTable::create(wide, {{"_opis", FieldType::Char, 200}});
    {
        QByteArray bytes = fileBytes(wide);
        // Length byte 44 plus decimals byte 1 times 256 gives 300. The record length at offset 10
        // is set to 301 and the record count at offset 4 to 1.
        bytes[32 + 16] = 44;
        bytes[32 + 17] = 1;
        qToLittleEndian<quint16>(301, bytes.data() + 10);
        qToLittleEndian<quint32>(1, bytes.data() + 4);
        bytes.chop(1);  // the end mark
        // A space as the deletion flag, then 299 'a' and a final 'z', so a field cut short by a
        // byte would show.
        bytes += ' ' + QByteArray(299, 'a') + 'z' + '\x1A';
        writeBytes(wide, bytes);
    }
    DbfTable t;
    t.open(wide);
    EXPECT_EQ(t.field(0).length, 300);
    EXPECT_EQ(t.text(0, 0), QString(299, 'a') + 'z');
    EXPECT_EQ(dbfreadOwnCodePage({wide})[0].toObject()["rows"].toArray()[0].toObject()["_opis"].toString(),
              QString(299, 'a') + 'z');
}

TEST_F(DbfForeignTest, MemoFileInAnotherLetterCaseIsFound)
{
    const QString p = path("agencias.dbf");
    DbfTable::create(p, {{"_naz", FieldType::Char, 10}, {"_opis", FieldType::Memo, 0}});
    {
        Dataset ds;
        ds.setFilePath(p);
        ds.open();
        ds.writeRow(true, [&] {
            ds.setValue("_naz", "A");
            ds.setValue("_opis", "notatka");
        });
    }
    // The memo file created beside agencias.dbf is renamed to upper case; on a case-sensitive file
    // system, open must still find it.
    ASSERT_TRUE(QFile::rename(path("agencias.dbt"), path("AGENCIAS.DBT")));
    DbfTable t;
    t.open(p);
    EXPECT_EQ(t.text(0, 1), "notatka");
    EXPECT_EQ(dbfreadOwnCodePage({p})[0].toObject()["rows"].toArray()[0].toObject()["_opis"].toString(), "notatka");
}

TEST_F(DbfForeignTest, NumberFullOfStarsReadsAsEmpty)
{
    const QString p = path("gwiazdki.dbf");
    DbfTable::create(p, {{"_ile", FieldType::Numeric, 5}, {"_naz", FieldType::Char, 5}});
    // A numeric field of all stars, one of spaces then stars, and one of stars around "12"; the
    // expected text is empty, empty and "12".
    const QByteArray stars[] = {"*****", "  ***", "**12*"};
    const char* expected[] = {"", "", "12"};
    for (int i = 0; i < 3; ++i) {
        DbfTable t;
        t.open(p);
        QByteArray rec = t.blankRecord();
        rec.replace(1, 5, stars[i]);
        rec.replace(6, 5, "*****");
        // Each pass opens the table anew and appends at recordCount(), giving three rows.
        t.writeRecord(t.recordCount(), rec);
    }
    DbfTable t;
    t.open(p);
    const QJsonArray seen = dbfreadOwnCodePage({p})[0].toObject()["rows"].toArray();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.text(i, 0), expected[i]) << i;
        EXPECT_EQ(t.text(i, 1), "*****");  // a character field keeps its stars
        const QJsonValue v = seen[i].toObject()["_ile"];
        // dbfread gives null for the unreadable numbers, which is compared as an empty string.
        EXPECT_EQ(v.isNull() ? QString() : QString::number(v.toInt()), expected[i]) << i;
    }
}

// A table of another layout that holds rows is refused before the data set announces it: no
// handler of a window (afterOpen, dataChange, a row change) runs and reads a field it lacks. A
// main table is checked against its layouts, a document's table against the fields it needs.
TEST_F(DbfForeignTest, AForeignLayoutWithRowsIsRefusedBeforeAnyHandlerRuns)
{
    const TableLayout needs = layouts::jobMaterialTable();
    const struct {
        const char* name;
        QString file;
        const TableLayout* layout;
    } cases[] = {
        {"main table", "datafile/materiały.dbf", nullptr},
        {"a document's table", "data/KOWALSKI DOM.dbf", &needs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(c.file);
        QDir().mkpath(QFileInfo(p).path());
        // NAZWA and ILOSC make a layout other than the one the open expects, and the row written
        // below makes the table one that holds rows.
        DbfTable::create(p, {{"NAZWA", FieldType::Char, 40}, {"ILOSC", FieldType::Numeric, 8}});
        {
            DbfTable t;
            t.open(p);
            QByteArray rec = t.blankRecord();
            t.encodeInto(rec, 0, "KABEL");
            t.encodeInto(rec, 1, "5");
            t.writeRecord(0, rec);
        }
        const QByteArray before = fileBytes(p);
        Dataset ds;
        ds.setFilePath(p);
        int announced = 0;
        // All four signals are counted; the open must refuse the table before any of them fires.
        QObject::connect(&ds, &Dataset::afterOpen, [&] { ++announced; });
        QObject::connect(&ds, &Dataset::dataChange, [&] { ++announced; });
        QObject::connect(&ds, &Dataset::currentRowChanged, [&] { ++announced; });
        QObject::connect(&ds, &Dataset::rowsChanged, [&] { ++announced; });
        try {
            openTableChecked(ds, c.layout);
            ADD_FAILURE() << "opened";
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().startsWith("Tabela " + QDir::toNativeSeparators(p) + " ma inny układ pól"))
                << e.message().toStdString();
            // The data set keeps the same message as its open error.
            EXPECT_EQ(ds.openError(), e.message());
        }
        EXPECT_EQ(announced, 0);
        EXPECT_FALSE(ds.active());
        EXPECT_EQ(fileBytes(p), before);
    }
}
