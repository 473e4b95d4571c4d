// The journal of a move between the stock and another table, read back at start: what it holds
// survives any text, a journal another tool damaged is set aside without a table written, and
// one of another program folder, one that is a folder and a start killed while it settles a
// journal are each told as they are.
#include "masterdata/JournalRecovery.h"
#include "masterdata/OlderStockJournal.h"
#include "masterdata/StockLedger.h"

#include "masterdata/RegisterTestUtil.h"
#include "platform/data/IniFile.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/FileOps.h"
#include "platform/data/TableStore.h"
#include "support/TestEnv.h"
#include "support/data/Faults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary program folder: a stock table whose single row MAG-1-MAG holds
// 3,5, and an empty job table. That is the state a journalled take of 2 from 5,5 leaves after the
// stock is written and before the job row is appended.
class StockMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is set before any table is made, because recovery looks for the
        // journal under it.
        setProgramDir(dir.path());
        QDir().mkpath(dir.filePath("datafile"));
        QDir().mkpath(dir.filePath("data"));
        createTableFile(dir.filePath("datafile"), QStringLiteral("materiały.dbf"), layouts::stock());
        createTableFile(dir.filePath("data"), QStringLiteral("JOB.dbf"), layouts::jobMaterialTable());
        Dataset stock;
        stock.setFilePath(stockPath());
        stock.open();
        // writeRow(true, ...) appends the row and fills it inside the callback, so the quantity is
        // on disk before any test runs.
        stock.writeRow(true, [&] {
            stock.setValue(QStringLiteral("_klucz"), QStringLiteral("MAG-1-MAG"));
            stock.setValue(QStringLiteral("_ilosc"), QStringLiteral("3,5"));
        });
    }
    QString stockPath() const { return dir.filePath("datafile/materiały.dbf"); }
    // The journal sits beside the stock table. The tests check that it is gone once a move is
    // settled and that it stays when settling cannot finish.
    QString journal() const { return dir.filePath("datafile/ruch.ini"); }
    // A journal as a move writes it: the stock changed from 5,5 to 3,5, the job's row not yet appended.
    void writeJournal(const QString& operation) const
    {
        IniFile ini(journal());
        for (const auto& [k, v] : {std::pair{"Operacja", operation}, std::pair{"Klucz", QStringLiteral("MAG-1-MAG")},
                                   std::pair{"WierszMagazynu", QStringLiteral("0")}, std::pair{"Przed", QStringLiteral("5,5")},
                                   std::pair{"Po", QStringLiteral("3,5")}, std::pair{"Tabela", QStringLiteral("data/JOB.dbf")},
                                   std::pair{"ZmianaWTabeli", QStringLiteral("dopisanie")},
                                   std::pair{"WierszTabeli", QStringLiteral("0")}, std::pair{"IloscWTabeli", QStringLiteral("2")}})
            ini.writeString(QStringLiteral("Ruch"), QString::fromLatin1(k), v);
        // Nothing reaches disk before save, so without it recovery would find no journal.
        ini.save();
    }
    // Reads the first stock row through tableRows, a reader apart from Dataset, so the check sees
    // the file as stored.
    QString stockQuantity() const { return tableRows(stockPath())[0].toObject()[QStringLiteral("_ilosc")].toString(); }

    QTemporaryDir dir;
};

}  // namespace

// Recovery must carry the Operacja text through the journal unchanged and quote it in its message.
// It must then put the stock back to Przed, remove the journal, and have nothing more to tell at
// the next call.
TEST_F(StockMoveTest, TheOperationReadsBackWholeWhateverItHolds)
{
    // The text holds semicolons, equals signs, brackets, typographic quotes, an emoji outside the
    // basic plane and 300 more characters. Each of these could end or split an INI value if the
    // journal did not keep it whole.
    const QString hostile = QStringLiteral("pobranie <<<;=[x] „ŻÓŁW” 😀 ") + QString(300, QLatin1Char('x'));
    writeJournal(hostile);
    const QString told = recoverStockMove();
    // Matching the text between the fixed words before and after it proves the operation came back
    // neither cut nor altered.
    EXPECT_TRUE(told.contains(QStringLiteral("operacji: ") + hostile + QStringLiteral(". Nie została dokończona")))
        << told.toStdString();
    EXPECT_EQ(stockQuantity(), QStringLiteral("5,5"));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    // An empty string means no journal was left to settle, so the message is given only once.
    EXPECT_EQ(recoverStockMove(), QString());
}

// Two damaged journals are tried: bytes that are no text, and a readable section with keys missing
// and Przed not a number. Each must be reported with a message starting "Plik " and removed, and
// the stock file must stay byte for byte as it was.
TEST_F(StockMoveTest, ADamagedJournalIsSetAsideAndNoTableWritten)
{
    // Comparing raw bytes catches any rewrite of the table, even one that stored the same values.
    const QByteArray before = fileBytes(stockPath());
    // The explicit length keeps the bytes after the leading NUL; the const char* constructor alone
    // would stop at it.
    for (const QByteArray& bytes : {QByteArray("\x00\xff\xfe garbage", 12), QByteArray("[Ruch]\nKlucz=MAG-1-MAG\nPrzed=abc\n")}) {
        writeBytes(journal(), bytes);
        EXPECT_TRUE(recoverStockMove().startsWith(QStringLiteral("Plik ")));
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(fileBytes(stockPath()), before);
    }
}

// With the stock file unreadable, recovery cannot settle the move. It keeps the journal, names the
// file and asks for it to be restored, and journalled changes are refused meanwhile. Once the file
// returns, the next recovery finishes the putback.
TEST_F(StockMoveTest, AMissingTableKeepsTheJournalForTheNextStart)
{
    writeJournal(QStringLiteral("pobranie"));
    QFile::rename(stockPath(), stockPath() + ".away");
    // The job table stays removed to the end, so the final recovery shows that the missing job
    // table does not block this putback.
    QFile::remove(dir.filePath("data/JOB.dbf"));
    const QString told = recoverStockMove();
    EXPECT_TRUE(told.contains(QStringLiteral("Nie można jej uporządkować, bo nie można odczytać pliku %1: ")
                                  .arg(QDir::toNativeSeparators("datafile/materiały.dbf"))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Przywróć ten plik z kopii zapasowej (albo go napraw) i uruchom program ponownie.")))
        << told.toStdString();
    // The journal survives, so the next start tries again and the record of the half-done move is
    // not lost.
    EXPECT_TRUE(QFileInfo::exists(journal()));
    {
        // A change meanwhile is refused, naming the table the journal waits for.
        createTableFile(dir.filePath("data"), QStringLiteral("JOB2.dbf"), layouts::jobMaterialTable());
        Dataset other;
        other.setFilePath(dir.filePath("data/JOB2.dbf"));
        other.open();
        for (const char* key : {"MAG-1-MAG", "MAG-2-MAG"})
            other.writeRow(true, [&] { other.setValue(QStringLiteral("_klucz"), QString::fromLatin1(key)); });
        try {
            // Swapping rows 1 and 0 is a journalled change. It must throw FileError before
            // writing, with a message naming the pending operation and the stock file.
            exchangeRows(other, 1, 0);
            ADD_FAILURE() << "the move was made";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Zmiana nie została zapisana: przerwanej wcześniej operacji (pobranie) nie "
                                                  "można uporządkować, bo nie można odczytać pliku %1. Przywróć ten plik z "
                                                  "kopii zapasowej (albo go napraw) i uruchom program ponownie.")
                                       .arg(QDir::toNativeSeparators("datafile/materiały.dbf")));
        }
    }
    // The stock file is put back. The same journal, still on disk, now settles and the stock
    // returns to Przed.
    QFile::rename(stockPath() + ".away", stockPath());
    EXPECT_TRUE(recoverStockMove().contains(QStringLiteral("przywrócono do 5,5")));
    EXPECT_EQ(stockQuantity(), QStringLiteral("5,5"));
}

// The three edges of the journal at start: one carried over from another program folder, one
// that is a folder, and a start killed while it puts a move back.
namespace {

// The key that every stock row and journal in these tests uses, so a mismatch can come only from
// other fields.
const QString kStockKey = QStringLiteral("MAG-1-MAG");

// The texts a start gives, through recoverInterruptedChanges.
QStringList settleAll()
{
    // recoverInterruptedChanges hands each message to the callback. Collecting them in order lets
    // a test compare the whole list, which is empty when nothing was pending.
    QStringList told;
    recoverInterruptedChanges([&told](const QString& t) { told << t; });
    return told;
}

// With one row in the stock, the row current after open is that row, and writeRow(false, ...)
// changes it in place instead of appending.
void setStockName(const QString& stockPath, const QString& name)
{
    Dataset stock;
    stock.setFilePath(stockPath);
    stock.open();
    stock.writeRow(false, [&] { stock.setValue(QStringLiteral("_naz_tow"), name); });
}

}  // namespace

// A journal whose recorded content does not match this folder's tables is reported and removed,
// and neither table is written. This holds whether it is this version's journal carried from
// another folder or an older one naming another material.
TEST_F(StockMoveTest, AJournalOfAnotherFolderChangesNothingHereAndSaysSo)
{
    // The row here is renamed, so the carried journal and the older ones, which describe a cable,
    // disagree with it on the name while key and quantities match.
    setStockName(stockPath(), QStringLiteral("SKRZYNKA NATYNKOWA"));
    // A journal of this version, taken from another program folder in the middle of a move: its
    // stock holds a cable under the same key, with the quantities of this one.
    QTemporaryDir other;
    QByteArray carried;
    {
        // The move below must write its journal into the other folder, so the program folder is
        // switched there and set back at the end of the block.
        setProgramDir(other.path());
        QDir().mkpath(other.filePath("datafile"));
        QDir().mkpath(other.filePath("data"));
        createTableFile(other.filePath("datafile"), QStringLiteral("materiały.dbf"), layouts::stock());
        createTableFile(other.filePath("data"), QStringLiteral("JOB.dbf"), layouts::jobMaterialTable());
        Dataset stock, job;
        stock.setFilePath(other.filePath("datafile/materiały.dbf"));
        stock.open();
        stock.writeRow(true, [&] {
            stock.setValue(QStringLiteral("_klucz"), kStockKey);
            stock.setValue(QStringLiteral("_naz_tow"), QStringLiteral("KABEL"));
            stock.setValue(QStringLiteral("_ilosc"), QStringLiteral("5,5"));
        });
        job.setFilePath(other.filePath("data/JOB.dbf"));
        job.open();
        // The journal as it is when the move writes its second side.
        fileops::setFaultHook([&](fileops::Step s, const QString& p) {
            if (s == fileops::Step::Write && p.endsWith(QLatin1String("JOB.dbf")) && carried.isEmpty())
                carried = fileBytes(other.filePath("datafile/ruch.ini"));
            return false;
        });
        // Takes 2 of the 5,5, leaving 3,5, and appends the job row; the operation text names the
        // cable.
        StockLedger(stock).move(stockMoveOn(job, StockMove::Row::Append, QStringLiteral("pobranie 2 szt. materiału „KABEL”"),
                                            {{QStringLiteral("_klucz"), kStockKey}, {QStringLiteral("_ilosc"), QStringLiteral("2")}}),
                                readDecimal("3,5"));
        // The hook is cleared before the folder is switched back, so later file steps are not
        // observed.
        fileops::setFaultHook({});
        setProgramDir(dir.path());
    }
    // An empty copy would mean the job was never written, and the cases below would test nothing.
    ASSERT_FALSE(carried.isEmpty());
    const QString shown = QDir::toNativeSeparators(journal());
    // The older journal layout uses the same keys as writeJournal's: %1 is the operation, %2 the
    // kind of job change and %3 the job row.
    const QString older = QStringLiteral("[Ruch]\nOperacja=%1\nKlucz=MAG-1-MAG\nWierszMagazynu=0\nPrzed=5,5\nPo=3,5\n"
                                         "Tabela=data/JOB.dbf\nZmianaWTabeli=%2\nWierszTabeli=%3\nIloscWTabeli=2\n");
    struct Case {
        const char* what;
        QByteArray journal;
        QString why;  // the reason the message gives
    };
    // The reasons differ per case. The carried journal finds other content in stock row 1. The
    // first older one names KABEL where this stock holds SKRZYNKA NATYNKOWA. The second edits job
    // row 0, which the block below fills with MAG-7-MAG; the message reports it as row 1 because
    // it counts from one.
    const Case cases[] = {
        {"this version's journal of another folder", carried,
         QStringLiteral("wiersz 1 pliku %1 ma inną treść").arg(QDir::toNativeSeparators("datafile/materiały.dbf"))},
        {"an older journal naming another material",
         older.arg(QStringLiteral("pobranie 2 szt. materiału „KABEL” z magazynu do roboty „ALFA”"), QStringLiteral("dopisanie"), "1").toUtf8(),
         QStringLiteral("materiał w magazynie to „SKRZYNKA NATYNKOWA”")},
        {"an older journal whose job row is another material's",
         older.arg(QStringLiteral("zmiana ilości materiału „SKRZYNKA NATYNKOWA” w robocie „ALFA” z 1 na 3"), QStringLiteral("zmiana"), "0")
             .toUtf8(),
         QStringLiteral("wiersz 1 pliku %1 ma inną treść").arg(QDir::toNativeSeparators("data/JOB.dbf"))},
    };
    {
        // One job row of another material at index 0, so the third case's job row disagrees with
        // its journal.
        Dataset job;
        job.setFilePath(dir.filePath("data/JOB.dbf"));
        job.open();
        job.writeRow(true, [&] {
            job.setValue(QStringLiteral("_klucz"), QStringLiteral("MAG-7-MAG"));
            job.setValue(QStringLiteral("_ilosc"), QStringLiteral("1"));
        });
    }
    // Snapshots taken after setup; every case must leave both files byte for byte as they are
    // here.
    const QByteArray stockBefore = fileBytes(stockPath());
    const QByteArray jobBefore = fileBytes(dir.filePath("data/JOB.dbf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case removed its journal, so each case starts from its own journal alone.
        writeBytes(journal(), c.journal);
        const QStringList told = settleAll();
        // Exactly one message per start: the mismatch is told once and nothing else is pending.
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Plik %1 opisuje przerwaną operację: ").arg(shown))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("(%1). Plik mógł pochodzić z innego folderu programu; niczego nie zmieniono. "
                                                    "Plik został usunięty.")
                                         .arg(c.why)))
            << told[0].toStdString();
        EXPECT_EQ(fileBytes(stockPath()), stockBefore);
        EXPECT_EQ(fileBytes(dir.filePath("data/JOB.dbf")), jobBefore);
        // Removing the journal keeps the same mismatch from being told at every start.
        EXPECT_FALSE(QFileInfo::exists(journal()));
    }
}

// A folder in the journal's place can be neither read nor replaced. Each start reports it and
// leaves it, and a move, which cannot record its journal, is refused with the same text and writes
// nothing. The test runs with the folder empty and with a file in it.
TEST_F(StockMoveTest, AJournalThatIsAFolderIsNamedAsOneAtEveryStartAndStopsMoves)
{
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
        // mkpath creates a directory under the journal file's name.
        QDir().mkpath(journal());
        if (!empty)
            writeBytes(journal() + "/notatka.txt", "x");
        const QString told = QStringLiteral("W miejscu pliku %1 jest folder. Program go nie usuwa; dopóki tam jest, nie można "
                                            "pobierać i zwracać materiałów, przyjmować ich z zamówień, dodawać robót i "
                                            "dokumentów firmy, zmieniać nazw robót i dokumentów ani przesuwać wpisów. Usuń "
                                            "ten folder lub zmień jego nazwę.")
                                 .arg(QDir::toNativeSeparators(journal()));
        // Two starts in a row give the same message, since the program never removes the folder.
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(settleAll(), QStringList{told});
            EXPECT_TRUE(QFileInfo(journal()).isDir());
        }
        // A move cannot be recorded, so it is not made.
        Dataset stock, job;
        stock.setFilePath(stockPath());
        stock.open();
        job.setFilePath(dir.filePath("data/JOB.dbf"));
        job.open();
        const QByteArray before = fileBytes(stockPath());
        try {
            // The move must throw before the stock is written; the checks below compare the stock
            // bytes and find the job table still empty.
            StockLedger(stock).move(stockMoveOn(job, StockMove::Row::Append, QStringLiteral("pobranie"),
                                                {{QStringLiteral("_klucz"), kStockKey}}),
                                    readDecimal("1"));
            ADD_FAILURE() << "the move was made";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), told);
        }
        EXPECT_EQ(fileBytes(stockPath()), before);
        EXPECT_TRUE(tableRows(dir.filePath("data/JOB.dbf")).isEmpty());
        // Removed so that the next loop pass and the fixture start without it.
        QDir(journal()).removeRecursively();
    }
}

// The child: a start's settling of the journal, ended at the parent's step.
TEST(CrashChild, SettleAtStart)
{
    // Empty unless the parent test launched this process with a folder, so a plain run of the
    // suite skips it.
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by StockMoveTest.AStartKilledWhilePuttingTheStockBackTellsAtTheNextStart";
    setProgramDir(dir);
    // The step to crash at comes from the parent; the child runs a start's settling and dies at
    // that file step.
    faults::crashAtParentsStep();
    settleAll();
    // Reached only when the crash never fired, that is, when the parent asked for one step past
    // the last.
    fileops::setFaultHook({});
}

// A start is killed at each file step of settling the journal in turn. Every run must leave the
// stock at 5,5 and no journal files. The next start tells the message if the killed one had not
// yet told it, and a third start tells nothing.
TEST_F(StockMoveTest, AStartKilledWhilePuttingTheStockBackTellsAtTheNextStart)
{
    writeJournal(QStringLiteral("pobranie 2 szt. materiału do roboty „JOB”"));
    const QString told = QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: pobranie 2 szt. "
                                        "materiału do roboty „JOB”. Nie została dokończona: ilość tego materiału w magazynie "
                                        "przywrócono do 5,5. Operację można wykonać ponownie.");
    QTemporaryDir root;
    // Copies the fixture's tables and journal into a fresh folder, so each crash run starts from
    // the same unsettled state.
    const auto copyProgram = [this](const QString& to) {
        for (const QString& sub : {QStringLiteral("datafile"), QStringLiteral("data")})
            faults::copyFolderFiles(dir.filePath(sub), to + "/" + sub);
    };
    // The clean start: its file steps, and after which of them it told.
    int steps = 0, toldAfter = -1;
    {
        const QString counted = root.filePath("count");
        copyProgram(counted);
        setProgramDir(counted);
        // StepRecorder counts the file steps made while it lives, giving the number of crash
        // points to try.
        faults::StepRecorder rec;
        QStringList seen;
        recoverInterruptedChanges([&](const QString& t) {
            // The step count when the message is handed over. Crashes at or before this step
            // happen before the user could see the message.
            toldAfter = rec.count();
            seen << t;
        });
        steps = rec.count();
        EXPECT_EQ(seen, QStringList{told});
    }
    // At least one file step comes before the message, so some crash run dies before telling.
    ASSERT_GT(toldAfter, 0);
    // n runs to steps + 1. The last run crashes nowhere and must exit with 0, which shows the
    // child itself completes.
    for (int n = 1; n <= steps + 1; ++n) {
        SCOPED_TRACE(n);
        const QString folder = root.filePath(QString::number(n));
        copyProgram(folder);
        // kCrashExit is expected for a crash inside the settling, and 0 only when n lies past the
        // last step.
        ASSERT_EQ(faults::runCrashingChild(QStringLiteral("CrashChild.SettleAtStart"), n, folder), n <= steps ? faults::kCrashExit : 0);
        setProgramDir(folder);
        const QStringList next = settleAll();
        // A start killed before telling leaves the message for the next one, so the user still
        // learns the move was undone.
        if (n <= toldAfter)
            EXPECT_EQ(next, QStringList{told});  // not shown yet: the next start tells
        else
            EXPECT_TRUE(next.isEmpty() || next == QStringList{told});
        EXPECT_EQ(tableRows(folder + "/datafile/materiały.dbf")[0].toObject()[QStringLiteral("_ilosc")].toString(),
                  QStringLiteral("5,5"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/datafile/ruch.ini"));
        // Neither journal file may remain, whichever step the crash hit.
        EXPECT_FALSE(QFileInfo::exists(folder + "/datafile/ruch_cofanie.ini"));
        // A third start finds nothing left to settle.
        EXPECT_EQ(settleAll(), QStringList{});
    }
    // Points the program back at the fixture's folder for whatever runs next.
    setProgramDir(dir.path());
}
