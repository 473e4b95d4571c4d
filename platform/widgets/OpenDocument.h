// The open document of a window that lists documents above the lines of the one that is open
// (orders, valuation requests, offers, switchboards, works documentation).
//
// Such a window has two positions: the register's current row and the open document. The open
// document is held by its number and its register row's bookmark, and every command on the
// document (its lines, the number written into a new line, print, mail, status, booking) reads
// and writes that row, found again whatever the register grid shows or filters.
//
// Contract:
// - open() opens the document's tables (the lines table first, then any others added with
//   addTable()) from its folder; a table that fails to open closes them all and the error goes on.
// - The register's current row moving to another row (a click, a scroll, a deletion, a filter
//   that hides it) or the register closing closes the document: its tables are closed and
//   closed() is emitted. Writing the document's own row through writeRow() never closes it.
// - value() and writeRow() act on the document's own row; outside an open document value() is
//   empty and writeRow() throws TableError.
#pragma once
#include "platform/data/Dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class OpenDocument : public QObject {
    Q_OBJECT
public:
    // `reg` is the register; `numberField` its field with the document number.
    OpenDocument(Dataset* reg, QString numberField, QObject* parent = nullptr);

    // The tables of one document, opened and closed together; the first is its lines table.
    void addTable(Dataset* table);
    const std::vector<Dataset*>& tables() const { return tables_; }

    bool isOpen() const { return row_ >= 0; }
    Dataset::Bookmark row() const { return row_; }
    const QString& number() const { return number_; }
    const QString& folder() const { return folder_; }

    // Opens the document of the register row `row` (its number read from that row): table i from
    // `folder`/`files[i]`, checked against `layouts[i]` when given (openTableChecked). Any
    // document open before is closed first.
    void open(Dataset::Bookmark row, const QString& folder, const QStringList& files,
              const std::vector<TableLayout>& layouts = {});
    // Closes the tables; no document is open afterwards. Nothing happens when none is open.
    void close();

    // A field of the document's own register row; empty when no document is open.
    QString value(const QString& field) const;
    // Edits the document's own register row, lets `fill` set fields and posts; the register's
    // current row stays where it is, and a filter that hides the row is put back afterwards.
    void writeRow(const std::function<void(Dataset&)>& fill);

    Dataset* registerTable() const { return reg_; }

signals:
    void opened();
    void closed();

private:
    void followRegister();

    Dataset* reg_;
    QString numberField_;
    std::vector<Dataset*> tables_;
    Dataset::Bookmark row_ = -1;
    QString number_;
    QString folder_;
    bool writing_ = false;
};
