/*
 * Tests of the works documentation window driven through the application's windows on a fresh
 * program folder. Each test queues the dialogs, messages and questions it expects on a
 * `ScriptedUi` before clicking the button that raises them. The results are read back from the
 * register table "dokumentacja.dbf", from each documentation's list table and from the image files
 * beside it. The fault tests first count a command's file steps with `faults::StepRecorder` when
 * nothing fails. They then fail each step in turn with `faults::FailStep` and check that no list
 * row is left without its file.
 */
#include "app/MainWindow.h"
#include "app/JobsWindow.h"
#include "platform/data/Counters.h"
#include "platform/widgets/DbGrid.h"
#include "masterdata/RegisterTestUtil.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "platform/widgets/FolderChooser.h"
#include "support/data/Faults.h"
#include "support/ScriptedUi.h"
#include "techdocs/ImageViewer.h"
#include "techdocs/WorksDocumentationWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
QString year() { return QString::number(QDate::currentDate().year()); }
// Documentation numbers carry the current year: num(2) is "DE2-" followed by that year.
QString num(int n) { return QStringLiteral("DE%1-%2").arg(n).arg(year()); }

// The parent folders are created first. The image is filled with `color`, and its top-left quarter
// is painted yellow so it is not a single colour.
QString makeJpg(const QString& path, QSize size, QColor color = Qt::darkGreen)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size / 2), Qt::yellow);
    p.end();
    EXPECT_TRUE(img.save(path, "JPG"));
    return path;
}

// The `_doc_name` values in the table's row order.
QStringList docNames(const QString& dbf)
{
    QStringList out;
    for (const auto& r : tableRows(dbf))
        out << r.toObject()["_doc_name"].toString();
    return out;
}
}  // namespace

class DocumentationTest : public AppTest {
protected:
    QString dok(const QString& rel) const { return path(QStringLiteral("dokumentacja/") + rel); }
    // Each documentation has a folder named by its number, holding a list table of the same name,
    // e.g. "DE1-<year>/DE1-<year>.dbf".
    QString listFile(int n) const { return dok(num(n) + "/" + num(n) + ".dbf"); }

    void addJob(const QString& client, const QString& job)
    {
        // The client and job are set inside the write, so the jobs list gets one row with both
        // values.
        jobsWindow->writeRow(true, [&] {
            jobsWindow->listTable->setValue("_naz_klien", client);
            jobsWindow->listTable->setValue("_naz_rob", job);
        });
    }
    void expectJobChosen(ScriptedUi& ui, int row)
    {
        // The jobs window opens modally; the scripted step moves its list to `row` and accepts,
        // which picks that job.
        ui.expectModal("JobsWindow", [row](QDialog* d) {
            jobsWindow->listTable->moveTo(row);
            return acceptDialog(d);
        });
    }
    void expectName(ScriptedUi& ui, const QString& name)
    {
        ui.expectModal("NameDialog", [name](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nazwa dokumentu");
            nameDialog->nameEdit->setText(name);
            return pressOk(d);
        });
    }
    void expectFolder(ScriptedUi& ui, const QString& folder)
    {
        ui.expectModal("FolderChooser", [folder](QDialog* d) {
            // The folder chooser must open with an empty path before the test types one.
            EXPECT_TRUE(folderChooser->folderEdit->text().isEmpty());
            folderChooser->folderEdit->setText(folder);
            return pressOk(d);
        });
    }
    // Every row of the open list has its image file beside it.
    void expectEveryRowHasItsFile()
    {
        // With no list open there are no rows to check.
        if (!worksDocumentationWindow->documentOpen())
            return;
        for (const auto& r : tableRows(worksDocumentationWindow->linesTable->filePath())) {
            const auto o = r.toObject();
            // A row's image is expected at "<_numer>/<_doc_name>.jpg" under the documentation
            // folder.
            EXPECT_TRUE(QFileInfo::exists(dok(o["_numer"].toString() + "/" + o["_doc_name"].toString() + ".jpg")))
                << o["_doc_name"].toString().toStdString();
        }
    }
};

TEST_F(DocumentationTest, WalkCreateAddImportRenameDeleteShowZoomPrintAndDelete)
{
    addJob("JAN KOWALSKI", "DOM");
    addJob("ANNA NOWAK", "GARAŻ");
    ScriptedUi ui;
    // Printing in this test goes to a PDF file that pdfimages reads later.
    ui.usePdfPrinter(path("wydruk.pdf"));

    // Two documentations for the same job: DE1 and DE2 of this year, each with its folder and list.
    for (int n : {1, 2}) {
        // Both rounds pick jobs row 0, so both documentations belong to JAN KOWALSKI / DOM.
        expectJobChosen(ui, 0);
        worksDocumentationWindow->newDocumentationButton->click();
        ASSERT_TRUE(QFileInfo::exists(listFile(n))) << n;
        EXPECT_TRUE(worksDocumentationWindow->documentOpen());
        EXPECT_EQ(worksDocumentationWindow->document->number(), num(n));
        EXPECT_TRUE(worksDocumentationWindow->addDocumentButton->isEnabled());
    }
    const QJsonArray reg = tableRows(dok("dokumentacja.dbf"));
    ASSERT_EQ(reg.size(), 2);
    // Row 1 of the register is DE2, the second documentation made.
    EXPECT_EQ(reg[1].toObject()["_numer"].toString(), num(2));
    EXPECT_EQ(reg[1].toObject()["_nazwa_inw"].toString(), "JAN KOWALSKI");
    EXPECT_EQ(reg[1].toObject()["_naz_rob"].toString(), "DOM");
    // After two documentations the DN counter stands at 2 for the current year.
    const CounterValues counter = readCounter(dok("dn.ini"), "DN");
    EXPECT_EQ(counter.no, 2);
    EXPECT_EQ(counter.year, QDate::currentDate().year());

    // One image under a typed name.
    const QString photo = makeJpg(path("zdjecia/foto.jpg"), {640, 480});
    ui.expectOpenPicture(photo);
    expectName(ui, "ZDJĘCIE 1");
    ui.expectMessage("Kopiowanie pliku ukończone.");
    worksDocumentationWindow->addDocumentButton->click();
    // The copy must be byte for byte the source, stored under the typed name with ".jpg".
    EXPECT_EQ(fileBytes(dok(num(2) + "/ZDJĘCIE 1.jpg")), fileBytes(photo));
    EXPECT_EQ(docNames(listFile(2)), QStringList({"ZDJĘCIE 1"}));
    EXPECT_EQ(tableRows(listFile(2))[0].toObject()["_numer"].toString(), num(2));
    // The same name again changes nothing.
    ui.expectOpenPicture(photo);
    expectName(ui, "ZDJĘCIE 1");
    ui.expectMessage("Plik o podanej nazwie już istnieje");
    worksDocumentationWindow->addDocumentButton->click();
    EXPECT_EQ(docNames(listFile(2)), QStringList({"ZDJĘCIE 1"}));

    // A folder: JPG files in any letter case, in name order, stored as <name>.jpg.
    makeJpg(path("import/a.jpg"), {32, 32});
    makeJpg(path("import/B.JPG"), {32, 32});
    // The PNG is not imported, so the progress maximum is 2, one for each JPG.
    makeJpg(path("import/x.png"), {32, 32});
    expectFolder(ui, path("import"));
    ui.expectMessage("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
    worksDocumentationWindow->addFolderButton->click();
    EXPECT_EQ(copyProgressWindow->progressBar->maximum(), 2);
    EXPECT_FALSE(copyProgressWindow->isVisible());
    // "a" comes before "B" even though 'B' sorts before 'a' in ASCII, so name order here ignores
    // letter case.
    EXPECT_EQ(docNames(listFile(2)), QStringList({"ZDJĘCIE 1", "a", "B"}));
    EXPECT_TRUE(QFileInfo::exists(dok(num(2) + "/a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dok(num(2) + "/B.jpg")));
    // Import copies files; the source folder keeps them.
    EXPECT_TRUE(QFileInfo::exists(path("import/B.JPG")));  // the source stays

    // Rename: the file and the row; an existing name is refused.
    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "a"));
    expectName(ui, "PLAN");
    worksDocumentationWindow->renameDocumentButton->click();
    EXPECT_TRUE(QFileInfo::exists(dok(num(2) + "/PLAN.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dok(num(2) + "/a.jpg")));
    // B renamed to PLAN, the name "a" just took, is refused, and B keeps its name.
    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "B"));
    expectName(ui, "PLAN");
    ui.expectMessage("Plik o podanej nazwie już istnieje");
    worksDocumentationWindow->renameDocumentButton->click();
    EXPECT_EQ(docNames(listFile(2)), QStringList({"ZDJĘCIE 1", "PLAN", "B"}));

    // Delete a document: the row goes, the image stays on disk.
    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "PLAN"));
    ui.expectQuestion("Czy chcesz usunąć dokument PLAN?", UiServices::Answer::Yes);
    worksDocumentationWindow->deleteDocumentButton->click();
    EXPECT_EQ(docNames(listFile(2)), QStringList({"ZDJĘCIE 1", "B"}));
    // Deleting a document removes only its row; PLAN.jpg stays in the folder.
    EXPECT_TRUE(QFileInfo::exists(dok(num(2) + "/PLAN.jpg")));

    // Show, zoom, print.
    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "ZDJĘCIE 1"));
    worksDocumentationWindow->lineDoubleClicked();
    // A picture is first shown at its own size, 640×480.
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(640, 480));
    EXPECT_TRUE(worksDocumentationWindow->zoomInButton->isEnabled());
    EXPECT_TRUE(worksDocumentationWindow->zoomOutButton->isEnabled());
    EXPECT_TRUE(worksDocumentationWindow->printerSetupButton->isEnabled());
    EXPECT_FALSE(worksDocumentationWindow->printButton->isEnabled());
    worksDocumentationWindow->zoomInButton->click();
    // One zoom step in multiplies the size by 1.1: 640·1.1 = 704 and 480·1.1 = 528.
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(704, 528));
    EXPECT_TRUE(worksDocumentationWindow->printButton->isEnabled());
    worksDocumentationWindow->printButton->click();
    const QString images = runTool("pdfimages", {"-list", path("wydruk.pdf")});
    // pdfimages -list prints each image's width and height as columns, so "704 528" shows the
    // image went to the PDF at its zoomed size.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s704\\s+528\\s"))) << images.toStdString();
    // A printer on which it does not fit disables printing.
    ui.expectPrinterDialog(UiServices::Answer::Yes, [](QPrinter& p) { p.setResolution(72); });
    worksDocumentationWindow->printerSetupButton->click();
    EXPECT_FALSE(worksDocumentationWindow->printButton->isEnabled());
    ui.expectPrinterDialog(UiServices::Answer::Yes, [](QPrinter& p) { p.setResolution(1200); });
    worksDocumentationWindow->printerSetupButton->click();
    EXPECT_TRUE(worksDocumentationWindow->printButton->isEnabled());

    // Another register row: the list closes.
    worksDocumentationWindow->registerTable->first();
    EXPECT_FALSE(worksDocumentationWindow->documentOpen());
    EXPECT_EQ(worksDocumentationWindow->linesGrid->model()->rowCount(), 0);
    EXPECT_FALSE(worksDocumentationWindow->addDocumentButton->isEnabled());
    EXPECT_FALSE(worksDocumentationWindow->deleteDocumentButton->isEnabled());

    // Delete the documentation of the current row.
    ui.expectQuestion("Czy chcesz usunąć dokumentację dla JAN KOWALSKI DOM?", UiServices::Answer::Yes);
    worksDocumentationWindow->deleteDocumentationButton->click();
    const QJsonArray left = tableRows(dok("dokumentacja.dbf"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].toObject()["_numer"].toString(), num(2));
    EXPECT_FALSE(QFileInfo::exists(dok(num(1))));
    EXPECT_FALSE(worksDocumentationWindow->printButton->isEnabled());
    EXPECT_FALSE(worksDocumentationWindow->imageViewer->hasPicture());
    EXPECT_TRUE(QFileInfo::exists(dok(num(2) + "/ZDJĘCIE 1.jpg")));
}

TEST_F(DocumentationTest, ImportSkipsWhatCannotBeStoredAndTakesTheLastExtensionOff)
{
    addJob("JAN KOWALSKI", "DOM");
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    makeJpg(path("import/a.b.jpg"), {8, 8});
    makeJpg(path("import/c.jpg"), {8, 8});
    // A name of 101 characters is one over the 100-character limit the message names.
    makeJpg(path("import/" + QString(101, 'x') + ".jpg"), {8, 8});
    makeJpg(path("import/COM1.jpg"), {8, 8});
    // c.jpg already exists in the documentation folder, so importing it gives the "already exists"
    // message.
    makeJpg(dok(num(1) + "/c.jpg"), {8, 8});  // already there
    expectFolder(ui, path("import"));
    // The messages are expected in this order: the existing name, COM1, the long name, then
    // completion.
    ui.expectMessage("Plik o podanej nazwie już istnieje");
    ui.expectMessage("Plik „COM1.jpg” nie został dodany: Pole nazwa dokumentu: „COM1” jest nazwą zastrzeżoną przez system Windows.");
    ui.expectMessage("Plik „" + QString(101, 'x') + ".jpg” nie został dodany: Pole „Nazwa dokumentu” może mieć najwyżej 100 znaków (wpisano 101). Skróć tekst.");
    ui.expectMessage("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
    worksDocumentationWindow->addFolderButton->click();
    // All four JPG files count toward the progress maximum, even though only one of them is
    // stored.
    EXPECT_EQ(copyProgressWindow->progressBar->maximum(), 4);
    // Only the last extension is removed: "a.b.jpg" becomes the name "a.b".
    EXPECT_EQ(docNames(listFile(1)), QStringList({"a.b"}));
    EXPECT_TRUE(QFileInfo::exists(dok(num(1) + "/a.b.jpg")));
}

// A documentation list in code page 852 (from another installation): a name with "€" (which
// Windows-1250 has, 852 not) is skipped with its reason before anything is copied.
TEST_F(DocumentationTest, ImportSkipsANameTheListsOwnCodePageCannotHold)
{
    addJob("JAN KOWALSKI", "DOM");
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    // The list is closed so its file can be changed on disk.
    worksDocumentationWindow->document->close();
    QByteArray bytes = fileBytes(listFile(1));
    // One header byte of the list table is rewritten, so the list reads as the other
    // installation's list in the code page named above.
    bytes[29] = char(0x64);
    writeBytes(listFile(1), bytes);
    worksDocumentationWindow->registerTable->first();
    // The list is opened again from the register row, so the window reads the changed header.
    worksDocumentationWindow->openOnDoubleClick();
    ASSERT_TRUE(worksDocumentationWindow->documentOpen());
    makeJpg(path("import/CENA 5€.jpg"), {8, 8});
    makeJpg(path("import/PLAN.jpg"), {8, 8});
    expectFolder(ui, path("import"));
    ui.expectMessage("Plik „CENA 5€.jpg” nie został dodany: Pole „Nazwa dokumentu” zawiera znak „€”, którego nie można zapisać. Usuń go lub zamień.");
    ui.expectMessage("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
    worksDocumentationWindow->addFolderButton->click();
    EXPECT_EQ(docNames(listFile(1)), QStringList({"PLAN"}));
    EXPECT_FALSE(QFileInfo::exists(dok(num(1) + "/CENA 5€.jpg")));
    // A skipped name must not leave a row whose file is missing.
    expectEveryRowHasItsFile();
}

TEST_F(DocumentationTest, NoOtherCommandStartsWhileACopyRuns)
{
    addJob("JAN KOWALSKI", "DOM");
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    makeJpg(path("import/a.jpg"), {8, 8});
    expectFolder(ui, path("import"));
    ui.expectMessage("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
    bool checked = false;
    // The hook is called on each file step of the import. On its first call the copy is still
    // running, and the hook checks that the window is busy and that its commands are disabled.
    fileops::setFaultHook([&](fileops::Step, const QString&) {
        if (!checked) {
            checked = true;
            EXPECT_TRUE(worksDocumentationWindow->busy());
            for (QToolButton* b : {worksDocumentationWindow->newDocumentationButton, worksDocumentationWindow->deleteDocumentationButton, worksDocumentationWindow->addDocumentButton, worksDocumentationWindow->addFolderButton})
                EXPECT_FALSE(b->isEnabled());
            // Nothing starts: no question, no dialog.
            worksDocumentationWindow->deleteDocumentation();
            worksDocumentationWindow->addFolderDocuments();
            worksDocumentationWindow->reject();
        }
        // Returning false lets the step go ahead, so the copy completes.
        return false;
    });
    worksDocumentationWindow->addFolderButton->click();
    // The hook is cleared before the final checks so later file steps run unhooked.
    fileops::setFaultHook({});
    EXPECT_TRUE(checked);
    EXPECT_FALSE(worksDocumentationWindow->busy());
    EXPECT_TRUE(worksDocumentationWindow->deleteDocumentationButton->isEnabled());
    EXPECT_EQ(docNames(listFile(1)), QStringList({"a"}));
}

TEST_F(DocumentationTest, EachFailedFileStepOfCreatingAndCopyingLeavesNoRowWithoutItsFile)
{
    addJob("JAN KOWALSKI", "DOM");
    // Creation.
    int steps = 0;
    {
        ScriptedUi ui;
        expectJobChosen(ui, 0);
        faults::StepRecorder rec;
        worksDocumentationWindow->newDocumentationButton->click();
        steps = rec.count();
        ui.expectQuestion("Czy chcesz usunąć dokumentację dla JAN KOWALSKI DOM?", UiServices::Answer::Yes);
        worksDocumentationWindow->deleteDocumentationButton->click();
    }
    ASSERT_GT(steps, 2);
    // Round n fails the n-th file step. The window must report an error, and every register row
    // left must still have its list file.
    for (int n = 1; n <= steps; ++n) {
        ScriptedUi ui;
        expectJobChosen(ui, 0);
        ui.expectError("");
        faults::FailStep fail(n);
        worksDocumentationWindow->newDocumentationButton->click();
        EXPECT_TRUE(fail.fired()) << n;
        for (const auto& r : tableRows(dok("dokumentacja.dbf"))) {
            const QString number = r.toObject()["_numer"].toString();
            EXPECT_TRUE(QFileInfo::exists(dok(number + "/" + number + ".dbf"))) << n;
        }
    }
    // One documentation is then made without faults, for the add and import rounds below.
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    ASSERT_TRUE(worksDocumentationWindow->documentOpen());

    // Adding one image and importing a folder.
    const QString photo = makeJpg(path("zdjecia/foto.jpg"), {64, 48});
    makeJpg(path("import/a.jpg"), {8, 8});
    auto addOne = [&](ScriptedUi& s, const QString& name, bool ok) {
        s.expectOpenPicture(photo);
        expectName(s, name);
        if (ok)
            s.expectMessage("Kopiowanie pliku ukończone.");
        else
            s.expectError("");
        worksDocumentationWindow->addDocumentButton->click();
    };
    auto importOne = [&](ScriptedUi& s, bool ok) {
        expectFolder(s, path("import"));
        if (ok)
            s.expectMessage("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy");
        else
            s.expectError("");
        worksDocumentationWindow->addFolderButton->click();
    };
    int addSteps = 0, importSteps = 0;
    {
        faults::StepRecorder rec;
        // One add and one import without faults give the number of file steps of each command.
        addOne(ui, "PROBA", true);
        addSteps = rec.count();
    }
    {
        faults::StepRecorder rec;
        importOne(ui, true);
        importSteps = rec.count();
    }
    ASSERT_GT(addSteps, 1);
    ASSERT_GT(importSteps, 1);
    for (int n = 1; n <= addSteps; ++n) {
        ScriptedUi s;
        faults::FailStep fail(n);
        // Each round uses a new name "FOTO n", so a file left by a failed round would show up
        // under its own name.
        addOne(s, QStringLiteral("FOTO %1").arg(n), false);
        EXPECT_TRUE(fail.fired()) << n;
        expectEveryRowHasItsFile();
        EXPECT_FALSE(QFileInfo::exists(dok(worksDocumentationWindow->document->number() + QStringLiteral("/FOTO %1.jpg").arg(n)))) << n;
    }
    // The imported a.jpg and its row are removed, so each import round below tries to copy it
    // again.
    QFile::remove(dok(worksDocumentationWindow->document->number() + "/a.jpg"));
    worksDocumentationWindow->linesTable->locate("_doc_name", "a");
    worksDocumentationWindow->linesTable->remove();
    for (int n = 1; n <= importSteps; ++n) {
        ScriptedUi s;
        faults::FailStep fail(n);
        importOne(s, false);
        EXPECT_TRUE(fail.fired()) << n;
        expectEveryRowHasItsFile();
        EXPECT_FALSE(QFileInfo::exists(dok(worksDocumentationWindow->document->number() + "/a.jpg"))) << n;
    }
    // Only the image added without faults remains listed.
    EXPECT_EQ(docNames(worksDocumentationWindow->linesTable->filePath()), QStringList({"PROBA"}));
    const QStringList left = QDir(dok(worksDocumentationWindow->document->number())).entryList(QDir::Files);
    // A failed step must not leave a temporary file in the documentation folder.
    for (const QString& f : left)
        EXPECT_FALSE(f.contains(".tmp")) << f.toStdString();
}

TEST_F(DocumentationTest, AFailedLoadKeepsThePictureAndZoomStopsAtTheLimits)
{
    addJob("JAN KOWALSKI", "DOM");
    ScriptedUi ui;
    ui.usePdfPrinter(path("wydruk.pdf"));
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    for (const char* name : {"DUZE", "ZEPSUTE", "KROPKA"}) {
        // KROPKA is 1×1 pixel, while DUZE and ZEPSUTE are 1024×768.
        ui.expectOpenPicture(makeJpg(path(QStringLiteral("src/%1.jpg").arg(name)), name == QString("KROPKA") ? QSize(1, 1) : QSize(1024, 768)));
        expectName(ui, name);
        ui.expectMessage("Kopiowanie pliku ukończone.");
        worksDocumentationWindow->addDocumentButton->click();
    }

    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "DUZE"));
    worksDocumentationWindow->lineDoubleClicked();
    worksDocumentationWindow->zoomInButton->click();
    // One zoom in multiplies by 1.1: 1024·1.1 = 1126.4 and 768·1.1 = 844.8 give 1126×844.
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(1126, 844));
    worksDocumentationWindow->zoomOutButton->click();
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(1024, 768));
    EXPECT_EQ(worksDocumentationWindow->imageViewer->scale, 1.0f);
    // Out and then in from scale 1.0 gives 1024·0.99 = 1013.76 and 768·0.99 = 760.32, i.e.
    // 1013×760, which is a zoom out of ×0.9.
    worksDocumentationWindow->zoomOutButton->click();
    worksDocumentationWindow->zoomInButton->click();
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(1013, 760));
    const float scale = worksDocumentationWindow->imageViewer->scale;

    // Not a picture at all, and a picture cut short as a broken copy leaves it (its reader
    // still decodes that, as a grey area).
    const QByteArray whole = fileBytes(dok(num(1) + "/ZEPSUTE.jpg"));
    // Two damaged files in turn: bytes that are no image, and the first half of a real JPEG.
    for (const QByteArray& damaged : {QByteArray("to nie jest obraz"), whole.left(whole.size() / 2)}) {
        writeBytes(dok(num(1) + "/ZEPSUTE.jpg"), damaged);
        ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "ZEPSUTE"));
        ui.expectMessage("Nie można otworzyć pliku.");
        worksDocumentationWindow->lineDoubleClicked();
        // After the message the picture already shown stays, with its size and scale unchanged.
        EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(1013, 760));
        EXPECT_EQ(worksDocumentationWindow->imageViewer->scale, scale);
    }

    ASSERT_TRUE(worksDocumentationWindow->linesTable->locate("_doc_name", "KROPKA"));
    worksDocumentationWindow->lineDoubleClicked();
    // A 1×1 picture cannot get smaller, so zooming out only shows the message and keeps the size.
    ui.expectMessage("Obrazu nie można bardziej pomniejszyć.");
    worksDocumentationWindow->zoomOutButton->click();
    EXPECT_EQ(worksDocumentationWindow->imageViewer->imageLabel->size(), QSize(1, 1));
}

TEST_F(DocumentationTest, EscInTheSearchBoxShowsTheWholeRegisterAndKeepsTheWindow)
{
    addJob("JAN KOWALSKI", "DOM");
    addJob("ANNA NOWAK", "GARAŻ");
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    // The second documentation is for job row 1, ANNA NOWAK / GARAŻ, so the register has two rows.
    expectJobChosen(ui, 1);
    worksDocumentationWindow->newDocumentationButton->click();
    ui.expectModal("WorksDocumentationWindow", [](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        worksDocumentationWindow->searchEdit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(worksDocumentationWindow->searchEdit, "dom");
        // Typed lower-case letters land in the search box as capitals.
        EXPECT_EQ(worksDocumentationWindow->searchEdit->text(), "DOM");
        // "DOM" leaves only the one matching register row.
        EXPECT_EQ(worksDocumentationWindow->registerGrid->model()->rowCount(), 1);
        QTest::keyClick(worksDocumentationWindow->searchEdit, Qt::Key_Escape);
        EXPECT_TRUE(worksDocumentationWindow->searchEdit->text().isEmpty());
        EXPECT_EQ(worksDocumentationWindow->registerGrid->model()->rowCount(), 2);
        EXPECT_TRUE(d->isVisible());
        // Full view and back by a double click.
        worksDocumentationWindow->fullViewButton->click();
        EXPECT_FALSE(worksDocumentationWindow->listsPanel->isVisible());
        EXPECT_EQ(d->windowTitle(), "Dokumentacja robót elektrycznych (kliknij podwójnie, żeby powrócić do normalnego widoku)");
        // A double click on the picture area leaves the full view and brings the original title
        // back.
        QTest::mouseDClick(worksDocumentationWindow->imageViewer->viewport(), Qt::LeftButton);
        EXPECT_TRUE(worksDocumentationWindow->listsPanel->isVisible());
        EXPECT_EQ(d->windowTitle(), "Dokumentacja robót elektrycznych");
        d->hide();
        return 2;
    });
    // Triggering the action opens the window modally, which runs the scripted step above.
    mainWindow->documentationAction->trigger();
}

// The works documentation and the switchboards have the one search panel of the document
// register: Esc in a search box holding text empties it and the window stays; Esc in the empty
// box closes the window as Esc anywhere else does.
TEST_F(DocumentationTest, EscInTheSearchBoxOfEveryDocumentRegisterEmptiesItThenCloses)
{
    // The same checks run for both windows, each under its own trace and with its own script.
    for (QAction* open : {mainWindow->documentationAction, mainWindow->switchboardsAction}) {
        SCOPED_TRACE(open->text().toStdString());
        ScriptedUi ui;
        ui.expectModal(open == mainWindow->documentationAction ? "WorksDocumentationWindow" : "SwitchboardsWindow", [](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            auto* box = d->findChild<QLineEdit*>("searchEdit");
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, "x");
            EXPECT_EQ(box->text(), "X");
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_TRUE(d->isVisible());
            // The first Esc emptied the box and kept the window; a second Esc in the empty box
            // closes it.
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return 2;
        });
        open->trigger();
        // Every scripted step must have been used.
        EXPECT_TRUE(ui.done());
    }
}

// The window by keys alone: Tab goes lists, image, search, then the tool bar; the search
// inputs have their captions' short-cuts; Esc leaves the full view before it closes anything.
TEST_F(DocumentationTest, KeysWalkTheListsTheImageTheSearchAndLeaveTheFullView)
{
    addJob("JAN KOWALSKI", "DOM");
    ScriptedUi ui;
    expectJobChosen(ui, 0);
    worksDocumentationWindow->newDocumentationButton->click();
    ui.expectModal("WorksDocumentationWindow", [&](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        // The window opens within the screen; every column shows its whole title.
        const QRect screen = d->screen()->availableGeometry();
        EXPECT_LE(d->width(), screen.width());
        EXPECT_LE(d->height(), screen.height());
        for (DbGrid* g : {worksDocumentationWindow->registerGrid, worksDocumentationWindow->linesGrid})
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                const QString title = g->model()->headerData(c, Qt::Horizontal).toString();
                // Each column header must be at least as wide as its title's text.
                EXPECT_GE(g->horizontalHeader()->sectionSize(c), g->horizontalHeader()->fontMetrics().horizontalAdvance(title))
                    << title.toStdString();
            }

        // The register grid has the focus when the window opens.
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->registerGrid);
        // From the register, Tab must go to the lines, the picture, the search column, the search
        // box, and then the first tool button.
        const QList<QWidget*> order = {worksDocumentationWindow->linesGrid, worksDocumentationWindow->imageViewer, worksDocumentationWindow->searchColumnCombo, worksDocumentationWindow->searchEdit,
                                       worksDocumentationWindow->newDocumentationButton};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Shift+Tab goes back from the tool bar to the search box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->searchEdit);
        // Alt with S, T, Z and L jumps to the search column, the search box, the lines and the
        // register.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->searchColumnCombo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->searchEdit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->linesGrid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), worksDocumentationWindow->registerGrid);
        EXPECT_EQ(worksDocumentationWindow->registerGrid->accessibleName(), "Lista robót elektrycznych");

        // Full view from its tool button, back by Esc; the window stays open.
        worksDocumentationWindow->fullViewButton->setFocus(Qt::TabFocusReason);
        // Space activates the focused full-view button, which hides the lists and the tool bar.
        QTest::keyClick(worksDocumentationWindow->fullViewButton, Qt::Key_Space);
        EXPECT_FALSE(worksDocumentationWindow->listsPanel->isVisible());
        EXPECT_FALSE(worksDocumentationWindow->toolBar->isVisible());
        // In the full view Esc only leaves the full view, and the window stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(worksDocumentationWindow->listsPanel->isVisible());
        EXPECT_TRUE(worksDocumentationWindow->toolBar->isVisible());
        EXPECT_TRUE(worksDocumentationWindow->searchPanel->isVisible());
        EXPECT_EQ(d->windowTitle(), "Dokumentacja robót elektrycznych");
        // In the normal view Esc closes the window.
        worksDocumentationWindow->registerGrid->setFocus(Qt::TabFocusReason);
        // In the normal view Esc on the register closes the window.
        QTest::keyClick(worksDocumentationWindow->registerGrid, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        return 2;
    });
    mainWindow->documentationAction->trigger();
}
