// Writes the seeds of the dBase fuzz target into a folder: every main table and the job
// material table, empty and with rows of every field type (memos of one and of several blocks,
// a deleted record), each as its .dbf followed by the separator and its .dbt (FuzzInput.h).
#include "FuzzInput.h"
#include "platform/data/TableStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Returns an empty array when the file cannot be opened, so a seed then holds no table bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text is cut to the field's length, so a short Char field gets only its first characters and
// every value fits when encoded.
QString charValue(const DbfField& f, int row)
{
    return QStringLiteral("Zażółć gęślą jaźń %1 %2").arg(f.name).arg(row).left(f.length);
}

// The row picks one of four memos in turn: row 0 empty, row 1 short, row 2 the 1500-byte memo
// meant to span several blocks, row 3 200 single non-ASCII bytes.
QByteArray memoValue(int row)
{
    switch (row % 4) {
    case 0: return {};
    case 1: return QByteArray("Notatka kr\xF3tka");
    case 2: return QByteArray(1500, 'x').replace(0, 18, "D\xB3uga notatka 1500");
    default: return QByteArray(200, '\xB9');
    }
}

void fill(DbfTable& t, int rows)
{
    for (int r = 0; r < rows; ++r) {
        QByteArray rec = t.blankRecord();
        for (int i = 0; i < t.fieldCount(); ++i) {
            const DbfField& f = t.field(i);
            switch (f.type) {
            case 'C': t.encodeInto(rec, i, charValue(f, r)); break;
            // Numbers run 0, 1234, -1 and 3702 for rows 0 to 3, so the deleted row carries a
            // negative value.
            case 'N': t.encodeInto(rec, i, r == 2 ? QStringLiteral("-1") : QString::number(r * 1234 % 100000)); break;
            // Logical fields cycle through true, false and empty by row.
            case 'L': t.encodeInto(rec, i, QStringList{QStringLiteral("T"), QStringLiteral("F"), QString()}[r % 3]); break;
            case 'M': t.writeMemoInto(rec, i, memoValue(r)); break;
            }
        }
        // Writing at recordCount appends, so the rows keep their order.
        t.writeRecord(t.recordCount(), rec);
    }
    // Only a four-row seed gets a deleted record, row 2, which also holds the negative number, the
    // empty logical and the long memo.
    if (rows > 2)
        t.setDeleted(2, true);
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong argument count returns 2; a failed seed write returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir tmp;
    std::vector<TableLayout> all;
    for (const MainTable& m : mainTables())
        all.push_back(m.layout);
    all.push_back(layouts::jobMaterialTable());
    int written = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        for (int rows : {0, 4}) {
            // Index padded to two digits, e.g. table 3 with four rows gives "layout03-4rows".
            const QString name = QStringLiteral("layout%1-%2rows").arg(i, 2, 10, QLatin1Char('0')).arg(rows);
            const QString dbf = tmp.path() + QLatin1Char('/') + name + QStringLiteral(".dbf");
            DbfTable::create(dbf, all[i]);
            {
                DbfTable t;
                t.open(dbf);
                fill(t, rows);
            }
            QByteArray seed = readAll(dbf);
            const QString dbt = DbfTable::memoPathFor(dbf);
            // The separator and memo bytes are added only when the table made a .dbt; otherwise
            // the seed is the .dbf alone.
            if (QFile::exists(dbt))
                seed += QByteArray(fuzzinput::kMemoSeparator.data(), static_cast<qsizetype>(fuzzinput::kMemoSeparator.size())) + readAll(dbt);
            QFile f(out + QLatin1Char('/') + name + QStringLiteral(".seed"));
            if (!f.open(QIODevice::WriteOnly) || f.write(seed) != seed.size())
                return 1;
            ++written;
        }
    }
    std::printf("%d seeds in %s\n", written, argv[1]);
    return 0;
}
