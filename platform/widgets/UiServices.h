// Every message box, question, modal window, file or folder dialog, viewer launch and URL
// opening of the program goes through ui(). The desktop implementation shows real dialogs;
// the text of its message boxes and questions is always plain text (a name holding "<b>" or
// "<script>" shows as typed, never as markup);
// tests install a ScriptedUi (tests/support) that answers from a script and fails the test on
// any prompt it did not expect.
#pragma once
#include "platform/report/ReportPrompts.h"

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;
class QUrl;

// The prompts of the layers below (message, error, question, progress, the report preview)
// and the windows' own: modal windows, file dialogs, viewers, the browser, the printer.
class UiServices : public ReportPrompts {
public:
    // Shows a window modally and returns its modal result (1 = OK, 2 = Cancel, 0 = closed).
    virtual int showModal(QDialog* dialog) = 0;
    // File dialogs return an empty string on cancel. `filter` as in QFileDialog.
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString openPicture(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& dir) = 0;
    // Starts an external program with its arguments (no shell) and waits until it ends.
    // False when it could not be started.
    virtual bool runViewer(const QString& program, const QStringList& args) = 0;
    // Opens an address in the default browser.
    virtual bool openUrl(const QUrl& url) = 0;
    // The printer that direct printing goes to: the system's default printer at first, as the
    // printer dialog left it afterwards. Tests get a PDF printer.
    virtual QPrinter& printer();
    // The printer dialog ("Drukuj") for printer(); true when the user confirmed it.
    virtual bool printerDialog();
    // Long work (a report prepared, printed or written as PDF): step `done` of `total` of the
    // work `title`, with a line of `text`. The desktop shows the program's progress window
    // (copyProgressWindow) once the work has run longer than progressDelay() and keeps it painted (input to
    // other windows waits until the work ends); progressEnd() hides it. Nothing is asked.
    void progress(const QString& title, const QString& text, int done, int total) override;
    void progressEnd() override;
};

// How long work runs before the desktop shows its progress (milliseconds; 500 at first).
int progressDelay();
void setProgressDelay(int ms);

class QPageLayout;
class QPrintPreviewDialog;
// The desktop preview window of a report: `title` (or "Podgląd wydruku"), a "Zamknij" button on
// its tool bar, and a first size that shows a whole page of `page`'s paper: as tall as the
// screen's free area allows, as wide as the page needs, centred, the page fitted in the view.
void setUpPreviewWindow(QPrintPreviewDialog& dialog, const QString& title, const QPageLayout& page);

// The installed services (setUi), else the desktop ones.
UiServices& ui();

// Opens `url` in the default browser through ui(); when it cannot be opened (no browser), the
// user is told so, with the address. True when it was opened.
bool openAddress(const QUrl& url);
// Installs another implementation (tests); nullptr restores the desktop one. The same object
// answers prompts() and reportPrompts() of the layers below.
void setUi(UiServices* services);

// Modal results, as the windows set them.
enum ModalResult { mrNone = 0, mrOK = 1, mrCancel = 2 };
