/*
 * Reads and writes the document counter files through IniFile, and scans a table's number field
 * for numbers already used. readCounter turns any failure to load into zeros. writeCounter
 * rewrites the section with only the keys the restart rule needs; when the existing file cannot be
 * loaded, it writes a fresh file atomically instead. The two scans collect the n of every field
 * value that parses for the given prefix and period.
 */
#include "platform/data/Counters.h"

#include "core/Errors.h"
#include "platform/data/DbfTable.h"
#include "platform/data/FileOps.h"
#include "platform/data/IniFile.h"

#include <QList>
#include <QPair>
#include <memory>

namespace {
// Trims and parses the value; a missing key, a non-number or a value not above 0 all give 0.
// Example: " 17 " reads 17, while "-3" and "abc" read 0.
qint64 readNumber(const IniFile& ini, const QString& section, const QString& key)
{
    bool ok = false;
    const qint64 v = ini.readString(section, key).trimmed().toLongLong(&ok);
    return ok && v > 0 ? v : 0;
}
}  // namespace

CounterValues readCounter(const QString& iniPath, const QString& section)
{
    std::unique_ptr<IniFile> ini;
    try {
        ini = std::make_unique<IniFile>(iniPath);
    } catch (const FileError&) {
        return {};
    }
    CounterValues v;
    v.no = readNumber(*ini, section, QStringLiteral("No"));
    v.year = static_cast<int>(readNumber(*ini, section, QStringLiteral("NoY")));
    v.month = static_cast<int>(readNumber(*ini, section, QStringLiteral("MoY")));
    return v;
}

void writeCounter(const QString& iniPath, const QString& section, const CounterValues& values,
                  NumberRestart restart)
{
    // Keys are written in the order No, MoY, NoY. Monthly writes all three, Yearly writes No and
    // NoY, and Never writes only No.
    QList<QPair<QString, qint64>> keys{{QStringLiteral("No"), values.no}};
    if (restart == NumberRestart::Monthly)
        keys.append({QStringLiteral("MoY"), values.month});
    if (restart != NumberRestart::Never)
        keys.append({QStringLiteral("NoY"), values.year});
    std::unique_ptr<IniFile> ini;
    try {
        ini = std::make_unique<IniFile>(iniPath);
    } catch (const FileError&) {
        // A counter file no reader can load is written anew: the numbers it held are still
        // found in the register and the folders.
        QByteArray text = "[" + section.toUtf8() + "]\r\n";
        for (const auto& [key, value] : keys)
            text += key.toUtf8() + '=' + QByteArray::number(value) + "\r\n";
        fileops::writeFileAtomic(iniPath, text);
        return;
    }
    // Erasing the section first drops keys the rule no longer writes, such as a MoY left behind
    // when the restart is now Yearly.
    ini->eraseSection(section);
    for (const auto& [key, value] : keys)
        ini->writeString(section, key, QString::number(value));
    ini->save();
}

std::vector<qint64> takenYearlyNumbers(const DbfTable& table, const QString& field, const QString& prefix,
                                       int year)
{
    std::vector<qint64> out;
    const int f = table.fieldIndex(field);
    if (f < 0)
        return out;
    for (int rec = 0; rec < table.recordCount(); ++rec)
        if (auto p = parseYearlyNumber(prefix, table.text(rec, f)); p && p->year == year)
            out.push_back(p->n);
    return out;
}

std::vector<qint64> takenInvoiceNumbers(const DbfTable& table, const QString& field, const QString& prefix,
                                        int month, int year, bool liveOnly)
{
    std::vector<qint64> out;
    const int f = table.fieldIndex(field);
    if (f < 0)
        return out;
    for (int rec = 0; rec < table.recordCount(); ++rec) {
        // Deleted records are skipped only when liveOnly is set.
        if (liveOnly && table.isDeleted(rec))
            continue;
        if (auto p = parseInvoiceNumber(prefix, table.text(rec, f)); p && p->year == year && p->month == month)
            out.push_back(p->n);
    }
    return out;
}
