// The invoice register "Faktury" over datafile/faktury_m.dbf (open from start-up to exit): the
// list of invoice headers with search, "Nowa faktura", "Szczegóły", "Usuń" and the payment
// status. How invoices are numbered, stored, taken back and deleted is the book's
// (trade/InvoiceBook.h), which the register makes over its table and the editor's lines; the
// register lists, opens and deletes through it.
//
// Contract:
// - "Nowa faktura" opens a new invoice in the book with the next numbers of today and shows the
//   editor ("Nowa faktura"). OK stores it (the editor through the book); the register then
//   lists every row with the new invoice current. Closed without OK, the book discards it.
// - "Szczegóły" (and a double click) open the current invoice in the editor ("Szczegóły
//   faktury"). OK writes every header field but the number; whatever button closes the editor,
//   changed lines write the three totals to the header.
// - The moment a new invoice is first stored as it leaves the program, the search is emptied
//   so that its row is listed.
// - Lines without a header (a crash while a new invoice's editor was open, before it left the
//   program, or inside the store of its header) are removed at start and whenever the register
//   opens, except the lines of the invoice an open editor shows: a new invoice that never left
//   and was never confirmed with OK leaves nothing, as Anuluj does. At start the user is told,
//   per invoice, that it was not stored and its lines were removed (invoiceNotStoredMessage).
// - "Usuń" asks "Czy chcesz usunąć fakturę numer … z listy faktur?"; Yes removes the header,
//   then exactly the lines of that number (never any for an empty number).
#pragma once
#include "platform/widgets/RegisterForm.h"

#include <QDate>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class InvoiceBook;
class QAction;
class QMenu;

class InvoicesWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit InvoicesWindow(QWidget* parent = nullptr);
    ~InvoicesWindow() override;

    QToolButton* statusButton = nullptr;
    QMenu* statusMenu = nullptr;
    QAction* unpaidAction = nullptr;
    QAction* paidAction = nullptr;

    // Today's date for numbering and a new invoice's dates (tests set a fixed day).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void updateControls() override;
    // The register's second and third buttons are "Szczegóły" and "Usuń" here.
    QToolButton* const& detailsButton = editRowButton;
    QToolButton* const& deleteInvoiceButton = deleteRowButton;

    void addRow() override;            // "Nowa faktura"
    void editCurrentRow() override;    // "Szczegóły": the current invoice in the editor
    void deleteCurrentRow() override;  // "Usuń", after the question
    void setPaymentStatus(const QString& status);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Opens the heads table (widened from the older layout), makes the book over it and the
    // editor's lines, and removes the lines a crash left without a header, telling the user.
    void openInvoices();
    // Removes the lines without a header but those of the invoice the open editor shows.
    std::vector<std::pair<QString, int>> removeHeaderlessLines();
    void listEveryRow();
    std::unique_ptr<InvoiceBook> book_;
};

extern InvoicesWindow* invoicesWindow;
