// Taking material from the stock for a job under faults. The stock row is lowered, then the job's
// row is written. A failed step is put right at once: both tables as before, so that stock plus
// job hold what the stock held. A process killed at any step leaves each table whole; only a
// crash between the two tables' writes can leave the stock lowered without the job's row (they
// are two files, and nothing makes two files change in one step).
#include "app/Program.h"
#include "platform/TableStore.h"
#include "app/Unit1.h"
#include "platform/Unit5.h"
#include "masterdata/Unit3.h"
#include "platform/Guard.h"
#include "platform/ProgramDir.h"
#include "support/Faults.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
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
    createAllForms();
    for (const auto& [key, name, qty] : {std::tuple{"MAG-1-MAG", "SKRZYNKA NATYNKOWA", "10"},
                                         std::tuple{"MAG-2-MAG", "PRZEWÓD YDY 3X2,5", "5,5"}}) {
        Dataset* s = Form3->Dbf1;
        s->append();
        s->setValue(QStringLiteral("_klucz"), QString::fromUtf8(key));
        s->setValue(QStringLiteral("_naz_tow"), QString::fromUtf8(name));
        s->setValue(QStringLiteral("_jm"), QStringLiteral("szt."));
        s->setValue(QStringLiteral("_ilosc"), QString::fromUtf8(qty));
        s->setValue(QStringLiteral("_cena_nett"), QStringLiteral("10,00"));
        s->setValue(QStringLiteral("_st_vat"), QStringLiteral("23"));
        s->post();
    }
    CreateTableFile(dir + QStringLiteral("/data"), kJobFile, layouts::JobMaterialTable());
    destroyAllForms();
}

void openJob(const QString& dir)
{
    setProgramDir(dir);
    createAllForms();
    Form1->ReopenJob(dir + QStringLiteral("/data/") + kJobFile, QStringLiteral("ALFA"), QStringLiteral("KUCHNIA"));
    Form1->JobEditable = true;
}

// The stock chooser picks `key`, the quantity dialog gets `qty`.
void scriptTake(ScriptedUi& s, const QString& key, const QString& qty)
{
    s.expectModal(QStringLiteral("TForm3"), [key](QDialog*) {
        EXPECT_TRUE(Form3->Dbf1->locate(QStringLiteral("_klucz"), key));
        Form3->Button1->click();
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

int stepsOfTake(int take)
{
    QTemporaryDir dir;
    prepare(dir.path());
    openJob(dir.path());
    int steps = 0;
    for (int t = 0; t <= take; ++t) {
        ScriptedUi s;
        scriptTake(s, QString::fromLatin1(kTakes[t][0]), QString::fromLatin1(kTakes[t][1]));
        faults::StepRecorder rec;
        Form1->MenuAdd->trigger();
        steps = rec.count();
    }
    destroyAllForms();
    return steps;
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
        const int steps = stepsOfTake(take);
        ASSERT_GE(steps, 2);
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(::testing::Message() << "take " << take << ", failing step " << n);
            const QString dir = root.path() + QStringLiteral("/%1-%2").arg(take).arg(n);
            prepare(dir);
            openJob(dir);
            for (int t = 0; t < take; ++t) {
                ScriptedUi s;
                scriptTake(s, QString::fromLatin1(kTakes[t][0]), QString::fromLatin1(kTakes[t][1]));
                Form1->MenuAdd->trigger();
            }
            {
                ScriptedUi s;
                scriptTake(s, QString::fromLatin1(kTakes[take][0]), QString::fromLatin1(kTakes[take][1]));
                s.expectError(QString());
                faults::FailStep fail(n);
                Form1->MenuAdd->trigger();
                EXPECT_TRUE(fail.fired());
            }
            destroyAllForms();
            paths << dir + QStringLiteral("/datafile/materiały.dbf") << dir + QStringLiteral("/data/") + kJobFile;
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

// The child: the first take in the folder the parent prepared, ended at the parent's step.
TEST(CrashChild, JobTake)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by JobMaterialsCrash";
    openJob(dir);
    ScriptedUi s;
    scriptTake(s, QString::fromLatin1(kTakes[0][0]), QString::fromLatin1(kTakes[0][1]));
    faults::crashAtParentsStep();
    Form1->MenuAdd->trigger();
    fileops::setFaultHook({});
    destroyAllForms();
}

TEST(JobMaterialsCrash, KilledAtEveryStepEachTableIsWhole)
{
    const int steps = stepsOfTake(0);
    QTemporaryDir root;
    QStringList paths;
    for (int n = 1; n <= steps + 1; ++n) {
        const QString dir = root.path() + QStringLiteral("/%1").arg(n);
        prepare(dir);
        EXPECT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.JobTake"), n, dir), n <= steps ? faults::kCrashExit : 0);
        paths << dir + QStringLiteral("/datafile/materiały.dbf") << dir + QStringLiteral("/data/") + kJobFile;
    }
    const auto reads = faults::readTables(paths);
    ASSERT_EQ(reads.size(), static_cast<size_t>(2 * (steps + 1)));
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        const State got = stateOf(reads[static_cast<size_t>(2 * n - 2)], reads[static_cast<size_t>(2 * n - 1)]);
        EXPECT_EQ(got.error, QString());
        const bool before = got.stock == QLatin1String("5,5") && got.job.isEmpty();
        const bool after = got.stock == QLatin1String("3,5") && got.job == QLatin1String("2");
        const bool between = got.stock == QLatin1String("3,5") && got.job.isEmpty();  // the stock written, the job not yet
        EXPECT_TRUE(before || after || between) << "stock " << got.stock.toStdString() << ", job " << got.job.toStdString();
        if (n > steps) {
            EXPECT_TRUE(after);
        }
    }
}
