// The rules of a register of numbered documents, held once for every window that keeps one
// (orders, valuation requests, offers and works documentation through DocumentRegisterForm;
// the switchboards): the numbering, and the creation, opening and deletion of a document with
// its folder and tables.
//
// Contract:
// - Numbers: nextNumber() is the first n above the counter file (restarting every year), above
//   every number of the kind and year in the register (deleted rows included) and above every
//   folder of the kind and year; a folder left over never blocks.
// - createDocument(): folder, then the document's tables, then the register row, then the
//   counter; a failure undoes what this attempt made (its own files only; a row already written
//   stays as a deleted row, so its number stays used) and the error goes on to the handler's
//   error box; a counter that cannot be written says the document was not created, and why
//   (docmsg::kCounterNotWritten). On success the new document is the register's current row and open.
// - openCurrentDocument(): the document of the register's current row; a stored number that is
//   not of the kind's pattern is refused with the kind's message and never becomes a path.
// - deleteCurrentDocument(): the row first, then the document's own known files and its folder
//   when empty; a stored number that is not of the kind's pattern removes the row only.
#pragma once
#include "platform/data/Dataset.h"
#include "platform/data/DocumentFolder.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class OpenDocument;

// Messages of the document windows.
namespace docmsg {
inline const QString kBadNumber = QStringLiteral("Numer dokumentu %1 jest nieprawidłowy: dokumentu nie można otworzyć.");
// %1 the number, %2 why the counter could not be written.
inline const QString kCounterNotWritten =
    QStringLiteral("Dokument %1 nie został utworzony: nie można zapisać licznika numerów dokumentów. %2");
// An invoice stored in its table whose counter could not be written after it: %1 the number,
// %2 why. The number is safe all the same: the next one is found above the table's numbers.
inline const QString kInvoiceCounterNotWritten = QStringLiteral(
    "Faktura %1 została zapisana pod tym numerem. Nie udało się zapisać tylko licznika numerów faktur; numer jest "
    "zapisany w tabeli faktur, więc następna faktura i tak dostanie nowy numer. %2");
}

// Where a kind of document lives and how it is numbered.
struct DocumentKind {
    QString moduleFolder;    // "zamówienia", under the program folder
    QString registerFile;    // "zamówienia.dbf", in the module folder
    QString numberField;     // "_zam_numer"
    QString prefix;          // "Z": numbers "Z1-2026"
    QString counterFile;     // "zn.ini", in the module folder
    QString counterSection;  // "ZN"
    // Shown when a stored number cannot be opened; %1 is the number.
    QString badNumberMessage = docmsg::kBadNumber;
};

class DocumentRegister {
public:
    // The tables of the document numbered `number`; the first is its lines table.
    using TablesOf = std::function<std::vector<DocumentTable>(const QString& number)>;
    // `registerTable` is the open register, `document` the open-document tie over it.
    DocumentRegister(DocumentKind kind, Dataset* registerTable, OpenDocument* document, TablesOf tables);

    const DocumentKind& kind() const { return kind_; }

    // Paths (program folder based).
    QString moduleDir() const;
    QString registerPath() const;
    QString counterPath() const;
    QString documentDir(const QString& number) const;
    std::vector<DocumentTable> documentTables(const QString& number) const { return tables_(number); }
    // True when `text` is a number of this kind (and so may become a path).
    bool isNumber(const QString& text) const;

    // The number the next document gets on `today`, as the contract says.
    QString nextNumber(const QDate& today = QDate::currentDate()) const;
    // Writes the counter after `number` was used: its n and its own year.
    void markNumberUsed(const QString& number) const;
    // Creates a document: its folder and tables, then a register row with its number (set
    // before `fill`, which sets the rest), then the counter; the new row becomes current and
    // the document open. Returns its number; the error goes on after the undo.
    QString createDocument(const std::function<void(Dataset&)>& fill, const QDate& today = QDate::currentDate());
    // Opens the document of the register's current row; false when the register has no row or
    // its number is not of the kind (message). A table that cannot be opened throws.
    bool openCurrentDocument();
    // Removes the current register row, then its document's files (see the contract).
    void deleteCurrentDocument();

private:
    DocumentKind kind_;
    Dataset* reg_;
    OpenDocument* document_;
    TablesOf tables_;
};
