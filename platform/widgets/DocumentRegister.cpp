/*
 * Gives a DocumentKind its paths under the program folder and runs the numbering and the life
 * cycle of its documents. nextNumber merges the yearly counter with every number already in the
 * register and in the module folder. createDocument makes the folder and tables, writes the
 * register row and then the counter, undoing its own work when a later step fails.
 * openCurrentDocument and deleteCurrentDocument map the register's current row to the document's
 * folder and files through tables_. The OpenDocument tie is closed before a new document is made,
 * and before deleting the row it has open.
 */
#include "platform/widgets/DocumentRegister.h"

#include "core/DocumentNumbers.h"
#include "core/Errors.h"
#include "platform/data/Counters.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"

#include <QDir>

namespace {
// A step that undoes a failed creation; its own failure is not reported over the first one.
template <class F>
void undo(F&& f)
{
    // Errors of the undo step are swallowed so the caller's rethrow reports the first failure.
    try {
        f();
    } catch (...) {
    }
}

// The file names and the layouts of a document's tables, in their order.
QStringList fileNames(const std::vector<DocumentTable>& tables)
{
    QStringList out;
    for (const DocumentTable& t : tables)
        out << t.file;
    return out;
}

std::vector<TableLayout> layouts(const std::vector<DocumentTable>& tables)
{
    std::vector<TableLayout> out;
    for (const DocumentTable& t : tables)
        out.push_back(t.layout);
    return out;
}
}  // namespace

DocumentRegister::DocumentRegister(DocumentKind kind, Dataset* registerTable, OpenDocument* document, TablesOf tables)
    : kind_(std::move(kind)), reg_(registerTable), document_(document), tables_(std::move(tables))
{
}

QString DocumentRegister::moduleDir() const
{
    return programDir() + kind_.moduleFolder;
}
QString DocumentRegister::registerPath() const
{
    return QDir(moduleDir()).filePath(kind_.registerFile);
}
QString DocumentRegister::counterPath() const
{
    return QDir(moduleDir()).filePath(kind_.counterFile);
}
QString DocumentRegister::documentDir(const QString& number) const
{
    return QDir(moduleDir()).filePath(number);
}

bool DocumentRegister::isNumber(const QString& text) const
{
    return parseYearlyNumber(kind_.prefix, text).has_value();
}

QString DocumentRegister::nextNumber(const QDate& today) const
{
    const int year = today.year();
    // Numbers of this year from the register and from the module's folders are merged, so a number
    // found in either is skipped.
    std::vector<qint64> taken = takenYearlyNumbers(reg_->table(), kind_.numberField, kind_.prefix, year);
    const std::vector<qint64> folders = takenFolderNumbers(moduleDir(), kind_.prefix, year);
    taken.insert(taken.end(), folders.begin(), folders.end());
    const qint64 n = nextDocumentNumber(readCounter(counterPath(), kind_.counterSection), NumberRestart::Yearly, year, 0, taken);
    return yearlyNumber(kind_.prefix, n, year);
}

void DocumentRegister::markNumberUsed(const QString& number) const
{
    // The optional is read without a check: the number must be of this kind, as createDocument's
    // nextNumber result is.
    const ParsedNumber parsed = *parseYearlyNumber(kind_.prefix, number);
    writeCounter(counterPath(), kind_.counterSection, usedCounter(parsed.n, parsed.year, 0), NumberRestart::Yearly);
}

QString DocumentRegister::createDocument(const std::function<void(Dataset&)>& fill, const QDate& today)
{
    const QString number = nextNumber(today);
    const QString dir = documentDir(number);
    const std::vector<DocumentTable> tables = documentTables(number);
    const QStringList files = fileNames(tables);

    // Any open document is closed before the new one is made.
    document_->close();
    // The folder is made outside the try; a failure here leaves no row to undo.
    createDocumentFolder(dir, tables);
    try {
        reg_->writeRow(true, [&] {
            // The number is set before fill, which sets the remaining fields.
            reg_->setValue(kind_.numberField, number);
            fill(*reg_);
        });
    } catch (...) {
        // Only the files named by this document's tables are removed, so other content of the
        // folder is left alone.
        undo([&] { removeDocumentFiles(dir, files); });
        throw;
    }
    // The bookmark is taken right after the write; the undo and the open both use it.
    const Dataset::Bookmark row = reg_->bookmark();
    try {
        markNumberUsed(number);
    } catch (const std::exception& e) {
        // The document is undone whole: its row (kept as a deleted row, so its number stays
        // used) and its files.
        undo([&] {
            // The row is removed only when the bookmark can still be found.
            if (reg_->gotoBookmark(row))
                reg_->remove();
        });
        undo([&] { removeDocumentFiles(dir, files); });
        // The message carries the number and the counter error's text.
        throw FileError(docmsg::kCounterNotWritten.arg(number, errorText(e)));
    }
    // The document opens only after the row and the counter are both written.
    document_->open(row, dir, files, layouts(tables));
    return number;
}

bool DocumentRegister::openCurrentDocument()
{
    if (!reg_->active() || reg_->isEmpty())
        return false;
    const QString number = reg_->value(kind_.numberField);
    // The number is checked before it is used to build a path.
    if (!isNumber(number)) {
        ui().message(kind_.badNumberMessage.arg(number));
        return false;
    }
    const std::vector<DocumentTable> tables = documentTables(number);
    document_->open(reg_->bookmark(), documentDir(number), fileNames(tables), layouts(tables));
    return true;
}

void DocumentRegister::deleteCurrentDocument()
{
    if (!reg_->active() || reg_->isEmpty())
        return;
    const QString number = reg_->value(kind_.numberField);
    // The tie is closed only when it holds this very row.
    if (document_->isOpen() && document_->row() == reg_->bookmark())
        document_->close();
    reg_->remove();
    // A number of another pattern removes the row only; no path is built from it.
    if (isNumber(number))
        removeDocumentFiles(documentDir(number), fileNames(documentTables(number)));
}
