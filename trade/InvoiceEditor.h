// The invoice editor: one invoice's header in edit fields, its lines from faktury_d.dbf (open
// from start-up to exit) and its totals per VAT rate. The register (InvoicesWindow) fills it, shows it
// modally ("Nowa faktura" / "Szczegóły faktury") and writes the header; the editor writes only
// lines, each posted at once.
//
// Contract:
// - Lines belong to the invoice whose number equals `_no_fakt` exactly; an empty number shows
//   no line at all (so nothing can ever act on the lines of every invoice).
// - RecalcInvoiceTotals sums the shown lines exactly per rate 0..100 (core/LineAmounts.h); a
//   line whose rate or amounts do not read is left out with a message naming it. While such a
//   line is on the invoice, printing, PDF and mail are refused with a message naming it
//   (TotalsComplete): nothing goes out with totals that are not the sums of its lines.
// - "&OK" is enabled exactly while the number, place, buyer name, address, postcode and town
//   hold text and the invoice has a line. OK refuses (message, editor open) a text a table
//   cannot store, then runs AcceptHeader (the register's write); false keeps the editor open
//   with everything typed.
// - The kind box is enabled only for a new invoice without lines; choosing a kind renumbers
//   the invoice from NextInvoiceNo / NextProformaNo of NumberMonth / NumberYear.
// - Payment term: the term (0..9999 days) sets the due date from the issue date; with
//   EditorReady a changed issue or due date sets the term, and a due date before the issue date
//   gives kPaymentTermMessage and exchanges the two dates.
// - LinesChanged is set by every line added, edited or deleted; NumberUsed once the invoice
//   left the program: printed from the preview, a PDF written, a mail the server accepted. A
//   way out that failed (a preview closed without printing, a PDF or a report refused, a mail
//   refused or not delivered to the server) is no leaving: NumberUsed stays as it was. The
//   register resets both.
// - Before anything may leave (StoreBeforeLeaving), a new invoice is stored: StoreOnLeaving
//   (the register) writes its header whole, with every field shown, beside its lines, which are
//   in their table already; the editor then goes on with that stored invoice (StoredWhenLeft:
//   its kind and number stay, OK and every later way out (RestoreOnLeaving) update it). A text a table cannot hold, or a header that
//   cannot be written, throws before anything leaves. The lines table and then the header
//   table (SyncHeader) are synced first, so what leaves is on the disk before it leaves.
// - A stored new invoice that left closed without OK (Anuluj, Esc, the close box) asks
//   keepLeftInvoiceQuestion (Tak the default): Tak stores it as OK does (and when it cannot be
//   stored the editor stays open with everything typed), Nie closes it for the register to
//   remove, a closed question leaves the editor open. One that was stored but never left closes
//   without a question, and the register takes it back (its number free again).
// - While the invoice has a stored header (LineChangeWithTotals set by the register), every
//   line added, edited or deleted is one two-step change with the header's three totals
//   (platform/data/ChangeJournal.h): after a crash the register never shows stale totals.
// - While the invoice has a stored row, SendStatusToRow (the register) writes each send status
//   to it as the mail goes, as well as into InvoiceSendStatus.
// - A lines table that cannot be opened is reported once at start; the editor then shows what
//   is wrong (ProblemLabel) and offers no line command and no OK.
#pragma once
#include "core/LineAmounts.h"
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"
#include "trade/SellerData.h"

#include <QDialog>
#include <QString>
#include <functional>

class Dataset;
class DateEdit;
class TwoStepChange;
class DbGrid;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

class InvoiceEditor : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceEditor(QWidget* parent = nullptr);
    ~InvoiceEditor() override;

    Dataset* linesTable = nullptr;  // faktury_d.dbf, filtered to the shown invoice
    DbGrid* linesGrid = nullptr;
    QLabel* ProblemLabel = nullptr;  // shown only while the lines table cannot be opened
    QToolBar* toolBar = nullptr;
    QToolButton* addLineButton = nullptr;
    QToolButton* deleteLineButton = nullptr;
    QToolButton* editLineButton = nullptr;
    QToolButton* printButton = nullptr;
    QToolButton* pdfButton = nullptr;
    QToolButton* sendButton = nullptr;
    QMenu* pdfMenu = nullptr;
    QAction* pdfOriginalAction = nullptr;
    QAction* pdfCopyAction = nullptr;

    QComboBox* kindCombo = nullptr;
    QLineEdit* numberEdit = nullptr;
    DateEdit* saleDateEdit = nullptr;
    DateEdit* issueDateEdit = nullptr;
    QLineEdit* issuePlaceEdit = nullptr;
    QLineEdit* buyerNameEdit = nullptr;
    QToolButton* chooseBuyerButton = nullptr;
    QLineEdit* buyerAddressEdit = nullptr;
    QLineEdit* buyerPostcodeEdit = nullptr;
    QLineEdit* buyerTownEdit = nullptr;
    QLineEdit* buyerNipEdit = nullptr;
    QComboBox* paymentMethodCombo = nullptr;
    DateEdit* dueDateEdit = nullptr;
    QLineEdit* termDaysEdit = nullptr;
    QLineEdit* bankNameEdit = nullptr;
    QLineEdit* bankAccountEdit = nullptr;
    QLabel* totalNetLabel = nullptr;
    QLabel* totalVatLabel = nullptr;
    QLabel* totalGrossLabel = nullptr;
    QComboBox* paymentStatusCombo = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    RateTotals RateSums;
    bool EditorReady = false;
    QString BuyerEmail;
    QString InvoiceSendStatus;
    QString MailText;  // the message text typed for the invoice's mail
    QString InvoiceLineFilter;
    // Numbering state of a new invoice, set by the register.
    bool NewInvoiceMode = false;
    qint64 NextInvoiceNo = 1;
    qint64 NextProformaNo = 1;
    int NumberMonth = 1;
    int NumberYear = 2000;
    bool LinesChanged = false;
    bool NumberUsed = false;
    bool StoredWhenLeft = false;  // a new invoice stored when it was first to leave, not yet confirmed
    std::function<bool()> AcceptHeader;
    std::function<void()> StoreOnLeaving;
    std::function<void()> RestoreOnLeaving;  // a stored new invoice's header written again, as shown
    std::function<void()> SyncHeader;  // the stored header on the disk (the register's table)
    std::function<void(const QString&)> SendStatusToRow;
    // Set by the register while the invoice has a stored header: adds to `change` the step that
    // writes `totals` (net, VAT, gross as shown) into that header.
    std::function<void(TwoStepChange& change, const RateSum& totals)> LineChangeWithTotals;
    // The invoice is about to leave the program (printed, saved as PDF, mailed): a new one is
    // stored, and header and lines are synced (see the contract); throws when that cannot be
    // done, and then nothing may leave.
    void StoreBeforeLeaving();
    // The invoice left the program: stored first when it was not yet (StoreBeforeLeaving).
    void MarkNumberUsed();
    // The first message that refuses a header text a table cannot store; empty when none.
    QString unstorableHeaderText() const;

    int kind() const;
    QString kindCode() const;

    // The register's fill of a new invoice: kind 0, the number F<NextInvoiceNo>, the place and
    // bank data of the seller, dates today, term 0, cash, "Nie zapłacona", buyer empty.
    void PrepareNewInvoice(const SellerData& seller, const QDate& today);
    // The register's fill from a stored header row (the current row of `head`). A stored date
    // that is not a date shows `today` (stored only on OK); the messages naming each such field
    // and its stored text come back for the register to show before the editor.
    QStringList LoadInvoice(const Dataset& head, const QDate& today);
    // Writes every header field into the row being changed in `head`; `_no_fakt` only with
    // `withNumber` (new invoices).
    void SaveHeader(Dataset& head, bool withNumber) const;

    void RecalcInvoiceTotals();
    // True when every shown line reads; otherwise "<refused>: pozycja „…” …" is shown.
    bool TotalsComplete(const QString& refused) const;
    void FilterInvoiceLines();
    void UpdateOkButton();
    void EditInvoiceLine();
    void CheckPaymentTerm();
    void updateLineCommands();
    void renumberForKind();
    void applyPaymentMethod();
    void applyPaymentTerm();
    void chooseBuyer();
    void addLine();
    void deleteCurrentLine();
    void editCurrentLine() { EditInvoiceLine(); }
    void editLineOnDoubleClick();

    // Printing and PDF (InvoiceEditor_print.cpp). The templates are lrfs/<kind>.lrf (preview and print:
    // original and copy), lrfs/<kind>org.lrf and lrfs/<kind>kop.lrf, kind = faktura,
    // fakturavat, proforma, proformavat. For the VAT kinds datafile/faktury_in.dbf holds one
    // row per rate with a net sum above zero while the report runs and is removed on every
    // path, errors included. The invoice is stored (StoreBeforeLeaving) before a PDF (or the
    // mail's attachment) is written, and before the pages of a print from the preview go out;
    // it has left the program once the PDF was written or the pages printed.
    Report report;
    Dataset* rateSummaryTable = nullptr;  // faktury_in.dbf during a report run
    SaveDialog pdfSaveDialog;
    enum class Copy { Print, Original, Kopia };
    static QString TemplateFile(int kind, Copy copy);
    QString ProposedPdfName() const;  // "Faktura VAT " + buyer, cleaned for a file name
    void printInvoice();  // preview (print from there)
    void saveOriginalPdf();
    void saveCopyPdf();
    void SaveInvoicePdfOriginal(const QString& path);
    void SaveInvoicePdfCopy(const QString& path);
    void CreateInvoicePdfForMail(const QString& path);
    std::optional<QString> reportValue(const QString& name) const;

    // "Wyślij" (InvoiceEditor_mail.cpp): the invoice as faktura.pdf ("Oryginał") to BuyerEmail.
    void sendInvoice();
    bool AskInvoiceMailText();            // the memo dialog "Treść wiadomości e-mail" (MailText)
    QStringList BuildInvoiceMailBody() const;  // MailText escaped, line breaks as <br>
    void showCompanyLogo(ReportView& view) const;

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildWindow();
    QStringList missingForOk() const;  // captions of the empty required fields
    // The header's typed texts with their captions, as they are checked before they are stored.
    std::vector<std::pair<QString, QLineEdit*>> storedTexts() const;
    void setTerm(int days);
    QString invoiceNumberText(int kind) const;
    void wirePrinting();
    void wireMail();
    // Empty path: preview. `leaves`: a PDF written is the invoice leaving (not a mail's
    // attachment: the mail leaves only when the server accepts it).
    void runReport(Copy copy, const QString& pdfPath, bool leaves = true);
    // Writes one line change (`lineStep`) of the shown invoice, whose lines then sum to
    // `totals`: with the stored header's totals as one two-step change when it has one.
    void writeLineChange(const QString& operation, const std::function<void(TwoStepChange&)>& lineStep,
                         const RateSum& totals);
    SellerData printSeller_;
    bool checking_ = false;
};

extern InvoiceEditor* invoiceEditor;
