/*
 * Builds deterministic stock tables for the benchmarks. Every field value comes from a hash of the
 * row number, so a given row always has the same content. writeStockTable creates an empty table,
 * then appends raw records to its bytes, with optional pictures added as blocks of the memo file.
 * It then patches the record count and writes both files atomically. stockTablePath keeps one file
 * per size in benchDataDir and generates it only when missing. copyTable duplicates a table
 * together with its memo.
 */
#include "BenchTables.h"

#include "platform/data/TableStore.h"
#include "platform/data/FileOps.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Word lists indexed by hash bits, so names, makers and units vary from row to row.
const char* const kKinds[] = {
    "KABEL YDY", "KABEL YDYP", "PRZEWÓD LGY", "PRZEWÓD H07V-K", "WYŁĄCZNIK NADPRĄDOWY",
    "WYŁĄCZNIK RÓŻNICOWOPRĄDOWY", "GNIAZDO PODWÓJNE Z/U", "ŁĄCZNIK ŚWIECZNIKOWY", "PUSZKA PODTYNKOWA",
    "RURA KARBOWANA", "KORYTKO KABLOWE", "OPRAWA LED", "ROZDZIELNICA NATYNKOWA", "ZŁĄCZKA WAGO",
    "TAŚMA IZOLACYJNA", "ŻARÓWKA LED", "STYCZNIK MODUŁOWY", "OGRANICZNIK PRZEPIĘĆ"};
const char* const kSizes[] = {"3X1,5", "3X2,5", "5X2,5", "5X4", "1X4", "1X6", "B16", "B20", "C10",
                              "40A 30MA", "FI60", "20MM", "2X10W", "12 MOD.", "25A 4P", "T1+T2"};
const char* const kColours[] = {"BIAŁY", "CZARNY", "ŻÓŁTO-ZIELONY", "SZARY", "BRĄZOWY", "NIEBIESKI", "CZERWONY"};
const char* const kMakers[] = {"ELEKTROBUD", "KOPOS", "LEGRAND", "SCHNEIDER", "EATON", "HAGER", "OSPEL", "TELEFONIKA"};
const char* const kUnits[] = {"SZT.", "M", "KPL.", "OP."};

// The index is taken modulo the array length, so any hash fits. For example, 20 in the 18-entry
// kKinds gives entry 2.
template <class T, size_t N>
const T& pick(const T (&a)[N], quint32 i)
{
    return a[i % N];
}

// Alternating xor-shifts and multiplications spread each input bit over the whole result. The same
// input always gives the same output, and mix(0) is 0.
quint32 mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Turns cents into a comma decimal: 12345 gives "123,45" and 7 gives "0,07".
QString money(quint32 v) { return QStringLiteral("%1,%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0')); }

// The values of one stock row by field name.
QString valueOf(const QString& field, int row)
{
    // One hash per row. Each field takes a different modulus or shift of it, so the fields differ
    // from one another.
    const quint32 h = mix(static_cast<quint32>(row));
    if (field == QLatin1String("_klucz"))
        return stockKey(row);
    if (field == QLatin1String("_symbol"))
        return QStringLiteral("SYM-%1").arg(h % 1000000, 6, 10, QLatin1Char('0'));
    if (field == QLatin1String("_nr_kat"))
        return QStringLiteral("%1/%2").arg(h % 9973).arg(row);
    // The product is taken in 64 bits, so multiplying by 7 can't overflow. It is then padded to
    // ten digits after "590".
    if (field == QLatin1String("_kod"))
        return QStringLiteral("590%1").arg(static_cast<qulonglong>(h) * 7 % 10000000000ULL, 10, 10, QLatin1Char('0'));
    if (field == QLatin1String("_producent"))
        return QString::fromUtf8(pick(kMakers, h >> 3));
    if (field == QLatin1String("_naz_tow"))
        return stockName(row);
    if (field == QLatin1String("_opis"))
        return QStringLiteral("Materiał instalacyjny, partia %1, magazyn główny, półka %2.").arg(h % 500).arg(h % 40);
    if (field == QLatin1String("_jm"))
        return QString::fromUtf8(pick(kUnits, h >> 5));
    if (field == QLatin1String("_ilosc"))
        return QString::number(h % 250);
    if (field == QLatin1String("_ce_zak_ne"))
        return money(h % 50000);
    if (field == QLatin1String("_cena_nett"))
        return money(h % 50000 + 100);
    if (field == QLatin1String("_st_vat"))
        return QStringLiteral("23");
    // Gross is net times 1.23, truncated: a net of 1000 cents gives 1230, shown as "12,30". At
    // most 50099 × 123 fits in 32 bits.
    if (field == QLatin1String("_cena_brut"))
        return money((h % 50000 + 100) * 123 / 100);
    // Days 01 to 28 exist in every month, so each date is valid.
    if (field == QLatin1String("_cenazdnia"))
        return QStringLiteral("%1.%2.2024").arg(h % 28 + 1, 2, 10, QLatin1Char('0')).arg(h % 12 + 1, 2, 10, QLatin1Char('0'));
    return {};
}

// The picture of a row: a 64 x 64 PNG (decoded when the row is shown) and filler after it, so
// that the pictures take 4 to 16 KB of the memo file each.
QByteArray pictureOf(int row)
{
    // The PNG is encoded only once and shared by every row.
    static const QByteArray png = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    // The xor gives pictures a different hash than the row's fields.
    const quint32 h = mix(static_cast<quint32>(row) ^ 0x5bd1e995U);
    QByteArray out = png;
    // The picture is 4096 to 16383 bytes long. The PNG bytes stay at the front and filler goes
    // after them.
    out.resize(4096 + static_cast<qsizetype>(h % (12 * 1024)));
    for (qsizetype i = png.size(); i < out.size(); ++i)
        out[i] = static_cast<char>(mix(h + static_cast<quint32>(i)));
    return out;
}

// A memo as the program writes it: FF FF 08 00, the length with those 8 bytes, the bytes, then
// 0x1F bytes up to the end of its last 512-byte block (at least 8 of them).
QByteArray memoBlocks(const QByteArray& bytes)
{
    // For a 5000-byte picture, the block is 5008 bytes. (5008 + 8 + 511) / 512 × 512 gives 5120,
    // so 112 bytes of 0x1F are added. The extra 8 in the sum guarantees at least 8 padding bytes.
    QByteArray block("\xFF\xFF\x08\x00", 4);
    block.resize(8);
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size() + 8), block.data() + 4);
    block += bytes;
    const qsizetype padded = (block.size() + 8 + 511) / 512 * 512;
    block += QByteArray(padded - block.size(), '\x1F');
    return block;
}

// Throws instead of returning empty bytes, so a missing file stops generation.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

}  // namespace

// The environment variable overrides the compiled default. The folder is created if needed.
QString benchDataDir()
{
    QString dir = qEnvironmentVariable("ZELVORA_BENCH_DATA", QStringLiteral(ZELVORA_BENCH_DATA));
    QDir().mkpath(dir);
    return dir;
}

QString stockName(int row)
{
    // Multiplying before mix gives names a different hash than valueOf. The row number appended at
    // the end keeps each name unique.
    const quint32 h = mix(static_cast<quint32>(row) * 2654435761U);
    return QStringLiteral("%1 %2 %3 ART.%4")
        .arg(QString::fromUtf8(pick(kKinds, h)), QString::fromUtf8(pick(kSizes, h >> 8)),
             QString::fromUtf8(pick(kColours, h >> 16)))
        .arg(row);
}

const QStringList& searchKeystrokes()
{
    // One entry per prefix, from "W" to the full 30-character text.
    static const QStringList keys = [] {
        const QString typed = QStringLiteral("WYŁĄCZNIK RÓŻNICOWOPRĄDOWY 40A");
        QStringList out;
        for (int i = 1; i <= typed.size(); ++i)
            out << typed.left(i);
        return out;
    }();
    return keys;
}

void writeStockTable(const QString& path, const TableLayout& layout, int rows, int pictures)
{
    DbfTable::create(path, layout);
    QByteArray file = readAll(path);
    file.chop(1);  // the end mark
    const QString memoPath = DbfTable::memoPathFor(path);
    // The memo file is read only when pictures will be appended to it.
    QByteArray memo = pictures > 0 ? readAll(memoPath) : QByteArray();
    // With rows 10 and pictures 4, every is 2. Rows 2, 4, 6 and 8 get pictures, and row 10 is left
    // out because 10 / 2 = 5 exceeds 4.
    const int every = pictures > 0 ? std::max(1, rows / pictures) : 0;
    {
        DbfTable t;
        t.open(path);
        const int graphic = t.fieldIndex(QStringLiteral("_graphic"));
        if (pictures > 0 && graphic < 0)
            throw std::runtime_error("no picture field in " + path.toStdString());
        file.reserve(file.size() + static_cast<qsizetype>(rows) * t.recordLength() + 1);
        for (int row = 1; row <= rows; ++row) {
            QByteArray rec = t.blankRecord();
            for (int f = 0; f < t.fieldCount(); ++f)
                if (t.field(f).type != 'M')
                    t.encodeInto(rec, f, valueOf(t.field(f).name, row));
            if (every > 0 && row % every == 0 && row / every <= pictures) {
                // The memo is always a multiple of 512 bytes, so its size divided by 512 is the
                // block where this picture starts. The number is stored as ten right-aligned
                // characters.
                const QByteArray block = QByteArray::number(memo.size() / 512).rightJustified(10, ' ');
                // The 1 skips the flag byte that begins each record.
                std::memcpy(rec.data() + 1 + t.field(graphic).offset, block.constData(), 10);
                memo += memoBlocks(pictureOf(row));
            }
            file += rec;
        }
    }
    // The header's record count at byte 4 is set once, after all rows are appended.
    qToLittleEndian<quint32>(static_cast<quint32>(rows), file.data() + 4);
    file += '\x1A';
    if (pictures > 0) {
        // The memo's first four bytes hold the next free block, which is just past the last
        // picture.
        qToLittleEndian<quint32>(static_cast<quint32>(memo.size() / 512), memo.data());  // the next free block
        fileops::writeFileAtomic(memoPath, memo);
    }
    // The memo is written before the table, so the table never points into a memo that isn't there
    // yet.
    fileops::writeFileAtomic(path, file);
}

QString stockTablePath(int rows, int fields, int pictures)
{
    // For example, 10000 rows, 15 fields and 3 pictures give "stock15-10000-pic3.dbf".
    QString path = QStringLiteral("%1/stock%2-%3").arg(benchDataDir()).arg(fields).arg(rows);
    if (pictures > 0)
        path += QStringLiteral("-pic%1").arg(pictures);
    path += QStringLiteral(".dbf");
    if (!QFileInfo::exists(path)) {
        TableLayout layout = layouts::stock();
        // Keeps the first `fields` fields of the stock layout. 14 drops `_graphic`, giving the
        // older layout.
        layout.resize(static_cast<size_t>(fields));
        writeStockTable(path, layout, rows, pictures);
    }
    return path;
}

void copyTable(const QString& from, const QString& to)
{
    // Copies the memo only if the source has one. The table bytes go first.
    fileops::writeFileAtomic(to, readAll(from));
    const QString memo = DbfTable::memoPathFor(from);
    if (QFileInfo::exists(memo))
        fileops::writeFileAtomic(DbfTable::memoPathFor(to), readAll(memo));
}
