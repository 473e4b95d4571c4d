// The stock register over generated stocks of 10,000 and 100,000 materials: opening the window
// at start-up (table opened, last row current, grid filled), showing it from the menu with the
// search reset and painted, one keystroke in its search box (filter applied, grid rebuilt and
// repainted), the material editor's live name preview, and the next stock key; and the start of
// the stock (its table opened as the program opens it, and the window's creation) over 100,000
// materials with and without 20,000 pictures, the memo file in the cache or dropped from it.
#include "BenchTables.h"

#include "app/Program.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "masterdata/StockRules.h"
#include "masterdata/StockWindow.h"
#include "masterdata/MaterialEditor.h"
#include "platform/data/Dataset.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A program folder whose stock holds `rows` materials, with every window created.
class StockProgram {
public:
    explicit StockProgram(int rows, int pictures = 0)
    {
        QDir().mkpath(dir_.path() + QStringLiteral("/datafile"));
        copyTable(stockTablePath(rows, 15, pictures), table());
        setProgramDir(dir_.path());
        prepareProgramFolder();
        createAllForms();
    }
    ~StockProgram() { destroyAllForms(); }
    QString table() const { return dir_.path() + QStringLiteral("/datafile/materiały.dbf"); }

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
        stockWindow->openRegisterTable();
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
        stockWindow->resetSearch();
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
    stockWindow->searchMode = 1;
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

// Reads the whole file, so that its pages are in the system's cache (whatever else ran since).
void loadIntoCache(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    while (f.read(chunk.data(), chunk.size()) > 0) {
    }
}

// Drops the file's pages from the system's cache (it was synced when it was written), as after
// a reboot; false where that cannot be done.
bool dropFromCache(const QString& path)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Before each start: the .dbf in the cache, and the .dbt too (warm) or dropped from it (cold).
bool prepareCache(const QString& table, bool cold)
{
    loadIntoCache(table);
    const QString memo = DbfTable::memoPathFor(table);
    if (cold)
        return dropFromCache(memo);
    loadIntoCache(memo);
    return true;
}

// Arguments: the pictures in a stock of 100,000 materials (0 or 20,000), and whether the memo
// file is dropped from the cache before each start (1) or is all in it (0).
void pictureStarts(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"pictures", "cold"})->ArgsProduct({{0, 20000}, {0, 1}})->Iterations(20)->Unit(benchmark::kMillisecond);
}

// The stock table opened as the stock window opens it at start-up (layout checked).
void StockTableOpen(benchmark::State& state)
{
    StockProgram program(100000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepareCache(program.table(), state.range(1) != 0)) {
            state.SkipWithError("the memo file cannot be dropped from the cache here");
            break;
        }
        auto ds = std::make_unique<Dataset>();
        ds->setFilePath(program.table());
        state.ResumeTiming();
        openTableChecked(*ds);
        benchmark::DoNotOptimize(ds->recordCount());
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
}

// The stock window's creation handler, as at start-up: the table opened and checked, the last
// row (a material with a picture, when there are pictures) made current and its picture shown.
void StockStart(benchmark::State& state)
{
    StockProgram program(100000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        stockWindow->listTable->close();
        if (!prepareCache(program.table(), state.range(1) != 0)) {
            state.SkipWithError("the memo file cannot be dropped from the cache here");
            break;
        }
        state.ResumeTiming();
        stockWindow->openRegisterTable();
        benchmark::DoNotOptimize(stockWindow->listTable->recordCount());
    }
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
BENCHMARK(StockTableOpen)->Apply(pictureStarts);
BENCHMARK(StockStart)->Apply(pictureStarts);
