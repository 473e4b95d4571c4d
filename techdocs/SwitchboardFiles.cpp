/*
 * Computes switchboard numbers and creates or removes each switchboard's files.
 * nextSwitchboardNumber merges the numbers already taken this year, in the register table and in
 * existing folders, with the stored counter to pick the next n. writeSwitchboardCounter records
 * that n and its year afterwards. The folder functions work on the tables that
 * switchboard::tableFiles names for a number.
 */
#include "techdocs/SwitchboardFiles.h"

#include "core/Catalogue.h"
#include "core/DocumentNumbers.h"
#include "core/SwitchboardLayout.h"
#include "platform/Counters.h"
#include "platform/Dataset.h"
#include "platform/DocumentFolder.h"
#include "platform/TableStore.h"

namespace {
const QString kPrefix = QStringLiteral("TE");
const QString kSection = QStringLiteral("TN");

// The counter file's full path under the given root folder.
QString counterPath(const QString& root)
{
    return root + QLatin1Char('/') + catalogue::switchboardsCounterFile();
}
}  // namespace

bool isSwitchboardNumber(const QString& text)
{
    return parseYearlyNumber(kPrefix, text).has_value();
}

SwitchboardNumber nextSwitchboardNumber(const Dataset& registerTable, const QString& root, const QDate& today)
{
    const int year = today.year();
    std::vector<qint64> taken = takenYearlyNumbers(registerTable.table(), QStringLiteral("_numer"), kPrefix, year);
    const std::vector<qint64> folders = takenFolderNumbers(root, kPrefix, year);
    // Register numbers and folder numbers are merged into one list, so nextDocumentNumber skips
    // both kinds.
    taken.insert(taken.end(), folders.begin(), folders.end());
    const CounterValues counter = readCounter(counterPath(root), kSection);
    SwitchboardNumber out;
    out.n = static_cast<int>(nextDocumentNumber(counter, NumberRestart::Yearly, year, today.month(), taken));
    out.year = year;
    // The text form is built from the same prefix, n and year that were counted.
    out.text = yearlyNumber(kPrefix, out.n, year);
    return out;
}

void createSwitchboardFolder(const QString& dir, const QString& number)
{
    std::vector<DocumentTable> tables;
    for (const QString& file : switchboard::tableFiles(number))
        tables.push_back({file, layouts::SwitchboardLayoutTable()});
    createDocumentFolder(dir, tables);
}

void removeSwitchboardFiles(const QString& dir, const QString& number)
{
    removeDocumentFiles(dir, switchboard::tableFiles(number));
}

void writeSwitchboardCounter(const QString& root, const SwitchboardNumber& number)
{
    writeCounter(counterPath(root), kSection, usedCounter(number.n, number.year, 0), NumberRestart::Yearly);
}
