// The invoices as they are stored, and the one place that stores and numbers them: headers in
// datafile/faktury_m.dbf, lines in datafile/faktury_d.dbf (both open from start-up to exit),
// the counters of the two sequences in fn.ini (F, FV) and fnpf.ini (FP, FPV) in the program
// folder. The register (InvoicesWindow) lists, opens and deletes invoices through the book; the
// editor (InvoiceEditor) shows one invoice as an Invoice value and stores it through the book.
// No widget here: messages for the user are thrown or returned, the windows show them.
//
// Contract:
// - Numbering: the next number of a sequence is the first above its counter (after the monthly
//   restart) and above every number of that sequence, month and year in the headers (deleted
//   rows included) and in the live lines (core/DocumentNumbers.h). A new invoice is numbered
//   from the numbers of the day it was opened (openNew), and its counter is written with that
//   number, month and year.
// - One invoice is open at a time: a new one (openNew) until it is stored, then a stored one;
//   or a stored one (openStored); close() ends it. With none open, accept, keepTotals and
//   writeSendStatus write nothing, storeBeforeLeaving only syncs the lines, and a line change
//   goes without header totals.
// - accept() is OK: a new invoice's header is written whole, then its counter; a stored one's
//   header gets every field but the number, in its row (found again by its number when a
//   filter hides it). A header that cannot be written throws and nothing is changed. A counter
//   that cannot be written after its invoice was stored comes back as the message
//   docmsg::kInvoiceCounterNotWritten: the invoice stays stored, its number used.
// - storeBeforeLeaving() runs before anything of the invoice leaves the program (printed from
//   the preview, saved as PDF, mailed): the lines table is synced; a new invoice's header is
//   appended whole (storingLeavingInvoice() is emitted first, so that the register lists every
//   row) and its counter written; it is then a stored invoice (storedWhenLeft). One stored when
//   it left gets its header written again as shown at each later way out. The header table is
//   synced last, so what leaves is on the disk before it leaves. A crash after that loses
//   nothing; one before the header leaves lines without a header, which the next start removes.
// - markLeft() says the invoice left; a way out that failed (a preview closed without printing,
//   a PDF or report refused, a mail refused or not delivered) is no leaving.
// - discardNew() is a new invoice closed without OK. Stored when it left and left: its header
//   goes, kept as a deleted row so that its number stays used, then its lines; a crash between
//   the two leaves lines without a header, removed at the next start. Stored but never left: it
//   is taken back: the counter file as it was before (when it still holds this invoice's
//   number), the header written over by an empty deleted row, then the lines; the next invoice
//   gets its number. Never stored: its lines go.
// - changeLines() writes one line change: while the open invoice has a stored header, with the
//   header's three totals as one two-step change (platform/data/ChangeJournal.h), so that after
//   a crash the register never shows stale totals.
// - writeSendStatus() writes a send status to the open invoice's row while it has one.
// - deleteCurrentInvoice() removes the current header row, then exactly the lines of its number
//   (never any for an empty number).
// - removeHeaderlessLines() marks deleted every live line whose number has no live header, but
//   the open editor's: lines a crash left before their invoice was stored. Lines are only marked
//   deleted (never packed); a number that left the program stays used by its header row, live
//   or deleted.
#pragma once
#include "core/LineAmounts.h"
#include "platform/data/Dataset.h"
#include "trade/InvoiceKinds.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TwoStepChange;

// The next numbers of both sequences in a month.
struct InvoiceNumbers {
    qint64 invoice = 1;   // F and FV
    qint64 proforma = 1;  // FP and FPV
    int month = 1;
    int year = 2000;

    qint64 next(int kind) const { return isProformaKind(kind) ? proforma : invoice; }
    // The number a new invoice of `kind` gets: "FV7\3\2026".
    QString number(int kind) const { return invoiceNumberOfKind(kind, next(kind), month, year); }
};

// One invoice's header as the editor shows it and the table stores it.
struct Invoice {
    int kind = KindInvoice;  // -1: a stored type that is none of the four
    QString number;
    QString saleDate, issueDate, dueDate;  // as stored, "dd.MM.yyyy"
    QString issuePlace;
    QString buyerName, buyerAddress, buyerPostcode, buyerTown, buyerNip, buyerEmail;
    QString paymentMethod;  // "Gotówka" or "Przelew"
    QString termDays;
    QString bankName, bankAccount;
    Decimal net, vat, gross;  // the totals of its lines
    QString paymentStatus;
    QString sendStatus;

    friend bool operator==(const Invoice&, const Invoice&) = default;
};

// The current row of `heads`; totals that do not read as amounts read as zero.
Invoice readInvoice(const Dataset& heads);
// Every field of `invoice` into the row being changed in `heads`; `_no_fakt` only with
// `withNumber`.
void writeInvoice(Dataset& heads, const Invoice& invoice, bool withNumber);

class InvoiceBook : public QObject {
    Q_OBJECT
public:
    InvoiceBook(Dataset& heads, Dataset& lines);
    ~InvoiceBook() override;

    QString counterPath(int kind) const;
    InvoiceNumbers nextNumbers(const QDate& day) const;

    void openNew(const InvoiceNumbers& numbers);
    // The invoice in the header row `row` (the current row of the heads), as stored.
    Invoice openStored(Dataset::Bookmark row);
    void close();
    bool isOpen() const { return open_ != Open::None; }
    // Open and not yet stored: its kind and number may still change.
    bool isNew() const { return open_ == Open::New; }
    const InvoiceNumbers& numbers() const { return numbers_; }
    bool storedWhenLeft() const { return storedWhenLeft_; }
    Dataset::Bookmark row() const { return row_; }
    bool linesChanged() const { return linesChanged_; }
    bool hasLeft() const { return left_; }
    void markLeft() { left_ = true; }

    // Each returns the message of a counter that could not be written (empty when none).
    QString accept(const Invoice& shown);
    QString storeBeforeLeaving(const Invoice& shown);
    void discardNew(const QString& number);
    // A stored invoice closed without OK after its lines changed: its header's totals follow
    // them (they were written with each change already; this writes them once more).
    void keepTotals(const Invoice& shown);

    // Writes one line change: `lineStep` adds the line's step to the change; `totals` are those
    // of the invoice's lines once it is made.
    void changeLines(const QString& operation, const std::function<void(TwoStepChange&)>& lineStep,
                     const RateSum& totals);
    void writeSendStatus(const QString& status);

    void deleteCurrentInvoice();
    // Returns each number whose lines went, with how many, in the order first met; `openNumber`
    // is the number of the invoice an open editor shows (empty: none).
    std::vector<std::pair<QString, int>> removeHeaderlessLines(const QString& openNumber);

signals:
    void storingLeavingInvoice();

private:
    enum class Open { None, New, Stored };
    void appendHeader(const Invoice& shown);
    void rewriteHeader(const Invoice& shown);
    bool findHeader(const QString& number);
    QString writeCounterOf(const Invoice& shown);
    void deleteLines(const QString& number);

    Dataset& heads_;
    Dataset& lines_;
    Open open_ = Open::None;
    InvoiceNumbers numbers_;
    Dataset::Bookmark row_ = -1;
    bool storedWhenLeft_ = false;
    bool linesChanged_ = false;
    bool left_ = false;
    QString storedCounter_;  // the counter file the invoice stored when it left wrote
    std::optional<QByteArray> counterBefore_, counterAfter_;  // its bytes before and after (none: no file)
};

// The book over the register's heads and the editor's lines (made with the register).
extern InvoiceBook* invoiceBook;
