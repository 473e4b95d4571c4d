// Adding a material under faults: the row goes into materiały.dbf, then the key counter
// datafile/mn.ini is written. Each file step of an add is failed in turn, and the program is
// killed at each step; the table and the counter are then each whole in their old or new form,
// and the next add after a restart gets a key that no row has.
#include "app/Program.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The stock table's file name has non-ASCII letters; both paths sit under the given program
// folder.
QString stockPath(const QString& dir) { return dir + QStringLiteral("/datafile/materiały.dbf"); }
QString counterPath(const QString& dir) { return dir + QStringLiteral("/datafile/mn.ini"); }

// One add through the stock window and its editor, as the user does it.
void addThroughEditor(const QString& name)
{
    ScriptedUi ui;
    ui.expectModal(QStringLiteral("MaterialEditor"), [&](QDialog* d) {
        materialEditor->nameEdit->setText(name);
        materialEditor->netPriceEdit->setText(QStringLiteral("12,30"));
        return pressOk(d);
    });
    stockWindow->addRow();
}

// A program folder whose stock has three materials added through the window (keys 1 to 3).
void prepare(const QString& dir)
{
    // The folder is set before `startProgram` so that the program opens it. `destroyAllForms` ends
    // the session so the files on disk are complete before they are read or copied.
    QDir().mkpath(dir);
    setProgramDir(dir);
    startProgram();
    for (const char* name : {"KABEL YDY 3X1,5", "GNIAZDO PODWÓJNE Z/U", "WYŁĄCZNIK B16"})
        addThroughEditor(QString::fromUtf8(name));
    destroyAllForms();
}

const QString kNewName = QStringLiteral("PUSZKA PODTYNKOWA FI60");
const QString kLaterName = QStringLiteral("ZŁĄCZKA WAGO 3X");

// The counter bytes and table rows before and after one clean add, the number of file steps that
// add takes, and the path of each step in order.
struct Versions {
    QByteArray oldCounter, newCounter;
    QJsonArray oldRows, newRows;
    int steps = 0;
    QStringList stepPaths;
};

// The files before and after a clean add, and the number of its file steps.
Versions cleanAdd(const QString& dir)
{
    // The recorder's scope covers only the one add, so `steps` and `stepPaths` number the same
    // steps that `FailStep` and the crash child count.
    Versions v;
    prepare(dir);
    v.oldCounter = fileBytes(counterPath(dir));
    v.oldRows = faults::readTables({stockPath(dir)}).at(0).rows;
    setProgramDir(dir);
    startProgram();
    {
        faults::StepRecorder rec;
        addThroughEditor(kNewName);
        v.steps = rec.count();
        for (const faults::FileStep& st : rec.steps())
            v.stepPaths << st.path;
    }
    destroyAllForms();
    v.newCounter = fileBytes(counterPath(dir));
    v.newRows = faults::readTables({stockPath(dir)}).at(0).rows;
    return v;
}

// After a restart (which tells `toldAtStart`), one more add.
void addAfterRestartAndCheckKeys(const QString& dir, const QStringList& toldAtStart = {})
{
    // Messages the restart is expected to show are registered before `startProgram`. The scope
    // then closes before the later add.
    setProgramDir(dir);
    {
        ScriptedUi ui;
        for (const QString& told : toldAtStart)
            ui.expectMessage(told);
        startProgram();
    }
    addThroughEditor(kLaterName);
    destroyAllForms();
}

// Keys look like "MAG-4-MAG"; `section('-', 1, 1)` takes the "4". No key may appear twice, the
// later add's row must be present, and the counter must read "No=" followed by the highest key
// number.
void expectKeysUniqueAndCounted(const faults::TableRead& read, const QByteArray& counter)
{
    QSet<QString> keys;
    int highest = 0;
    bool later = false;
    for (const QJsonValue& v : read.rows) {
        const QString key = v.toObject()[QStringLiteral("_klucz")].toString();
        EXPECT_FALSE(keys.contains(key)) << "key " << key.toStdString() << " twice";
        keys.insert(key);
        highest = std::max(highest, key.section(QLatin1Char('-'), 1, 1).toInt());
        later = later || v.toObject()[QStringLiteral("_naz_tow")].toString() == kLaterName;
    }
    EXPECT_TRUE(later);
    EXPECT_TRUE(counter.contains(QStringLiteral("No=%1").arg(highest).toLatin1())) << counter.toStdString();
}

}  // namespace

// Each step gets a fresh folder of its own. The step index is `n - 1` in `stepPaths`, so a step on
// `mn.ini` means the row is already in the table. In that case the error names the key MAG-4-MAG,
// the one after the three prepared materials. For any other step an error is expected and the
// editor reopens with what was typed, and is cancelled there.
TEST(StockAddFault, EveryFailedStepLeavesStockAndCounterWholeAndTheNextKeyNew)
{
    QTemporaryDir root;
    const Versions v = cleanAdd(root.path() + QStringLiteral("/clean"));
    ASSERT_EQ(v.newRows.size(), v.oldRows.size() + 1);
    ASSERT_GE(v.steps, 4);
    QStringList paths;
    std::vector<QByteArray> counters, finalCounters;
    for (int n = 1; n <= v.steps; ++n) {
        SCOPED_TRACE(::testing::Message() << "failing step " << n);
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        prepare(dir);
        setProgramDir(dir);
        startProgram();
        {
            ScriptedUi ui;
            ui.expectModal(QStringLiteral("MaterialEditor"), [&](QDialog* d) {
                materialEditor->nameEdit->setText(kNewName);
                materialEditor->netPriceEdit->setText(QStringLiteral("12,30"));
                return pressOk(d);
            });
            const bool counterStep = v.stepPaths[n - 1].contains(QStringLiteral("mn.ini"));
            if (counterStep) {
                // The row is in: the message says so, names the counter file and no temporary file.
                ui.expectError(QStringLiteral("Materiał „%1” został dodany do magazynu z kluczem MAG-4-MAG; nie dodawaj go ponownie.")
                                   .arg(kNewName));
            } else {
                // The row is not in: the editor opens again with what was typed.
                ui.expectError(QString());
                ui.expectModal(QStringLiteral("MaterialEditor"), [&](QDialog* d) {
                    EXPECT_EQ(materialEditor->nameEdit->text(), kNewName);
                    EXPECT_EQ(materialEditor->netPriceEdit->text(), QStringLiteral("12,30"));
                    return cancelDialog(d);
                });
            }
            // Created after the expectations and just before the add, in the same place as the
            // recorder in `cleanAdd`.
            faults::FailStep fail(n);
            guarded([] { stockWindow->addRow(); });
            EXPECT_TRUE(fail.fired());
            // No message may name a temporary file. For a counter step, every message must name
            // the counter file in native separators.
            for (const QString& seen : ui.seen()) {
                EXPECT_FALSE(seen.contains(QStringLiteral(".tmp"))) << seen.toStdString();
                if (counterStep) {
                    EXPECT_TRUE(seen.contains(QDir::toNativeSeparators(counterPath(dir)))) << seen.toStdString();
                }
            }
        }
        destroyAllForms();
        // Copying `datafile` keeps the state right after the fault, before the restart and later
        // add change it.
        faults::copyFolderFiles(dir + QStringLiteral("/datafile"), dir + QStringLiteral("/failed"));
        counters.push_back(fileBytes(counterPath(dir)));
        addAfterRestartAndCheckKeys(dir);
        finalCounters.push_back(fileBytes(counterPath(dir)));
        paths << dir + QStringLiteral("/failed/materiały.dbf") << stockPath(dir);
    }
    // The paths alternate between the copied table and the final table, so read `2(n-1)` is the
    // copy and `2n-1` is the final table; for example, n = 1 uses reads 0 and 1.
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), static_cast<size_t>(2 * v.steps));
    for (int n = 1; n <= v.steps; ++n) {
        SCOPED_TRACE(::testing::Message() << "failing step " << n);
        const faults::TableRead& failed = reads[static_cast<size_t>(2 * (n - 1))];
        EXPECT_EQ(failed.error, QString());
        // The old counter is allowed with either table, but the new counter only with the new row.
        // The later add must still get a new key, which `expectKeysUniqueAndCounted` checks.
        const bool rowIn = failed.rows == v.newRows;
        EXPECT_TRUE(rowIn || failed.rows == v.oldRows) << "the stock is neither as before nor as after the add";
        const QByteArray& counter = counters[static_cast<size_t>(n - 1)];
        EXPECT_TRUE(counter == v.oldCounter || (rowIn && counter == v.newCounter)) << counter.toStdString();
        expectKeysUniqueAndCounted(reads[static_cast<size_t>(2 * n - 1)], finalCounters[static_cast<size_t>(n - 1)]);
    }
}

// The child: one add in the folder the parent prepared, ended at the parent's step.
TEST(CrashChild, StockAdd)
{
    // The child is skipped unless the parent has given it a folder.
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by StockAddCrash";
    setProgramDir(dir);
    startProgram();
    faults::crashAtParentsStep();
    addThroughEditor(kNewName);
    // Clears the fault hook when the add ran to the end, which happens in the run with no step
    // left to kill.
    fileops::setFaultHook({});
    destroyAllForms();
}

TEST(StockAddCrash, KilledAtEveryStepStockAndCounterAreWholeAndTheNextKeyNew)
{
    QTemporaryDir root;
    const Versions v = cleanAdd(root.path() + QStringLiteral("/clean"));
    QStringList paths;
    std::vector<QByteArray> counters, finalCounters;
    for (int n = 1; n <= v.steps + 1; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        prepare(dir);
        EXPECT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.StockAdd"), n, dir),
                  n <= v.steps ? faults::kCrashExit : 0) << "step " << n;
        faults::copyFolderFiles(dir + QStringLiteral("/datafile"), dir + QStringLiteral("/killed"));
        counters.push_back(fileBytes(counterPath(dir)));
        // Messages about cut appends that the restart should show for this folder are expected
        // before the later add.
        addAfterRestartAndCheckKeys(dir, faults::toldOfCutAppends(dir + QStringLiteral("/datafile")));
        finalCounters.push_back(fileBytes(counterPath(dir)));
        paths << dir + QStringLiteral("/killed/materiały.dbf") << stockPath(dir);
    }
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), static_cast<size_t>(2 * (v.steps + 1)));
    for (int n = 1; n <= v.steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        const faults::TableRead& killed = reads[static_cast<size_t>(2 * (n - 1))];
        EXPECT_EQ(killed.error, QString());
        QString error;
        // The program's own reading of the killed table must match the python3-dbfread rows.
        EXPECT_EQ(faults::ownRows(killed.path, &error), killed.rows) << error.toStdString();
        const bool rowIn = killed.rows == v.newRows;
        EXPECT_TRUE(rowIn || killed.rows == v.oldRows) << "the stock is neither as before nor as after the add";
        const QByteArray& counter = counters[static_cast<size_t>(n - 1)];
        EXPECT_TRUE(counter == v.oldCounter || (rowIn && counter == v.newCounter)) << counter.toStdString();
        if (n > v.steps) {
            EXPECT_TRUE(rowIn && counter == v.newCounter);
        }
        expectKeysUniqueAndCounted(reads[static_cast<size_t>(2 * n - 1)], finalCounters[static_cast<size_t>(n - 1)]);
    }
}
