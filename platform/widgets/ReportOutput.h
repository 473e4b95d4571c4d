// Report output shared by every printing window: templates from lrfs/ loaded at each use, the
// preview, the PDF export with its save dialog and overwrite question, and the company logo.
#pragma once
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"

#include <QStringList>

// The report title of every PDF run.
inline const QString kPdfReportTitle = QStringLiteral("Tworzenie dokumentu");

// Program folder + a template's relative name; "lrfs\\zestawienie.lrf" and
// "lrfs/zestawienie.lrf" give the same path.
QString reportTemplatePath(const QString& templateFile);

// The message that names the fitted texts (fit="shrink": switchboard labels) the prepared pages
// print cut, because they do not fit their boxes even at the least font; empty when none.
QString unfitTextsMessage(const PreparedReport& prepared);

// Loads the template, sets the title, prepares, tells the user of texts that print cut
// (unfitTextsMessage) and shows the preview (printing is done from there, after `beforePrint`
// agreed). True when the pages were printed; a preview closed without printing gives false. A
// missing or broken template throws ReportError before anything is shown.
bool showReportPreview(Report& report, const QString& templateFile, const QString& title,
                       const BeforePrint& beforePrint = {});

// Loads the template, sets the title "Tworzenie dokumentu", prepares and writes the PDF at
// exactly `pdfPath`, replacing a file there; asks nothing and shows nothing (invoices, mail
// attachments).
void writeReportPdf(Report& report, const QString& templateFile, const QString& pdfPath);

// The PDF export of a document: the save dialog (cancel ends silently), the question
// "Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?" for an existing file (anything
// but Yes ends silently), then the template loaded and prepared as for writeReportPdf, the user
// told of texts that print cut (unfitTextsMessage), the PDF written to the name exactly as
// entered and the message "Plik PDF został utworzony". True when the file was written. Errors of
// the template or the file throw (the handler's error box) and show no final message.
bool ExportReportToPdf(Report& report, SaveDialog& dialog, const QString& templateFile);

// The logo rule of the enter-rectangle handlers: when logo.jpg exists in the program folder and
// the view is a picture named exactly one of `pictureNames`, the view shows logo.jpg. Anything
// else (other views, no file, an unreadable file) is left as the template has it.
void applyCompanyLogo(ReportView& view, const QStringList& pictureNames = {QStringLiteral("Picture1")});
