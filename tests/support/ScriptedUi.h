// The UI services for tests: every prompt the program raises must be the next one the script
// expects, with the exact text; the script answers it. An unexpected prompt, a wrong text or
// a prompt left unanswered at the end fails the test.
#pragma once
#include "platform/UiServices.h"

#include <QString>
#include <deque>
#include <vector>
#include <functional>
#include <memory>

class QDate;
class QDialog;
class QPrinter;

class ScriptedUi : public UiServices {
public:
    enum class Kind { Message, Error, Question, Modal, OpenFile, SaveFile, OpenPicture, Folder, Viewer, Url, Preview, PrinterDialog };
    struct Step {
        Kind kind;
        QString text;  // message/question text, dialog object name, viewer program, URL
        Answer answer = Answer::Yes;
        QString path;  // file dialog answer
        std::function<int(QDialog*)> modal;            // drives a modal window, returns its result
        std::function<void(const QStringList&)> args;  // checks viewer arguments
        std::function<void(const PreparedReport&)> preview;  // checks the previewed pages
        std::function<void(QPrinter&)> printer;              // what the printer dialog changes
        bool textIsPrefix = false;
    };

    ScriptedUi();
    ~ScriptedUi() override;  // restores the services it replaced and checks nothing is left

    ScriptedUi& expectMessage(const QString& text);
    ScriptedUi& expectError(const QString& textPrefix);
    ScriptedUi& expectQuestion(const QString& text, Answer answer);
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
    // A report preview with this title; `check` may look at the prepared pages (their text,
    // or write them with writePdf() for pdftotext).
    ScriptedUi& expectPreview(const QString& title, std::function<void(const PreparedReport&)> check = {});

    // The printer dialog; on Yes `change` may set the printer as the user would.
    ScriptedUi& expectPrinterDialog(Answer answer, std::function<void(QPrinter&)> change = {});
    // Direct printing goes to a PDF file at `pdfPath` (a fresh printer of the system's defaults).
    void usePdfPrinter(const QString& pdfPath);

    bool done() const { return steps_.empty(); }
    // Every message, error and question text seen, in order.
    const QStringList& seen() const { return seen_; }

    void message(const QString& text) override;
    void error(const QString& text) override;
    Answer question(const QString& text) override;
    int showModal(QDialog* dialog) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString openPicture(const QString& title, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& dir) override;
    bool runViewer(const QString& program, const QStringList& args) override;
    bool openUrl(const QUrl& url) override;
    void showPreview(const PreparedReport& report) override;
    QPrinter& printer() override;
    bool printerDialog() override;
    // Long work reports its progress here (never a prompt): every step and end, in order.
    struct Progress {
        QString title, text;
        int done = 0, total = 0;  // an end: done = total = -1
    };
    void progress(const QString& title, const QString& text, int done, int total) override;
    void progressEnd() override;
    const std::vector<Progress>& progressSeen() const { return progress_; }

private:
    Step take(Kind kind, const QString& what);
    // Appends an expected step and returns it for its answer to be filled in.
    Step& add(Kind kind, const QString& text = {});
    std::deque<Step> steps_;
    std::unique_ptr<QPrinter> printer_;
    UiServices* previous_ = nullptr;
    QStringList seen_;
    std::vector<Progress> progress_;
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
