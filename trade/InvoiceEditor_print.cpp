// The invoice editor's printing: preview, PDF "Oryginał"/"Kopia" and the mail attachment, the
// per-rate summary table faktury_in.dbf and the report variables.
#include "trade/InvoiceEditor.h"

#include "core/AmountInWords.h"
#include "core/SafeNames.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/ReportOutput.h"
#include "platform/data/TableStore.h"
#include "trade/InvoiceBook.h"
#include "trade/InvoiceKinds.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// This refusal text goes to totalsComplete whenever a PDF is asked for, both before the file
// dialog opens and again inside runReport.
const QString kNoPdf = QStringLiteral("Faktury nie można zapisać do PDF");

const QString kSummaryFile = catalogue::invoiceSummaryFile();

TableLayout summaryLayout()
{
    // All four columns are text, holding net, rate, VAT and gross already formatted, so the report
    // prints them as written; the rate column holds at most five characters.
    return {{QStringLiteral("_wn"), FieldType::Char, 20},
            {QStringLiteral("_sp"), FieldType::Char, 5},
            {QStringLiteral("_wp"), FieldType::Char, 20},
            {QStringLiteral("_wb"), FieldType::Char, 20}};
}

// faktury_in.dbf for one report run of a VAT kind: made fresh, filled from the lines, closed
// and removed when the run ends, however it ends.
class RateSummary {
public:
    // For a non-VAT kind nothing is made and active_ stays false, so the destructor does nothing.
    // For a VAT kind a leftover file is removed first, so every run starts from an empty table,
    // and totals are recalculated before copying so rateSums matches the current lines.
    explicit RateSummary(InvoiceEditor& f) : f_(f)
    {
        if (!isVatKind(f.kind()))
            return;
        active_ = true;
        const QString dir = programPath(catalogue::dataFolder());
        path_ = dir + QLatin1Char('/') + kSummaryFile;
        try {
            if (QFileInfo::exists(path_))
                fileops::removeFile(path_);
            createTableFile(dir, kSummaryFile, summaryLayout());
            f_.rateSummaryTable->setFilePath(path_);
            f_.rateSummaryTable->open();
            f_.recalcTotals();
            // Each rate gets one row: lines at 23 and 8 percent give two rows, each with that
            // rate's net, VAT and gross.
            for (const RateSum& r : f_.rateSums.rows())
                f_.rateSummaryTable->writeRow(true, [&] {
                    f_.rateSummaryTable->setValue(QStringLiteral("_wn"), formatMoney(r.net));
                    f_.rateSummaryTable->setValue(QStringLiteral("_sp"), QString::number(r.rate));
                    f_.rateSummaryTable->setValue(QStringLiteral("_wp"), formatMoney(r.vat));
                    f_.rateSummaryTable->setValue(QStringLiteral("_wb"), formatMoney(r.gross));
                });
            f_.rateSummaryTable->first();
        } catch (...) {
            // The destructor never runs for a constructor that throws, so the half-made table is
            // closed and removed here before the error goes on.
            end();
            throw;
        }
    }
    ~RateSummary() { end(); }
    RateSummary(const RateSummary&) = delete;
    RateSummary& operator=(const RateSummary&) = delete;

private:
    // This is called from the destructor, so every error is swallowed; active_ is cleared first,
    // so a second call returns at once.
    void end() noexcept
    {
        if (!active_)
            return;
        active_ = false;
        try {
            f_.rateSummaryTable->close();
            if (QFileInfo::exists(path_))
                fileops::removeFile(path_);
        } catch (...) {
        }
    }
    // The editor must outlive the summary; copying is deleted so no two objects close and remove
    // the same file.
    InvoiceEditor& f_;
    bool active_ = false;
    QString path_;
};

// Per kind of invoice: the templates' base name, the preview's title, the PDF name's prefix.
struct KindTexts {
    const char* base;
    const char* title;
    const char* pdfPrefix;
};

// KindInvoice and any other value fall to the default texts.
KindTexts kindTexts(int kind)
{
    switch (kind) {
    case KindVatInvoice:
        return {"fakturavat", "Faktura Vat", "Faktura VAT "};
    case KindProforma:
        return {"proforma", "Proforma", "Proforma "};
    case KindVatProforma:
        return {"proformavat", "Proforma Vat", "Proforma VAT "};
    default:
        return {"faktura", "Faktura", "Faktura "};
    }
}

}  // namespace

void InvoiceEditor::wirePrinting()
{
    // The summary dataset is parented to the editor; its file path is set only per run, by
    // RateSummary.
    rateSummaryTable = new Dataset(this);
    report.bindDataset(QStringLiteral("frDBDataSet1"), linesTable);
    report.bindDataset(QStringLiteral("frDBDataSet2"), rateSummaryTable);
    // Report variables are answered by reportValue, which gives nullopt for any name it does not
    // handle.
    report.onGetValue = [this](const QString& name) { return reportValue(name); };
    report.onEnterRect = [this](ReportView& v) { showCompanyLogo(v); };
    pdfSaveDialog.filter = QStringLiteral("PDF|*.pdf");
    pdfSaveDialog.defaultExt = QStringLiteral(".pdf");
    connect(printButton, &QToolButton::clicked, this, handler([this] { printInvoice(); }));
    connect(pdfOriginalAction, &QAction::triggered, this, handler([this] { saveOriginalPdf(); }));
    connect(pdfCopyAction, &QAction::triggered, this, handler([this] { saveCopyPdf(); }));
}

// The suffix picks the template: kind 1 with Original gives lrfs/fakturavatorg.lrf, with Kopia
// lrfs/fakturavatkop.lrf, and with Print, which has no suffix, lrfs/fakturavat.lrf.
QString InvoiceEditor::templateFile(int kind, Copy copy)
{
    const QString suffix = copy == Copy::Original ? QStringLiteral("org") : copy == Copy::Kopia ? QStringLiteral("kop") : QString();
    return QStringLiteral("lrfs/") + QString::fromLatin1(kindTexts(kind).base) + suffix + QStringLiteral(".lrf");
}

QString InvoiceEditor::proposedPdfName() const
{
    return cleanProposedFileName(QString::fromLatin1(kindTexts(kind()).pdfPrefix) + buyerNameEdit->text());
}

// An empty pdfPath means preview and print; otherwise the report is written to that file, and
// leaves says whether that written PDF counts as the invoice leaving the program.
void InvoiceEditor::runReport(Copy copy, const QString& pdfPath, bool leaves)
{
    if (linesTable->isEmpty())
        return;  // nothing is printed without a line
    if (!totalsComplete(pdfPath.isEmpty() ? QStringLiteral("Faktury nie można wydrukować")
                                          : kNoPdf))
        return;
    // Seller data is read once per run, so every seller variable in the report comes from the same
    // snapshot.
    printSeller_ = sellerData();
    // The report walks the lines table; its current row is kept here and restored only after the
    // summary's scope has closed and removed faktury_in.dbf.
    const Dataset::Bookmark current = linesTable->bookmark();
    {
        RateSummary summary(*this);
        // For a VAT kind RateSummary has already recalculated the totals; for other kinds it did
        // nothing, so they are recalculated here.
        if (!isVatKind(kind()))
            recalcTotals();
        // Stored (and on the disk) before anything goes out; it has left only once it went out:
        // a preview closed without printing, a print, PDF or report that failed is no leaving.
        if (pdfPath.isEmpty()) {
            if (showReportPreview(report, templateFile(kind(), copy), QString::fromLatin1(kindTexts(kind()).title),
                                  [this] {
                                      storeBeforeLeaving();
                                      return true;
                                  }))
                invoiceBook->markLeft();
        } else {
            // The invoice is stored first and the PDF written second; if writing throws, markLeft
            // is skipped. The mail attachment passes leaves as false, because the mail's status
            // writer marks the invoice as left only once the server accepts it.
            storeBeforeLeaving();
            writeReportPdf(report, templateFile(kind(), copy), pdfPath);
            if (leaves)
                invoiceBook->markLeft();
        }
    }
    linesTable->gotoBookmark(current);
}

void InvoiceEditor::printInvoice() { runReport(Copy::Print, {}); }

void InvoiceEditor::saveOriginalPdf()
{
    // This is checked before the dialog, so no file name is asked for a PDF that cannot be made;
    // runReport checks again.
    if (linesTable->isEmpty() || !totalsComplete(kNoPdf))
        return;
    pdfSaveDialog.fileName = proposedPdfName();
    if (pdfSaveDialog.execute())
        saveOriginalPdf(pdfSaveDialog.fileName);
}

void InvoiceEditor::saveCopyPdf()
{
    if (linesTable->isEmpty() || !totalsComplete(kNoPdf))
        return;
    pdfSaveDialog.fileName = proposedPdfName();
    if (pdfSaveDialog.execute())
        saveCopyPdf(pdfSaveDialog.fileName);
}

void InvoiceEditor::saveOriginalPdf(const QString& path) { runReport(Copy::Original, path); }
void InvoiceEditor::saveCopyPdf(const QString& path) { runReport(Copy::Kopia, path); }
// The mail attachment uses the original's template and does not mark the invoice as left.
void InvoiceEditor::createPdfForMail(const QString& path) { runReport(Copy::Original, path, false); }

std::optional<QString> InvoiceEditor::reportValue(const QString& name) const
{
    // Seller fields come from the snapshot runReport took; every other value is read from the
    // editor's widgets at the moment the report asks.
    const SellerData& s = printSeller_;
    const int k = kind();
    const bool vat = isVatKind(k);
    auto words = [](const QString& total) { return amountInWords(readDecimal(total)); };
    if (name == QLatin1String("MIEJSCE"))
        return issuePlaceEdit->text();
    if (name == QLatin1String("DATA"))
        return saleDateEdit->dateText();
    if (name == QLatin1String("DATA_WYSTAWIENIA"))
        return issueDateEdit->dateText();
    if (name == QLatin1String("F_NUMER"))
        return numberEdit->text();
    if (name == QLatin1String("NAZWA_FIRMY"))
        return s.name;
    if (name == QLatin1String("ADRES"))
        return s.street + QLatin1Char(' ') + s.houseNo;
    if (name == QLatin1String("KOD"))
        return s.code;
    if (name == QLatin1String("POCZTA"))
        return s.post;
    if (name == QLatin1String("NIP"))
        return s.nip;
    if (name == QLatin1String("REGON"))
        return s.regon;
    if (name == QLatin1String("BANK"))
        return bankNameEdit->text();
    if (name == QLatin1String("NR_KONTA"))
        return bankAccountEdit->text();
    if (name == QLatin1String("NABYWCA"))
        return buyerNameEdit->text();
    if (name == QLatin1String("ADRES_NAB"))
        return buyerAddressEdit->text();
    if (name == QLatin1String("KOD_NAB"))
        return buyerPostcodeEdit->text();
    if (name == QLatin1String("POCZTA_NAB"))
        return buyerTownEdit->text();
    if (name == QLatin1String("NIP_NAB"))
        return buyerNipEdit->text();
    if (name == QLatin1String("TERMIN"))
        return termDaysEdit->text();
    if (name == QLatin1String("DATA_TERMIN"))
        return dueDateEdit->dateText();
    if (name == QLatin1String("SPOSOB_PLATNOSCI"))
        return paymentMethodCombo->currentText();
    // This gives text only when the first payment method is chosen, and is empty otherwise.
    if (name == QLatin1String("GOTOWKA"))
        return paymentMethodCombo->currentIndex() == 0 ? QStringLiteral("Zapłacono gotówką") : QString();
    // Which total variables exist depends on the kind: _RAZEM only for non-VAT kinds, the three
    // _R_ names only for VAT kinds; asking under the other kind falls through to nullopt.
    if (name == QLatin1String("_RAZEM") && !vat)
        return totalNetLabel->text() + QStringLiteral("zł");
    if (name == QLatin1String("_R_NETTO") && vat)
        return totalNetLabel->text();
    if (name == QLatin1String("_R_PODATEK") && vat)
        return totalVatLabel->text();
    if (name == QLatin1String("_R_BRUTTO") && vat)
        return totalGrossLabel->text();
    // The amount in words is read back from a label's text: the gross total for a VAT kind, the
    // net total otherwise.
    if (name == QLatin1String("_SLOWNIE"))
        return words(vat ? totalGrossLabel->text() : totalNetLabel->text());
    return std::nullopt;
}

void InvoiceEditor::showCompanyLogo(ReportView& view) const
{
    applyCompanyLogo(view, {QStringLiteral("Picture1"), QStringLiteral("Picture2")});
}
