// Report output shared by every printing window: templates from lrfs/ loaded at each use, the
// preview, the PDF export with its save dialog and overwrite question, and the company logo.
#pragma once
#include "platform/report/Report.h"
#include "platform/widgets/SaveDialog.h"

#include <QStringList>
#include <functional>

// The report title of every PDF run.
inline const QString kPdfReportTitle = QStringLiteral("Tworzenie dokumentu");

// Program folder + a template's relative name; "lrfs\\zestawienie.lrf" and
// "lrfs/zestawienie.lrf" give the same path.
QString reportTemplatePath(const QString& templateFile);

// How a window names a row of a printed list to the user, as its own list shows it (`line`
// counts the printed rows from 1, in the order they were printed); an empty text leaves the row
// to be named by the text that does not fit.
using ReportRowName = std::function<QString(int line)>;

// The beginning of a text as a message quotes it: on one line, at most `length` characters, "…"
// where it was cut (at the end of a word where one ends in its second half).
QString textBeginning(const QString& text, int length = 50);

// The message that names the fitted texts (fit="shrink": switchboard labels) the prepared pages
// print cut, because they do not fit their boxes even at the least font; empty when none. A row
// of a list is named once however many of its texts do not fit: by `rowName`, else as
// "pozycja 3" with the beginning of its text; a text outside a list by its beginning.
QString unfitTextsMessage(const PreparedReport& prepared, const ReportRowName& rowName = {});

// Loads the template, sets the title, prepares, tells the user of texts that print cut
// (unfitTextsMessage, rows named by `rowName`) and shows the preview (printing is done from
// there, after `beforePrint` agreed). True when the pages were printed; a preview closed without
// printing gives false. A missing or broken template throws ReportError before anything is shown.
bool showReportPreview(Report& report, const QString& templateFile, const QString& title,
                       const BeforePrint& beforePrint = {}, const ReportRowName& rowName = {});

// Loads the template, sets the title "Tworzenie dokumentu", prepares and writes the PDF at
// exactly `pdfPath`, replacing a file there; asks nothing and shows nothing (invoices, mail
// attachments).
void writeReportPdf(Report& report, const QString& templateFile, const QString& pdfPath);

// The PDF export of a document: the save dialog (cancel ends silently), the question
// "Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?" for an existing file (anything
// but Yes ends silently), then the template loaded and prepared as for writeReportPdf, the user
// told of texts that print cut (unfitTextsMessage, rows named by `rowName`), the PDF written to
// the name exactly as entered and the message "Plik PDF został utworzony". True when the file
// was written. Errors of the template or the file throw (the handler's error box) and show no
// final message.
bool exportReportToPdf(Report& report, SaveDialog& dialog, const QString& templateFile,
                       const ReportRowName& rowName = {});

// The logo rule of the enter-rectangle handlers: when logo.jpg exists in the program folder and
// the view is a picture named exactly one of `pictureNames`, the view shows logo.jpg. Anything
// else (other views, no file, an unreadable file) is left as the template has it.
void applyCompanyLogo(ReportView& view, const QStringList& pictureNames = {QStringLiteral("Picture1")});
