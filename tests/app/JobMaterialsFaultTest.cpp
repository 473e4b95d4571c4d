// Taking material from the stock for a job under faults. The move is written to its journal,
// the stock row is lowered, then the job's row is written, and the journal removed. A failed
// step is put right at once: both tables as before, so that stock plus job hold what the stock
// held. A process killed at any step leaves each table whole, and the next start puts the stock
// back when it was changed without the job's row.
#include "app/Program.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "platform/widgets/QuantityDialog.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kJobFile = QStringLiteral("ALFA KUCHNIA.dbf");

// A program folder with two materials in stock and one job whose list already holds one of them.
void prepare(const QString& dir)
{
    QDir().mkpath(dir);
    setProgramDir(dir);
    startProgram();
    for (const auto& [key, name, qty] : {std::tuple{"MAG-1-MAG", "SKRZYNKA NATYNKOWA", "10"},
                                         std::tuple{"MAG-2-MAG", "PRZEWÓD YDY 3X2,5", "5,5"}}) {
        Dataset* s = stockWindow->listTable;
        s->append();
        s->setValue(QStringLiteral("_klucz"), QString::fromUtf8(key));
        s->setValue(QStringLiteral("_naz_tow"), QString::fromUtf8(name));
        s->setValue(QStringLiteral("_jm"), QStringLiteral("szt."));
        s->setValue(QStringLiteral("_ilosc"), QString::fromUtf8(qty));
        s->setValue(QStringLiteral("_cena_nett"), QStringLiteral("10,00"));
        s->setValue(QStringLiteral("_st_vat"), QStringLiteral("23"));
        s->post();
    }
    createTableFile(dir + QStringLiteral("/data"), kJobFile, layouts::jobMaterialTable());
    destroyAllForms();
}

void openJob(const QString& dir)
{
    setProgramDir(dir);
    startProgram();
    mainWindow->reopenJob(dir + QStringLiteral("/data/") + kJobFile, QStringLiteral("ALFA"), QStringLiteral("KUCHNIA"));
    mainWindow->jobEditable = true;
}

// The stock chooser picks `key`, the quantity dialog gets `qty`.
void scriptTake(ScriptedUi& s, const QString& key, const QString& qty)
{
    s.expectModal(QStringLiteral("StockWindow"), [key](QDialog*) {
        EXPECT_TRUE(stockWindow->listTable->locate(QStringLiteral("_klucz"), key));
        stockWindow->okButton->click();
        return -1;
    });
    s.answerQuantity(qty);
}

// The two takes of the test: a new row for MAG-2-MAG, then more of it into the same row.
const char* const kTakes[][2] = {{"MAG-2-MAG", "2"}, {"MAG-2-MAG", "1,5"}};

struct State {
    QString stock;  // _ilosc of MAG-2-MAG in the stock
    QString job;    // _ilosc of its job row; empty without one
    QString error;
};

State stateOf(const faults::TableRead& stock, const faults::TableRead& job)
{
    State s;
    s.error = stock.error + job.error;
    for (const QJsonValue& v : stock.rows)
        if (v.toObject()[QStringLiteral("_klucz")].toString() == QLatin1String("MAG-2-MAG"))
            s.stock = v.toObject()[QStringLiteral("_ilosc")].toString();
    for (const QJsonValue& v : job.rows)
        if (v.toObject()[QStringLiteral("_klucz")].toString() == QLatin1String("MAG-2-MAG"))
            s.job = v.toObject()[QStringLiteral("_ilosc")].toString();
    QString ownError;
    if (faults::ownRows(stock.path, &ownError) != stock.rows || faults::ownRows(job.path, &ownError) != job.rows)
        s.error += QStringLiteral("this program's reader sees other rows ") + ownError;
    return s;
}

// The file steps of take `take` (after the ones before it) in a clean run.
std::vector<faults::FileStep> stepsOfTake(int take)
{
    QTemporaryDir dir;
    prepare(dir.path());
    openJob(dir.path());
    std::vector<faults::FileStep> steps;
    for (int t = 0; t <= take; ++t) {
        ScriptedUi s;
        scriptTake(s, QString::fromLatin1(kTakes[t][0]), QString::fromLatin1(kTakes[t][1]));
        faults::StepRecorder rec;
        mainWindow->addMaterialAction->trigger();
        steps = rec.steps();
    }
    destroyAllForms();
    return steps;
}

// The last step of a move removes its journal: the move is whole by then, and a journal that
// cannot be removed is found whole at the next start.
bool clearsJournal(const faults::FileStep& s)
{
    return s.step == fileops::Step::Remove && s.path.endsWith(QLatin1String("/datafile/ruch.ini"));
}

}  // namespace

TEST(JobMaterialsFault, AFailedStepPutsStockAndJobBackAsTheyWere)
{
    QTemporaryDir root;
    QStringList paths;
    struct Expect {
        QString stock, job;
    };
    std::vector<Expect> expected;
    for (int take = 0; take < 2; ++take) {
        const auto stepList = stepsOfTake(take);
        const int steps = static_cast<int>(stepList.size());
        ASSERT_GE(steps, 2);
        ASSERT_TRUE(clearsJournal(stepList.back()));
        for (int n = 1; n <= steps; ++n) {
            const bool done = clearsJournal(stepList[static_cast<size_t>(n - 1)]);
            SCOPED_TRACE(::testing::Message() << "take " << take << ", failing step " << n);
            const QString dir = root.path() + QStringLiteral("/%1-%2").arg(take).arg(n);
            prepare(dir);
            openJob(dir);
            for (int t = 0; t < take; ++t) {
                ScriptedUi s;
                scriptTake(s, QString::fromLatin1(kTakes[t][0]), QString::fromLatin1(kTakes[t][1]));
                mainWindow->addMaterialAction->trigger();
            }
            {
                ScriptedUi s;
                scriptTake(s, QString::fromLatin1(kTakes[take][0]), QString::fromLatin1(kTakes[take][1]));
                if (!done)
                    s.expectError(QString());
                faults::FailStep fail(n);
                mainWindow->addMaterialAction->trigger();
                EXPECT_TRUE(fail.fired());
            }
            destroyAllForms();
            paths << dir + QStringLiteral("/datafile/materiały.dbf") << dir + QStringLiteral("/data/") + kJobFile;
            if (done)
                expected.push_back(take == 0 ? Expect{QStringLiteral("3,5"), QStringLiteral("2")} : Expect{QStringLiteral("2"), QStringLiteral("3,5")});
            else
                expected.push_back(take == 0 ? Expect{QStringLiteral("5,5"), QString()} : Expect{QStringLiteral("3,5"), QStringLiteral("2")});
        }
    }
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), 2 * expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(reads[2 * i].path.toStdString());
        const State got = stateOf(reads[2 * i], reads[2 * i + 1]);
        EXPECT_EQ(got.error, QString());
        EXPECT_EQ(got.stock, expected[i].stock);
        EXPECT_EQ(got.job, expected[i].job);
    }
}

// Moves between the stock and a job killed at every file step (as a crash or a power cut would):
// at the next start the program finds the move in its journal and puts the stock back when the
// job's row was not written, so that stock and job always agree and nothing is counted twice.
namespace {

struct CrashCase {
    const char* name;
    const char* prepared;  // MAG-2-MAG on the job before the move ("" none)
    QString stockAfter, jobAfter;
    QString told;          // the message at start when the move was cut between the two tables
};

const QString kTold = QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1. Nie została dokończona: "
                                     "ilość tego materiału w magazynie przywrócono do %2. Operację można wykonać ponownie.");

const std::vector<CrashCase>& crashCases()
{
    static const std::vector<CrashCase> cases = {
        {"take", "", "3,5", "2",
         kTold.arg(QStringLiteral("pobranie 2 szt. materiału „PRZEWÓD YDY 3X2,5” z magazynu do roboty „ALFA KUCHNIA”"), "5,5")},
        {"more", "2", "2", "3,5",
         kTold.arg(QStringLiteral("pobranie 1,5 szt. materiału „PRZEWÓD YDY 3X2,5” z magazynu do roboty „ALFA KUCHNIA”"), "3,5")},
        {"edit", "2", "2,5", "3",
         kTold.arg(QStringLiteral("zmiana ilości materiału „PRZEWÓD YDY 3X2,5” w robocie „ALFA KUCHNIA” z 2 na 3"), "3,5")},
        {"return", "2", "5,5", "",
         kTold.arg(QStringLiteral("zwrot 2 szt. materiału „PRZEWÓD YDY 3X2,5” z roboty „ALFA KUCHNIA” do magazynu"), "3,5")},
    };
    return cases;
}

const CrashCase& caseNamed(const QString& name)
{
    for (const CrashCase& c : crashCases())
        if (name == QLatin1String(c.name))
            return c;
    return crashCases().front();
}

// The folder for case `c`: prepared, with the job holding what the case starts from.
void prepareCase(const QString& dir, const CrashCase& c)
{
    prepare(dir);
    if (*c.prepared) {
        openJob(dir);
        ScriptedUi s;
        scriptTake(s, QStringLiteral("MAG-2-MAG"), QString::fromLatin1(c.prepared));
        mainWindow->addMaterialAction->trigger();
        destroyAllForms();
    }
}

// The move of case `c` on the open job, as the user makes it.
void runMove(const CrashCase& c)
{
    ScriptedUi s;
    const QString name(QString::fromLatin1(c.name));
    if (name == QLatin1String("take") || name == QLatin1String("more")) {
        scriptTake(s, QStringLiteral("MAG-2-MAG"), name == QLatin1String("take") ? QStringLiteral("2") : QStringLiteral("1,5"));
        mainWindow->addMaterialAction->trigger();
    } else if (name == QLatin1String("edit")) {
        ASSERT_TRUE(mainWindow->materialsTable->locate(QStringLiteral("_klucz"), QStringLiteral("MAG-2-MAG")));
        s.answerQuantity(QStringLiteral("3"));
        mainWindow->editMaterialAction->trigger();
    } else {
        ASSERT_TRUE(mainWindow->materialsTable->locate(QStringLiteral("_klucz"), QStringLiteral("MAG-2-MAG")));
        s.expectQuestion(QStringLiteral("Czy chcesz usunąć PRZEWÓD YDY 3X2,5 z wykazu materiałów roboty?"), UiServices::Answer::Yes);
        s.expectQuestion(QStringLiteral("Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?"),
                         UiServices::Answer::Yes);
        mainWindow->deleteMaterialAction->trigger();
    }
}

State stateIn(const QString& dir)
{
    const auto reads = faults::readTables({dir + QStringLiteral("/datafile/materiały.dbf"), dir + QStringLiteral("/data/") + kJobFile});
    return reads.size() == 2 ? stateOf(reads[0], reads[1]) : State{};
}

}  // namespace

// The child: the move of the case its folder is named after, ended at the parent's step.
TEST(CrashChild, JobTake)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by JobMaterialsCrash";
    const CrashCase& c = caseNamed(QDir(dir).dirName().section(QLatin1Char('-'), 0, 0));
    openJob(dir);
    faults::crashAtParentsStep();
    runMove(c);
    fileops::setFaultHook({});
    destroyAllForms();
}

// Each case in its own test: a child process per step, the tables of all of them read by one
// reader process before and one after the next start.
class JobMaterialsCrash : public ::testing::TestWithParam<const char*> {};

TEST_P(JobMaterialsCrash, KilledAtEveryStepTheNextStartLeavesStockAndJobInAgreement)
{
    const CrashCase& c = caseNamed(QString::fromLatin1(GetParam()));
    const QString name = QString::fromLatin1(c.name);
    QTemporaryDir root;
    const QString prepared = root.path() + QStringLiteral("/prepared");
    prepareCase(prepared, c);
    const auto copyPrepared = [&prepared](const QString& to) {
        for (const QString& sub : {QString(), QStringLiteral("/datafile"), QStringLiteral("/data")})
            faults::copyFolderFiles(prepared + sub, to + sub);
    };
    const State before = stateIn(prepared);
    int steps = 0;
    {
        const QString dir = root.path() + QStringLiteral("/count-") + name;
        copyPrepared(dir);
        openJob(dir);
        faults::StepRecorder rec;
        runMove(c);
        steps = rec.count();
        destroyAllForms();
    }
    ASSERT_GE(steps, 4);  // journal, stock, job, journal removed
    QStringList dirs, paths;
    for (int n = 1; n <= steps + 1; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1-%2").arg(name).arg(n);
        copyPrepared(dir);
        ASSERT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.JobTake"), n, dir), n <= steps ? faults::kCrashExit : 0)
            << "step " << n;
        dirs << dir;
        paths << dir + QStringLiteral("/datafile/materiały.dbf") << dir + QStringLiteral("/data/") + kJobFile;
    }
    const auto crashed = faults::readTables(paths);
    ASSERT_EQ(crashed.size(), static_cast<size_t>(paths.size()));
    for (int i = 0; i < dirs.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << name.toStdString() << ", killed at step " << i + 1);
        const State s = stateOf(crashed[static_cast<size_t>(2 * i)], crashed[static_cast<size_t>(2 * i + 1)]);
        const bool between = s.stock == c.stockAfter && s.job == before.job;
        // The next start: the message only for a move cut between the two tables.
        // Before it, what the start finished of the job row's append the kill cut short.
        ScriptedUi ui;
        for (const QString& told : faults::toldOfCutAppends(dirs[i]))
            ui.expectMessage(told);
        if (between)
            ui.expectMessage(c.told);
        setProgramDir(dirs[i]);
        startProgram();
        destroyAllForms();
    }
    const auto started = faults::readTables(paths);
    ASSERT_EQ(started.size(), static_cast<size_t>(paths.size()));
    for (int i = 0; i < dirs.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << name.toStdString() << ", killed at step " << i + 1);
        const State got = stateOf(started[static_cast<size_t>(2 * i)], started[static_cast<size_t>(2 * i + 1)]);
        EXPECT_EQ(got.error, QString());
        const bool unchanged = got.stock == before.stock && got.job == before.job;
        const bool moved = got.stock == c.stockAfter && got.job == c.jobAfter;
        EXPECT_TRUE(unchanged || moved) << "stock " << got.stock.toStdString() << ", job " << got.job.toStdString();
        if (i == steps) {
            EXPECT_TRUE(moved);
        }
        EXPECT_FALSE(QFileInfo::exists(dirs[i] + QStringLiteral("/datafile/ruch.ini")));
        // A second start finds nothing to put right.
        ScriptedUi quiet;
        setProgramDir(dirs[i]);
        startProgram();
        destroyAllForms();
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, JobMaterialsCrash, ::testing::Values("take", "more", "edit", "return"));
