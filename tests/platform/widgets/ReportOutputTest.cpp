// The report output of the windows: the PDF export with its dialog, question and message, the
// template errors in the general error box, and the company logo rule.
#include "platform/widgets/ReportOutput.h"
#include "platform/data/Dataset.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

// The overwrite question exportReportToPdf is expected to ask when the chosen PDF already exists;
// the scripted answers to it decide whether the old file survives.
const QString kReplace = QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?");
// The closing message expected only after a PDF was written; the cancel and failure cases never
// script it.
const QString kCreated = QStringLiteral("Plik PDF został utworzony");

// Each test starts with the list template copied to lrfs/zestawienie.lrf, a 120-row table bound to
// the report as frDBDataSet1, a value callback for "dla", and a save dialog with a PDF filter but
// no default extension.
class ReportOutputTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        QDir().mkpath(path(QStringLiteral("lrfs")));
        // The template is copied rather than used in place, so PreviewLoadsTheTemplateAtEachUse
        // can rewrite it without touching the shared test data; a failed copy stops the test
        // before its body runs.
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("tests/data/reports/lista.lrf")),
                                path(QStringLiteral("lrfs/zestawienie.lrf"))));
        const QString table = path(QStringLiteral("data/lista.dbf"));
        // All three columns are character fields, so quantity and net value are stored as text,
        // the value in comma-decimal form.
        DbfTable::create(table, {{QStringLiteral("_naz_tow"), FieldType::Char, 60},
                                 {QStringLiteral("_ilosc"), FieldType::Char, 10},
                                 {QStringLiteral("_wart_nett"), FieldType::Char, 20}});
        ds.setFilePath(table);
        ds.open();
        // 120 rows push the list past one page, which the export test checks through form feeds.
        // Row i gets the name "Gniazdo ścienne nr i", quantity i and value i*11 with ",25", e.g.
        // row 3 gives "33,25".
        for (int i = 1; i <= 120; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("_naz_tow"), QStringLiteral("Gniazdo ścienne nr %1").arg(i));
            ds.setValue(QStringLiteral("_ilosc"), QString::number(i));
            ds.setValue(QStringLiteral("_wart_nett"), QStringLiteral("%1,25").arg(i * 11));
            ds.post();
        }
        report.bindDataset(QStringLiteral("frDBDataSet1"), &ds);
        // Only the "dla" variable gets a value; every other name returns nullopt. The export test
        // finds "Zestawienie dla: Mąż Żaneta — Kraków" in the PDF, so Polish letters and the dash
        // must survive.
        report.onGetValue = [](const QString& name) -> std::optional<QString> {
            if (name == QLatin1String("dla"))
                return QStringLiteral("Mąż Żaneta — Kraków");
            return std::nullopt;
        };
        // Pipe form of the filter; SaveDialog::qtFilter turns it into "PDF (*.pdf)".
        pdfSaveDialog.filter = QStringLiteral("PDF|*.pdf");
    }
    void TearDown() override
    {
        // The dataset is closed before the base teardown, the reverse of the order in SetUp.
        ds.close();
        AppTest::TearDown();
    }

    Dataset ds;
    Report report;
    SaveDialog pdfSaveDialog;
};

}  // namespace

// With no defaultExt set on the dialog, the name is written exactly as entered, and no ".pdf" or
// ".tmp" sibling may appear next to it.
TEST_F(ReportOutputTest, ExportWritesTheNameExactlyAsEnteredAndSaysSo)
{
    // A name with a space, a Polish letter and no extension.
    const QString pdf = path(QStringLiteral("dokumenty/Zestawienie Kraków"));  // no ".pdf"
    {
        ScriptedUi ui;
        ui.expectSaveFile(pdf).expectMessage(kCreated);
        // The template path uses a backslash, unlike the other tests, so both separators must
        // resolve.
        EXPECT_TRUE(exportReportToPdf(report, pdfSaveDialog, QStringLiteral("lrfs\\zestawienie.lrf")));
    }
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".pdf")));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".tmp")));
    // The dialog keeps the chosen name for the next use.
    EXPECT_EQ(pdfSaveDialog.fileName, pdf);
    EXPECT_EQ(report.title(), QStringLiteral("Tworzenie dokumentu"));

    // "-enc UTF-8" keeps the Polish letters, "-layout" keeps the columns apart, and "-" sends the
    // text to standard output.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie dla: Mąż Żaneta — Kraków")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tworzenie dokumentu")));
    // pdftotext ends each page with a form feed, so two or more means the rows spilled onto a
    // second page.
    EXPECT_GE(text.count(QLatin1Char('\f')), 2);  // more than one page
    qsizetype pos = 0;
    for (int i = 1; i <= 120; ++i) {
        // Each search starts at the previous hit, so the rows must appear in order 1 to 120. The
        // trailing space keeps "nr 1 " from matching "nr 12".
        const qsizetype at = text.indexOf(QStringLiteral("Gniazdo ścienne nr %1 ").arg(i), pos);
        ASSERT_GE(at, 0) << i;
        pos = at;
    }
    // The title must also reach the document's metadata, not only the page text.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Tworzenie dokumentu")));
}

TEST_F(ReportOutputTest, ExistingFileIsReplacedOnlyAfterYes)
{
    const QString pdf = path(QStringLiteral("dokumenty/stary.pdf"));
    const QByteArray old("stara zawartość, nie ruszać");
    // No and a closed question window both refuse the overwrite. The file is rewritten each round,
    // export returns false, and the old bytes must be untouched.
    for (auto answer : {UiServices::Answer::No, UiServices::Answer::Closed}) {
        writeBytes(pdf, old);
        ScriptedUi ui;
        ui.expectSaveFile(pdf).expectQuestion(kReplace, answer);
        EXPECT_FALSE(exportReportToPdf(report, pdfSaveDialog, QStringLiteral("lrfs/zestawienie.lrf")));
        EXPECT_EQ(fileBytes(pdf), old);
    }
    {
        ScriptedUi ui;
        // After Yes the export finishes, and the old file is replaced by one starting with the PDF
        // header.
        ui.expectSaveFile(pdf).expectQuestion(kReplace, UiServices::Answer::Yes).expectMessage(kCreated);
        EXPECT_TRUE(exportReportToPdf(report, pdfSaveDialog, QStringLiteral("lrfs/zestawienie.lrf")));
    }
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF-"));
}

TEST_F(ReportOutputTest, CancelledDialogDoesNothing)
{
    const QStringList before = QDir(path(QStringLiteral("dokumenty"))).entryList(QDir::Files);
    ScriptedUi ui;
    // An empty name from the dialog means Cancel: export returns false, the template is never
    // loaded, and the folder's file list matches the earlier snapshot.
    ui.expectSaveFile(QString());
    EXPECT_FALSE(exportReportToPdf(report, pdfSaveDialog, QStringLiteral("lrfs/zestawienie.lrf")));
    EXPECT_FALSE(report.loaded());
    EXPECT_EQ(QDir(path(QStringLiteral("dokumenty"))).entryList(QDir::Files), before);
}

// A missing or broken template, or a PDF that cannot be written: the general error box with a
// Polish text, no file, no final message; the window's handler simply stops.
TEST_F(ReportOutputTest, FailuresEndInTheErrorBoxWithoutAFile)
{
    struct Case {
        QString templateFile;
        QString pdf;
        QString error;
    };
    // A template cut off after its opening tags, for the "broken template" case.
    writeBytes(path(QStringLiteral("lrfs/zepsuty.lrf")), "<report><page><band height=\"1\">");
    // Cases in order: missing template, broken template, and a target folder that does not exist.
    // The first two messages carry the template path in native separators.
    const Case cases[] = {
        {QStringLiteral("lrfs/brak.lrf"), path(QStringLiteral("dokumenty/a.pdf")),
         QStringLiteral("Nie znaleziono szablonu wydruku %1.").arg(QDir::toNativeSeparators(path(QStringLiteral("lrfs/brak.lrf"))))},
        {QStringLiteral("lrfs/zepsuty.lrf"), path(QStringLiteral("dokumenty/b.pdf")),
         QStringLiteral("Szablon wydruku %1 jest błędny").arg(QDir::toNativeSeparators(path(QStringLiteral("lrfs/zepsuty.lrf"))))},
        {QStringLiteral("lrfs/zestawienie.lrf"), path(QStringLiteral("nie_ma_folderu/c.pdf")),
         QStringLiteral("Nie można utworzyć pliku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateFile.toStdString());
        ScriptedUi ui;
        ui.expectSaveFile(c.pdf).expectError(c.error);
        // guarded reports false here because the error box ends the handler before
        // exportReportToPdf returns.
        const bool finished = guarded([&] { exportReportToPdf(report, pdfSaveDialog, c.templateFile); });
        EXPECT_FALSE(finished);
        EXPECT_FALSE(QFile::exists(c.pdf));
    }
    // A failed write leaves an existing PDF as it was.
    const QString pdf = path(QStringLiteral("dokumenty/istnieje.pdf"));
    writeBytes(pdf, "poprzedni");
    // The hook returns true only for the Write step, so the export gets past the overwrite
    // question and fails while writing. It is cleared at 153 so later file operations run
    // normally.
    fileops::setFaultHook([](fileops::Step s, const QString&) { return s == fileops::Step::Write; });
    {
        ScriptedUi ui;
        ui.expectSaveFile(pdf).expectQuestion(kReplace, UiServices::Answer::Yes).expectError(QStringLiteral("Błąd zapisu pliku"));
        guarded([&] { exportReportToPdf(report, pdfSaveDialog, QStringLiteral("lrfs/zestawienie.lrf")); });
    }
    fileops::setFaultHook({});
    EXPECT_EQ(fileBytes(pdf), QByteArray("poprzedni"));
}

TEST_F(ReportOutputTest, PreviewLoadsTheTemplateAtEachUse)
{
    {
        ScriptedUi ui;
        // expectPreview gets the caption and a check on the prepared report; the last row must be
        // in its text.
        ui.expectPreview(QStringLiteral("Mąż Żaneta — Kraków"), [](const PreparedReport& r) {
            EXPECT_TRUE(r.text().contains(QStringLiteral("Gniazdo ścienne nr 120")));
        });
        showReportPreview(report, QStringLiteral("lrfs/zestawienie.lrf"), QStringLiteral("Mąż Żaneta — Kraków"));
    }
    // A changed template file takes effect at the next use.
    QByteArray tpl = fileBytes(path(QStringLiteral("lrfs/zestawienie.lrf")));
    // Changing the heading in the copied template must show in the next preview, so the template
    // is read again at each call.
    tpl.replace("Zestawienie dla:", "Lista dla:");
    writeBytes(path(QStringLiteral("lrfs/zestawienie.lrf")), tpl);
    ScriptedUi ui;
    ui.expectPreview(QStringLiteral("Druga"), [](const PreparedReport& r) {
        EXPECT_TRUE(r.pageText(0).contains(QStringLiteral("Lista dla: Mąż Żaneta — Kraków")));
    });
    showReportPreview(report, QStringLiteral("lrfs/zestawienie.lrf"), QStringLiteral("Druga"));
}

// logo.jpg goes into the picture views the window names, and nowhere else.
TEST_F(ReportOutputTest, LogoRuleFillsOnlyTheNamedPictures)
{
    // A green picture gives Picture1 a source of its own, to tell it apart from the red logo.
    QImage own(10, 10, QImage::Format_RGB32);
    own.fill(Qt::green);
    ASSERT_TRUE(own.save(path(QStringLiteral("lrfs/wlasny.png"))));
    // Picture1 has its own source, and Picture2 and Picture3 are empty. A text item also named
    // Picture1 checks that only picture views take the logo; its text must stay "tekst".
    writeBytes(path(QStringLiteral("lrfs/logo_test.lrf")), R"(<report><page><band height="40">
        <picture name="Picture1" x="0" y="0" w="20" h="20" src="wlasny.png"/>
        <picture name="Picture2" x="30" y="0" w="20" h="20"/>
        <picture name="Picture3" x="60" y="0" w="20" h="20"/>
        <text name="Picture1" x="0" y="25" w="50" h="6">tekst</text>
      </band></page></report>)");
    auto images = [&]() {
        std::map<int, QColor> out;  // by the picture's distance from the band's left edge, in mm
        for (const auto& it : report.prepared().page(0).items)
            if (it.content == PreparedReport::Item::Content::Image)
                out[qRound(it.rect.left() / 100) - 10] = it.image.pixelColor(1, 1);
        return out;
    };
    // Each run installs the rule with the given names and reloads and prepares the template, so
    // every output sees the current logo.jpg.
    auto run = [&](QStringList names) {
        report.onEnterRect = [names](ReportView& v) { applyCompanyLogo(v, names); };
        report.loadFromFile(reportTemplatePath(QStringLiteral("lrfs/logo_test.lrf")));
        report.prepareReport();
        return images();
    };

    // No logo.jpg: the template's own picture stays, the empty views stay empty.
    auto got = run({QStringLiteral("Picture1"), QStringLiteral("Picture2")});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], QColor(Qt::green));

    QImage logo(30, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // JPEG is lossy, so the logo is saved at full quality and isRed allows a margin instead of an
    // exact red.
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.jpg")), "JPG", 100));
    auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };

    // With only Picture1 named, the logo replaces its own image, and the empty Picture2 adds no
    // image.
    got = run({QStringLiteral("Picture1")});  // the protocol windows
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(isRed(got[0]));

    // Both named views get the logo, Picture3 stays empty, and the text item keeps its text.
    got = run({QStringLiteral("Picture1"), QStringLiteral("Picture2")});  // the invoice window
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(isRed(got[0]));
    EXPECT_TRUE(isRed(got[30]));
    EXPECT_EQ(report.prepared().pageText(0), QStringLiteral("tekst"));

    // Deleting the logo takes effect at the next output.
    QFile::remove(path(QStringLiteral("logo.jpg")));
    got = run({QStringLiteral("Picture1")});
    // After the logo is deleted, Picture1 shows its own green again.
    EXPECT_EQ(got[0], QColor(Qt::green));
}
