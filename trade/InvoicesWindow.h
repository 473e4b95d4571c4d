// The invoice register "Faktury" over datafile/faktury_m.dbf (open from start-up to exit): the
// list of invoice headers with search, "Nowa faktura", "Szczegóły", "Usuń" and the payment
// status; the numbering of invoices with the counter files fn.ini (F, FV) and fnpf.ini (FP, FPV)
// in the program folder.
//
// Contract:
// - The next number of a sequence is the first above its counter (after the monthly restart)
//   and above every number of that sequence, month and year in faktury_m.dbf (deleted rows
//   included) and in the live lines of faktury_d.dbf (core/DocumentNumbers.h).
// - A new invoice's header is written whole inside the editor's OK, then its counter with the
//   number used and that number's month and year; a failed header write keeps the editor open.
//   A counter that cannot be written after that says the invoice was saved under its number and
//   only the counter was not written; the editor closes (the number is safe in the table).
//   Cancelled, its lines are deleted and nothing is written.
// - The moment a new invoice is first about to leave the program (printed from the preview,
//   saved as PDF, mailed), before anything goes out, it is stored: its lines are in
//   faktury_d.dbf already (each posted as it was added) and synced, its header is appended whole
//   and listed (the search emptied) and synced, then its counter is written. A crash after that
//   loses nothing; one before the header leaves lines without a header, which the next start
//   removes (nothing had gone out). The editor goes on with the stored invoice: OK updates its
//   row, and so does each later way out, before anything goes out. Closed without OK after it left and not kept (the keep question's Nie), its header goes
//   first, kept as a deleted row so that its number stays used, then its lines; a crash between
//   the two leaves lines without a header, removed at the next start. Closed without OK when no
//   way out succeeded (a mail refused, a PDF or report that failed), it is taken back: the
//   counter file as it was before (when it still holds this invoice's number), the header
//   written over by an empty deleted row, then the lines; the next invoice gets its number.
// - While the open invoice has a stored row, each line change writes the row's three totals in
//   the same two-step change (the editor's LineChangeWithTotals).
// - While the open invoice has a stored row (details, or a new one stored when it left), its
//   send status is written to that row as the mail goes.
// - Details: OK writes every header field but the number; whatever button closes the editor,
//   changed lines write the three totals to the header.
// - Lines without a header (a crash while a new invoice's editor was open, before it left the
//   program, or inside the store of its header) are removed at start and whenever the register
//   opens, except the lines of the invoice an open editor shows: a new invoice that never left
//   and was never confirmed with OK leaves nothing, as Anuluj does. At start the user is told,
//   per invoice, that it was not stored and its lines were removed (invoiceNotStoredMessage). They are only marked deleted (never packed); a number that
//   left the program stays used by its header row, live or deleted.
// - Delete asks "Czy chcesz usunąć fakturę numer … z listy faktur?"; Yes removes the header,
//   then exactly the lines of that number (never any for an empty number).
#pragma once
#include "platform/data/Dataset.h"
#include "platform/widgets/RegisterForm.h"

#include <QByteArray>
#include <QDate>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TwoStepChange;
struct RateSum;

class InvoicesWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit InvoicesWindow(QWidget* parent = nullptr);
    ~InvoicesWindow() override;

    QToolButton* statusButton = nullptr;
    QMenu* statusMenu = nullptr;
    QAction* unpaidAction = nullptr;
    QAction* paidAction = nullptr;

    bool NewInvoiceMode = false;
    qint64 NextInvoiceNo = 0;
    qint64 NextProformaNo = 0;
    // Today's date for numbering and a new invoice's dates (tests set a fixed day).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    void FormCreate();
    void updateControls() override;
    // The register's second and third buttons are "Szczegóły" and "Usuń" here.
    QToolButton* const& detailsButton = deleteRowButton;
    QToolButton* const& deleteInvoiceButton = editRowButton;

    void addRow() override;  // "Nowa faktura"
    void deleteCurrentRow() override { showCurrentInvoice(); }
    void editCurrentRow() override { deleteCurrentInvoice(); }
    void editOnDoubleClick() override;
    void showCurrentInvoice();
    void deleteCurrentInvoice();  // after the question
    void ShowInvoiceDetails();
    void SetPaymentStatus(const QString& status);
    // Marks deleted every live line whose number has no live header, but the open editor's;
    // returns each number whose lines went, with how many, in the order first met.
    std::vector<std::pair<QString, int>> RemoveHeaderlessLines();

    // The next numbers of both sequences for `day` (also stored in NextInvoiceNo/NextProformaNo).
    void ComputeNextNumbers(const QDate& day);
    QString CounterPath(int kind) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool writeNewHeader();
    // Writes the editor's header (all but the number) to the row `row`, found again by its
    // number when the filter hides it; false after telling the user why it could not.
    bool writeHeaderAt(Dataset::Bookmark row);
    void rewriteHeaderAt(Dataset::Bookmark row);  // the same, throwing
    void storeLeavingInvoice();
    void removeStoredInvoice();
    // The stored new invoice never left: its header and lines go and its counter is put back,
    // so its number is free again (see the contract).
    void takeBackStoredInvoice();
    // The step that writes the open invoice's totals into its row `row` (LineChangeWithTotals).
    std::function<void(TwoStepChange&, const RateSum&)> totalsTo(Dataset::Bookmark row);
    QString storedCounter_;  // the counter file the stored new invoice wrote
    std::optional<QByteArray> counterBefore_, counterAfter_;  // its bytes before and after (none: no file)
    // The send status of the open invoice written to its row `row` as it changes.
    std::function<void(const QString&)> sendStatusTo(Dataset::Bookmark row);
    Dataset::Bookmark storedRow_ = -1;  // the row of a new invoice stored when it left
    void writeCounterOf(int kind);
    // The counter after the open invoice was stored; one that cannot be written is told as
    // docmsg::kInvoiceCounterNotWritten (the invoice stays stored, its number used).
    void writeCounterOfStored();
    void deleteShownLines();
};

extern InvoicesWindow* invoicesWindow;
