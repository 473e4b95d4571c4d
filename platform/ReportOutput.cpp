/*
 * Loads report templates from the program folder and either shows them, writes them to PDF, or
 * fills picture views with the company logo. ExportReportToPdf asks for a file name, asks before
 * replacing an existing file, then loads, prepares and exports the report and tells the user the
 * file was made.
 */
#include "platform/ReportOutput.h"

#include "platform/ProgramDir.h"
#include "platform/UiServices.h"

#include <QFileInfo>

QString reportTemplatePath(const QString& templateFile)
{
    // The template name may use backslashes; they become "/" and the name is put after the program
    // folder, e.g. "raporty\x" gives the program folder followed by "raporty/x".
    return programDir() + QString(templateFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void showReportPreview(Report& report, const QString& templateFile, const QString& title)
{
    report.loadFromFile(reportTemplatePath(templateFile));
    report.setTitle(title);
    report.showReport();
}

void writeReportPdf(Report& report, const QString& templateFile, const QString& pdfPath)
{
    report.loadFromFile(reportTemplatePath(templateFile));
    report.setTitle(kPdfReportTitle);
    report.prepareReport();
    report.exportToPdf(pdfPath);
}

bool ExportReportToPdf(Report& report, SaveDialog& dialog, const QString& templateFile)
{
    // A cancelled dialog writes nothing and returns false.
    if (!dialog.execute())
        return false;
    const QString path = dialog.fileName;
    // An existing file is replaced only on an explicit Yes; any other answer returns false and
    // leaves the file as it is.
    if (QFileInfo::exists(path) &&
        ui().question(QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?")) !=
            UiServices::Answer::Yes)
        return false;
    writeReportPdf(report, templateFile, path);
    ui().message(QStringLiteral("Plik PDF został utworzony"));
    return true;
}

void applyCompanyLogo(ReportView& view, const QStringList& pictureNames)
{
    // Only picture views whose name is in the list get the logo; a missing logo file leaves the
    // view unchanged.
    if (view.kind() != ReportView::Kind::Picture || !pictureNames.contains(view.name()))
        return;
    const QString logo = programPath(catalogue::logoFile());
    if (!QFileInfo::exists(logo))
        return;
    view.loadPicture(logo);
}
