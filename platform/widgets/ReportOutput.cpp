/*
 * Turns template names into paths, prepares reports for preview or PDF, and builds the warning
 * about texts that print cut. prepare loads the template, sets the title and prepares the pages.
 * tellUnfitTexts then reads the prepared report's unfit list and shows one message before the
 * preview or the interactive export. writeReportPdf prepares without that message, and
 * applyCompanyLogo puts the logo file into matching picture views when the file exists.
 */
#include "platform/widgets/ReportOutput.h"

#include "platform/data/ProgramDir.h"
#include "platform/widgets/UiServices.h"

#include <QFileInfo>
#include <QSet>

QString reportTemplatePath(const QString& templateFile)
{
    // Backslashes become forward slashes, so "lrfs\\a.lrf" gives programDir() followed by
    // "lrfs/a.lrf".
    return programDir() + QString(templateFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString textBeginning(const QString& text, int length)
{
    // simplified joins lines and collapses runs of whitespace into single spaces before the length
    // is measured.
    QString s = text.simplified();
    if (s.size() <= length)
        return s;
    // Cut at the end of a word where one ends in the second half.
    QString kept = s.left(length - 1);
    const qsizetype blank = kept.lastIndexOf(QLatin1Char(' '));
    // The cut moves back to a word end only if the next character is not a space and the last
    // space lies past the middle. For "abcdef ghijklm" with length 10, kept is "abcdef gh", the
    // space at 6 is past 5, and the result is "abcdef…".
    if (s.at(length - 1) != QLatin1Char(' ') && blank > length / 2)
        kept.truncate(blank);
    return kept.trimmed() + QStringLiteral("…");
}

QString unfitTextsMessage(const PreparedReport& prepared, const ReportRowName& rowName)
{
    // Each row of a list once, by the name its window gives it; a text outside a list by itself.
    QStringList entries;
    QSet<int> named;
    for (const PreparedReport::Unfit& u : prepared.unfit()) {
        if (u.line > 0 && named.contains(u.line))
            continue;
        named.insert(u.line);
        QString name = u.line > 0 && rowName ? rowName(u.line) : QString();
        // The quoted beginning is used when there is no rowName or it returns empty. List rows
        // then get a "pozycja N: " prefix.
        if (name.isEmpty()) {
            name = QStringLiteral("„%1”").arg(textBeginning(u.text));
            if (u.line > 0)
                name = QStringLiteral("pozycja %1: ").arg(u.line) + name;
        }
        entries << name;
    }
    if (entries.isEmpty())
        return QString();
    constexpr int kListed = 12;
    QString text = QStringLiteral("Te teksty nie mieszczą się w swoich polach nawet najmniejszą czcionką i zostaną "
                                  "wydrukowane niecałe:\n");
    // At most kListed entries are named. With 15 entries, 12 are shown followed by "i jeszcze 3.".
    for (int i = 0; i < entries.size() && i < kListed; ++i)
        text += QLatin1Char('\n') + entries[i];
    if (entries.size() > kListed)
        text += QStringLiteral("\ni jeszcze %1.").arg(entries.size() - kListed);
    text += QStringLiteral("\n\nSkróć te teksty, aby wydruk był pełny.");
    return text;
}

namespace {
void prepare(Report& report, const QString& templateFile, const QString& title)
{
    // Load, title and prepare must run in this order, because the unfit list and the output both
    // come from the prepared pages.
    report.loadFromFile(reportTemplatePath(templateFile));
    report.setTitle(title);
    report.prepareReport();
}

// Tells the user, before anything is shown or written, which texts will print cut.
void tellUnfitTexts(const Report& report, const ReportRowName& rowName)
{
    const QString text = unfitTextsMessage(report.prepared(), rowName);
    if (!text.isEmpty())
        ui().message(text);
}
}  // namespace

bool showReportPreview(Report& report, const QString& templateFile, const QString& title,
                       const BeforePrint& beforePrint, const ReportRowName& rowName)
{
    prepare(report, templateFile, title);
    tellUnfitTexts(report, rowName);
    return report.showPreparedReport(beforePrint);
}

void writeReportPdf(Report& report, const QString& templateFile, const QString& pdfPath)
{
    prepare(report, templateFile, kPdfReportTitle);
    report.exportToPdf(pdfPath);
}

bool exportReportToPdf(Report& report, SaveDialog& dialog, const QString& templateFile,
                       const ReportRowName& rowName)
{
    // A cancelled dialog ends before the template is loaded, so nothing is prepared or shown.
    if (!dialog.execute())
        return false;
    const QString path = dialog.fileName;
    if (QFileInfo::exists(path) &&
        ui().question(QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?")) !=
            UiServices::Answer::Yes)
        return false;
    prepare(report, templateFile, kPdfReportTitle);
    tellUnfitTexts(report, rowName);
    // The success message follows only if exportToPdf returns. An exception from it skips the
    // message.
    report.exportToPdf(path);
    ui().message(QStringLiteral("Plik PDF został utworzony"));
    return true;
}

void applyCompanyLogo(ReportView& view, const QStringList& pictureNames)
{
    // Only picture views whose name is in pictureNames are touched. Every other view keeps what
    // the template gives it.
    if (view.kind() != ReportView::Kind::Picture || !pictureNames.contains(view.name()))
        return;
    const QString logo = programPath(catalogue::logoFile());
    if (!QFileInfo::exists(logo))
        return;
    view.loadPicture(logo);
}
