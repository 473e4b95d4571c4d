/*
 * Keeps one document of a register dataset open and addresses its row by bookmark. open()
 * validates the register row, then closes and reopens each added table from the folder under the
 * matching file name, and records row, number and folder only after every table has opened. The
 * register's dataChange and afterClose signals drive followRegister() and close(), so the document
 * closes once the register leaves its row or closes. value() and writeRow() act on the recorded
 * bookmark, and writeRow() sets writing_ so that its own cursor moves do not close the document.
 */
#include "platform/widgets/OpenDocument.h"

#include "core/Errors.h"
#include "platform/data/TableStore.h"

#include <QDir>

OpenDocument::OpenDocument(Dataset* reg, QString numberField, QObject* parent)
    : QObject(parent), reg_(reg), numberField_(std::move(numberField))
{
    // dataChange also fires on cursor moves; followRegister() decides whether the register still
    // stands on the document's row.
    connect(reg_, &Dataset::dataChange, this, [this] { followRegister(); });
    connect(reg_, &Dataset::afterClose, this, [this] { close(); });
}

void OpenDocument::addTable(Dataset* table)
{
    tables_.push_back(table);
}

void OpenDocument::open(Dataset::Bookmark row, const QString& folder, const QStringList& files,
                        const std::vector<TableLayout>& layouts)
{
    // Runs before the row is validated, so a failed open leaves no document open, not even the
    // previous one.
    close();
    const DbfTable& t = reg_->table();
    if (row < 0 || row >= t.recordCount() || t.isDeleted(row))
        throw TableError(QStringLiteral("Wiersz dokumentu nie istnieje."));
    const QString number = t.text(row, reg_->fieldIndex(numberField_));
    try {
        // Tables and files are paired by index, and the shorter list decides. With three tables
        // and two files, the third table is not reopened here.
        for (size_t i = 0; i < tables_.size() && i < static_cast<size_t>(files.size()); ++i) {
            tables_[i]->close();
            tables_[i]->setFilePath(QDir(folder).filePath(files[static_cast<qsizetype>(i)]));
            // A layout check applies only where a layout exists at that index. With two tables and
            // one layout, the second table opens unchecked.
            openTableChecked(*tables_[i], i < layouts.size() ? &layouts[i] : nullptr);
        }
    } catch (...) {
        // Every table is closed, including those that opened before the failure. row_ is still -1,
        // so isOpen() stays false.
        for (Dataset* d : tables_)
            d->close();
        throw;
    }
    // State is recorded only after all tables opened, so opened() always follows a complete open.
    row_ = row;
    number_ = number;
    folder_ = folder;
    emit opened();
}

void OpenDocument::close()
{
    if (!isOpen())
        return;
    // State is cleared before the tables close, so any nested call of close() stops at the
    // isOpen() check.
    row_ = -1;
    number_.clear();
    folder_.clear();
    for (Dataset* d : tables_) {
        // A table in an edit state has its pending change cancelled rather than lost inside
        // close().
        if (d->active() && d->state() != Dataset::State::Browse)
            d->cancel();
        d->close();
    }
    emit closed();
}

void OpenDocument::followRegister()
{
    // While writeRow() is moving the register cursor, the moves it makes are ignored.
    if (!isOpen() || writing_)
        return;
    // Any bookmark other than row_ counts as leaving, including a filter hiding the row.
    if (!reg_->active() || reg_->bookmark() != row_)
        close();
}

QString OpenDocument::value(const QString& field) const
{
    if (!isOpen() || !reg_->active())
        return {};
    const DbfTable& t = reg_->table();
    // A row beyond the table's records reads as empty.
    if (row_ >= t.recordCount())
        return {};
    if (reg_->bookmark() == row_)
        return reg_->value(field);  // the pending change when the row is being edited
    const int idx = reg_->fieldIndex(field);
    if (idx < 0)
        return reg_->value(field);  // the table layer's error for a missing field
    // Otherwise the stored text is read straight from the table, without moving the register's
    // cursor.
    return t.text(row_, idx);
}

void OpenDocument::writeRow(const std::function<void(Dataset&)>& fill)
{
    if (!isOpen() || !reg_->active())
        throw TableError(QStringLiteral("Żaden dokument nie jest otwarty."));
    // The caller's position and filter state are saved so restore() can put both back.
    const Dataset::Bookmark here = reg_->bookmark();
    const bool wasFiltered = reg_->filtered();
    writing_ = true;
    reg_->disableControls();
    // Runs on success and on failure. The filter goes back before the cursor does: if the document
    // row was hidden and the filter was dropped, re-enabling it first lets the cursor return to
    // `here`, which was visible under that filter.
    auto restore = [&] {
        if (reg_->filtered() != wasFiltered)
            reg_->setFiltered(wasFiltered);
        if (here >= 0 && reg_->bookmark() != here)
            reg_->gotoBookmark(here);
        reg_->enableControls();
        writing_ = false;
    };
    try {
        // Tries first under the current filter and drops the filter only when the row is hidden. A
        // second miss means the row is gone.
        if (!reg_->gotoBookmark(row_)) {
            reg_->setFiltered(false);
            if (!reg_->gotoBookmark(row_))
                throw TableError(QStringLiteral("Wiersz dokumentu nie istnieje."));
        }
        // append is false, so the existing row is edited and `fill` receives the register
        // positioned on the document row.
        reg_->writeRow(false, [&] { fill(*reg_); });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
