// Long work shows its progress: a report prepared (row by row, over both passes when it prints
// the page count), written as PDF or printed (page by page), always ended, also when it fails;
// and the desktop's progress window, shown only for work that runs longer than the delay.
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "core/Errors.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page size="A4" orientation="portrait" margins="10">
    <pageHeader height="8"><text x="0" y="0" w="100" h="6">Strona [#PAGE] z [#PAGES]</text></pageHeader>
    <data dataset="frDBDataSet1">
      <row height="6"><text x="0" y="0" w="150" h="6">[frDBDataSet1._naz]</text></row>
    </data>
  </page>
</report>
)";

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile t(dir.filePath("lista.lrf"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(kTemplate);
        t.close();
        DbfTable::create(dir.filePath("lista.dbf"), {{"_naz", FieldType::Char, 60}});
        ds.setFilePath(dir.filePath("lista.dbf"));
        ds.open();
        for (int i = 1; i <= kRows; ++i)
            ds.writeRow(true, [&] { ds.setValue("_naz", QString("Materiał nr %1 <<<;=").arg(i)); });
        report.bindDataset("frDBDataSet1", &ds);
        report.loadFromFile(dir.filePath("lista.lrf"));
    }

    static constexpr int kRows = 150;
    QTemporaryDir dir;
    Dataset ds;
    Report report;
};

using Seen = std::vector<ScriptedUi::Progress>;

// The steps of one piece of work: from `from`, all titled `title`, up to its end; returns the
// index after the end.
size_t expectWork(const Seen& seen, size_t from, const QString& title, int total)
{
    int expected = 0;
    size_t i = from;
    for (; i < seen.size() && seen[i].done >= 0; ++i) {
        EXPECT_EQ(seen[i].title, title);
        EXPECT_EQ(seen[i].total, total);
        EXPECT_EQ(seen[i].done, expected++) << i;
    }
    EXPECT_EQ(expected, total) << title.toStdString();
    EXPECT_LT(i, seen.size()) << "no end of " << title.toStdString();
    return i + 1;
}

}  // namespace

TEST_F(ProgressTest, APreparedReportAndItsPdfReportEveryStepAndEnd)
{
    ScriptedUi script;
    report.prepareReport();
    const int pages = report.prepared().pageCount();
    ASSERT_GT(pages, 3);
    report.exportToPdf(dir.filePath("lista.pdf"));
    const Seen& seen = script.progressSeen();
    size_t i = expectWork(seen, 0, "Przygotowanie wydruku", 2 * kRows);  // the page count needs two passes
    EXPECT_EQ(seen[0].text, QString("Wiersz 1 z %1").arg(kRows));
    EXPECT_EQ(seen[kRows].text, QString("Wiersz 1 z %1").arg(kRows));  // the second pass
    const size_t pdf = i;
    i = expectWork(seen, i, "Zapisywanie pliku PDF", pages);
    EXPECT_EQ(seen[pdf + 1].text, QString("Strona 2 z %1").arg(pages));
    EXPECT_EQ(i, seen.size());
    EXPECT_TRUE(pdfText(dir.filePath("lista.pdf")).contains(QString("Materiał nr %1 <<<;=").arg(kRows)));
}

TEST_F(ProgressTest, PrintingReportsItsPagesAndAFailedPdfStillEndsItsProgress)
{
    ScriptedUi script;
    script.usePdfPrinter(dir.filePath("druk.pdf"));
    report.prepareReport();
    const int pages = report.prepared().pageCount();
    const size_t before = script.progressSeen().size();
    report.prepared().print(&script.printer());
    EXPECT_EQ(expectWork(script.progressSeen(), before, "Drukowanie", pages), script.progressSeen().size());

    // A PDF that cannot be written: the error goes on, the progress is ended.
    const size_t failed = script.progressSeen().size();
    EXPECT_ANY_THROW(report.exportToPdf(dir.filePath("brak/folderu/lista.pdf")));
    ASSERT_GT(script.progressSeen().size(), failed);
    EXPECT_EQ(script.progressSeen().back().done, -1);
}

namespace {
// The desktop's own progress presentation, with every prompt still scripted.
class DesktopProgressUi : public ScriptedUi {
public:
    void progress(const QString& title, const QString& text, int done, int total) override
    {
        UiServices::progress(title, text, done, total);
    }
    void progressEnd() override { UiServices::progressEnd(); }
};
}  // namespace

TEST(ProgressWindow, ShownOnlyForWorkLongerThanTheDelayAndHiddenAtItsEnd)
{
    DesktopProgressUi script;
    CopyProgressWindow window;
    CopyProgressWindow* const keep = copyProgressWindow;
    copyProgressWindow = &window;
    const int delay = progressDelay();
    // Quick work: the window never shows.
    setProgressDelay(60 * 60 * 1000);
    {
        ProgressScope work("Zapisywanie pliku PDF");
        for (int i = 0; i < 10; ++i)
            work.step(QString("Strona %1 z 10").arg(i + 1), i, 10);
        EXPECT_FALSE(window.isVisible());
    }
    // Long work (the delay passed at once): shown with its title, text and bar, then hidden.
    setProgressDelay(0);
    {
        ProgressScope work("Przygotowanie wydruku");
        work.step("Wiersz 1 z 300", 0, 300);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), "Przygotowanie wydruku");
        work.step("Wiersz 300 z 300", 299, 300);
        EXPECT_EQ(window.fileLabel->text(), "Wiersz 300 z 300");
        EXPECT_EQ(window.progressBar->maximum(), 300);
        EXPECT_EQ(window.progressBar->value(), 299);
    }
    EXPECT_FALSE(window.isVisible());
    // The copy window keeps its own caption.
    window.start();
    EXPECT_EQ(window.windowTitle(), "Kopiowanie pliku");
    window.finish();
    setProgressDelay(delay);
    copyProgressWindow = keep;
}
