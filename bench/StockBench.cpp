// The stock register over generated stocks of 10,000 and 100,000 materials: opening the window
// at start-up (table opened, last row current, grid filled), showing it from the menu with the
// search reset and painted, one keystroke in its search box (filter applied, grid rebuilt and
// repainted), the material editor's live name preview, and the next stock key.
#include "BenchTables.h"

#include "app/Program.h"
#include "app/MainWindow.h"
#include "masterdata/StockRules.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "platform/data/Dataset.h"
#include "platform/data/ProgramDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A program folder whose stock holds `rows` materials, with every window created.
class StockProgram {
public:
    explicit StockProgram(int rows)
    {
        QDir().mkpath(dir_.path() + QStringLiteral("/datafile"));
        copyTable(stockTablePath(rows), dir_.path() + QStringLiteral("/datafile/materiały.dbf"));
        setProgramDir(dir_.path());
        createAllForms();
    }
    ~StockProgram() { destroyAllForms(); }

private:
    QTemporaryDir dir_;
};

void paint()
{
    QApplication::processEvents();
}

// The window's creation handler: the table opened, the last row made current, the grid filled.
void RegisterOpen(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stockWindow->listTable->close();
        stockWindow->FormCreate();
        benchmark::DoNotOptimize(stockWindow->listTable->recordCount());
    }
}

// "Magazyn" from the main window after a search was left in the box: search reset, window shown
// and painted.
void RegisterShow(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    for (auto _ : state) {
        state.PauseTiming();
        stockWindow->searchEdit->setText(QStringLiteral("KABEL"));
        state.ResumeTiming();
        stockWindow->ResetSearch();
        stockWindow->show();
        paint();
        stockWindow->hide();
    }
}

// One keystroke in the search box of the shown window: the name typed letter by letter.
void SearchKeystroke(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    stockWindow->searchColumnCombo->setCurrentIndex(1);
    emit stockWindow->searchColumnCombo->activated(1);
    stockWindow->show();
    paint();
    const QStringList& keys = searchKeystrokes();
    qsizetype k = 0;
    int shown = 0;
    for (auto _ : state) {
        stockWindow->searchEdit->setText(keys[k++ % keys.size()]);
        paint();
        shown += stockWindow->listTable->recordCount();
    }
    benchmark::DoNotOptimize(shown);
    stockWindow->hide();
}

// The same search on the catalogue number (a short field, many matches).
void SearchKeystrokeCatalogue(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    stockWindow->show();
    paint();
    const QStringList keys = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("123/")};
    qsizetype k = 0;
    for (auto _ : state) {
        stockWindow->searchEdit->setText(keys[k++ % keys.size()]);
        paint();
    }
    stockWindow->hide();
}

// The material editor's preview while a new name is typed: the stock list behind it filtered.
void EditorNamePreview(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    stockWindow->SearchMode = 1;
    materialEditor->setWindowTitle(kAddMaterialCaption);
    stockWindow->show();
    paint();
    const QStringList& keys = searchKeystrokes();
    qsizetype k = 0;
    for (auto _ : state) {
        materialEditor->nameEdit->setText(keys[k++ % keys.size()]);
        paint();
    }
    stockWindow->hide();
}

// The number of the next stock key: the counter against every key in the table.
void NextStockKey(benchmark::State& state)
{
    StockProgram program(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nextStockNumber(0, stockWindow->listTable->table()));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(RegisterOpen)->Apply(sizes);
BENCHMARK(RegisterShow)->Apply(sizes);
BENCHMARK(SearchKeystroke)->Apply(sizes);
BENCHMARK(SearchKeystrokeCatalogue)->Apply(sizes);
BENCHMARK(EditorNamePreview)->Apply(sizes);
BENCHMARK(NextStockKey)->Apply(sizes);
