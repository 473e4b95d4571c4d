// The next number of a numbered document against the length of its register: "Nowa faktura"
// (both invoice sequences worked out from the counter files, every invoice header and every
// invoice line) with 100, 1,000 and 10,000 invoices of three lines each, and a new order
// (its register and its folders) with as many orders. Each register spreads its documents over
// the three years before today and today's month, a few a day, as a firm issues them.
#include "BenchTables.h"

#include "app/Program.h"
#include "app/Startup.h"
#include "core/Catalogue.h"
#include "core/DocumentNumbers.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "trade/InvoiceBook.h"
#include "trade/OrdersWindow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <functional>
#include <stdexcept>

namespace {

// Writes a table of `layout` at `path` holding `rows` rows, row i's fields from `value`.
void writeTable(const QString& path, const TableLayout& layout, int rows,
                const std::function<QString(const QString& field, int row)>& value)
{
    DbfTable::create(path, layout);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QByteArray file = in.readAll();
    in.close();
    file.chop(1);  // the end mark
    {
        DbfTable t;
        t.open(path);
        for (int row = 0; row < rows; ++row) {
            QByteArray rec = t.blankRecord();
            for (int f = 0; f < t.fieldCount(); ++f)
                if (t.field(f).type != 'M')
                    t.encodeInto(rec, f, value(t.field(f).name, row));
            file += rec;
        }
    }
    qToLittleEndian<quint32>(static_cast<quint32>(rows), file.data() + 4);
    file += '\x1A';
    fileops::writeFileAtomic(path, file);
}

// The day document `row` of `rows` was issued: the last ones in today's month, the others
// back over three years.
QDate issued(int row, int rows)
{
    const QDate today = QDate::currentDate();
    return today.addDays(-((rows - 1 - row) * 3 * 365 / rows));
}

const char* const kInvoiceKinds[] = {"FV", "F", "FPV", "FP"};

// The invoice number of header `row`: numbered on within its month and sequence.
QString invoiceNo(int row, int rows)
{
    const QDate d = issued(row, rows);
    const char* kind = kInvoiceKinds[row % 4];
    return invoiceNumber(QString::fromLatin1(kind), row / 4 % 60 + 1, d.month(), d.year());
}

class InvoiceProgram {
public:
    explicit InvoiceProgram(int invoices)
    {
        const QString data = dir_.path() + QLatin1Char('/') + catalogue::dataFolder();
        QDir().mkpath(data);
        writeTable(data + QStringLiteral("/faktury_m.dbf"), layouts::invoiceHeads(), invoices, [invoices](const QString& f, int row) {
            if (f == QLatin1String("_no_fakt"))
                return invoiceNo(row, invoices);
            if (f == QLatin1String("_type"))
                return QString::fromLatin1(kInvoiceKinds[row % 4]);
            if (f == QLatin1String("_naz_klien"))
                return QStringLiteral("KLIENT %1").arg(row % 300);
            if (f == QLatin1String("_netto") || f == QLatin1String("_brutto"))
                return QStringLiteral("100,00");
            return QString();
        });
        writeTable(data + QStringLiteral("/faktury_d.dbf"), layouts::invoiceLines(), invoices * 3, [invoices](const QString& f, int row) {
            if (f == QLatin1String("_no_fakt"))
                return invoiceNo(row / 3, invoices);
            if (f == QLatin1String("_naz_tow"))
                return QStringLiteral("USŁUGA %1").arg(row % 40);
            return QString();
        });
        setProgramDir(dir_.path());
        prepareProgramFolder();
        createAllForms();
    }
    ~InvoiceProgram() { destroyAllForms(); }

private:
    QTemporaryDir dir_;
};

// "Nowa faktura": the next number of both sequences.
void NewInvoiceNumber(benchmark::State& state)
{
    const int invoices = static_cast<int>(state.range(0));
    InvoiceProgram program(invoices);
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(invoiceBook->nextNumbers(today).invoice);
    }
    state.counters["invoices"] = invoices;
}

class OrderProgram {
public:
    explicit OrderProgram(int orders)
    {
        const catalogue::TableEntry& reg = catalogue::table(catalogue::Table::Orders);
        const QString folder = dir_.path() + QLatin1Char('/') + reg.folder;
        QDir().mkpath(folder);
        writeTable(folder + QLatin1Char('/') + reg.file, layouts::orders(), orders, [orders](const QString& f, int row) {
            if (f == QLatin1String("_zam_numer"))
                return yearlyNumber(QStringLiteral("Z"), row + 1, issued(row, orders).year());
            return QString();
        });
        setProgramDir(dir_.path());
        prepareProgramFolder();
        createAllForms();
    }
    ~OrderProgram() { destroyAllForms(); }

private:
    QTemporaryDir dir_;
};

// A new order: the next number from its register, its folders and its counter.
void NewOrderNumber(benchmark::State& state)
{
    const int orders = static_cast<int>(state.range(0));
    OrderProgram program(orders);
    for (auto _ : state)
        benchmark::DoNotOptimize(ordersWindow->documentRegister->nextNumber());
    state.counters["orders"] = orders;
}

}  // namespace

BENCHMARK(NewInvoiceNumber)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(NewOrderNumber)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
