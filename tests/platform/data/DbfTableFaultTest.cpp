// Changes to a table under faults: a sequence of user changes (append, edits of text and
// picture, a removal) with each file step failed in turn, and with the process killed at each
// step. A change either happens whole or not at all, as python3-dbfread reads the files.
#include "platform/data/TableStore.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "support/data/Faults.h"
#include "support/data/ScriptedPrompts.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

const QString kTable = QStringLiteral("materiały.dbf");

QByteArray picture(int seed, int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>(32 + (i * 13 + seed * 29) % 220);
    return b;
}

void setRow(Dataset& ds, int key, const QString& name)
{
    ds.setValue(QStringLiteral("_klucz"), QStringLiteral("MAG-%1-MAG").arg(key));
    ds.setValue(QStringLiteral("_naz_tow"), name);
    ds.setValue(QStringLiteral("_jm"), QStringLiteral("SZT."));
    ds.setValue(QStringLiteral("_ilosc"), QString::number(key * 10));
}

// Four materials, three with a picture.
void makeTable(const QString& dir)
{
    QDir().mkpath(dir);
    createTableFile(dir, kTable, layouts::stock());
    Dataset ds;
    ds.setFilePath(dir + QLatin1Char('/') + kTable);
    ds.open();
    for (int k = 1; k <= 4; ++k) {
        ds.append();
        setRow(ds, k, QStringLiteral("PRZEWÓD LGY %1X1,5 ŻÓŁTY").arg(k));
        if (k != 2)
            ds.setBlob(QStringLiteral("_graphic"), picture(k, 400 * k));
        ds.post();
    }
}

void find(Dataset& ds, int key)
{
    if (!ds.locate(QStringLiteral("_klucz"), QStringLiteral("MAG-%1-MAG").arg(key)))
        throw std::logic_error("row not found");
}

// The user's changes, one per index; each ends with the post (or removal) that makes it.
constexpr int kChanges = 6;
void change(Dataset& ds, int i)
{
    switch (i) {
    case 0:  // a new material with a picture
        ds.append();
        setRow(ds, 5, QStringLiteral("GNIAZDO PODWÓJNE Z/U"));
        ds.setBlob(QStringLiteral("_graphic"), picture(5, 1200));
        ds.post();
        break;
    case 1:  // name and a picture of the same size (it fits the blocks of the old one)
        find(ds, 1);
        ds.edit();
        ds.setValue(QStringLiteral("_naz_tow"), QStringLiteral("PRZEWÓD LGY 1X1,5 CZARNY"));
        ds.setBlob(QStringLiteral("_graphic"), picture(11, 400));
        ds.post();
        break;
    case 2:  // quantity only
        find(ds, 2);
        ds.edit();
        ds.setValue(QStringLiteral("_ilosc"), QStringLiteral("7"));
        ds.post();
        break;
    case 3:
        find(ds, 3);
        ds.remove();
        break;
    case 4:  // a larger picture, and the same picture written again with a new name
        find(ds, 4);
        ds.edit();
        ds.setBlob(QStringLiteral("_graphic"), picture(44, 2500));
        ds.post();
        break;
    case 5:
        find(ds, 1);
        ds.edit();
        ds.setValue(QStringLiteral("_naz_tow"), QStringLiteral("PRZEWÓD LGY 1X1,5 NIEBIESKI"));
        ds.setBlob(QStringLiteral("_graphic"), picture(11, 400));
        ds.post();
        break;
    }
}

QString tablePath(const QString& dir) { return dir + QLatin1Char('/') + kTable; }

void openIn(Dataset& ds, const QString& dir)
{
    ds.setFilePath(tablePath(dir));
    ds.open();
}

// Runs the changes in a clean run, `skip` left out; the folder holds the result.
void cleanRun(const QString& dir, int upTo, int skip = -1)
{
    makeTable(dir);
    Dataset ds;
    openIn(ds, dir);
    for (int i = 0; i < upTo; ++i)
        if (i != skip)
            change(ds, i);
}

// Our own reader sees the same live rows as dbfread (which reads up to the end mark, not the count).
void expectReadersAgree(const faults::TableRead& got)
{
    QString error;
    EXPECT_EQ(faults::ownRows(got.path, &error), got.rows);
    EXPECT_EQ(error, QString());
}

}  // namespace

TEST(DbfTableOpen, AMissingTableOrMemoFileIsRefusedAndNothingIsCreated)
{
    QTemporaryDir dir;
    DbfTable t;
    EXPECT_THROW(t.open(dir.path() + QStringLiteral("/brak.dbf")), TableError);
    createTableFile(dir.path(), QStringLiteral("notatki.dbf"), layouts::notes());
    QFile::remove(dir.path() + QStringLiteral("/notatki.dbt"));
    EXPECT_THROW(t.open(dir.path() + QStringLiteral("/notatki.dbf")), TableError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notatki.dbf")});
}

TEST(DbfTableMemo, AChangedMemoGoesToNewBlocksAndAnUnchangedOneStaysWhereItIs)
{
    QTemporaryDir dir;
    makeTable(dir.path());
    const QString dbt = dir.path() + QStringLiteral("/materiały.dbt");
    Dataset ds;
    openIn(ds, dir.path());
    find(ds, 1);
    const QByteArray before = ds.table().record(ds.physicalRecord());
    const qint64 size = QFileInfo(dbt).size();

    // The same bytes again: the record and the memo file stay as they are.
    ds.edit();
    ds.setBlob(QStringLiteral("_graphic"), picture(1, 400));
    ds.post();
    EXPECT_EQ(ds.table().record(ds.physicalRecord()), before);
    EXPECT_EQ(QFileInfo(dbt).size(), size);

    // New bytes of the same size: new blocks, and the old ones are left untouched.
    QFile f(dbt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray oldFile = f.readAll();
    f.close();
    ds.edit();
    ds.setBlob(QStringLiteral("_graphic"), picture(99, 400));
    ds.post();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray newFile = f.readAll();
    EXPECT_GT(newFile.size(), oldFile.size());
    EXPECT_EQ(newFile.mid(512, oldFile.size() - 512), oldFile.mid(512));
    EXPECT_EQ(ds.blob(QStringLiteral("_graphic")), picture(99, 400));

    const auto read = faults::readTables({tablePath(dir.path())});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].rows[0].toObject()[QStringLiteral("_graphic")].toString(),
              QString::fromLatin1(picture(99, 400).toHex()));
}

// Each step of the changes is failed once; the change that met the failure is reported and
// leaves nothing behind, the others go on, and the files end exactly as a clean run without
// that change leaves them.
TEST(DbfTableFault, AFailedStepLeavesItsChangeOutAndTheRestWhole)
{
    QTemporaryDir root;
    makeTable(root.path() + QStringLiteral("/count"));
    int steps = 0;
    {
        Dataset ds;
        openIn(ds, root.path() + QStringLiteral("/count"));
        faults::StepRecorder rec;
        for (int i = 0; i < kChanges; ++i)
            change(ds, i);
        steps = rec.count();
    }
    ASSERT_GT(steps, 10);
    QStringList paths;
    for (int skip = 0; skip < kChanges; ++skip) {
        cleanRun(root.path() + QStringLiteral("/without%1").arg(skip), kChanges, skip);
        paths << tablePath(root.path() + QStringLiteral("/without%1").arg(skip));
    }
    std::vector<int> failedChange;
    for (int n = 1; n <= steps; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        makeTable(dir);
        Dataset ds;
        openIn(ds, dir);
        int failed = -1;
        {
            faults::FailStep fail(n);
            for (int i = 0; i < kChanges; ++i) {
                try {
                    change(ds, i);
                } catch (const AppError&) {
                    EXPECT_EQ(failed, -1);
                    failed = i;
                    ds.cancel();
                }
            }
            EXPECT_TRUE(fail.fired());
        }
        failedChange.push_back(failed);
        // What the dataset shows is what the files hold.
        Dataset fresh;
        openIn(fresh, dir);
        ASSERT_EQ(fresh.recordCount(), ds.recordCount()) << "step " << n;
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                EXPECT_EQ(fresh.valueAt(r, f), ds.valueAt(r, f)) << "step " << n;
        paths << tablePath(dir);
    }
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), static_cast<size_t>(kChanges + steps));
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE(::testing::Message() << "failing step " << n);
        const faults::TableRead& got = reads[static_cast<size_t>(kChanges + n - 1)];
        const int failed = failedChange[static_cast<size_t>(n - 1)];
        ASSERT_GE(failed, 0) << "the failure was not reported";
        EXPECT_EQ(got.error, QString());
        EXPECT_EQ(got.rows, reads[static_cast<size_t>(failed)].rows) << "change " << failed;
        expectReadersAgree(got);
    }
}

// The child: makes the changes in the folder the parent prepared and is ended at its step.
TEST(CrashChild, TableChanges)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by DbfTableCrash";
    Dataset ds;
    openIn(ds, dir);
    faults::crashAtParentsStep();
    for (int i = 0; i < kChanges; ++i)
        change(ds, i);
    fileops::setFaultHook({});
}

// Killed at any step, the files hold the table as it was after some number of whole changes,
// and never fewer than before an earlier step.
TEST(DbfTableCrash, KilledAtEveryStepTheTableHoldsWholeChangesOnly)
{
    QTemporaryDir root;
    QStringList paths;
    for (int k = 0; k <= kChanges; ++k) {
        cleanRun(root.path() + QStringLiteral("/after%1").arg(k), k);
        paths << tablePath(root.path() + QStringLiteral("/after%1").arg(k));
    }
    int steps = 0;
    {
        makeTable(root.path() + QStringLiteral("/count"));
        Dataset ds;
        openIn(ds, root.path() + QStringLiteral("/count"));
        faults::StepRecorder rec;
        for (int i = 0; i < kChanges; ++i)
            change(ds, i);
        steps = rec.count();
    }
    for (int n = 1; n <= steps + 1; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        makeTable(dir);
        EXPECT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.TableChanges"), n, dir),
                  n <= steps ? faults::kCrashExit : 0);
        paths << tablePath(dir);
    }
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), static_cast<size_t>(kChanges + 1 + steps + 1));
    int last = 0;
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        const faults::TableRead& got = reads[static_cast<size_t>(kChanges + n)];
        EXPECT_EQ(got.error, QString());
        expectReadersAgree(got);
        int matched = -1;
        for (int k = last; k <= kChanges && matched < 0; ++k)
            if (got.rows == reads[static_cast<size_t>(k)].rows)
                matched = k;
        EXPECT_GE(matched, 0) << "a change was left half-done";
        if (matched >= 0)
            last = matched;
    }
    EXPECT_EQ(last, kChanges);
}

namespace {
// The stock keys of the live rows as Perl's XBase (dbf_dump, which trusts the record count) reads them.
QStringList dumpedKeys(const QString& table)
{
    return runTool(QStringLiteral("dbf_dump"), {QStringLiteral("--fields"), QStringLiteral("_klucz"), QStringLiteral("--rs"),
                                                QStringLiteral("\n"), table})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList keysOf(const QJsonArray& rows)
{
    QStringList keys;
    for (const QJsonValue& r : rows)
        keys << r.toObject()[QStringLiteral("_klucz")].toString();
    return keys;
}

void appendSixth(const QString& dir)
{
    Dataset ds;
    openIn(ds, dir);
    ds.append();
    setRow(ds, 6, QStringLiteral("PUSZKA INSTALACYJNA FI60"));
    ds.post();
}
}  // namespace

// The child: one append (a new material with a picture), ended at the parent's step.
TEST(CrashChild, OneAppend)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by DbfTableCrash";
    Dataset ds;
    openIn(ds, dir);
    faults::crashAtParentsStep();
    change(ds, 0);
    fileops::setFaultHook({});
}

// An append killed before each of its steps: the next open finds the table as before the append
// or with the new row whole, and once the append had begun on the table itself (its mark in the
// header) the user is told which. Then python3-dbfread (up to the end mark), dbf_dump (by the
// count) and the program read the same rows, and the next append writes over nothing.
TEST(DbfTableCrash, AnAppendKilledAtEveryStepIsKeptWholeOrDroppedAndTheUserIsTold)
{
    QTemporaryDir root;
    std::vector<faults::FileStep> steps;
    {
        makeTable(root.path() + QStringLiteral("/count"));
        Dataset ds;
        openIn(ds, root.path() + QStringLiteral("/count"));
        faults::StepRecorder rec;
        change(ds, 0);
        steps = rec.steps();
    }
    // The picture first, then the append's own three writes to the table: its mark, the record, the count.
    const int n = static_cast<int>(steps.size());
    ASSERT_GE(n, 5);
    for (int i = n - 3; i < n; ++i)
        EXPECT_TRUE(steps[static_cast<size_t>(i)].path.endsWith(kTable)) << i;
    cleanRun(root.path() + QStringLiteral("/before"), 0);
    cleanRun(root.path() + QStringLiteral("/after"), 1);
    const auto clean = faults::readTables({tablePath(root.path() + QStringLiteral("/before")),
                                           tablePath(root.path() + QStringLiteral("/after"))});
    ASSERT_EQ(clean.size(), 2u);
    for (int k = 1; k <= n + 1; ++k) {
        const int done = k - 1;  // the steps that reached the disk
        SCOPED_TRACE(::testing::Message() << "killed before step " << k << " of " << n);
        const QString dir = root.path() + QStringLiteral("/%1").arg(k);
        const QString table = tablePath(dir);
        makeTable(dir);
        ASSERT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.OneAppend"), k, dir), k <= n ? faults::kCrashExit : 0);
        const bool added = done >= n - 1;  // the record reached the file whole
        QString told;
        if (done == n - 1)
            told = QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1. Wiersz został "
                                  "zapisany w całości i jest zachowany.")
                       .arg(QDir::toNativeSeparators(table));
        else if (done == n - 2)
            told = QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1, zanim wiersz "
                                  "został zapisany w całości. Tabela jest taka jak przed dopisywaniem; wpisz ten "
                                  "wiersz ponownie.")
                       .arg(QDir::toNativeSeparators(table));
        {
            ScriptedPrompts ui;
            if (!told.isEmpty())
                ui.expectMessage(told);
            Dataset ds;
            ds.setFilePath(table);
            openTableChecked(ds);
            EXPECT_EQ(ds.recordCount(), added ? 5 : 4);
        }
        const QJsonArray expected = clean[added ? 1 : 0].rows;
        const faults::TableRead got = faults::readTables({table})[0];
        EXPECT_EQ(got.error, QString());
        EXPECT_EQ(got.rows, expected);
        QStringList toldAgain;
        QString error;
        EXPECT_EQ(faults::ownRows(table, &error, &toldAgain), expected);
        EXPECT_EQ(toldAgain, QStringList());  // told once: the append was finished
        EXPECT_EQ(dumpedKeys(table), keysOf(expected));

        appendSixth(dir);
        const QStringList keysAfter = keysOf(expected) << QStringLiteral("MAG-6-MAG");
        const faults::TableRead next = faults::readTables({table})[0];
        EXPECT_EQ(keysOf(next.rows), keysAfter);
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(next.rows[i], expected[i]) << "row " << i;
        EXPECT_EQ(dumpedKeys(table), keysAfter);
        expectReadersAgree(next);
    }
}

// A live record past the header's record count that no append of the program left there (another
// program wrote it, or its own append was cut short) is never hidden and written over: present
// at open, the table is refused naming it; put there while the table is open, the append is
// refused. The file is not written.
TEST(DbfTableAppend, ALiveRecordPastTheCountIsNeverWrittenOver)
{
    QTemporaryDir root;
    const QString dir = root.path();
    makeTable(dir);
    const QString table = tablePath(dir);
    DbfTable plain;
    plain.open(table);
    const int headerLength = qFromLittleEndian<quint16>(fileBytes(table).constData() + 8);
    const qint64 end = headerLength + static_cast<qint64>(plain.recordCount()) * plain.recordLength();
    QByteArray alfa = plain.blankRecord();
    plain.encodeInto(alfa, plain.fieldIndex(QStringLiteral("_naz_tow")), QStringLiteral("ALFA"));
    plain.close();
    auto putPastTheCount = [&] {
        QByteArray bytes = fileBytes(table);
        bytes.truncate(end);
        writeBytes(table, bytes + alfa + '\x1A');
    };
    const QString damaged = QStringLiteral("Plik tabeli %1 jest uszkodzony lub ma nieznany format (za liczbą wierszy podaną "
                                           "w nagłówku są zapisane kolejne wiersze).")
                                .arg(QDir::toNativeSeparators(table));
    {
        SCOPED_TRACE("while the table is open");
        Dataset ds;
        openIn(ds, dir);
        putPastTheCount();
        const QByteArray before = fileBytes(table);
        try {
            change(ds, 0);
            ADD_FAILURE() << "appended";
        } catch (const TableError& e) {
            EXPECT_EQ(e.message(), damaged);
        }
        ds.cancel();
        EXPECT_EQ(fileBytes(table), before);
    }
    {
        SCOPED_TRACE("at open");
        const QByteArray before = fileBytes(table);
        Dataset ds;
        ds.setFilePath(table);
        try {
            openTableChecked(ds);
            ADD_FAILURE() << "opened";
        } catch (const TableError& e) {
            EXPECT_EQ(e.message(), damaged);
        }
        EXPECT_FALSE(ds.active());
        EXPECT_EQ(fileBytes(table), before);
        // Independent readers see ALFA (dbfread reads up to the end mark), so it is there to keep.
        EXPECT_EQ(keysOf(faults::readTables({table})[0].rows).size(), 5);
    }
}
