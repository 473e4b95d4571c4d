// libFuzzer target for the dBase reader (DbfTable): the input (see FuzzInput.h) is written as a
// table and its memo file into a private folder, opened, and every field of every record is
// read, memos through the .dbt. A refused file (TableError) is a good outcome; a crash, a
// sanitizer report, another exception or a leak is a finding.
#include "FuzzInput.h"
#include "platform/data/DbfTable.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString folder;
volatile size_t sink = 0;

void writeFile(const QString& path, std::string_view bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    folder = QStringLiteral("%1/zelvora-fuzz-%2").arg(base).arg(::getpid());
    QDir().mkpath(folder);
    std::atexit([] { QDir(folder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzinput::Parts parts = fuzzinput::split(reinterpret_cast<const char*>(data), size);
    const QString dbf = folder + QStringLiteral("/t.dbf");
    const QString dbt = folder + QStringLiteral("/t.dbt");
    writeFile(dbf, parts.dbf);
    if (parts.hasDbt)
        writeFile(dbt, parts.dbt);
    else
        QFile::remove(dbt);
    try {
        DbfTable t;
        t.open(dbf);
        size_t seen = 0;
        for (int rec = 0; rec < t.recordCount(); ++rec) {
            seen += t.isDeleted(rec) ? 1 : 0;
            seen += static_cast<size_t>(t.record(rec).size());
            for (int f = 0; f < t.fieldCount(); ++f) {
                seen += static_cast<size_t>(t.text(rec, f).size());
                const char type = t.field(f).type;
                if (type == 'M' || type == 'B' || type == 'G' || type == 'P')
                    seen += static_cast<size_t>(t.memoBytes(rec, f).size());
            }
        }
        for (int f = 0; f < t.fieldCount(); ++f)
            seen += static_cast<size_t>(t.fieldIndex(t.field(f).name));
        sink = seen;  // keeps the reads from being optimised away
    } catch (const TableError&) {
    }
    return 0;
}
