// Changes that write two files or two rows, killed at every file step (as a crash or a power cut
// would), then the program started again: a job added (its material table, then its register
// row) and renamed with its material table, a firm document added (its copy, then its row), a
// works-documentation picture and a firm document renamed with their rows, a point moved in a
// protocol's list, an entry moved in a switchboard's layout, material taken for a job. After the
// next start the two sides agree, in their old or their new state, and the user is told when the
// start put something back. The start itself is then killed at every step of that repair: the
// start after it still repairs, and still tells. A change cut in half over a table damaged since
// is left waiting for that table, which the start and every refused change name.
#include "app/Program.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "app/JobsWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/ClientsWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/PointList.h"
#include "platform/widgets/NameDialog.h"
#include "protocols/HouseProtocolEditor.h"
#include "protocols/ProtocolsWindow.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "support/data/Faults.h"
#include "techdocs/SwitchboardsWindow.h"
#include "techdocs/WorksDocumentationWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QString year() { return QString::number(QDate::currentDate().year()); }
QString told(const QString& operation, const QString& undone)
{
    return QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1. Nie została dokończona: %2 "
                          "Operację można wykonać ponownie.")
        .arg(operation, undone);
}
const QString kNameBack = QStringLiteral("przywrócono poprzednią nazwę (w wykazie i na dysku).");
const QString kOrderBack = QStringLiteral("wpisy są w poprzedniej kolejności.");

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

QString filesIn(const QString& dir, const QString& pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files, QDir::Name).join(QLatin1Char(','));
}

void addClient(const QString& name, const QString& mail)
{
    clientsWindow->writeRow(true, [&] {
        clientsWindow->listTable->setValue("_naz_klien", name);
        clientsWindow->listTable->setValue("_email", mail);
    });
}

void chooseClient(ScriptedUi& s, const QString& name)
{
    s.expectModal("ClientsWindow", [name](QDialog*) {
        EXPECT_TRUE(clientsWindow->listTable->locate("_naz_klien", name));
        return pressOk(clientsWindow);
    });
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

// A job with a material on its list, renamed to another client and name.
void prepareJob(const QString& dir)
{
    addClient("ALFA", "alfa@example.pl");
    addClient("BETA", "beta@example.pl");
    jobsWindow->writeRow(true, [] {
        jobsWindow->listTable->setValue("_status", "Rozpoczęta");
        jobsWindow->listTable->setValue("_naz_klien", "ALFA");
        jobsWindow->listTable->setValue("_naz_rob", "KUCHNIA");
        jobsWindow->listTable->setValue("_mail_kli", "alfa@example.pl");
    });
    createTableFile(dir + "/data", "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
    Dataset job;
    job.setFilePath(dir + "/data/ALFA KUCHNIA.dbf");
    job.open();
    job.writeRow(true, [&] {
        job.setValue("_klucz", "MAG-1-MAG");
        job.setValue("_naz_tow", "PRZEWÓD YDY 3X2,5");
        job.setValue("_ilosc", "12");
    });
}
void renameJob()
{
    ScriptedUi s;
    ASSERT_TRUE(jobsWindow->listTable->locate("_naz_rob", "KUCHNIA"));
    s.answerName("ŁAZIENKA", "Edycja roboty");
    chooseClient(s, "BETA");
    jobsWindow->editRowButton->click();
}
QString jobState(const QString& dir)
{
    QStringList files;
    for (const QString& f : QDir(dir + "/data").entryList({"*.dbf"}, QDir::Files, QDir::Name))
        files << f + ":" + column(dir + "/data/" + f, {"_naz_tow", "_ilosc"}).join(';');
    return column(dir + "/datafile/roboty.dbf", {"_naz_klien", "_naz_rob", "_mail_kli"}).join(';') + " / " + files.join(',');
}

// A job added: its material table created, then its register row.
void prepareNewJob(const QString&) { addClient("ALFA", "alfa@example.pl"); }
void addJob()
{
    ScriptedUi s;
    s.answerName("DOM", "Nowa robota");
    chooseClient(s, "ALFA");
    s.answerDate({2026, 12, 10}, "Data rozpoczęcia roboty");
    jobsWindow->addRowButton->click();
}

// A works documentation with one picture, renamed.
void preparePicture(const QString& dir)
{
    jobsWindow->writeRow(true, [] {
        jobsWindow->listTable->setValue("_naz_klien", "ALFA");
        jobsWindow->listTable->setValue("_naz_rob", "KUCHNIA");
    });
    ScriptedUi s;
    s.expectModal("JobsWindow", [](QDialog* d) {
        jobsWindow->listTable->first();
        return acceptDialog(d);
    });
    worksDocumentationWindow->newDocumentationButton->click();
    ASSERT_TRUE(worksDocumentationWindow->documentOpen());
    const QString number = "DE1-" + year();
    writeBytes(dir + "/dokumentacja/" + number + "/FOTO.jpg", QByteArray("zdjęcie rozdzielnicy"));
    worksDocumentationWindow->linesTable->writeRow(true, [&] {
        worksDocumentationWindow->linesTable->setValue("_numer", number);
        worksDocumentationWindow->linesTable->setValue("_doc_name", "FOTO");
    });
}
void renamePicture()
{
    ScriptedUi s;
    worksDocumentationWindow->registerTable->first();
    ASSERT_TRUE(worksDocumentationWindow->openCurrentDocument());
    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "FOTO"));
    s.answerName("PLAN", "Nazwa dokumentu");
    worksDocumentationWindow->renameDocumentButton->click();
}
QString pictureState(const QString& dir)
{
    const QString folder = dir + "/dokumentacja/DE1-" + year();
    return column(folder + "/DE1-" + year() + ".dbf", {"_doc_name"}).join(';') + " / " + filesIn(folder, "*.jpg");
}

// A firm document, renamed.
void prepareFirmDocument(const QString& dir)
{
    writeBytes(dir + "/dokumenty/STARY.pdf", QByteArray("%PDF-1.4 uprawnienia"));
    settingsWindow->documentsTable->writeRow(true, [] {
        settingsWindow->documentsTable->setValue("_nazwa_dok", "STARY");
        settingsWindow->documentsTable->setValue("_path", "dokumenty\\STARY.pdf");
    });
}
void renameFirmDocument()
{
    ScriptedUi s;
    settingsWindow->documentsTable->first();
    s.answerName("NOWY", "Edycja nazwy dokumentu PDF");
    settingsWindow->renameDocumentButton->click();
}
QString firmDocumentState(const QString& dir)
{
    return column(dir + "/dokumenty/dokumenty.dbf", {"_nazwa_dok", "_path"}).join(';') + " / " + filesIn(dir + "/dokumenty", "*.pdf");
}

// A firm document added: the copy, then its row.
void prepareNewFirmDocument(const QString& dir)
{
    writeBytes(dir + "/uprawnienia.pdf", QByteArray("%PDF-1.4 świadectwo kwalifikacji"));
}
void addFirmDocument()
{
    ScriptedUi s;
    s.expectOpenFile(programPath("uprawnienia.pdf"));
    s.answerName("SEP", "Nazwa dokumentu PDF");
    s.expectMessage("Kopiowanie pliku ukończone.");
    settingsWindow->addDocumentButton->click();
}

// A house protocol whose last insulation point is moved up.
void prepareProtocol(const QString&)
{
    ScriptedUi s;
    s.expectModal("HouseProtocolEditor", [](QDialog* d) {
        houseProtocolEditor->firmNameEdit->setText("ELEKTRO-MAX");
        houseProtocolEditor->insulationCheck->setChecked(true);
        return pressOk(d);
    });
    protocolsWindow->newHouseProtocol();
    for (const char* p : {"OŚWIETLENIE", "GNIAZDA SALON", "GNIAZDA KUCHNIA"})
        houseProtocolEditor->insulationTable->writeRow(true, [p] {
            houseProtocolEditor->insulationTable->setValue("_point", QString::fromUtf8(p));
            houseProtocolEditor->insulationTable->setValue("_L1PE", QString::fromUtf8(p).left(3));
        });
}
void movePoint()
{
    ScriptedUi s;
    s.expectModal("HouseProtocolEditor", [](QDialog* d) {
        houseProtocolEditor->insulationTable->last();
        houseProtocolEditor->insulationList->button(PointCommand::Up)->click();
        return cancelDialog(d);
    });
    protocolsWindow->houseTable->first();
    protocolsWindow->openHouseProtocol();
}
QString protocolState(const QString& dir)
{
    return column(dir + "/protokoły/1-" + year() + "/rio.dbf", {"_point", "_L1PE"}).join(';');
}

// A switchboard whose last layout entry is moved up.
void prepareSwitchboard(const QString&)
{
    addClient("ALFA", "alfa@example.pl");
    ScriptedUi s;
    chooseClient(s, "ALFA");
    s.answerName("DOM", "Nazwa roboty elektrycznej");
    s.answerName("RG-1", "Nazwa rozdzielnicy elektrycznej");
    switchboardsWindow->newSwitchboard();
    for (const auto& [ozn, opis] : {std::pair{"M1", "KUCHNIA"}, std::pair{"Z", "ZŁĄCZE"}, std::pair{"M2", "ŁAZIENKA"}})
        switchboardsWindow->linesTable->writeRow(true, [ozn = ozn, opis = opis] {
            switchboardsWindow->linesTable->setValue("_ozn", QString::fromUtf8(ozn));
            switchboardsWindow->linesTable->setValue("_opis", QString::fromUtf8(opis));
            switchboardsWindow->linesTable->setValue("_type", "Moduł");
        });
}
void moveEntry()
{
    switchboardsWindow->registerTable->first();
    ASSERT_TRUE(switchboardsWindow->openCurrentDocument());
    switchboardsWindow->linesTable->last();
    switchboardsWindow->moveEntryUpButton->click();
}
QString switchboardState(const QString& dir)
{
    const QString number = "TE1-" + year();
    return column(dir + "/tablice/" + number + "/" + number + ".dbf", {"_ozn", "_opis"}).join(';');
}

// Material taken from the stock for a job.
void prepareTake(const QString& dir)
{
    stockWindow->listTable->writeRow(true, [] {
        stockWindow->listTable->setValue("_klucz", "MAG-1-MAG");
        stockWindow->listTable->setValue("_naz_tow", "PRZEWÓD YDY 3X2,5");
        stockWindow->listTable->setValue("_jm", "m");
        stockWindow->listTable->setValue("_ilosc", "5,5");
        stockWindow->listTable->setValue("_cena_nett", "10,00");
        stockWindow->listTable->setValue("_st_vat", "23");
    });
    createTableFile(dir + "/data", "ALFA KUCHNIA.dbf", layouts::jobMaterialTable());
}
void take()
{
    mainWindow->reopenJob(programPath("data/ALFA KUCHNIA.dbf"), "ALFA", "KUCHNIA");
    mainWindow->jobEditable = true;
    ScriptedUi s;
    s.expectModal("StockWindow", [](QDialog*) {
        EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
        return pressOk(stockWindow);
    });
    s.answerQuantity("2");
    mainWindow->addMaterialAction->trigger();
}
QString takeState(const QString& dir)
{
    return column(dir + "/datafile/materiały.dbf", {"_ilosc"}).join(';') + " / " +
           column(dir + "/data/ALFA KUCHNIA.dbf", {"_naz_tow", "_ilosc"}).join(';');
}

const std::vector<Kind>& kinds()
{
    const QString y = year();
    static const std::vector<Kind> all = {
        {"job", prepareJob, renameJob, jobState,
         "ALFA|KUCHNIA|alfa@example.pl / ALFA KUCHNIA.dbf:PRZEWÓD YDY 3X2,5|12",
         "BETA|ŁAZIENKA|beta@example.pl / BETA ŁAZIENKA.dbf:PRZEWÓD YDY 3X2,5|12",
         told("zmiana nazwy roboty „KUCHNIA” klienta „ALFA” na „ŁAZIENKA” klienta „BETA”", kNameBack)},
        {"newjob", prepareNewJob, addJob, jobState, " / ", "ALFA|DOM|alfa@example.pl / ALFA DOM.dbf:",
         told("dodanie roboty „DOM” klienta „ALFA”",
              "utworzony plik " + QDir::toNativeSeparators("data/ALFA DOM.dbf") + " usunięto.")},
        {"newdoc", prepareNewFirmDocument, addFirmDocument, firmDocumentState, " / ", "SEP|dokumenty\\SEP.pdf / SEP.pdf",
         told("dodanie dokumentu firmy „SEP”", "utworzony plik " + QDir::toNativeSeparators("dokumenty/SEP.pdf") + " usunięto.")},
        {"picture", preparePicture, renamePicture, pictureState, "FOTO / FOTO.jpg", "PLAN / PLAN.jpg",
         told("zmiana nazwy dokumentu „FOTO” na „PLAN” w dokumentacji DE1-" + y, kNameBack)},
        {"firmdoc", prepareFirmDocument, renameFirmDocument, firmDocumentState, "STARY|dokumenty\\STARY.pdf / STARY.pdf",
         "NOWY|dokumenty\\NOWY.pdf / NOWY.pdf", told("zmiana nazwy dokumentu firmy „STARY” na „NOWY”", kNameBack)},
        {"points", prepareProtocol, movePoint, protocolState, "OŚWIETLENIE|OŚW;GNIAZDA SALON|GNI;GNIAZDA KUCHNIA|GNI",
         "OŚWIETLENIE|OŚW;GNIAZDA KUCHNIA|GNI;GNIAZDA SALON|GNI",
         told("przesunięcie wpisu „GNIAZDA KUCHNIA” w górę w pliku " +
                  QDir::toNativeSeparators("protokoły/1-" + y + "/rio.dbf"),
              kOrderBack)},
        {"layout", prepareSwitchboard, moveEntry, switchboardState, "M1|KUCHNIA;Z|ZŁĄCZE;M2|ŁAZIENKA",
         "M1|KUCHNIA;M2|ŁAZIENKA;Z|ZŁĄCZE",
         told("przesunięcie wpisu „M2” w górę w pliku " + QDir::toNativeSeparators("tablice/TE1-" + y + "/TE1-" + y + ".dbf"),
              kOrderBack)},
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
    startProgram();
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
    startProgram();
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
    startProgram();
    fileops::setFaultHook({});
    destroyAllForms();
}

namespace {
// The folder "prepared" in `root`: a program folder where each of `steps` has made its data
// (with the windows created; they are destroyed afterwards).
QString preparedFolder(const QTemporaryDir& root, std::initializer_list<void (*)(const QString&)> steps)
{
    const QString prepared = root.filePath("prepared");
    QDir().mkpath(prepared);
    setProgramDir(prepared);
    startProgram();
    for (const auto step : steps)
        step(prepared);
    destroyAllForms();
    return prepared;
}
}  // namespace

class InterruptedChange : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptedChange, KilledAtEveryStepTheNextStartMakesBothSidesAgreeAndSaysSo)
{
    const Kind& k = kindNamed(QString::fromLatin1(GetParam()));
    const QString name = QString::fromLatin1(k.name);
    QTemporaryDir root;
    const QString prepared = preparedFolder(root, {k.prepare});
    ASSERT_EQ(k.state(prepared), k.before);

    // The file steps of the change in a clean run.
    int steps = 0;
    {
        const QString dir = root.filePath("count");
        copyTree(prepared, dir);
        setProgramDir(dir);
        startProgram();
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
        // The next start puts a half change back and says so; a whole one it leaves quietly (but
        // for what it finished of a table's append the kill cut short).
        const QStringList appendTold = faults::toldOfCutAppends(dir);
        EXPECT_EQ(startIn(dir), appendTold + (between ? QStringList{k.told} : QStringList{}));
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
        startProgram();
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

INSTANTIATE_TEST_SUITE_P(Kinds, InterruptedChange, ::testing::Values("job", "newjob", "picture", "firmdoc", "newdoc", "points",
                                                                            "layout", "take"));

// A change cut in half whose table was then damaged: the start cannot put it back. It names the
// table and what to do, and a change the user tries meanwhile is refused with the same, not
// with a call to start again, which cannot help.
TEST(InterruptedChangeOverADamagedTable, TheStartAndARefusedChangeNameTheTableAndWhatToDo)
{
    const Kind& k = kindNamed("take");
    QTemporaryDir root;
    const QString prepared = preparedFolder(root, {k.prepare, prepareFirmDocument});
    // The take killed between its sides: the stock written, the job's row not.
    QString dir;
    for (int n = 1; n < 40 && dir.isEmpty(); ++n) {
        const QString d = root.filePath(QStringLiteral("take-%1").arg(n));
        copyTree(prepared, d);
        if (faults::runCrashingChild("CrashChild.TwoStepChange", n, d) != faults::kCrashExit)
            break;
        if (k.state(d) == "3,5 / " && faults::toldOfCutAppends(d).isEmpty())
            dir = d;
    }
    ASSERT_FALSE(dir.isEmpty());
    const QString jobTable = dir + "/data/ALFA KUCHNIA.dbf";
    const QByteArray whole = fileBytes(jobTable);
    writeBytes(jobTable, whole.left(100));

    const QString shown = QDir::toNativeSeparators("data/ALFA KUCHNIA.dbf");
    const QString operation = "pobranie 2 m materiału „PRZEWÓD YDY 3X2,5” z magazynu do roboty „ALFA KUCHNIA”";
    const QString mend = "Przywróć ten plik z kopii zapasowej (albo go napraw) i uruchom program ponownie.";
    {
        AnyMessages ui;
        setProgramDir(dir);
        startProgram();
        ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join('\n').toStdString();
        const QString told = ui.messages[0];
        EXPECT_TRUE(told.startsWith("Poprzednia praca programu została przerwana w trakcie operacji: " + operation +
                                    ". Nie można jej uporządkować, bo nie można odczytać pliku " + shown + ": "))
            << told.toStdString();
        EXPECT_TRUE(told.contains(mend)) << told.toStdString();
    }
    {
        // The user renames a firm document meanwhile.
        ScriptedUi s;
        settingsWindow->documentsTable->first();
        s.answerName("NOWY", "Edycja nazwy dokumentu PDF");
        s.expectError("Zmiana nie została zapisana: przerwanej wcześniej operacji (" + operation +
                      ") nie można uporządkować, bo nie można odczytać pliku " + shown + ". " + mend);
        settingsWindow->renameDocumentButton->click();
    }
    destroyAllForms();
    EXPECT_EQ(firmDocumentState(dir), "STARY|dokumenty\\STARY.pdf / STARY.pdf");
    EXPECT_EQ(column(dir + "/datafile/materiały.dbf", {"_ilosc"}), QStringList{"3,5"});

    // The table put back: the next start puts the take back and says so.
    writeBytes(jobTable, whole);
    EXPECT_EQ(startIn(dir), QStringList{k.told});
    EXPECT_EQ(k.state(dir), k.before);
    EXPECT_TRUE(journalGone(dir));
}
