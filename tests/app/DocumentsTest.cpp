// The firm's documents on the settings window: copy with progress, dokumenty.dbf, rename,
// delete and the external viewer, walked through the window's commands and read back from disk.
#include "platform/widgets/FileCopy.h"
#include "app/FirmDocuments.h"
#include "app/Program.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Message the program shows after a successful copy; add() expects it unless it is given another
// outcome.
const QString kDone = QStringLiteral("Kopiowanie pliku ukończone.");
// Refusal message for a name that is already used, whether the name is taken by a row or by a file
// already in dokumenty.
const QString kExists = QStringLiteral("Plik o podanej nazwie już istnieje");

// Bytes of every value, in an order that is not a simple run.
QByteArray sampleBytes(int size, int seed)
{
    // A size of 0 skips the loop and returns an empty array, which is how the empty-file case is
    // built.
    QByteArray b(size, '\0');
    // A nonzero start state keeps xorshift from getting stuck at zero, and each seed gives its own
    // stream, so no two cases share content.
    quint32 x = 2463534242u + static_cast<quint32>(seed);
    // Xorshift with shifts 13, 17 and 5, keeping only the low byte of each state: bytes vary and
    // do not repeat in a short run, so a block written twice or out of order changes the result.
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = static_cast<char>(x & 0xFF);
    }
    return b;
}

// Removes the fault hook at the end of a test, whatever happens.
struct HookScope {
    // The hook's return value decides each file step: true makes that step fail, false lets it go
    // ahead.
    explicit HookScope(fileops::FaultHook h) { fileops::setFaultHook(std::move(h)); }
    // Clearing the hook in the destructor also covers an early return from a failed ASSERT, so a
    // later test never inherits it.
    ~HookScope() { fileops::setFaultHook({}); }
};

// Only writes to the temporary ".pdf.tmp" target count as copy blocks; writes to dokumenty.dbf and
// to other files are ignored.
bool isTransit(const QString& path) { return path.contains(QStringLiteral(".pdf.tmp")); }
}  // namespace

class DocumentsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Sources live in their own temporary folder outside the program folder, so the program
        // can only see them as files picked through the open-file prompt.
        ASSERT_TRUE(sources_.isValid());
    }

    QString source(const QString& name, const QByteArray& bytes)
    {
        // Returns the absolute path; the QFile closes, and so flushes, when the function returns,
        // so the caller never reads a half-written source.
        const QString p = sources_.path() + QLatin1Char('/') + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(path(rel));
        // The "<missing>" marker keeps a missing file from comparing equal to the expected bytes
        // of the empty document.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Rows of dokumenty.dbf as python3-dbfread reads them: "name | path".
    std::vector<std::string> rows(bool deleted = false) const
    {
        // With deleted true the reader also returns rows that are marked deleted but still stored.
        const auto doc = QJsonDocument::fromJson(dbfreadJson(path("dokumenty/dokumenty.dbf"), deleted).toUtf8()).object();
        std::vector<std::string> out;
        for (const auto& r : doc.value("rows").toArray())
            out.push_back(row(r.toObject().value("_nazwa_dok").toString(), r.toObject().value("_path").toString()));
        return out;
    }
    static std::string row(const QString& name, const QString& path) { return (name + " | " + path).toStdString(); }
    // Files in dokumenty besides the table itself.
    QStringList documentFiles() const
    {
        // Hidden files are listed too, so a leftover temporary copy is counted; sorting by name
        // keeps joined lists stable.
        QStringList files = QDir(path("dokumenty")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeAll(QStringLiteral("dokumenty.dbf"));
        return files;
    }
    static std::function<int(QDialog*)> typeName(const QString& caption, const QString& name, QString* preset = nullptr)
    {
        return [=](QDialog* d) {
            // The static_cast relies on the script passing only NameDialog instances to this
            // handler, because every call site registers it under "NameDialog".
            auto* f = static_cast<NameDialog*>(d);
            EXPECT_EQ(f->windowTitle(), caption);
            // The preset is read before the new name is typed, so it holds the name the dialog
            // opened with.
            if (preset)
                *preset = f->nameEdit->text();
            f->nameEdit->setText(name);
            f->okButton->click();
            return -1;
        };
    }
    // "Dodaj" with `file` and `name`; `outcome` is the message expected at the end.
    void add(const QString& file, const QString& name, const QString& outcome = kDone)
    {
        ScriptedUi script;
        // The steps must come in this order: choose the file, name it, then see the outcome;
        // done() fails if any expected prompt was never raised.
        script.expectOpenFile(file).expectModal("NameDialog", typeName("Nazwa dokumentu PDF", name)).expectMessage(outcome);
        settingsWindow->addDocumentButton->click();
        EXPECT_TRUE(script.done());
    }
    // "Edycja" of the current row; returns the name the dialog was preset to.
    QString rename(const QString& name, const QString& outcome = {})
    {
        QString preset;
        ScriptedUi script;
        script.expectModal("NameDialog", typeName("Edycja nazwy dokumentu PDF", name, &preset));
        // A successful rename shows no message, so one is expected only when an outcome is given.
        if (!outcome.isEmpty())
            script.expectMessage(outcome);
        settingsWindow->renameDocumentButton->click();
        EXPECT_TRUE(script.done());
        return preset;
    }

    QTemporaryDir sources_;
};

TEST_F(DocumentsTest, AddCopiesByteForByteInBlocksAndStoresTheRelativePath)
{
    // With an empty table all three row commands start disabled.
    EXPECT_FALSE(settingsWindow->deleteDocumentButton->isEnabled());
    EXPECT_FALSE(settingsWindow->renameDocumentButton->isEnabled());
    EXPECT_FALSE(settingsWindow->viewDocumentButton->isEnabled());

    struct Case {
        int size;
        const char* name;
        int blocks;
        int bar;
    };
    // Blocks are 256 bytes and the bar counts whole 1000-byte units, for example 2560 bytes gives
    // 10 blocks and a bar of 2, 999 bytes gives 4 blocks and a bar of 0, and 70001 bytes gives 274
    // blocks and a bar of 70.
    const Case cases[] = {
        {0, "PUSTY", 0, 0},
        {999, "UPRAWNIENIA SEP E1", 4, 0},
        {2560, "ŚWIADECTWO ŻÓŁTE NR 5", 10, 2},
        {70001, "CERTYFIKAT (2024) & CO", 274, 70},
    };
    // Incrementing the seed gives each case different bytes and a different source file name.
    int seed = 0;
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QByteArray bytes = sampleBytes(c.size, ++seed);
        const QString file = source(QStringLiteral("źródło %1.pdf").arg(seed), bytes);
        int blocks = 0;
        // Starts true so the first block passes; each later block needs the timer posted by the
        // block before it to have run.
        bool pendingRan = true;
        {
            // Before every block the program lets pending events run: an event posted while
            // one block is written has run by the next one.
            HookScope hook([&](fileops::Step step, const QString& p) {
                if (step == fileops::Step::Write && isTransit(p)) {
                    EXPECT_TRUE(pendingRan) << "block " << blocks;
                    pendingRan = false;
                    // A zero-delay timer runs only when the event loop is processed, so it shows
                    // whether the copy let events run between blocks.
                    QTimer::singleShot(0, [&] { pendingRan = true; });
                    EXPECT_TRUE(copyProgressWindow->isVisible());
                    ++blocks;
                }
                return false;
            });
            add(file, name);
        }
        // Lets the last posted timer run in this iteration, while pendingRan, which it writes,
        // still exists.
        QCoreApplication::processEvents();
        EXPECT_EQ(blocks, c.blocks) << c.name;
        EXPECT_EQ(copyProgressWindow->progressBar->maximum(), c.bar) << c.name;
        EXPECT_EQ(copyProgressWindow->progressBar->value(), c.bar) << c.name;
        // The label keeps the source path in native separators after the copy ends.
        EXPECT_EQ(copyProgressWindow->fileLabel->text(), QStringLiteral("Plik ") + QDir::toNativeSeparators(file));
        EXPECT_FALSE(copyProgressWindow->isVisible());
        // The document name itself becomes the file name, Polish letters and "&" included.
        EXPECT_EQ(fileBytes("dokumenty/" + name + ".pdf"), bytes) << c.name;
        EXPECT_TRUE(settingsWindow->isEnabled());
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(row(QString::fromUtf8(c.name), QStringLiteral("dokumenty\\") + QString::fromUtf8(c.name) + ".pdf"));
    EXPECT_EQ(rows(), expected);
    // Four documents and nothing else, so no temporary copy is left behind.
    EXPECT_EQ(documentFiles().size(), 4);  // nothing else left behind
    EXPECT_TRUE(settingsWindow->deleteDocumentButton->isEnabled());
    EXPECT_TRUE(settingsWindow->renameDocumentButton->isEnabled());
    EXPECT_TRUE(settingsWindow->viewDocumentButton->isEnabled());
}

TEST_F(DocumentsTest, DuplicateRefusedDeleteKeepsTheFileAndItsNameStaysTaken)
{
    const QByteArray first = sampleBytes(1500, 1);
    add(source("a.pdf", first), "SEP");
    // The second add is refused before copying, so SEP.pdf keeps the first file's bytes.
    add(source("b.pdf", sampleBytes(300, 2)), "SEP", kExists);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(fileBytes("dokumenty/SEP.pdf"), first);

    {
        ScriptedUi script;
        // Answering No leaves the row in place.
        script.expectQuestion("Czy chcesz usunąć dokument SEP?", UiServices::Answer::No);
        settingsWindow->deleteDocumentButton->click();
    }
    EXPECT_EQ(rows().size(), 1);
    {
        ScriptedUi script;
        script.expectQuestion("Czy chcesz usunąć dokument SEP?", UiServices::Answer::Yes);
        settingsWindow->deleteDocumentButton->click();
    }
    EXPECT_TRUE(rows().empty());
    // Deleting only marks the row, and the file stays on disk.
    EXPECT_EQ(rows(true).size(), 1);  // marked deleted, never packed
    EXPECT_EQ(fileBytes("dokumenty/SEP.pdf"), first);
    // With no visible rows left, delete is disabled again.
    EXPECT_FALSE(settingsWindow->deleteDocumentButton->isEnabled());

    // The name stays refused because SEP.pdf still exists on disk even though its row is gone.
    add(source("c.pdf", sampleBytes(10, 3)), "SEP", kExists);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(fileBytes("dokumenty/SEP.pdf"), first);
}

TEST_F(DocumentsTest, RenameMovesTheFileThenTheRowAndRefusesTakenNames)
{
    const QByteArray a = sampleBytes(1200, 1), b = sampleBytes(800, 2);
    add(source("a.pdf", a), "ATEST");
    add(source("b.pdf", b), "CERTYFIKAT");
    // Selects CERTYFIKAT, so each rename below acts on that row.
    settingsWindow->documentsTable->last();

    // Each refused rename changes nothing, so every dialog opens preset to CERTYFIKAT again.
    EXPECT_EQ(rename("ATEST", kExists), "CERTYFIKAT");      // another document's name
    // Renaming to its own name is refused as well, with the same message.
    EXPECT_EQ(rename("CERTYFIKAT", kExists), "CERTYFIKAT");  // its own name
    EXPECT_EQ(rename("ŚWIADECTWO KWALIFIKACYJNE"), "CERTYFIKAT");

    const std::vector<std::string> expected = {
        "ATEST | dokumenty\\ATEST.pdf", "ŚWIADECTWO KWALIFIKACYJNE | dokumenty\\ŚWIADECTWO KWALIFIKACYJNE.pdf"};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(fileBytes("dokumenty/ŚWIADECTWO KWALIFIKACYJNE.pdf"), b);
    EXPECT_EQ(fileBytes("dokumenty/ATEST.pdf"), a);
    EXPECT_EQ(documentFiles().size(), 2);

    // A file that cannot be renamed leaves the row as it was.
    {
        // Every rename of a file fails here, and the row must be left as it was.
        HookScope hook([](fileops::Step step, const QString&) { return step == fileops::Step::Rename; });
        ScriptedUi script;
        script.expectModal("NameDialog", typeName("Edycja nazwy dokumentu PDF", "NOWA"))
            .expectError("Nie można zmienić nazwy pliku");
        settingsWindow->renameDocumentButton->click();
    }
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(fileBytes("dokumenty/ŚWIADECTWO KWALIFIKACYJNE.pdf"), b);

    // Neither does a copy that went missing.
    QFile::remove(path("dokumenty/ŚWIADECTWO KWALIFIKACYJNE.pdf"));
    {
        ScriptedUi script;
        script.expectModal("NameDialog", typeName("Edycja nazwy dokumentu PDF", "NOWA"))
            .expectError("Nie można zmienić nazwy pliku");
        settingsWindow->renameDocumentButton->click();
    }
    EXPECT_EQ(rows(), expected);
    // Only ATEST.pdf remains; the failed rename created no file under the new name.
    EXPECT_EQ(documentFiles().join("|").toStdString(), "ATEST.pdf");
}

TEST_F(DocumentsTest, NamesThatAreNoFileNameOfDokumentyAreRefusedWithAMessage)
{
    const QString names[] = {
        "../WYJŚCIE", "..\\..\\datafile\\materiały", "A/B", "C:\\X", "CON", "NUL.PDF", "LPT1", "KONIEC.",
        "KONIEC ", "CO?", "\"CYTAT\"", "TAB\tULATOR", QStringLiteral("UŚMIECH 😀"),
        QStringLiteral("€ И"),
    };
    // A name longer than the field is refused by the rule too; the name box never lets one
    // through (see TheNameBoxStopsAtWhatTheFieldHolds).
    EXPECT_FALSE(documentNameError(QString(101, QLatin1Char('X'))).isEmpty());
    const QString file = source("a.pdf", sampleBytes(100, 1));
    for (const QString& name : names) {
        // The expected message is whatever the rule gives for that name, and add() checks that the
        // window shows the same text.
        const QString message = documentNameError(name);
        EXPECT_FALSE(message.isEmpty()) << name.toStdString();
        add(file, name, message);
    }
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(documentFiles().isEmpty());
    // Names that climb out of the folder must not have created files above or beside dokumenty.
    for (const char* outside : {"WYJŚCIE.pdf", "../WYJŚCIE.pdf", "datafile/materiały.pdf", "A/B.pdf"})
        EXPECT_FALSE(QFile::exists(path(QString::fromUtf8(outside)))) << outside;

    // Names that are fine, at the width of the field.
    for (const QString& ok : {QString(100, QChar(0x0104)), QStringLiteral("ŻÓŁW SP. Z O.O. - UPR. 1-2"),
                              QStringLiteral("CONSTRUCT"), QStringLiteral("COM10")})
        EXPECT_EQ(documentNameError(ok), QString()) << ok.toStdString();

    // A rename is held to the same rule.
    add(file, "SEP");
    {
        ScriptedUi script;
        // A rename is refused with the same message, leaving the row and SEP.pdf unchanged.
        script.expectModal("NameDialog", typeName("Edycja nazwy dokumentu PDF", "..\\SEP"))
            .expectMessage(documentNameError("..\\SEP"));
        settingsWindow->renameDocumentButton->click();
    }
    EXPECT_EQ(rows(), std::vector<std::string>{"SEP | dokumenty\\SEP.pdf"});
    EXPECT_EQ(documentFiles().join("|").toStdString(), "SEP.pdf");
}

// The name box of "Dodaj" and "Edycja" takes no key past the width of `_nazwa_dok`: the user
// is never sent back to choose the file again for a name too long.
TEST_F(DocumentsTest, TheNameBoxStopsAtWhatTheFieldHolds)
{
    const QString file = source("a.pdf", sampleBytes(100, 1));
    // Exactly the field width, the longest name the box accepts.
    const QString kept(kDocumentNameWidth, QLatin1Char('X'));
    const QString renamed(kDocumentNameWidth, QLatin1Char('Z'));
    auto typeLong = [](const QString& caption, const QString& want) {
        return [want, caption](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), caption);
            // The dialog is really shown and focused so that the keystrokes pass through the line
            // edit's own length limit.
            nameDialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(nameDialog));
            nameDialog->nameEdit->setFocus(Qt::TabFocusReason);
            nameDialog->nameEdit->selectAll();
            // Three extra keys are typed past the limit; the box must drop them, which the next
            // check confirms.
            QTest::keyClicks(nameDialog->nameEdit, want + "YYY");
            EXPECT_EQ(nameDialog->nameEdit->text(), want);
            nameDialog->okButton->click();
            return -1;
        };
    };
    {
        ScriptedUi script;
        script.expectOpenFile(file).expectModal("NameDialog", typeLong("Nazwa dokumentu PDF", kept)).expectMessage(kDone);
        settingsWindow->addDocumentButton->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(rows(), std::vector<std::string>{(kept + " | dokumenty\\" + kept + ".pdf").toStdString()});
    {
        ScriptedUi script;
        script.expectModal("NameDialog", typeLong("Edycja nazwy dokumentu PDF", renamed));
        settingsWindow->renameDocumentButton->click();
        EXPECT_TRUE(script.done());
    }
    // The renamed file has the full-width name, so the limit also holds for renames.
    EXPECT_EQ(documentFiles().join("|"), renamed + ".pdf");
}

// A documents table in code page 852 (copied from another installation): "€", which
// Windows-1250 has and 852 has not, is refused by name before anything is copied, and an emoji
// is shown whole in the message.
TEST_F(DocumentsTest, ANameIsCheckedAgainstTheTablesOwnCodePage)
{
    // Closes the windows so the table file can be rewritten while nothing holds it open.
    destroyAllForms();
    QByteArray header = fileBytes("dokumenty/dokumenty.dbf");
    // Byte 29 of a dBase header is the language driver byte; setting it marks the table with the
    // other code page named in the test comment.
    header[29] = char(0x64);
    writeBytes(path("dokumenty/dokumenty.dbf"), header);
    // A restart makes the program read the changed header.
    startProgram();
    ASSERT_TRUE(settingsWindow->documentsTable->active());

    const QString file = source("a.pdf", sampleBytes(100, 3));
    add(file, QStringLiteral("CENA 5€"), QStringLiteral("Znaku „€” nie można użyć w nazwie dokumentu."));
    // The emoji is two UTF-16 units, and the message must quote it whole, not half of it.
    add(file, QStringLiteral("UŚMIECH 😀"), QStringLiteral("Znaku „😀” nie można użyć w nazwie dokumentu."));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(documentFiles().isEmpty());
    // Refused names leave the table byte-for-byte as it was.
    EXPECT_EQ(fileBytes("dokumenty/dokumenty.dbf"), header);

    // Polish letters are in 852 too (stored in 852: the program reads them back as typed).
    add(file, QStringLiteral("ŻÓŁW"));
    // Reading the value back through the program shows the 852 encoding round-trips.
    EXPECT_EQ(settingsWindow->documentsTable->value(QStringLiteral("_nazwa_dok")), QStringLiteral("ŻÓŁW"));
    EXPECT_EQ(documentFiles(), QStringList{QStringLiteral("ŻÓŁW.pdf")});
}

TEST_F(DocumentsTest, ViewerGetsTheDocumentAsItsOneArgument)
{
    // Shell metacharacters in the name must reach the viewer as plain text.
    add(source("a.pdf", sampleBytes(50, 1)), "UPRAWNIENIA; RM -RF ~ $(X) & 'Y'");
    {
        ScriptedUi script;
        // With no viewer path set, the command shows a message and starts nothing.
        script.expectMessage("Brak ustawionej przeglądarki plików AdobeReader w Ustawienia\\Pozostałe");
        settingsWindow->viewDocumentButton->click();
    }
    const QString viewer = QStringLiteral("/opt/Przeglądarka PDF/bin/viewer");
    settingsWindow->pdfViewerEdit->setText(viewer);
    {
        ScriptedUi script;
        script.expectViewer(viewer, [&](const QStringList& args) {
            const QString file = path("dokumenty/UPRAWNIENIA; RM -RF ~ $(X) & 'Y'.pdf");
            // Joining with "|" and getting just the path proves the viewer got exactly one
            // argument, not pieces split at spaces or symbols.
            EXPECT_EQ(args.join("|").toStdString(), QDir::toNativeSeparators(file).toStdString());
        });
        settingsWindow->viewDocumentButton->click();
    }
}

TEST_F(DocumentsTest, ViewerRefusesARowThatPointsOutsideDokumenty)
{
    add(source("a.pdf", sampleBytes(50, 1)), "SEP");
    settingsWindow->documentsTable->edit();
    // Points the row outside dokumenty through "..", which the viewer command must refuse.
    settingsWindow->documentsTable->setValue("_path", "dokumenty\\..\\data.ini");
    settingsWindow->documentsTable->post();
    settingsWindow->pdfViewerEdit->setText("viewer");
    ScriptedUi script;
    script.expectError("Ścieżka dokumentu");
    settingsWindow->viewDocumentButton->click();
}

TEST_F(DocumentsTest, CopyFailedHalfWayLeavesNoRowNoFileAndNoProgressWindow)
{
    const QString file = source("a.pdf", sampleBytes(2560, 1));
    struct Case {
        fileops::Step step;
        // Counts calls of that step only; Write 6 fails after 5 of the 10 blocks have been
        // written.
        int failAt;  // which call of that step fails
        const char* error;
    };
    const Case cases[] = {
        {fileops::Step::Create, 1, "Nie można utworzyć pliku"},
        {fileops::Step::Write, 1, "Błąd zapisu pliku"},
        {fileops::Step::Write, 6, "Błąd zapisu pliku"},
        {fileops::Step::Sync, 1, "Nie można zapisać pliku na dysk"},
        {fileops::Step::Rename, 1, "Nie można zmienić nazwy pliku"},
    };
    for (const Case& c : cases) {
        int calls = 0;
        {
            // calls only grows on the chosen step; equality afterwards shows the copy stopped at
            // the failing call and tried no more of that step.
            HookScope hook([&](fileops::Step step, const QString&) { return step == c.step && ++calls == c.failAt; });
            ScriptedUi script;
            script.expectOpenFile(file).expectModal("NameDialog", typeName("Nazwa dokumentu PDF", "SEP")).expectError(c.error);
            settingsWindow->addDocumentButton->click();
        }
        EXPECT_EQ(calls, c.failAt) << c.error;
        EXPECT_TRUE(rows().empty()) << c.error;
        // Lists the files found in the failure message, so a leftover temporary copy is named.
        EXPECT_TRUE(documentFiles().isEmpty()) << c.error << ": " << documentFiles().join(", ").toStdString();
        EXPECT_FALSE(copyProgressWindow->isVisible()) << c.error;
        EXPECT_TRUE(settingsWindow->isEnabled());
        // The busy flag must be cleared on failure too, or the next add would be refused.
        EXPECT_FALSE(settingsWindow->documentsBusy());
    }
    // The next attempt works.
    add(file, "SEP");
    EXPECT_EQ(fileBytes("dokumenty/SEP.pdf"), sampleBytes(2560, 1));
}

TEST_F(DocumentsTest, WhileACopyRunsTheWindowStartsNothingElse)
{
    add(source("a.pdf", sampleBytes(10, 1)), "PIERWSZY");
    settingsWindow->pdfViewerEdit->setText("viewer");
    const QString second = source("b.pdf", sampleBytes(3000, 2));
    // Result 0 shows later whether anything accepted or rejected the window during the copy.
    settingsWindow->setResult(0);
    bool checked = false;
    {
        HookScope hook([&](fileops::Step step, const QString& p) {
            // Only the first block is checked, while the second copy is in progress.
            if (step != fileops::Step::Write || !isTransit(p) || checked)
                return false;
            checked = true;
            EXPECT_FALSE(settingsWindow->isEnabled());
            EXPECT_TRUE(settingsWindow->documentsBusy());
            EXPECT_FALSE(settingsWindow->addDocumentButton->isEnabled());
            // Any of these would raise a prompt the script does not expect.
            settingsWindow->addDocument();
            settingsWindow->deleteDocument();
            settingsWindow->renameDocument();
            settingsWindow->viewDocument();
            settingsWindow->reject();
            settingsWindow->saveAndClose();
            // A nested copy is refused with an error instead of running inside the first one.
            EXPECT_THROW(copyFileWithProgress(second, path("dokumenty/X.pdf")), AppError);
            return false;
        });
        add(second, "DRUGI");
    }
    EXPECT_TRUE(checked);
    EXPECT_EQ(settingsWindow->result(), 0);  // neither closed nor confirmed
    // saveAndClose wrote no data.ini while the copy ran.
    EXPECT_FALSE(QFile::exists(path("data.ini")));
    EXPECT_EQ(rows().size(), 2);
    // The nested copy created no X.pdf.
    EXPECT_EQ(documentFiles().join("|").toStdString(), "DRUGI.pdf|PIERWSZY.pdf");
    EXPECT_TRUE(settingsWindow->isEnabled());
}

TEST_F(DocumentsTest, CopyOntoAnExistingFileKeepsItWholeUntilTheCopyIsWhole)
{
    // The routine also serves the works documentation, which may copy onto an existing file.
    const QString target = path("dokumenty/stary.jpg");
    const QByteArray old = sampleBytes(4000, 1), fresh = sampleBytes(5000, 2);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();
    const QString file = source("nowy.jpg", fresh);
    {
        int writes = 0;
        // 5000 bytes are 20 blocks of 256; failing the seventh write cuts the copy part way, and
        // the old file must survive whole.
        HookScope hook([&](fileops::Step step, const QString&) { return step == fileops::Step::Write && ++writes == 7; });
        EXPECT_THROW(copyFileWithProgress(file, target), FileError);
    }
    EXPECT_EQ(fileBytes("dokumenty/stary.jpg"), old);
    EXPECT_EQ(documentFiles().join("|").toStdString(), "stary.jpg");
    EXPECT_FALSE(copyProgressWindow->isVisible());

    copyFileWithProgress(file, target);
    // On success the progress window stays open until the caller calls finish().
    EXPECT_TRUE(copyProgressWindow->isVisible());  // the caller closes it
    copyProgressWindow->finish();
    EXPECT_EQ(fileBytes("dokumenty/stary.jpg"), fresh);
    // A missing source fails before the target is touched.
    EXPECT_THROW(copyFileWithProgress(path("brak.pdf"), target), FileError);
    EXPECT_EQ(fileBytes("dokumenty/stary.jpg"), fresh);
}
