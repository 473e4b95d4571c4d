/*
 * Makes and removes the folder of one numbered document with its tables, and lists the numbers
 * already taken in a module folder. Creation refuses any existing path, makes the folder, then
 * creates the tables one by one. Removal takes each named table (and a .dbf's memo file), then the
 * folder only when nothing is left in it.
 */
#include "platform/data/DocumentFolder.h"

#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString joined(const QString& dir, const QString& file)
{
    return QDir::fromNativeSeparators(dir) + QLatin1Char('/') + file;
}

void removeTableFiles(const QString& path)
{
    fileops::removeFile(path);
    // A memo file is removed only for a name ending in .dbf, in any letter case.
    if (path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        fileops::removeFile(DbfTable::memoPathFor(path));
}
}  // namespace

void createDocumentFolder(const QString& dir, const std::vector<DocumentTable>& tables)
{
    if (QFileInfo::exists(dir))
        throw FileError(QStringLiteral("Folder dokumentu już istnieje: %1").arg(QDir::toNativeSeparators(dir)));
    fileops::makeDir(dir);
    QStringList made;
    try {
        for (const DocumentTable& t : tables) {
            const QString path = joined(dir, t.file);
            // The path is recorded before create(), so a table that a failed create left half made
            // is removed too.
            made << path;
            DbfTable::create(path, t.layout);
        }
    } catch (...) {
        // Undo this attempt only; a failure while undoing must not hide the first one.
        for (const QString& path : made) {
            try {
                removeTableFiles(path);
            } catch (const std::exception&) {
            }
        }
        try {
            fileops::removeDirIfEmpty(dir);
        } catch (const std::exception&) {
        }
        throw;
    }
}

void removeDocumentFiles(const QString& dir, const QStringList& files)
{
    for (const QString& f : files)
        removeTableFiles(joined(dir, f));
    fileops::removeDirIfEmpty(dir);
}

std::vector<qint64> takenFolderNumbers(const QString& moduleDir, const QString& prefix, int year)
{
    std::vector<qint64> out;
    // Hidden and system entries count too, so any entry with a number-like name keeps that number
    // taken.
    const QStringList names = QDir(moduleDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (auto p = parseYearlyNumber(prefix, name); p && p->year == year)
            out.push_back(p->n);
    return out;
}
