// The invoice editor: one invoice's header in edit fields, its lines from faktury_d.dbf (open
// from start-up to exit) and its totals per VAT rate. The register (InvoicesWindow) opens the
// invoice in the book (trade/InvoiceBook.h), fills the editor and shows it modally ("Nowa
// faktura" / "Szczegóły faktury"). The editor shows the header as an Invoice value (invoice(),
// loadInvoice()) and stores it, and each line as it is posted, through the book.
//
// Contract:
// - Lines belong to the invoice whose number equals `_no_fakt` exactly; an empty number shows
//   no line at all (so nothing can ever act on the lines of every invoice).
// - recalcTotals sums the shown lines exactly per rate 0..100 (core/LineAmounts.h); a line
//   whose rate or amounts do not read is left out with a message naming it. While such a line
//   is on the invoice, printing, PDF and mail are refused with a message naming it
//   (totalsComplete): nothing goes out with totals that are not the sums of its lines.
// - "&OK" is enabled exactly while the number, place, buyer name, address, postcode and town
//   hold text and the invoice has a line. OK refuses (message, editor open) a text a table
//   cannot store, then has the book accept the invoice; a header that cannot be written keeps
//   the editor open with everything typed.
// - The kind box is enabled only for a new invoice (the book's open invoice not yet stored)
//   without lines; choosing a kind renumbers the invoice from the book's numbers.
// - Payment term: the term (0..9999 days) sets the due date from the issue date; with
//   editorReady a changed issue or due date sets the term, and a due date before the issue date
//   gives kPaymentTermMessage and exchanges the two dates.
// - The invoice has left the program (the book's markLeft) once printed from the preview, a PDF
//   written, a mail the server accepted. A way out that failed (a preview closed without
//   printing, a PDF or a report refused, a mail refused or not delivered to the server) is no
//   leaving.
// - Before anything may leave (storeBeforeLeaving), the book stores the invoice as shown (see
//   InvoiceBook::storeBeforeLeaving); a text a table cannot hold, or a header that cannot be
//   written, throws before anything leaves. A new invoice stored then keeps its kind and
//   number; OK and every later way out update it.
// - A new invoice stored when it left and closed without OK (Anuluj, Esc, the close box) asks
//   keepLeftInvoiceQuestion (Tak the default): Tak stores it as OK does (and when it cannot be
//   stored the editor stays open with everything typed), Nie closes it for the book to
//   discard, a closed question leaves the editor open. One that was stored but never left
//   closes without a question, and the book takes it back (its number free again).
// - Every line added, edited or deleted is written through the book (InvoiceBook::changeLines),
//   with the stored header's totals while the invoice has one.
// - Each send status goes into sendStatus and, through the book, to the invoice's stored row
//   as the mail goes.
// - A lines table that cannot be opened is reported once at start; the editor then shows what
//   is wrong (problemLabel) and offers no line command and no OK.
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
struct Invoice;

class InvoiceEditor : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceEditor(QWidget* parent = nullptr);
    ~InvoiceEditor() override;

    Dataset* linesTable = nullptr;  // faktury_d.dbf, filtered to the shown invoice
    DbGrid* linesGrid = nullptr;
    QLabel* problemLabel = nullptr;  // shown only while the lines table cannot be opened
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

    RateTotals rateSums;
    bool editorReady = false;  // false while the invoice is being filled in
    QString buyerEmail;
    QString sendStatus;
    QString mailText;  // the message text typed for the invoice's mail

    // The invoice is about to leave the program (printed, saved as PDF, mailed): the book
    // stores it as shown (see the contract); throws when that cannot be done, and then nothing
    // may leave.
    void storeBeforeLeaving();
    // The invoice left the program: stored first when it was not yet (storeBeforeLeaving).
    void markLeft();
    // The first message that refuses a header text a table cannot store; empty when none.
    QString unstorableHeaderText() const;

    int kind() const;
    QString kindCode() const;

    // The header as shown, with the totals of the shown lines.
    Invoice invoice() const;
    // A new invoice (the book's open one): kind 0 and its number from the book's numbers, the
    // place and bank data of the seller, dates `today`, term 0, cash, "Nie zapłacona", buyer
    // empty.
    void prepareNewInvoice(const SellerData& seller, const QDate& today);
    // A stored invoice. A stored date that is not a date shows `today` (stored only on OK); the
    // messages naming each such field and its stored text come back for the register to show
    // before the editor.
    QStringList loadInvoice(const Invoice& stored, const QDate& today);
    void clearTotals();  // "0,00" in the three totals, as between two invoices

    void recalcTotals();
    // True when every shown line reads; otherwise "<refused>: pozycja „…” …" is shown.
    bool totalsComplete(const QString& refused) const;
    void filterLines();
    void updateOkButton();
    void checkPaymentTerm();
    void updateLineCommands();
    void renumberForKind();
    void applyPaymentMethod();
    void applyPaymentTerm();
    void chooseBuyer();
    void addLine();
    void deleteCurrentLine();
    void editCurrentLine();

    // Printing and PDF (InvoiceEditor_print.cpp). The templates are lrfs/<kind>.lrf (preview and print:
    // original and copy), lrfs/<kind>org.lrf and lrfs/<kind>kop.lrf, kind = faktura,
    // fakturavat, proforma, proformavat. For the VAT kinds datafile/faktury_in.dbf holds one
    // row per rate with a net sum above zero while the report runs and is removed on every
    // path, errors included. The invoice is stored (storeBeforeLeaving) before a PDF (or the
    // mail's attachment) is written, and before the pages of a print from the preview go out;
    // it has left the program once the PDF was written or the pages printed.
    Report report;
    Dataset* rateSummaryTable = nullptr;  // faktury_in.dbf during a report run
    SaveDialog pdfSaveDialog;
    enum class Copy { Print, Original, Kopia };
    static QString templateFile(int kind, Copy copy);
    QString proposedPdfName() const;  // "Faktura VAT " + buyer, cleaned for a file name
    void printInvoice();  // preview (print from there)
    // Without a path the user is asked where (pdfSaveDialog).
    void saveOriginalPdf();
    void saveOriginalPdf(const QString& path);
    void saveCopyPdf();
    void saveCopyPdf(const QString& path);
    void createPdfForMail(const QString& path);
    std::optional<QString> reportValue(const QString& name) const;

    // "Wyślij" (InvoiceEditor_mail.cpp): the invoice as faktura.pdf ("Oryginał") to buyerEmail.
    void sendInvoice();
    bool askMailText();            // the memo dialog "Treść wiadomości e-mail" (mailText)
    QStringList mailBody() const;  // mailText escaped, line breaks as <br>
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
    void wirePrinting();
    void wireMail();
    // Empty path: preview. `leaves`: a PDF written is the invoice leaving (not a mail's
    // attachment: the mail leaves only when the server accepts it).
    void runReport(Copy copy, const QString& pdfPath, bool leaves = true);
    // Writes one line change (`lineStep`) of the shown invoice, whose lines then sum to
    // `totals`, through the book.
    void writeLineChange(const QString& operation, const std::function<void(TwoStepChange&)>& lineStep,
                         const RateSum& totals);
    SellerData printSeller_;
    QString lineFilter_;  // the number whose lines are shown
    bool checking_ = false;
};

extern InvoiceEditor* invoiceEditor;
