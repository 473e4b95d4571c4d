// The report output of a long material list: template read, 1,000 rows prepared into pages,
// the PDF written. The whole run should stay well under a second. And the 5,000-row list saved
// through the job window against the same report without a window (target: within 1.5x).
#include "platform/data/TableStore.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "masterdata/StockRules.h"
#include "platform/data/Dataset.h"
#include "platform/data/ProgramDir.h"
#include "platform/report/Report.h"
#include "platform/widgets/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A material list template of the usual shape: nine framed columns, repeated header, totals.
const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" size="8">
  <page size="A4" orientation="landscape" margins="10">
    <pageHeader height="8"><text x="0" y="0" w="277" h="6" align="right" size="7">Strona [#PAGE] z [#PAGES]</text></pageHeader>
    <title height="14"><text x="0" y="0" w="277" h="10" size="14" bold="yes">Zestawienie materiałów: [dla]</text></title>
    <data dataset="frDBDataSet1">
      <header height="7">
        <text x="0" y="0" w="10" h="7" frame="all" fill="#e0e0e0" bold="yes">Lp.</text>
        <text x="10" y="0" w="30" h="7" frame="all" fill="#e0e0e0" bold="yes">Symbol/Indeks</text>
        <text x="40" y="0" w="35" h="7" frame="all" fill="#e0e0e0" bold="yes">Nr. katalogowy</text>
        <text x="75" y="0" w="90" h="7" frame="all" fill="#e0e0e0" bold="yes">Nazwa towaru</text>
        <text x="165" y="0" w="12" h="7" frame="all" fill="#e0e0e0" bold="yes" align="center">J. m.</text>
        <text x="177" y="0" w="18" h="7" frame="all" fill="#e0e0e0" bold="yes" align="right">Ilość</text>
        <text x="195" y="0" w="22" h="7" frame="all" fill="#e0e0e0" bold="yes" align="right">Cena netto</text>
        <text x="217" y="0" w="22" h="7" frame="all" fill="#e0e0e0" bold="yes" align="right">Wartość netto</text>
        <text x="239" y="0" w="14" h="7" frame="all" fill="#e0e0e0" bold="yes" align="right">VAT %</text>
        <text x="253" y="0" w="24" h="7" frame="all" fill="#e0e0e0" bold="yes" align="right">Wartość brutto</text>
      </header>
      <row height="5.5" stretch="yes">
        <text x="0" y="0" w="10" h="5.5" frame="all">[#LINE]</text>
        <text x="10" y="0" w="30" h="5.5" frame="all">[frDBDataSet1._symbol]</text>
        <text x="40" y="0" w="35" h="5.5" frame="all">[frDBDataSet1._nr_kat]</text>
        <text x="75" y="0" w="90" h="5.5" frame="all">[frDBDataSet1._naz_tow]</text>
        <text x="165" y="0" w="12" h="5.5" frame="all" align="center">[frDBDataSet1._jm]</text>
        <text x="177" y="0" w="18" h="5.5" frame="all" align="right">[frDBDataSet1._ilosc]</text>
        <text x="195" y="0" w="22" h="5.5" frame="all" align="right">[frDBDataSet1._cena_nett]</text>
        <text x="217" y="0" w="22" h="5.5" frame="all" align="right">[frDBDataSet1._wart_nett]</text>
        <text x="239" y="0" w="14" h="5.5" frame="all" align="right">[frDBDataSet1._st_vat]</text>
        <text x="253" y="0" w="24" h="5.5" frame="all" align="right">[frDBDataSet1._wart_brut]</text>
      </row>
    </data>
    <summary height="14">
      <text x="177" y="2" w="100" h="5" align="right" bold="yes">Wartość netto: [netto]</text>
      <text x="177" y="7" w="100" h="5" align="right" bold="yes">Wartość brutto: [brutto]</text>
    </summary>
    <pageFooter height="6"><text x="0" y="0" w="277" h="5" size="7">[#TITLE]</text></pageFooter>
  </page>
</report>
)";

// Owns a temporary folder holding the report template, the generated table and the PDF written
// from them, with a data set kept open over that table for as long as the fixture lives.
struct Fixture {
    QTemporaryDir dir;
    QString templatePath, pdfPath;
    // Left open and on its first row by the constructor; each Report that bind() is given walks
    // this same data set.
    Dataset ds;

    // Writes the template, creates the table and appends `rows` rows whose values come from the
    // row number. For example, i = 3 gives _nr_kat "KAT/21/ŻÓŁ", _ilosc "4", _cena_nett "4,99",
    // _wart_nett "9,50" and _wart_brut "12,85".
    explicit Fixture(int rows)
    {
        templatePath = dir.filePath(QStringLiteral("zestawienie.lrf"));
        pdfPath = dir.filePath(QStringLiteral("zestawienie.pdf"));
        QFile t(templatePath);
        // A failed open or write throws here rather than leaving the reports to load an empty or
        // missing template.
        if (!t.open(QIODevice::WriteOnly) || t.write(kTemplate) < 0)
            throw std::runtime_error("cannot write the template");
        // Closing flushes the template to disk before any Report loads it from this path.
        t.close();
        const QString table = dir.filePath(QStringLiteral("zestawienie.dbf"));
        // The columns filled below are the ones the template's row band prints through
        // frDBDataSet1.
        DbfTable::create(table, layouts::jobMaterialTable());
        ds.setFilePath(table);
        ds.open();
        // Numbering starts at 1, so the first row's key is stockKey(1) and every value derived
        // from i is nonzero.
        for (int i = 1; i <= rows; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("_klucz"), stockKey(i));
            ds.setValue(QStringLiteral("_symbol"), QStringLiteral("SYM-%1").arg(i));
            ds.setValue(QStringLiteral("_nr_kat"), QStringLiteral("KAT/%1/ŻÓŁ").arg(i * 7));
            ds.setValue(QStringLiteral("_naz_tow"),
                        QStringLiteral("Przewód YDYżo 3x2,5 mm2 łączeniowy, szpula nr %1").arg(i));
            ds.setValue(QStringLiteral("_jm"), QStringLiteral("m"));
            ds.setValue(QStringLiteral("_ilosc"), QString::number(i % 50 + 1));
            ds.setValue(QStringLiteral("_cena_nett"), QStringLiteral("%1,99").arg(i % 90 + 1));
            ds.setValue(QStringLiteral("_wart_nett"), QStringLiteral("%1,50").arg(i * 3));
            ds.setValue(QStringLiteral("_st_vat"), QStringLiteral("23"));
            ds.setValue(QStringLiteral("_wart_brut"), QStringLiteral("%1,85").arg(i * 4));
            ds.post();
        }
        // Puts the data set back on its first row once all rows are posted, before any report is
        // bound to it.
        ds.first();
    }

    // Registers the data set under the name the template's data band and fields use. It also
    // answers the template's [dla], [netto] and [brutto] with fixed text; any other name gets no
    // value from here.
    void bind(Report& r)
    {
        r.bindDataset(QStringLiteral("frDBDataSet1"), &ds);
        r.onGetValue = [](const QString& name) -> std::optional<QString> {
            if (name == QLatin1String("dla"))
                return QStringLiteral("KOWALSKI JAN Instalacja w budynku gospodarczym");
            if (name == QLatin1String("netto"))
                return QStringLiteral("1501500,00zł");
            if (name == QLatin1String("brutto"))
                return QStringLiteral("1846845,00zł");
            return std::nullopt;
        };
    }

    // What the user waits for after "Zapisz do PDF": load, prepare, write. Returns the pages.
    int writePdf()
    {
        // A fresh Report on each call, so the time covers loading the template and preparing the
        // pages as well as the export.
        Report r;
        bind(r);
        r.loadFromFile(templatePath);
        r.setTitle(QStringLiteral("Tworzenie dokumentu"));
        r.prepareReport();
        r.exportToPdf(pdfPath);
        return r.prepared().pageCount();
    }
};

// Builds one Fixture per row count on first request and keeps it in a static map until the process
// ends. Generating the table therefore happens outside every timed loop, and all benchmarks using,
// say, 5,000 rows share one table.
Fixture& fixture(int rows)
{
    static std::map<int, std::unique_ptr<Fixture>> all;
    // The first lookup inserts an empty pointer, which the check below fills.
    auto& f = all[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

// What the user waits for after "Zapisz do PDF": load, prepare, write.
void BM_MaterialListToPdf(benchmark::State& state)
{
    // Taken before the loop, so generating the table on the first request is never part of the
    // measured time.
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state)
        pages = f.writePdf();
    // Both counters describe the last iteration: its page count and the size of the PDF it left at
    // pdfPath.
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(QFile(f.pdfPath).size()) / 1024.0;
}
BENCHMARK(BM_MaterialListToPdf)->Arg(5000)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);

// The preview's share: load and prepare only.
void BM_MaterialListPrepare(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // Same work as writePdf without the title and the export, so the difference between the two
    // benchmarks is roughly the PDF writer's share.
    for (auto _ : state) {
        Report r;
        f.bind(r);
        r.loadFromFile(f.templatePath);
        r.prepareReport();
        benchmark::DoNotOptimize(r.prepared().pageCount());
    }
}
BENCHMARK(BM_MaterialListPrepare)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond);

// The PDF writer alone, over pages prepared once.
void BM_MaterialListWritePdf(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // The pages are prepared once, before timing; each iteration then rewrites the same file from
    // the same prepared report.
    Report r;
    f.bind(r);
    r.loadFromFile(f.templatePath);
    r.prepareReport();
    for (auto _ : state)
        r.exportToPdf(f.pdfPath);
}
BENCHMARK(BM_MaterialListWritePdf)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same 5,000-row list saved as PDF through the job window ("Roboty" > "Zapisz do PDF": the
// save dialog answered, the report walking the data set the window's grid shows, the progress
// window as the user sees it) and without a window (a data set of its own over a copy of the
// table, the same template, load + prepare + write), one after the other in each iteration.
// The window's figure is the iteration time; `alone_ms` and `ratio` set it against the other.
class BenchUi final : public UiServices {
public:
    // Returned by saveFile, so the save dialog is answered with this path without any user.
    QString pdf;
    // Holds only the last error text reported; it is checked once the loop ends.
    QString failure;
    void message(const QString&) override {}
    void error(const QString& text) override { failure = text; }
    // Every question is answered Yes, and the file, folder and viewer hooks below return empty
    // values or false, so no real dialog or viewer opens during the run.
    Answer question(const QString&) override { return Answer::Yes; }
    int showModal(QDialog*) override { return 2; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return pdf; }
    QString openPicture(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool runViewer(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool showPreview(const PreparedReport&, const BeforePrint&) override { return false; }
};

// Sets up a program folder with data/ and lrfs/, the fixture's template and a copy of its table as
// the open job. It then creates the forms, routes dialogs to BenchUi, reopens the job and shows
// the main window on its middle row before timing starts.
void BM_MaterialListPdfThroughTheJobWindow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Fixture& f = fixture(rows);  // its table, copied as the open job's
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("data"));
    QDir().mkpath(folder + QStringLiteral("lrfs"));
    QFile::copy(f.templatePath, folder + QStringLiteral("lrfs/zestawienie.lrf"));
    const QString job = folder + QStringLiteral("data/KOWALSKI JAN DOM.dbf");
    // A file copy, so the window works on its own table while the fixture's data set stays open on
    // the original.
    QFile::copy(f.ds.filePath(), job);
    setProgramDir(dir.path());
    prepareProgramFolder();
    createAllForms();
    BenchUi ui;
    ui.pdf = folder + QStringLiteral("zestawienie.pdf");
    // Installed before the job is reopened, so every dialog from here on goes to BenchUi.
    setUi(&ui);
    mainWindow->reopenJob(job, QStringLiteral("KOWALSKI JAN"), QStringLiteral("Instalacja w budynku gospodarczym"));
    mainWindow->show();
    mainWindow->materialsTable->moveTo(rows / 2);  // the row the user looks at
    // Lets the show and first paint finish here, so the first iteration does not include them.
    QApplication::processEvents();
    std::vector<double> window, alone;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        mainWindow->savePdfAction->trigger();
        // Runs whatever the action left queued, such as painting the progress window, inside the
        // measured span.
        QApplication::processEvents();
        window.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // Manual time is in seconds: a window run of 850 ms is reported as 0.85 s. The standalone
        // run that follows is therefore not part of the iteration time.
        state.SetIterationTime(window.back() / 1e3);
        t.start();
        f.writePdf();
        alone.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    if (!ui.failure.isEmpty())
        state.SkipWithError(ui.failure.toStdString().c_str());
    // With 5,000 rows the grid must still be on row 2,500 after every save; a moved cursor fails
    // the run.
    if (mainWindow->materialsTable->recNo() != rows / 2)
        state.SkipWithError("the window's row moved");
    // Takes a copy and sorts it. For an even count it picks the upper of the two middle values;
    // with five samples it is index 2, the third smallest. No samples gives 0.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["window_ms"] = median(window);
    state.counters["alone_ms"] = median(alone);
    // Stays 0 when the standalone median is 0, avoiding a division by zero. For example, 900 ms
    // against 700 ms gives about 1.29.
    state.counters["ratio"] = median(alone) > 0 ? median(window) / median(alone) : 0;
    state.counters["pdf_kB"] = static_cast<double>(QFile(ui.pdf).size()) / 1024.0;
    // Clears the pointer to the local BenchUi before it goes out of scope, then destroys the forms
    // that createAllForms made above.
    setUi(nullptr);
    destroyAllForms();
}
// Exactly five iterations give the medians five samples each. UseManualTime makes the reported
// time the window's figure set in the loop.
BENCHMARK(BM_MaterialListPdfThroughTheJobWindow)->Arg(5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
