// The data layer over generated stock tables of 10,000 and 100,000 rows: open, full scan,
// locate by key, the search filter per keystroke (bare and with a grid; the stock window's own
// search is in StockBench.cpp), append + post, memo write, the layout upgrade from 14 to 15 fields, and the
// program's start-up in a folder holding such a table.
#include "BenchTables.h"

#include "app/Program.h"
#include "app/Startup.h"
#include "platform/data/TableStore.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "platform/data/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kName = QStringLiteral("_naz_tow");

// A scratch copy of a generated table, removed at the end of the benchmark.
struct ScratchTable {
    explicit ScratchTable(const QString& source, const QString& name = QStringLiteral("materiały.dbf"))
        : path(dir.path() + QLatin1Char('/') + name)
    {
        copyTable(source, path);
    }
    QTemporaryDir dir;
    QString path;
};

void openDataset(Dataset& ds, const QString& path)
{
    ds.setFilePath(path);
    ds.open();
}

// The dataset's filter: the rows whose name holds `search` (read at each filtering).
void filterByName(Dataset& ds, const QString& search)
{
    ds.setOnFilterRecord([&search](const RecordView& r) { return r.value(kName).contains(search); });
}

void Open(benchmark::State& state)
{
    const QString path = stockTablePath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Dataset ds;
        openDataset(ds, path);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// Every field of every row, as a window's loop reads them (first .. next until the end).
void FullScan(benchmark::State& state)
{
    Dataset ds;
    openDataset(ds, stockTablePath(static_cast<int>(state.range(0))));
    qsizetype chars = 0;
    for (auto _ : state) {
        ds.disableControls();
        ds.first();
        while (!ds.atEnd()) {
            for (int f = 0; f < ds.fieldCount(); ++f)
                chars += ds.value(f).size();
            ds.next();
        }
        ds.enableControls();
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The key of the last row: the whole table is searched.
void LocateByKey(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Dataset ds;
    openDataset(ds, stockTablePath(rows));
    const QString key = stockKey(rows);
    for (auto _ : state)
        if (!ds.locate(QStringLiteral("_klucz"), key))
            state.SkipWithError("key not found");
}

// One keystroke through a record filter called for every row: the filter goes off, takes the
// new text and goes on again (as the registers applied it before the column search), with a
// grid model bound to the dataset.
void FilterKeystroke(benchmark::State& state)
{
    Dataset ds;
    openDataset(ds, stockTablePath(static_cast<int>(state.range(0))));
    DatasetModel model(&ds, {{kName, QStringLiteral("Nazwa towaru")}, {QStringLiteral("_symbol"), QStringLiteral("Symbol")}});
    QString search;
    filterByName(ds, search);
    const QStringList& keys = searchKeystrokes();
    qsizetype k = 0;
    int shown = 0;
    for (auto _ : state) {
        ds.setFiltered(false);
        search = keys[k++ % keys.size()];
        ds.setFiltered(true);
        shown += model.rowCount();
    }
    benchmark::DoNotOptimize(shown);
}

// The keystroke as the user waits for it: a shown grid bound to the dataset, repainted after it.
void FilterKeystrokeGrid(benchmark::State& state)
{
    Dataset ds;
    openDataset(ds, stockTablePath(static_cast<int>(state.range(0))));
    DbGrid grid;
    grid.bind(&ds, {{QStringLiteral("_symbol"), QStringLiteral("Symbol")}, {QStringLiteral("_nr_kat"), QStringLiteral("Nr.katalogowy")},
                    {kName, QStringLiteral("Nazwa towaru")}, {QStringLiteral("_jm"), QStringLiteral("J.m.")},
                    {QStringLiteral("_ilosc"), QStringLiteral("Ilość")}, {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto za j.m.")}});
    grid.resize(1200, 700);
    grid.show();
    QString search;
    filterByName(ds, search);
    const QStringList& keys = searchKeystrokes();
    qsizetype k = 0;
    for (auto _ : state) {
        ds.setFiltered(false);
        search = keys[k++ % keys.size()];
        ds.setFiltered(true);
        grid.repaint();
        QCoreApplication::processEvents();
    }
}

// The keystroke as the registers now run it: one pass over the compact copy of the column
// (Dataset::setColumnSearch, applyFilter), with a grid model bound to the dataset.
void ColumnSearchKeystroke(benchmark::State& state)
{
    Dataset ds;
    openDataset(ds, stockTablePath(static_cast<int>(state.range(0))));
    DatasetModel model(&ds, {{kName, QStringLiteral("Nazwa towaru")}, {QStringLiteral("_symbol"), QStringLiteral("Symbol")}});
    QString search;
    filterByName(ds, search);
    const int field = ds.fieldIndex(kName);
    ds.setColumnSearch([&]() -> std::optional<Dataset::ColumnSearch> { return Dataset::ColumnSearch{field, search}; });
    const QStringList& keys = searchKeystrokes();
    search = keys.front();
    ds.applyFilter(true);  // the copy of the column is made at the first search
    qsizetype k = 0;
    int shown = 0;
    for (auto _ : state) {
        search = keys[k++ % keys.size()];
        ds.applyFilter(true);
        shown += model.rowCount();
    }
    benchmark::DoNotOptimize(shown);
}

// The same keystroke through refresh() with the filter left on.
void FilterRefresh(benchmark::State& state)
{
    Dataset ds;
    openDataset(ds, stockTablePath(static_cast<int>(state.range(0))));
    DatasetModel model(&ds, {{kName, QStringLiteral("Nazwa towaru")}});
    QString search;
    filterByName(ds, search);
    ds.setFiltered(true);
    const QStringList& keys = searchKeystrokes();
    qsizetype k = 0;
    for (auto _ : state) {
        search = keys[k++ % keys.size()];
        ds.refresh();
    }
}

void AppendPost(benchmark::State& state)
{
    ScratchTable t(stockTablePath(static_cast<int>(state.range(0))));
    Dataset ds;
    openDataset(ds, t.path);
    const QStringList names = ds.fieldNames();
    int row = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ++row;
        ds.append();
        ds.setValue(QStringLiteral("_klucz"), stockKey(row));
        ds.setValue(QStringLiteral("_symbol"), QStringLiteral("SYM-%1").arg(row));
        ds.setValue(QStringLiteral("_nr_kat"), QStringLiteral("NK-%1").arg(row));
        ds.setValue(QStringLiteral("_naz_tow"), stockName(row));
        ds.setValue(QStringLiteral("_opis"), QStringLiteral("Nowy materiał"));
        ds.setValue(QStringLiteral("_jm"), QStringLiteral("SZT."));
        ds.setValue(QStringLiteral("_ilosc"), QStringLiteral("10"));
        ds.setValue(QStringLiteral("_cena_nett"), QStringLiteral("12,30"));
        ds.setValue(QStringLiteral("_st_vat"), QStringLiteral("23"));
        ds.setValue(QStringLiteral("_cena_brut"), QStringLiteral("15,13"));
        ds.post();
    }
}

// A 20 KB picture written into `_graphic` of a row, then posted.
void MemoWrite(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ScratchTable t(stockTablePath(rows));
    Dataset ds;
    openDataset(ds, t.path);
    QByteArray picture(20 * 1024, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>((i * 7919) >> 3);
    int k = 0;
    for (auto _ : state) {
        ds.moveTo((k * 7919) % rows);
        picture[0] = static_cast<char>(++k);
        ds.edit();
        ds.setBlob(QStringLiteral("_graphic"), picture);
        ds.post();
    }
    state.SetBytesProcessed(state.iterations() * picture.size());
}

// A stock table of the older layout (14 fields) brought to 15 fields.
void LayoutUpgrade(benchmark::State& state)
{
    const QString source = stockTablePath(static_cast<int>(state.range(0)), 14);
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScratchTable t(source);
            Dataset ds;
            openDataset(ds, t.path);
            state.ResumeTiming();
            if (!upgradeTableLayout(ds, layouts::stock(), QStringLiteral("convert_tmp.dbf"), true))
                state.SkipWithError("not upgraded");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// Every window created once (as at start-up) in a program folder whose stock holds the rows.
void Startup(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/datafile"));
    copyTable(stockTablePath(static_cast<int>(state.range(0))), dir.path() + QStringLiteral("/datafile/materiały.dbf"));
    setProgramDir(dir.path());
    prepareProgramFolder();
    createAllForms();  // the first start lays out the other folders and tables
    destroyAllForms();
    for (auto _ : state) {
        prepareProgramFolder();
        createAllForms();
        destroyAllForms();
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Open)->Apply(sizes);
BENCHMARK(FullScan)->Apply(sizes);
BENCHMARK(LocateByKey)->Apply(sizes);
BENCHMARK(FilterKeystroke)->Apply(sizes);
BENCHMARK(FilterRefresh)->Apply(sizes);
BENCHMARK(ColumnSearchKeystroke)->Apply(sizes);
BENCHMARK(FilterKeystrokeGrid)->Apply(sizes);
BENCHMARK(AppendPost)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemoWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutUpgrade)->Apply(sizes);
BENCHMARK(Startup)->Apply(sizes);
