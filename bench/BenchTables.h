// Stock tables for the benchmarks: generated once per size into the bench data folder
// (ZELVORA_BENCH_DATA, by default build-bench/bench-data) and reused by later runs. The rows are
// deterministic: row i (1-based) has the key "MAG-i-MAG" and a Polish material name.
#pragma once
#include "masterdata/StockRules.h"
#include "platform/data/DbfTable.h"

#include <QString>
#include <QStringList>

QString benchDataDir();

// The path of a stock table of `rows` rows in the current layout (15 fields, with its .dbt) or,
// with `fields` = 14, in the older layout without `_graphic`. With `pictures`, that many rows
// spread evenly over the table (the last one among them) hold a picture in `_graphic`: a small
// PNG followed by filler, 4 to 16 KB each, as the program stores them. Generated when missing.
QString stockTablePath(int rows, int fields = 15, int pictures = 0);

// Writes a table of `rows` rows of `layout` at `path` in one go (the layout's fields that the
// stock rows have are filled, the others left blank; `pictures` as for stockTablePath()).
void writeStockTable(const QString& path, const TableLayout& layout, int rows, int pictures = 0);

// Copies a table and its .dbt (when there is one) to `to`, replacing what is there.
void copyTable(const QString& from, const QString& to);

QString stockName(int row);  // the `_naz_tow` of a row (its key is stockKey(row))
// Search texts as they stand after each keystroke of typing a name into the search box.
const QStringList& searchKeystrokes();
