#include "platform/widgets/ReportOutput.h"

#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"

#include <QFileInfo>

QString reportTemplatePath(const QString& templateFile)
{
    return programDir() + QString(templateFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString unfitTextsMessage(const PreparedReport& prepared)
{
    const std::vector<PreparedReport::Unfit>& unfit = prepared.unfit();
    if (unfit.empty())
        return QString();
    constexpr int kListed = 12;
    constexpr int kShown = 70;  // characters of one text
    QString text = QStringLiteral("Te teksty nie mieszczą się w swoich polach nawet najmniejszą czcionką i zostaną "
                                  "wydrukowane niecałe:\n");
    for (size_t i = 0; i < unfit.size() && i < kListed; ++i) {
        QString entry = unfit[i].text.simplified();
        if (entry.size() > kShown)
            entry = entry.left(kShown - 1) + QStringLiteral("…");
        text += QLatin1Char('\n');
        if (unfit[i].line > 0)
            text += QStringLiteral("pozycja %1: ").arg(unfit[i].line);
        text += QStringLiteral("„%1”").arg(entry);
    }
    if (unfit.size() > kListed)
        text += QStringLiteral("\ni jeszcze %1.").arg(unfit.size() - kListed);
    text += QStringLiteral("\n\nSkróć te teksty, aby wydruk był pełny.");
    return text;
}

namespace {
void prepare(Report& report, const QString& templateFile, const QString& title)
{
    report.loadFromFile(reportTemplatePath(templateFile));
    report.setTitle(title);
    report.prepareReport();
}

// Tells the user, before anything is shown or written, which texts will print cut.
void tellUnfitTexts(const Report& report)
{
    const QString text = unfitTextsMessage(report.prepared());
    if (!text.isEmpty())
        ui().message(text);
}
}  // namespace

bool showReportPreview(Report& report, const QString& templateFile, const QString& title,
                       const BeforePrint& beforePrint)
{
    prepare(report, templateFile, title);
    tellUnfitTexts(report);
    return report.showPreparedReport(beforePrint);
}

void writeReportPdf(Report& report, const QString& templateFile, const QString& pdfPath)
{
    prepare(report, templateFile, kPdfReportTitle);
    report.exportToPdf(pdfPath);
}

bool ExportReportToPdf(Report& report, SaveDialog& dialog, const QString& templateFile)
{
    if (!dialog.execute())
        return false;
    const QString path = dialog.fileName;
    if (QFileInfo::exists(path) &&
        ui().question(QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?")) !=
            UiServices::Answer::Yes)
        return false;
    prepare(report, templateFile, kPdfReportTitle);
    tellUnfitTexts(report);
    report.exportToPdf(path);
    ui().message(QStringLiteral("Plik PDF został utworzony"));
    return true;
}

void applyCompanyLogo(ReportView& view, const QStringList& pictureNames)
{
    if (view.kind() != ReportView::Kind::Picture || !pictureNames.contains(view.name()))
        return;
    const QString logo = programPath(catalogue::logoFile());
    if (!QFileInfo::exists(logo))
        return;
    view.loadPicture(logo);
}
