/*
 * Tests the dBASE table and the Dataset cursor over it against real files, and checks what is
 * written with outside readers: dbfreadJson from the test support, and Perl's XBase run through
 * runTool. Each test creates a table from sampleLayout (or has XBase create one) in the fixture's
 * temporary folder. It then drives a Dataset through append, setValue, post, remove and
 * navigation, closes it and reads the bytes back. The fault tests write damaged copies of a good
 * table and its memo file under other names. They require open or post to throw TableError and
 * leave both files exactly as they were.
 */
#include "platform/data/Dataset.h"
#include "platform/data/DbfTable.h"
#include "core/Errors.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <functional>

namespace {

// One field of each type the tests touch. _wide asks for 500 but is kept at 255 wide. Memo and
// Blob are given width 0 yet take 10 bytes each in a record, as recordLength further down counts
// them.
TableLayout sampleLayout()
{
    return {{"_name", FieldType::Char, 30}, {"_wide", FieldType::Char, 500}, {"_flag", FieldType::Logical, 1},
            {"_count", FieldType::Numeric, 10}, {"_note", FieldType::Memo, 0}, {"_pic", FieldType::Blob, 0}};
}

// Parses the JSON that dbfreadJson returns for the table at path. With deleted true it lists the
// deleted rows instead of the live ones, as the deletion check relies on.
QJsonObject readBack(const QString& path, bool deleted = false)
{
    return QJsonDocument::fromJson(dbfreadJson(path, deleted).toUtf8()).object();
}

class DbfTableTest : public ::testing::Test {
protected:
    // Each test gets its own folder, removed with the fixture. path builds names in it, t.dbf by
    // default, with the memo file beside it as t.dbt.
    QTemporaryDir dir;
    QString path(const QString& name = "t.dbf") const { return dir.path() + "/" + name; }
};

}  // namespace

TEST_F(DbfTableTest, WrittenRowsReadBackByDbfreadWithPolishLettersMemosAndDeletions)
{
    DbfTable::create(path(), sampleLayout());
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    // 19 characters repeated 100 times gives 1900 characters, the length XBase must report below.
    const QString longNote = QString("Zażółć gęślą jaźń. ").repeated(100);  // several memo blocks
    ds.append();
    // Field names match without regard to case: "_NAME" reaches the "_name" field.
    ds.setValue("_NAME", "ŁÓDŹ ŚWIĘTOKRZYSKA");
    ds.setValue("_wide", QString(300, 'x'));  // stored as 255
    ds.setBool("_flag", true);
    ds.setValue("_count", "-1");
    ds.setValue("_note", longNote);
    ds.post();
    ds.append();
    ds.setValue("_name", "do usunięcia");
    ds.post();
    // remove marks the just-posted second row deleted. It stays in the file, so dbfread shows it
    // only when asked for deleted rows.
    ds.remove();
    ds.append();
    ds.setValue("_name", "trzeci");
    ds.setBool("_flag", false);
    ds.setValue("_count", "1234567890");
    ds.setValue("_note", "krótka");
    ds.post();
    // A memo that grows past its blocks moves; the first row keeps its own.
    ds.first();
    ds.next();
    ds.edit();
    ds.setValue("_note", QString("dłuższa notatka ").repeated(80));
    ds.post();
    // Closing before reading back, so the outside reader sees the finished file.
    ds.close();

    const auto doc = readBack(path());
    const QJsonArray fields = doc["fields"].toArray();
    ASSERT_EQ(fields.size(), 6);
    // The 500 asked for comes back as a 255-wide field.
    EXPECT_EQ(fields[1].toArray()[2].toInt(), 255);
    EXPECT_EQ(fields[4].toArray()[1].toString(), "M");
    const QJsonArray rows = doc["rows"].toArray();
    // Only the two live rows; the deleted one is left out.
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject r0 = rows[0].toObject();
    EXPECT_EQ(r0["_name"].toString(), "ŁÓDŹ ŚWIĘTOKRZYSKA");
    EXPECT_EQ(r0["_wide"].toString(), QString(255, 'x'));
    EXPECT_TRUE(r0["_flag"].toBool());
    EXPECT_EQ(r0["_count"].toInt(), -1);
    EXPECT_EQ(r0["_note"].toString(), longNote);
    const QJsonObject r1 = rows[1].toObject();
    EXPECT_EQ(r1["_count"].toDouble(), 1234567890.0);
    EXPECT_FALSE(r1["_flag"].toBool());
    EXPECT_EQ(r1["_note"].toString(), QString("dłuższa notatka ").repeated(80));
    const QJsonArray deleted = readBack(path(), true)["rows"].toArray();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject()["_name"].toString(), "do usunięcia");

    // Perl's XBase reads the same file and the same memo.
    const QString dump = runTool("/usr/bin/perl", {"-MXBase", "-e",
        "my $t = XBase->new(shift) or die XBase->errstr; binmode STDOUT;"
        "for my $i (0..$t->last_record) { my ($del, @v) = $t->get_record($i); next if $del;"
        " print join('|', $v[0], length($v[4] // '')), \"\\n\" }", path()});
    // Each live record prints its name, a bar, and the byte length of its memo.
    const QStringList lines = dump.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // section(1) takes the text after the first bar, the memo's length.
    EXPECT_EQ(lines[0].section(QLatin1Char('|'), 1).toInt(), longNote.size());  // one byte per letter in Windows-1250
    EXPECT_TRUE(lines[1].startsWith("trzeci|"));
}

TEST_F(DbfTableTest, BlobBytesRoundTripExactly)
{
    DbfTable::create(path(), sampleLayout());
    QByteArray png;
    for (int i = 0; i < 3000; ++i)
        png.append(static_cast<char>(i * 7 % 256));  // every byte value, 0x1F and NULs included
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    ds.append();
    ds.setBlob("_pic", png);
    ds.post();
    // Closing and reopening makes blob read the bytes from the file rather than from what was just
    // set.
    ds.close();
    ds.open();
    EXPECT_EQ(ds.blob("_pic"), png);
    // XBase returns the same bytes.
    const QString hex = runTool("/usr/bin/perl", {"-MXBase", "-e",
        "my $t = XBase->new(shift) or die; my @v = $t->get_record(0); print unpack('H*', $v[6]);", path()});
    EXPECT_EQ(hex, QString::fromLatin1(png.toHex()));
}

TEST_F(DbfTableTest, TableWrittenByXBaseOpensHere)
{
    const QString p = path("xb.dbf");
    // An XBase-made table with a memo, whose third row is deleted before closing.
    runTool("/usr/bin/perl", {"-MXBase", "-e",
        "my $t = XBase->create(name => shift, version => 4, field_names => ['_NAZWA','_ILE','_OK','_MEMO'],"
        " field_types => ['C','N','L','M'], field_lengths => [20,10,1,10], field_decimals => [0,0,0,0]) or die XBase->errstr;"
        "$t->set_record(0, 'PIERWSZY', 5, 1, 'notatka pierwsza');"
        "$t->set_record(1, 'DRUGI', 7, 0, 'x' x 1500);"
        "$t->set_record(2, 'TRZECI', 9, 1, ''); $t->delete_record(2); $t->close;", p});
    Dataset ds;
    ds.setFilePath(p);
    ds.open();
    // The deleted third row is not counted.
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value("_nazwa"), "PIERWSZY");
    // Numeric and logical fields come back as their stored text, "5" and "T".
    EXPECT_EQ(ds.value("_ile"), "5");
    EXPECT_EQ(ds.value("_ok"), "T");
    EXPECT_EQ(ds.value("_memo"), "notatka pierwsza");
    ds.next();
    // A 1500-character memo spans several blocks of the XBase memo file.
    EXPECT_EQ(ds.value("_memo"), QString(1500, 'x'));
    // And we can keep writing into it.
    ds.edit();
    ds.setValue("_memo", "zmieniona");
    ds.post();
    ds.close();
    ds.open();
    ds.last();
    EXPECT_EQ(ds.value("_memo"), "zmieniona");
}

TEST_F(DbfTableTest, CharacterOutsideWindows1250IsRefusedAndNothingIsWritten)
{
    DbfTable::create(path(), sampleLayout());
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    ds.append();
    try {
        // "Ω" has no Windows-1250 byte, so setValue throws at once, naming the character.
        ds.setValue("_name", "Ωmega");
        FAIL() << "accepted";
    } catch (const TableError& e) {
        EXPECT_TRUE(e.message().contains("Ω"));
    }
    // cancel drops the appended row; nothing was posted, so the table stays empty.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_THROW(ds.setValue("_name", "x"), TableError);  // browsing, not editing
    EXPECT_THROW(ds.value("_nope"), TableError);
}

TEST_F(DbfTableTest, NavigationFlagsBehaveLikeADataset)
{
    DbfTable::create(path(), sampleLayout());
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    // With no rows the cursor is at both ends at once.
    EXPECT_TRUE(ds.atBegin() && ds.atEnd());  // empty
    for (const char* n : {"A", "B", "C"}) {
        ds.append();
        ds.setValue("_name", n);
        ds.post();
    }
    ds.first();
    EXPECT_TRUE(ds.atBegin());
    EXPECT_FALSE(ds.atEnd());
    ds.next();
    EXPECT_FALSE(ds.atBegin());
    ds.next();
    EXPECT_EQ(ds.value("_name"), "C");
    EXPECT_FALSE(ds.atEnd());  // on the last row, but no failed next yet
    ds.next();
    EXPECT_TRUE(ds.atEnd());
    // A failed next leaves the cursor on the last row.
    EXPECT_EQ(ds.value("_name"), "C");
    ds.prior();
    EXPECT_FALSE(ds.atEnd());
    ds.first();
    // prior on the first row fails and sets atBegin.
    ds.prior();
    EXPECT_TRUE(ds.atBegin());
    ds.last();
    // last sets atEnd at once, unlike reaching the last row by next, which needs one more failed
    // next.
    EXPECT_TRUE(ds.atEnd());
    EXPECT_FALSE(ds.atBegin());

    // Filter, locate and bookmarks.
    ds.setOnFilterRecord([](const RecordView& r) { return r.value("_name") != "B"; });
    ds.setFiltered(true);
    // recordCount counts only the rows the filter lets through.
    EXPECT_EQ(ds.recordCount(), 2);
    // locate does not find a row the filter hides.
    EXPECT_FALSE(ds.locate("_name", "B"));
    EXPECT_TRUE(ds.locate("_name", "C"));
    const auto mark = ds.bookmark();
    ds.first();
    EXPECT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.value("_name"), "C");
    // Unfiltered, the hidden row counts again: 3.
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 3);
    // Deleting the last visible row moves to the new last one.
    ds.last();
    ds.remove();
    EXPECT_EQ(ds.value("_name"), "B");
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DbfTableTest, GoingToABookmarkPostsTheRowBeingEditedFirst)
{
    // As every other move does: the edited row is written, and the row gone to shows its own
    // fields rather than the edit buffer.
    DbfTable::create(path(), sampleLayout());
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    for (const char* n : {"A", "B"}) {
        ds.append();
        ds.setValue("_name", n);
        ds.post();
    }
    ds.first();
    const auto first = ds.bookmark();
    ds.last();
    ds.edit();
    ds.setValue("_name", "B2");
    // The unposted "B2" edit on row 1 is posted by the move, leaving the dataset browsing row 0.
    ASSERT_TRUE(ds.gotoBookmark(first));
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.value("_name"), "A");
    // valueAt reads row 1 by index without moving, showing the posted value.
    EXPECT_EQ(ds.valueAt(1, ds.fieldIndex("_name")), "B2");
    ds.close();
    const QJsonArray rows = readBack(path())["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["_name"].toString(), "A");
    EXPECT_EQ(rows[1].toObject()["_name"].toString(), "B2");
}

// Removing by a field's text reaches the rows the filter hides, asks each live row once and
// never a deleted one; what is left is on the disk as dbfread reads it.
TEST_F(DbfTableTest, RemovingWhereAFieldMatchesReachesHiddenRowsAndSkipsDeletedOnes)
{
    DbfTable::create(path(), sampleLayout());
    Dataset ds;
    ds.setFilePath(path());
    ds.open();
    for (const char* n : {"A", "B", "A", "C", "A"}) {
        ds.append();
        ds.setValue("_name", n);
        ds.post();
    }
    ds.first();
    ds.remove();  // the first "A" is deleted already
    ds.setOnFilterRecord([](const RecordView& r) { return r.value("_name") != "A"; });
    ds.setFiltered(true);
    QStringList asked;
    // The predicate gets each row's field text and says whether to remove it.
    ds.removeWhere("_name", [&asked](const QString& name) {
        asked << name;
        return name == "A";
    });
    // File order, skipping only the already deleted first row. The two hidden "A" rows are asked
    // too.
    EXPECT_EQ(asked, QStringList({"B", "A", "C", "A"}));
    EXPECT_EQ(ds.recordCount(), 2);
    ds.setFiltered(false);
    // Only B and C remain, and both pass the filter, so the count is the same either way.
    EXPECT_EQ(ds.recordCount(), 2);
    ds.close();
    QStringList left;
    for (const auto& row : readBack(path())["rows"].toArray())
        left << row.toObject()["_name"].toString();
    EXPECT_EQ(left, QStringList({"B", "C"}));
}

TEST_F(DbfTableTest, MalformedFilesAreRefusedWithAClearError)
{
    DbfTable::create(path(), sampleLayout());
    {
        Dataset ds;
        ds.setFilePath(path());
        ds.open();
        for (int i = 0; i < 3; ++i) {
            ds.append();
            ds.setValue("_name", QString::number(i));
            ds.post();
        }
    }
    const QByteArray good = fileBytes(path());
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
    };
    // Bytes 4–7 of the header hold the record count, 8–9 the header length and 10–11 the record
    // length, little-endian. Byte 0 is the version. "truncated records" cuts 200 bytes from three
    // records of 317.
    const std::vector<Case> cases = {
        {"empty file", [](QByteArray) { return QByteArray(); }},
        {"truncated header", [](QByteArray b) { return b.left(40); }},
        {"truncated records", [](QByteArray b) { return b.left(b.size() - 200); }},
        {"huge record count", [](QByteArray b) { b[4] = b[5] = b[6] = '\xFF'; return b; }},
        {"header length past end", [](QByteArray b) { b[8] = b[9] = '\xFF'; return b; }},
        {"record length mismatch", [](QByteArray b) { b[10] = 3; b[11] = 0; return b; }},
        {"unknown version", [](QByteArray b) { b[0] = 0x42; return b; }},
    };
    for (const Case& c : cases) {
        writeBytes(path("bad.dbf"), c.damage(good));
        // The memo file is copied beside each damaged table, so only the table's damage can cause
        // the refusal. It is removed afterwards because QFile::copy does not overwrite an existing
        // file.
        QFile::copy(path("t.dbt"), path("bad.dbt"));
        DbfTable t;
        EXPECT_THROW(t.open(path("bad.dbf")), TableError) << c.what;
        QFile::remove(path("bad.dbt"));
    }
    // A memo reference past the end of the .dbt: the table is refused, naming the memo file.
    QByteArray b = good;
    // 32 header bytes, six 32-byte field descriptors and one terminator byte give 225, where
    // record 0 begins.
    const int rec0 = 32 * 7 + 1;  // header of 6 fields
    // 225 + deletion byte 1 + _name 30 + _wide 255 + _flag 1 + _count 10 = 522, the start of
    // _note's 10-byte reference.
    const int memoOff = rec0 + 1 + 30 + 255 + 1 + 10;
    // The reference is replaced by block 999999, right-aligned in its 10 characters, far past the
    // memo file's end.
    b.replace(memoOff, 10, "    999999");
    writeBytes(path("bad.dbf"), b);
    QFile::remove(path("bad.dbt"));
    QFile::copy(path("t.dbt"), path("bad.dbt"));
    DbfTable t;
    try {
        t.open(path("bad.dbf"));
        ADD_FAILURE() << "opened";
    } catch (const TableError& e) {
        EXPECT_TRUE(e.message().startsWith("Plik notatek " + QDir::toNativeSeparators(path("bad.dbt")))) << e.message().toStdString();
    }
}

// Three rows with a note of three blocks each (blocks 1, 4 and 7 of the memo file). A memo file
// cut short is refused when the table opens, from the references and the last memo alone; a
// memo elsewhere whose length runs past the end of the file (or one in a deleted row) does not
// stop the open: read, it shows as nothing, never as part, and from then on neither file is
// written.
TEST_F(DbfTableTest, AMemoPastTheEndOfItsFileIsRefusedAtOpenOrReadAsNothingAndNeverWritten)
{
    DbfTable::create(path(), sampleLayout());
    // 1400 copies of A, B or C plus " KONIEC": 1407 characters per row.
    auto note = [](int row) { return QString(1400, QChar('A' + row)) + " KONIEC"; };
    {
        Dataset ds;
        ds.setFilePath(path());
        ds.open();
        for (int row = 0; row < 3; ++row)
            ds.writeRow(true, [&] {
                ds.setValue("_name", QString("W%1").arg(row));
                ds.setValue("_note", note(row));
            });
    }
    const QByteArray dbf = fileBytes(path());
    const QByteArray dbt = fileBytes(path("t.dbt"));
    // One header block plus three memos of three blocks each: 10 blocks of 512 bytes.
    ASSERT_EQ(dbt.size(), 10 * 512);
    const int rec0 = 32 * 7 + 1;  // header of 6 fields
    // Deletion byte, _name 30, _wide 255, _flag 1, _count 10, then 10 each for _note and _pic:
    // 317.
    const int recordLength = 1 + 30 + 255 + 1 + 10 + 10 + 10;
    auto withDeleted = [&](QByteArray b, int row) {
        // A record's first byte is its deletion flag; '*' marks it deleted.
        b[rec0 + row * recordLength] = '*';
        return b;
    };
    auto withLength = [](QByteArray b, int block, quint32 length) {
        // Sets the little-endian length stored 4 bytes into the memo's first block.
        qToLittleEndian(length, b.data() + block * 512 + 4);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray dbf, dbt;
        std::vector<int> whole;  // rows read whole; empty: refused on open
        int damaged = -1;        // the row whose memo runs past the end of the file
    };
    // Block 7 starts at byte 3584, so 7 * 512 + 600 keeps 600 bytes of row 2's memo. With row 2
    // deleted, 4 * 512 + 600 cuts row 1's memo instead. From block 4 the file holds 6 * 512 = 3072
    // bytes, so a length of 3073 runs just one byte over.
    const std::vector<Case> cases = {
        {"cut inside the last memo", dbf, dbt.left(7 * 512 + 600), {}},
        {"cut where the last memo starts", dbf, dbt.left(7 * 512), {}},
        {"cut inside the last memo of a live row", withDeleted(dbf, 2), dbt.left(4 * 512 + 600), {}},
        {"a middle memo's length past the end", dbf, withLength(dbt, 4, 0x7FFFFF00), {0, 2}, 1},
        {"a middle memo's length one byte past the end", dbf, withLength(dbt, 4, 10 * 512 - 4 * 512 + 1), {0, 2}, 1},
        {"cut inside a deleted row's memo", withDeleted(dbf, 2), dbt.left(7 * 512 + 600), {0, 1}},
    };
    // Every refusal must start with this text, naming the memo file by its native path.
    const QString memoNamed = "Plik notatek " + QDir::toNativeSeparators(path("bad.dbt")) + " jest obcięty";
    auto expectMemoNamed = [&](const std::function<void()>& act, const char* what) {
        try {
            act();
            ADD_FAILURE() << what << " went on";
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().startsWith(memoNamed)) << e.message().toStdString();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path("bad.dbf"), c.dbf);
        writeBytes(path("bad.dbt"), c.dbt);
        Dataset ds;
        ds.setFilePath(path("bad.dbf"));
        if (c.whole.empty()) {
            expectMemoNamed([&] { ds.open(); }, "the open");
            // A refused open leaves the dataset inactive.
            EXPECT_FALSE(ds.active());
        } else {
            ds.open();
            // The damaged memo changed before it was ever shown: refused, nothing written.
            if (c.damaged >= 0) {
                ds.moveTo(c.damaged);
                ds.edit();
                ds.setValue("_note", "NOWA");
                expectMemoNamed([&] { ds.post(); }, "a new memo over the damaged one");
                // Cancel, close and reopen, so the reads below start from the files alone.
                ds.cancel();
                ds.close();
                ds.open();
            }
            for (int row = 0; row < 3; ++row) {
                // Deleted rows are skipped, judged from the case's own table bytes.
                if (c.dbf[rec0 + row * recordLength] == '*')
                    continue;
                ds.moveTo(row);
                const bool whole = std::find(c.whole.begin(), c.whole.end(), row) != c.whole.end();
                // A damaged memo reads as an empty string, never as the part that is present.
                EXPECT_EQ(ds.value("_note"), whole ? note(row) : QString()) << row;
            }
            // cutShort is set only when a memo ran past the end yet the open went on.
            EXPECT_EQ(ds.table().cutShort(), c.damaged >= 0);
            if (c.damaged >= 0) {
                ds.first();
                // Once cutShort is set, changing an existing row and appending a new one are both
                // refused.
                expectMemoNamed([&] { ds.writeRow(false, [&] { ds.setValue("_name", "ZMIANA"); }); }, "a change");
                ds.cancel();
                expectMemoNamed([&] { ds.writeRow(true, [&] { ds.setValue("_note", "NOWY"); }); }, "an append");
                ds.cancel();
            }
        }
        ds.close();
        // Whatever happened, both files are still byte for byte as written.
        EXPECT_EQ(fileBytes(path("bad.dbf")), c.dbf);
        EXPECT_EQ(fileBytes(path("bad.dbt")), c.dbt);
    }
}
