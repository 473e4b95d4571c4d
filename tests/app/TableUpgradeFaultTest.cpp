// The layout upgrade under faults: every file step of a clean upgrade is failed in turn (once,
// and from that step on), and the upgrading process is killed at every step; each time the
// table must be whole, in its old or its new layout, with every row, as python3-dbfread reads it,
// also after recoverTableUpgrade and after a start of the program.
#include "app/Program.h"
#include "platform/data/TableStore.h"
#include "platform/data/Dataset.h"
#include "core/Errors.h"
#include "platform/data/ProgramDir.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Six rows are written and one is then deleted, so every read that counts rows expects kRows - 1,
// which is five.
constexpr int kRows = 6;
constexpr int kDeletedRow = 3;  // marked deleted: not a row of the table any more

// One upgrade scenario. It gives the table's file name, the temporary file name the upgrade uses,
// and the layouts before and after. The name is how test parameters select the case.
struct UpgradeCase {
    const char* name;
    QString file;
    QString tmp;
    TableLayout oldLayout;
    TableLayout newLayout;
};

// The layout is taken by value, so the caller's layout is untouched. Every field with that name is
// dropped from the copy.
TableLayout without(TableLayout layout, const char* field)
{
    std::erase_if(layout, [field](const FieldSpec& f) { return f.name == QLatin1String(field); });
    return layout;
}

// The cases are built once, on the first call. Both test suites look them up by name.
const std::vector<UpgradeCase>& upgradeCases()
{
    static const std::vector<UpgradeCase> cases = {
        // The stock of the older program: no picture field, no .dbt yet.
        {"StockWithoutPictures", QStringLiteral("materiały.dbf"), QStringLiteral("convert_tmp.dbf"),
         without(layouts::stock(), "_graphic"), layouts::stock()},
        // A stock with pictures in its .dbt that lacks another field: both files are replaced.
        {"StockWithPictures", QStringLiteral("materiały.dbf"), QStringLiteral("convert_tmp.dbf"),
         without(layouts::stock(), "_cenazdnia"), layouts::stock()},
        {"Clients", QStringLiteral("klienci.dbf"), QStringLiteral("convert_klienci_tmp.dbf"),
         without(layouts::clients(), "_email"), layouts::clients()},
    };
    return cases;
}

// The first case with a matching name wins. An unknown name throws, and gtest reports that as a
// failure of the test.
const UpgradeCase& caseNamed(const char* name)
{
    for (const UpgradeCase& c : upgradeCases())
        if (qstrcmp(c.name, name) == 0)
            return c;
    throw std::logic_error("no such case");
}

// Memo and blob fields both live in the .dbt. They get picture bytes instead of text.
bool isMemo(const FieldSpec& f) { return f.type == FieldType::Memo || f.type == FieldType::Blob; }

// The text is used only if it fits the stored width. Otherwise the value is the row number
// followed by the name's length, cut to the width. For example, row 2 of a six-letter field gives
// "26".
QString valueFor(const FieldSpec& f, int row)
{
    const int width = storedField(f).length;
    const QString text = QStringLiteral("Zażółć gęślą jaźń %1 %2").arg(f.name).arg(row);
    return text.size() <= width ? text : QStringLiteral("%1%2").arg(row).arg(f.name.size()).left(width);
}

// Pictures of several sizes (one spans two blocks of the .dbt, one row has none).
QByteArray pictureFor(int row)
{
    // Rows 1 and 4 get no picture, so their memo fields stay unset and read as null.
    if (row % 3 == 1)
        return {};
    // The size grows by 250 per row: row 0 has 300 bytes and row 5 has 1550. Every filler byte is
    // in the range 32 to 231.
    QByteArray b(300 + row * 250, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>(32 + (i * 31 + row * 7) % 200);
    b[0] = static_cast<char>(0xFF);
    b[1] = static_cast<char>(0xD8);
    return b;
}

// Builds the table in its old layout in `dir`. A memo field is set only when the row has a
// picture. All rows are posted before the delete, so the table also carries a deleted row that the
// upgrade must not bring back.
void makeOldTable(const UpgradeCase& c, const QString& dir)
{
    QDir().mkpath(dir);
    createTableFile(dir, c.file, c.oldLayout);
    Dataset ds;
    ds.setFilePath(dir + QLatin1Char('/') + c.file);
    ds.open();
    for (int r = 0; r < kRows; ++r) {
        ds.append();
        for (const FieldSpec& f : c.oldLayout) {
            if (!isMemo(f))
                ds.setValue(f.name, valueFor(f, r));
            else if (!pictureFor(r).isEmpty())
                ds.setBlob(f.name, pictureFor(r));
        }
        ds.post();
    }
    // Row 3 is removed only after all six rows are posted.
    ds.moveTo(kDeletedRow);
    ds.remove();
}

// The rows as dbfread must read them in `layout` (fields the old table lacks are empty).
QJsonArray expectedRows(const UpgradeCase& c, const TableLayout& layout)
{
    // The deleted row is skipped. A field the old layout lacks is an empty string, or null for a
    // memo field. A memo field that exists is compared as the hex of the picture bytes.
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r) {
        if (r == kDeletedRow)
            continue;
        QJsonObject row;
        for (const FieldSpec& f : layout) {
            const bool had = std::any_of(c.oldLayout.begin(), c.oldLayout.end(),
                                         [&](const FieldSpec& o) { return o.name == f.name; });
            if (isMemo(f))
                row[f.name] = had && !pictureFor(r).isEmpty() ? QJsonValue(QString::fromLatin1(pictureFor(r).toHex()))
                                                              : QJsonValue(QJsonValue::Null);
            else
                row[f.name] = had ? valueFor(f, r) : QString();
        }
        rows.append(row);
    }
    return rows;
}

QStringList namesOf(const TableLayout& layout)
{
    QStringList out;
    for (const FieldSpec& f : layout)
        out << f.name;
    return out;
}

// The four states a table file can be found in after a fault.
enum class Form { Missing, Broken, Old, New };

// Forms are compared as strings so that failure messages show a readable name.
std::string formName(Form f)
{
    switch (f) {
    case Form::Missing: return "missing";
    case Form::Broken: return "broken";
    case Form::Old: return "old";
    case Form::New: return "new";
    }
    return "?";
}

// The form of the table at `dbfPath` as dbfread (`read`) and our own reader see it.
Form formOf(const UpgradeCase& c, const QString& dbfPath, const faults::TableRead* read, QString* why)
{
    // The checks run in order: file absent, not read or refused by dbfread, disagreement with this
    // program's reader, then an exact match of the old or the new fields and rows. `why` is
    // written only when the result is Broken, so it must not be null.
    if (!QFileInfo::exists(dbfPath))
        return Form::Missing;
    if (!read || !read->error.isEmpty()) {
        *why = read ? read->error : QStringLiteral("not read");
        return Form::Broken;
    }
    QString error;
    if (faults::ownRows(dbfPath, &error) != read->rows || !error.isEmpty()) {
        *why = QStringLiteral("this program's reader sees other rows %1").arg(error);
        return Form::Broken;
    }
    if (read->fields == namesOf(c.oldLayout) && read->rows == expectedRows(c, c.oldLayout))
        return Form::Old;
    if (read->fields == namesOf(c.newLayout) && read->rows == expectedRows(c, c.newLayout))
        return Form::New;
    *why = QStringLiteral("fields %1, rows %2").arg(read->fields.join(QLatin1Char(','))).arg(read->rows.size());
    return Form::Broken;
}

// Files of the folder other than the table's own .dbf and .dbt.
QStringList leftovers(const QString& dir, const UpgradeCase& c)
{
    // For "materiały.dbf" the base name is "materiały", so both the .dbf and materiały.dbt count
    // as the table's own files.
    const QString base = QFileInfo(c.file).completeBaseName();
    QStringList out;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        if (name != c.file && name != base + QStringLiteral(".dbt"))
            out << name;
    return out;
}

bool upgrade(const UpgradeCase& c, Dataset& ds)
{
    // The last argument is true when the new layout has any memo or blob field.
    return upgradeTableLayout(ds, c.newLayout, c.tmp, std::any_of(c.newLayout.begin(), c.newLayout.end(), isMemo));
}

// Runs one clean upgrade in a scratch folder while a StepRecorder counts its file steps. The fault
// tests then fail steps 1 to that count, one at a time.
int countSteps(const UpgradeCase& c)
{
    QTemporaryDir tmp;
    makeOldTable(c, tmp.path());
    Dataset ds;
    ds.setFilePath(tmp.path() + QLatin1Char('/') + c.file);
    ds.open();
    faults::StepRecorder rec;
    EXPECT_TRUE(upgrade(c, ds));
    return rec.count();
}

struct FaultParam {
    const char* caseName;
    bool persist;  // the failing step and every later one fail
};

void PrintTo(const FaultParam& p, std::ostream* os)
{
    *os << p.caseName << (p.persist ? ", failing from the step on" : ", failing one step");
}

class UpgradeFault : public ::testing::TestWithParam<FaultParam> {};

}  // namespace

TEST_P(UpgradeFault, EveryFailedStepLeavesTheTableWholeWithEveryRow)
{
    const UpgradeCase& c = caseNamed(GetParam().caseName);
    const bool persist = GetParam().persist;
    const int steps = countSteps(c);
    // More than ten steps shows that the recorder really saw the upgrade's file operations.
    ASSERT_GT(steps, 10);

    QTemporaryDir root;
    struct Outcome {
        QString dir;
        bool threw = false;
        bool reportedUpgraded = false;
        bool reopened = false;
        int visible = -1;
    };
    std::vector<Outcome> outcomes;
    QStringList paths;
    // Each step gets its own folder root/n with a fresh old table, so the failures never touch
    // each other.
    for (int n = 1; n <= steps; ++n) {
        Outcome o;
        o.dir = root.path() + QStringLiteral("/%1").arg(n);
        makeOldTable(c, o.dir);
        const QString dbf = o.dir + QLatin1Char('/') + c.file;
        Dataset ds;
        ds.setFilePath(dbf);
        ds.open();
        {
            // The FailStep lives only inside this block, so the fault stops before the dataset is
            // closed and before recovery runs.
            faults::FailStep fail(n, persist);
            try {
                o.reportedUpgraded = upgrade(c, ds);
            } catch (const TableError& e) {
                o.threw = true;
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie udało się uaktualnić układu tabeli"))) << e.what();
            }
            EXPECT_TRUE(fail.fired()) << "step " << n;
        }
        // Records whether the dataset is still open after the failed call, and how many rows it
        // shows.
        o.reopened = ds.active();
        o.visible = ds.active() ? ds.recordCount() : -1;
        ds.close();
        // The folder as the failure left it, then after the recovery a start-up runs.
        faults::copyFolderFiles(o.dir, o.dir + QStringLiteral("-failed"));
        recoverTableUpgrade(dbf, c.tmp);
        faults::copyFolderFiles(o.dir, o.dir + QStringLiteral("-recovered"));
        // A later upgrade (the next start) completes.
        Dataset again;
        again.setFilePath(dbf);
        again.open();
        // The result is not checked here. The final file must still come out in the new layout,
        // which is checked below.
        upgrade(c, again);
        EXPECT_EQ(again.recordCount(), kRows - 1);
        paths << o.dir + QStringLiteral("-failed/") + c.file << o.dir + QStringLiteral("-recovered/") + c.file << dbf;
        outcomes.push_back(o);
    }

    // Results are keyed by path. readOf gives null for a path that was never read, and formOf
    // reports such a path as Broken unless the file is absent.
    std::map<QString, faults::TableRead> reads;
    QStringList present;
    for (const QString& p : paths)
        if (QFileInfo::exists(p))
            present << p;
    for (const faults::TableRead& r : faults::readTables(present))
        reads[r.path] = r;
    auto readOf = [&](const QString& p) { return reads.count(p) ? &reads[p] : nullptr; };

    for (int n = 1; n <= steps; ++n) {
        const Outcome& o = outcomes[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(::testing::Message() << c.name << (persist ? " failing from" : " failing") << " step " << n);
        // What the call reported is what happened on disk.
        const Form promised = o.threw ? Form::Old : Form::New;
        // The call either threw or reported success, never both and never neither.
        EXPECT_TRUE(o.threw != o.reportedUpgraded);
        QString why;
        const QString failed = o.dir + QStringLiteral("-failed/") + c.file;
        // If only one step fails, the upgrade must leave a whole table by itself. If steps keep
        // failing, the table may be left in either form, just not broken.
        if (!persist) {
            // One failed step: the upgrade itself puts everything back (or finishes).
            EXPECT_EQ(formName(formOf(c, failed, readOf(failed), &why)), formName(promised)) << why.toStdString();
            EXPECT_TRUE(o.reopened);
            EXPECT_EQ(o.visible, kRows - 1);
        } else {
            const Form f = formOf(c, failed, readOf(failed), &why);
            EXPECT_NE(f, Form::Broken) << why.toStdString();
        }
        const QString recovered = o.dir + QStringLiteral("-recovered/") + c.file;
        EXPECT_EQ(formName(formOf(c, recovered, readOf(recovered), &why)), formName(promised)) << why.toStdString();
        // After recovery, only the table's .dbf and .dbt may remain in the folder.
        EXPECT_EQ(leftovers(o.dir + QStringLiteral("-recovered"), c), QStringList());
        const QString final = o.dir + QLatin1Char('/') + c.file;
        EXPECT_EQ(formName(formOf(c, final, readOf(final), &why)), formName(Form::New)) << why.toStdString();
    }
}

// Each case runs twice: once failing a single step, and once failing from that step on.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeFault,
                         ::testing::Values(FaultParam{"StockWithoutPictures", false}, FaultParam{"StockWithoutPictures", true},
                                           FaultParam{"StockWithPictures", false}, FaultParam{"StockWithPictures", true},
                                           FaultParam{"Clients", false}, FaultParam{"Clients", true}),
                         [](const auto& p) {
                             return std::string(p.param.caseName) + (p.param.persist ? "_FailingFromStep" : "_FailingOneStep");
                         });

// The child: upgrades the stock table of the folder the parent prepared, and is ended at the
// parent's step.
TEST(CrashChild, StockUpgrade)
{
    // The folder is empty unless this test is started as a child by UpgradeCrash, so a normal run
    // skips it.
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by UpgradeCrash";
    Dataset ds;
    ds.setFilePath(dir + QStringLiteral("/datafile/materiały.dbf"));
    ds.open();
    // The crash hook is armed before the upgrade starts. When no crash happens, the hook is
    // cleared afterwards.
    faults::crashAtParentsStep();
    upgradeTableLayout(ds, layouts::stock(), QStringLiteral("convert_tmp.dbf"), true);
    fileops::setFaultHook({});
}

class UpgradeCrash : public ::testing::TestWithParam<const char*> {};

TEST_P(UpgradeCrash, KilledAtEveryStepTheNextStartFindsTheStockWhole)
{
    const UpgradeCase& c = caseNamed(GetParam());
    const int steps = countSteps(c);
    QTemporaryDir root;
    QStringList paths;
    // Run steps + 1 is never killed. Its child finishes the upgrade and exits with 0.
    for (int n = 1; n <= steps + 1; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        makeOldTable(c, dir + QStringLiteral("/datafile"));
        const int rc = faults::runCrashingChild(QStringLiteral("CrashChild.StockUpgrade"), n, dir);
        EXPECT_EQ(rc, n <= steps ? faults::kCrashExit : 0) << "step " << n;
        // The program starts in the folder.
        setProgramDir(dir);
        {
            ScriptedUi ui;
            startProgram();
            destroyAllForms();
        }
        paths << dir + QStringLiteral("/datafile/") + c.file;
    }
    std::map<QString, faults::TableRead> reads;
    for (const faults::TableRead& r : faults::readTables(paths))
        reads[r.path] = r;
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << c.name << " killed at step " << n);
        const QString& p = paths[n - 1];
        QString why;
        const Form f = formOf(c, p, &reads[p], &why);
        EXPECT_TRUE(f == Form::Old || f == Form::New) << formName(f) << " " << why.toStdString();
        // Only the run that was never killed must end in the new layout. Killed runs may end in
        // either form.
        if (n > steps) {
            EXPECT_EQ(formName(f), formName(Form::New));
        }
        // A start must leave no temporary convert_ table behind.
        for (const QString& name : QDir(QFileInfo(p).path()).entryList(QDir::Files))
            EXPECT_FALSE(name.startsWith(QLatin1String("convert_"))) << name.toStdString();
    }
}

// Only the stock cases run here, because the child always upgrades materiały.dbf to the stock
// layout.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeCrash, ::testing::Values("StockWithoutPictures", "StockWithPictures"),
                         [](const auto& p) { return std::string(p.param); });
