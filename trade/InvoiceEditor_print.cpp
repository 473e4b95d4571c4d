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
#include "trade/InvoiceKinds.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kNoPdf = QStringLiteral("Faktury nie można zapisać do PDF");

const QString kSummaryFile = catalogue::invoiceSummaryFile();

TableLayout summaryLayout()
{
    return {{QStringLiteral("_wn"), FieldType::Char, 20},
            {QStringLiteral("_sp"), FieldType::Char, 5},
            {QStringLiteral("_wp"), FieldType::Char, 20},
            {QStringLiteral("_wb"), FieldType::Char, 20}};
}

// faktury_in.dbf for one report run of a VAT kind: made fresh, filled from the lines, closed
// and removed when the run ends, however it ends.
class RateSummary {
public:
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
            CreateTableFile(dir, kSummaryFile, summaryLayout());
            f_.Dbf2->setFilePath(path_);
            f_.Dbf2->open();
            f_.RecalcInvoiceTotals();
            for (const RateSum& r : f_.RateSums.rows())
                f_.Dbf2->writeRow(true, [&] {
                    f_.Dbf2->setValue(QStringLiteral("_wn"), formatMoney(r.net));
                    f_.Dbf2->setValue(QStringLiteral("_sp"), QString::number(r.rate));
                    f_.Dbf2->setValue(QStringLiteral("_wp"), formatMoney(r.vat));
                    f_.Dbf2->setValue(QStringLiteral("_wb"), formatMoney(r.gross));
                });
            f_.Dbf2->first();
        } catch (...) {
            end();
            throw;
        }
    }
    ~RateSummary() { end(); }
    RateSummary(const RateSummary&) = delete;
    RateSummary& operator=(const RateSummary&) = delete;

private:
    void end() noexcept
    {
        if (!active_)
            return;
        active_ = false;
        try {
            f_.Dbf2->close();
            if (QFileInfo::exists(path_))
                fileops::removeFile(path_);
        } catch (...) {
        }
    }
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
    Dbf2 = new Dataset(this);
    frReport1.bindDataset(QStringLiteral("frDBDataSet1"), Dbf1);
    frReport1.bindDataset(QStringLiteral("frDBDataSet2"), Dbf2);
    frReport1.onGetValue = [this](const QString& name) { return frReport1GetValue(name); };
    frReport1.onEnterRect = [this](ReportView& v) { frReport1EnterRect(v); };
    SaveDialog1.filter = QStringLiteral("PDF|*.pdf");
    SaveDialog1.defaultExt = QStringLiteral(".pdf");
    connect(ToolButton4, &QToolButton::clicked, this, handler([this] { ToolButton4Click(); }));
    connect(MenuItem1, &QAction::triggered, this, handler([this] { MenuItem1Click(); }));
    connect(MenuItem2, &QAction::triggered, this, handler([this] { MenuItem2Click(); }));
}

QString InvoiceEditor::TemplateFile(int kind, Copy copy)
{
    const QString suffix = copy == Copy::Original ? QStringLiteral("org") : copy == Copy::Kopia ? QStringLiteral("kop") : QString();
    return QStringLiteral("lrfs/") + QString::fromLatin1(kindTexts(kind).base) + suffix + QStringLiteral(".lrf");
}

QString InvoiceEditor::ProposedPdfName() const
{
    return cleanProposedFileName(QString::fromLatin1(kindTexts(kind()).pdfPrefix) + Edit3->text());
}

void InvoiceEditor::runReport(Copy copy, const QString& pdfPath)
{
    if (Dbf1->isEmpty())
        return;  // nothing is printed without a line
    if (!TotalsComplete(pdfPath.isEmpty() ? QStringLiteral("Faktury nie można wydrukować")
                                          : kNoPdf))
        return;
    printSeller_ = sellerData();
    const Dataset::Bookmark current = Dbf1->bookmark();
    {
        RateSummary summary(*this);
        if (!isVatKind(kind()))
            RecalcInvoiceTotals();
        if (pdfPath.isEmpty()) {
            // Only a print from the preview sends the invoice out; a preview alone does not.
            showReportPreview(frReport1, TemplateFile(kind(), copy), QString::fromLatin1(kindTexts(kind()).title),
                              [this] {
                                  MarkNumberUsed();
                                  return true;
                              });
        } else {
            MarkNumberUsed();
            writeReportPdf(frReport1, TemplateFile(kind(), copy), pdfPath);
        }
    }
    Dbf1->gotoBookmark(current);
}

void InvoiceEditor::ToolButton4Click() { runReport(Copy::Print, {}); }

void InvoiceEditor::MenuItem1Click()
{
    if (Dbf1->isEmpty() || !TotalsComplete(kNoPdf))
        return;
    SaveDialog1.fileName = ProposedPdfName();
    if (SaveDialog1.execute())
        SaveInvoicePdfOriginal(SaveDialog1.fileName);
}

void InvoiceEditor::MenuItem2Click()
{
    if (Dbf1->isEmpty() || !TotalsComplete(kNoPdf))
        return;
    SaveDialog1.fileName = ProposedPdfName();
    if (SaveDialog1.execute())
        SaveInvoicePdfCopy(SaveDialog1.fileName);
}

void InvoiceEditor::SaveInvoicePdfOriginal(const QString& path) { runReport(Copy::Original, path); }
void InvoiceEditor::SaveInvoicePdfCopy(const QString& path) { runReport(Copy::Kopia, path); }
void InvoiceEditor::CreateInvoicePdfForMail(const QString& path) { runReport(Copy::Original, path); }

std::optional<QString> InvoiceEditor::frReport1GetValue(const QString& name) const
{
    const SellerData& s = printSeller_;
    const int k = kind();
    const bool vat = isVatKind(k);
    auto words = [](const QString& total) { return AmountInWords(readDecimal(total)); };
    if (name == QLatin1String("MIEJSCE"))
        return Edit2->text();
    if (name == QLatin1String("DATA"))
        return DateEdit1->dateText();
    if (name == QLatin1String("DATA_WYSTAWIENIA"))
        return DateEdit2->dateText();
    if (name == QLatin1String("F_NUMER"))
        return Edit1->text();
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
        return Edit8->text();
    if (name == QLatin1String("NR_KONTA"))
        return Edit9->text();
    if (name == QLatin1String("NABYWCA"))
        return Edit3->text();
    if (name == QLatin1String("ADRES_NAB"))
        return Edit4->text();
    if (name == QLatin1String("KOD_NAB"))
        return Edit5->text();
    if (name == QLatin1String("POCZTA_NAB"))
        return Edit6->text();
    if (name == QLatin1String("NIP_NAB"))
        return Edit7->text();
    if (name == QLatin1String("TERMIN"))
        return Edit10->text();
    if (name == QLatin1String("DATA_TERMIN"))
        return DateEdit3->dateText();
    if (name == QLatin1String("SPOSOB_PLATNOSCI"))
        return ComboBox2->currentText();
    if (name == QLatin1String("GOTOWKA"))
        return ComboBox2->currentIndex() == 0 ? QStringLiteral("Zapłacono gotówką") : QString();
    if (name == QLatin1String("_RAZEM") && !vat)
        return Label21->text() + QStringLiteral("zł");
    if (name == QLatin1String("_R_NETTO") && vat)
        return Label21->text();
    if (name == QLatin1String("_R_PODATEK") && vat)
        return Label19->text();
    if (name == QLatin1String("_R_BRUTTO") && vat)
        return Label17->text();
    if (name == QLatin1String("_SLOWNIE"))
        return words(vat ? Label17->text() : Label21->text());
    return std::nullopt;
}

void InvoiceEditor::frReport1EnterRect(ReportView& view) const
{
    applyCompanyLogo(view, {QStringLiteral("Picture1"), QStringLiteral("Picture2")});
}
