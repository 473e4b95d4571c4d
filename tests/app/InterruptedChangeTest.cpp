// Changes that write two files or two rows, killed at every file step (as a crash or a power cut
// would), then the program started again: material taken for a job. After the
// next start the two sides agree, in their old or their new state, and the user is told when the
// start put something back. The start itself is then killed at every step of that repair: the
// start after it still repairs, and still tells.
#include "app/Program.h"
#include "app/Unit1.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/Unit3.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "support/data/Faults.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QString told(const QString& operation, const QString& undone)
{
    return QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1. Nie została dokończona: %2 "
                          "Operację można wykonać ponownie.")
        .arg(operation, undone);
}

QStringList column(const QString& dbf, const QStringList& fields)
{
    QStringList out;
    for (const auto& r : tableRows(dbf)) {
        QStringList parts;
        for (const QString& f : fields)
            parts << r.toObject()[f].toString();
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

// One kind of change: how its program folder is prepared, what the user does, and what the
// files say of it (one text; `before` and `after` are the two texts a whole state gives).
struct Kind {
    const char* name;
    void (*prepare)(const QString& dir);  // windows created in `dir`; destroyed by the caller
    void (*act)();                        // the user's change, windows created
    QString (*state)(const QString& dir);
    QString before, after;
    QString told;  // the start's message when it put a half change back
};

// Material taken from the stock for a job.
void prepareTake(const QString& dir)
{
    Form3->Dbf1->writeRow(true, [] {
        Form3->Dbf1->setValue("_klucz", "MAG-1-MAG");
        Form3->Dbf1->setValue("_naz_tow", "PRZEWÓD YDY 3X2,5");
        Form3->Dbf1->setValue("_jm", "m");
        Form3->Dbf1->setValue("_ilosc", "5,5");
        Form3->Dbf1->setValue("_cena_nett", "10,00");
        Form3->Dbf1->setValue("_st_vat", "23");
    });
    CreateTableFile(dir + "/data", "ALFA KUCHNIA.dbf", layouts::JobMaterialTable());
}
void take()
{
    Form1->ReopenJob(programPath("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
    Form1->JobEditable = true;
    ScriptedUi s;
    s.expectModal("TForm3", [](QDialog*) {
        EXPECT_TRUE(Form3->Dbf1->locate("_klucz", "MAG-1-MAG"));
        return pressOk(Form3);
    });
    s.answerQuantity("2");
    Form1->MenuAdd->trigger();
}
QString takeState(const QString& dir)
{
    return column(dir + "/datafile/materiały.dbf", {"_ilosc"}).join(';') + " / " +
           column(dir + "/data/ALFA KUCHNIA.dbf", {"_naz_tow", "_ilosc"}).join(';');
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"take", prepareTake, take, takeState, "5,5 / ", "3,5 / PRZEWÓD YDY 3X2,5|2",
         told("pobranie 2 m materiału „PRZEWÓD YDY 3X2,5” z magazynu do roboty „ALFA KUCHNIA”",
              "ilość tego materiału w magazynie przywrócono do 5,5.")},
    };
    return all;
}

const Kind& kindNamed(const QString& name)
{
    for (const Kind& k : kinds())
        if (name == QLatin1String(k.name))
            return k;
    return kinds().front();
}

// The prompts of a start that may or may not tell: every message is taken and kept.
class AnyMessages : public ScriptedUi {
public:
    void message(const QString& text) override { messages << text; }
    QStringList messages;
};

// A start of the program in `dir`: the messages it gave.
QStringList startIn(const QString& dir)
{
    AnyMessages ui;
    setProgramDir(dir);
    createAllForms();
    destroyAllForms();
    return ui.messages;
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    faults::copyFolderFiles(from, to);
    while (it.hasNext()) {
        const QString sub = it.next();
        faults::copyFolderFiles(sub, to + "/" + QDir(from).relativeFilePath(sub));
    }
}

bool journalGone(const QString& dir)
{
    return !QFileInfo::exists(dir + "/datafile/ruch.ini") && !QFileInfo::exists(dir + "/datafile/ruch_cofanie.ini");
}

}  // namespace

// The child: the change of the kind its folder is named after, ended at the parent's step.
TEST(CrashChild, TwoStepChange)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by InterruptedChange";
    const Kind& k = kindNamed(QDir(dir).dirName().section(QLatin1Char('-'), 0, 0));
    setProgramDir(dir);
    createAllForms();
    faults::crashAtParentsStep();
    k.act();
    fileops::setFaultHook({});
    destroyAllForms();
}

// The child: a start, ended at the parent's step.
TEST(CrashChild, StartAfterCrash)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by InterruptedChange";
    setProgramDir(dir);
    AnyMessages ui;
    faults::crashAtParentsStep();
    createAllForms();
    fileops::setFaultHook({});
    destroyAllForms();
}

class InterruptedChange : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptedChange, KilledAtEveryStepTheNextStartMakesBothSidesAgreeAndSaysSo)
{
    const Kind& k = kindNamed(QString::fromLatin1(GetParam()));
    const QString name = QString::fromLatin1(k.name);
    QTemporaryDir root;
    const QString prepared = root.filePath("prepared");
    QDir().mkpath(prepared);
    setProgramDir(prepared);
    createAllForms();
    k.prepare(prepared);
    destroyAllForms();
    ASSERT_EQ(k.state(prepared), k.before);

    // The file steps of the change in a clean run.
    int steps = 0;
    {
        const QString dir = root.filePath("count");
        copyTree(prepared, dir);
        setProgramDir(dir);
        createAllForms();
        faults::StepRecorder rec;
        k.act();
        steps = rec.count();
        fileops::setFaultHook({});
        destroyAllForms();
        ASSERT_EQ(k.state(dir), k.after);
        EXPECT_TRUE(journalGone(dir));
    }
    ASSERT_GE(steps, 5);  // journal (3 steps), two sides, journal removed

    QString half;  // a folder the change was cut in, between its sides
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << name.toStdString() << ", killed at step " << n);
        const QString dir = root.filePath(QStringLiteral("%1-%2").arg(name).arg(n));
        copyTree(prepared, dir);
        ASSERT_EQ(faults::runCrashingChild("CrashChild.TwoStepChange", n, dir), n <= steps ? faults::kCrashExit : 0);
        const QString crashed = k.state(dir);
        const bool between = crashed != k.before && crashed != k.after;
        if (between && half.isEmpty()) {
            half = root.filePath("half");
            copyTree(dir, half);
        }
        // The next start puts a half change back and says so; a whole one it leaves quietly.
        EXPECT_EQ(startIn(dir), between ? QStringList{k.told} : QStringList{});
        const QString started = k.state(dir);
        EXPECT_TRUE(started == k.before || started == k.after) << started.toStdString();
        if (n > steps) {
            EXPECT_EQ(started, k.after);
        }
        EXPECT_TRUE(journalGone(dir));
        EXPECT_EQ(startIn(dir), QStringList{});  // and the start after it finds nothing
    }
    ASSERT_FALSE(half.isEmpty()) << "no step left the change half done";

    // The start that puts it back, killed at every step: the start after it puts it back and
    // tells, unless the killed one had told already (then it may tell once more).
    int startSteps = 0, toldAfter = -1;
    {
        const QString dir = root.filePath("start-count");
        copyTree(half, dir);
        setProgramDir(dir);
        faults::StepRecorder rec;
        struct Counting : AnyMessages {
            const faults::StepRecorder* rec = nullptr;
            int* at = nullptr;
            void message(const QString& text) override
            {
                *at = rec->count();
                AnyMessages::message(text);
            }
        } ui;
        ui.rec = &rec;
        ui.at = &toldAfter;
        createAllForms();
        startSteps = rec.count();
        fileops::setFaultHook({});
        destroyAllForms();
        EXPECT_EQ(ui.messages, QStringList{k.told});
    }
    ASSERT_GT(toldAfter, 0);
    for (int n = 1; n <= startSteps + 1; ++n) {
        SCOPED_TRACE(::testing::Message() << name.toStdString() << ", start killed at step " << n);
        const QString dir = root.filePath(QStringLiteral("start-%1").arg(n));
        copyTree(half, dir);
        ASSERT_EQ(faults::runCrashingChild("CrashChild.StartAfterCrash", n, dir), n <= startSteps ? faults::kCrashExit : 0);
        const QStringList next = startIn(dir);
        if (n <= toldAfter)
            EXPECT_EQ(next, QStringList{k.told});
        else
            EXPECT_TRUE(next.isEmpty() || next == QStringList{k.told}) << next.join('\n').toStdString();
        EXPECT_EQ(k.state(dir), k.before);
        EXPECT_TRUE(journalGone(dir));
        EXPECT_EQ(startIn(dir), QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InterruptedChange, ::testing::Values("take"));
