// The UI services for tests: the scripted prompts (ScriptedPrompts.h) with the windows' own
// dialogs. Every prompt the program raises must be the next one the script expects, with the
// exact text; the script answers it. An unexpected prompt, a wrong text or a prompt left
// unanswered at the end fails the test.
#pragma once
#include "platform/widgets/UiServices.h"
#include "support/report/ScriptedReportPrompts.h"

#include <QString>
#include <functional>
#include <memory>

class QDate;
class QDialog;
class QPrinter;

class ScriptedUi : public ScriptedReportPromptsOf<UiServices, ScriptedUi> {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    // `action` runs while the window is "shown"; it may set fields and call the window's
    // handlers; the window's result after it is returned to the program unless `action`
    // returns a value other than -1.
    ScriptedUi& expectModal(const QString& objectName, std::function<int(QDialog*)> action);
    // The shared entry dialogs (name, quantity, date) answered as a user does: `text` in place
    // of what the box held (or `date` chosen), then OK; the dialog's own result goes back.
    // With `caption`, the window's title must be it.
    ScriptedUi& answerName(const QString& text, const QString& caption = {});
    ScriptedUi& answerQuantity(const QString& text, const QString& caption = {});
    ScriptedUi& answerDate(const QDate& date, const QString& caption = {});
    ScriptedUi& expectOpenFile(const QString& answerPath);
    ScriptedUi& expectSaveFile(const QString& answerPath);
    ScriptedUi& expectOpenPicture(const QString& answerPath);
    ScriptedUi& expectFolder(const QString& answerPath);
    ScriptedUi& expectViewer(const QString& program, std::function<void(const QStringList&)> checkArgs = {});
    // An address opened in the browser; `opens` false: no browser could open it.
    ScriptedUi& expectUrl(const QString& url, bool opens = true);

    // The printer dialog; on Yes `change` may set the printer as the user would.
    ScriptedUi& expectPrinterDialog(Answer answer, std::function<void(QPrinter&)> change = {});
    // Direct printing goes to a PDF file at `pdfPath` (a fresh printer of the system's defaults).
    void usePdfPrinter(const QString& pdfPath);

    int showModal(QDialog* dialog) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString openPicture(const QString& title, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& dir) override;
    bool runViewer(const QString& program, const QStringList& args) override;
    bool openUrl(const QUrl& url) override;
    QPrinter& printer() override;
    bool printerDialog() override;

private:
    std::unique_ptr<QPrinter> printer_;
};

// Convenience for modal actions: accept (1) or cancel (2) the window.
int acceptDialog(QDialog* d);
int cancelDialog(QDialog* d);

// The desktop services themselves in place of the tests' script, for the life of the object.
struct DesktopUi {
    UiServices* previous = &ui();
    DesktopUi() { setUi(nullptr); }
    ~DesktopUi() { setUi(previous); }
    DesktopUi(const DesktopUi&) = delete;
    DesktopUi& operator=(const DesktopUi&) = delete;
};
