/*
 * Tests creating and removing a document's folder of tables, and the counter files and
 * taken-number scans used to number documents. createDocumentFolder makes the folder, missing
 * parents included, with one table per DocumentTable. removeDocumentFiles deletes the named tables
 * and then the folder once it is empty. Fault steps from the test support are failed one at a time
 * to show that a failed create leaves no folder behind.
 */
#include "platform/data/Counters.h"
#include "platform/data/DocumentFolder.h"

#include "core/Errors.h"
#include "platform/data/DbfTable.h"
#include "platform/data/Dataset.h"
#include "support/data/Faults.h"
#include "support/data/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const TableLayout kLines{{"_ozn", FieldType::Char, 100}, {"_opis", FieldType::Char, 100}};
const TableLayout kMemo{{"_tytul", FieldType::Char, 100}, {"_tekst", FieldType::Memo, 10}};

std::vector<DocumentTable> tables()
{
    // notes.dbf has a memo field, so creating it also makes notes.dbt.
    return {{"TE3-2025.dbf", kLines}, {"modul1x.dbf", kLines}, {"notes.dbf", kMemo}};
}
}  // namespace

TEST(DocumentFolder, CreatesTheFolderAndTablesAndRemovesOnlyItsOwnFiles)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/tablice/TE3-2025";  // the module folder is missing too
    createDocumentFolder(dir, tables());
    for (const char* f : {"TE3-2025.dbf", "modul1x.dbf", "notes.dbf", "notes.dbt"})
        EXPECT_TRUE(QFileInfo::exists(dir + "/" + f)) << f;
    // The folder TE3-2025 makes 3 a taken number for prefix TE in 2025; no other year sees it.
    EXPECT_EQ(takenFolderNumbers(tmp.path() + "/tablice", "TE", 2025), std::vector<qint64>{3});
    EXPECT_TRUE(takenFolderNumbers(tmp.path() + "/tablice", "TE", 2026).empty());

    // A folder that exists is never used again.
    EXPECT_THROW(createDocumentFolder(dir, tables()), FileError);

    // A file the user put there keeps the folder; the document's own files go.
    writeBytes(dir + "/mine.txt", "x");
    // A listed name that does not exist is passed over. notes.dbt goes with notes.dbf, leaving
    // only the user's file.
    removeDocumentFiles(dir, {"TE3-2025.dbf", "modul1x.dbf", "notes.dbf", "missing.dbf"});
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"mine.txt"});
    QFile::remove(dir + "/mine.txt");
    // With the folder otherwise empty, removing a file that is already gone still takes the folder
    // away.
    removeDocumentFiles(dir, {"TE3-2025.dbf"});
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(DocumentFolder, EveryFailedStepLeavesNothingThatBlocksTheNextAttempt)
{
    QTemporaryDir tmp;
    int steps = 0;
    {
        faults::StepRecorder rec;
        createDocumentFolder(tmp.path() + "/probe", tables());
        // Counts the file steps of one clean create, so each one can be failed below.
        steps = rec.count();
    }
    ASSERT_GT(steps, 3);
    for (int n = 1; n <= steps; ++n) {
        // A fresh parent folder per step, so a failure cannot collide with an earlier run.
        const QString dir = tmp.path() + QStringLiteral("/m%1/TE1-2025").arg(n);
        {
            faults::FailStep fail(n);
            EXPECT_ANY_THROW(createDocumentFolder(dir, tables())) << "step " << n;
        }
        EXPECT_FALSE(QFileInfo::exists(dir)) << "step " << n;
        createDocumentFolder(dir, tables());  // the next attempt works
    }
}

TEST(Counters, ReadWriteAndTakenNumbers)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/fn.ini";
    // A missing file reads as default values.
    EXPECT_EQ(readCounter(ini, "FN"), CounterValues{});
    writeCounter(ini, "FN", usedCounter(1, 2026, 3), NumberRestart::Monthly);
    // Monthly restart stores the month as MoY; the yearly counter below has no MoY line.
    EXPECT_EQ(QString::fromUtf8(fileBytes(ini)).simplified(), "[FN] No=1 MoY=3 NoY=2026");
    EXPECT_EQ(readCounter(ini, "FN"), (CounterValues{1, 2026, 3}));
    writeCounter(tmp.path() + "/tn.ini", "TN", usedCounter(1, 2025, 0), NumberRestart::Yearly);
    EXPECT_EQ(QString::fromUtf8(fileBytes(tmp.path() + "/tn.ini")).simplified(), "[TN] No=1 NoY=2025");

    writeBytes(tmp.path() + "/zn.ini", "[ZN]\nNo=abc\nNoY=2026\n");
    // A non-numeric No reads as 0, while the other keys still read.
    EXPECT_EQ(readCounter(tmp.path() + "/zn.ini", "ZN"), (CounterValues{0, 2026, 0}));

    const QString path = tmp.path() + "/z.dbf";
    DbfTable::create(path, {{"_numer", FieldType::Char, 20}});
    {
        Dataset ds;
        ds.setFilePath(path);
        ds.open();
        for (const char* n : {"Z1-2026", "Z4-2026", "Z9-2025", "W7-2026", "x"}) {
            ds.append();
            ds.setValue("_numer", QString::fromUtf8(n));
            ds.post();
        }
        ds.first();
        ds.next();
        ds.remove();  // a deleted row still holds its number
    }
    DbfTable t;
    t.open(path);
    // Z1-2026 and the deleted Z4-2026 match. Z9-2025 is the wrong year, W7-2026 the wrong prefix,
    // and "x" has no number.
    EXPECT_EQ(takenYearlyNumbers(t, "_numer", "Z", 2026), (std::vector<qint64>{1, 4}));
    EXPECT_TRUE(takenYearlyNumbers(t, "_nope", "Z", 2026).empty());
}
