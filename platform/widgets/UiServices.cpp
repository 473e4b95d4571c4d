/*
 * Implements UiServices for the desktop with Qt dialogs, each parented to the active modal widget
 * or else the active window. At static initialisation it registers itself as the default prompts
 * of the lower layers. ui() returns what prompts() holds when that is a UiServices, else the
 * desktop object, so setUi and the lower layers share one object. Report previews reroute the
 * preview's print action through the caller's gate. Progress times the work from its first call
 * and shows copyProgressWindow only after the delay; progressEnd resets for the next work.
 */
#include "platform/widgets/UiServices.h"

#include "core/Errors.h"
#include "platform/widgets/Guard.h"
#include "platform/report/Report.h"
#include "platform/widgets/CopyProgressWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QDialog>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QToolBar>
#include <QUrl>

namespace {

QWidget* activeParent()
{
    // The modal widget comes first so a box opened over a modal window belongs to it.
    if (QWidget* m = QApplication::activeModalWidget())
        return m;
    return QApplication::activeWindow();
}

// A Yes/No box that tells a box closed (close button, Esc) from an answer: Qt would
// otherwise report the close as "No".
class QuestionBox : public QMessageBox {
public:
    QuestionBox(const QString& text, QWidget* parent)
        : QMessageBox(QMessageBox::Question, QStringLiteral("Potwierdzenie"), text, QMessageBox::Yes | QMessageBox::No,
                      parent)
    {
        setTextFormat(Qt::PlainText);
    }
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Covers the title-bar close button.
        closed = true;
        QMessageBox::closeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Marked before the base handler, which may close the box on Esc.
        if (e->key() == Qt::Key_Escape)
            closed = true;
        QMessageBox::keyPressEvent(e);
    }
};

// The preview window's own print action (Qt's "Print", in Polish "Wydrukuj").
QAction* previewPrintAction(QPrintPreviewDialog& dlg)
{
    // Matched by the translated text, so it is found only when the loaded translation gives the
    // same text. Null leaves Qt's own printing in place.
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : dlg.findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

class DesktopUi final : public UiServices {
public:
    void message(const QString& text) override
    {
        QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
        // Plain text, so markup in the message shows as typed.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    void error(const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    Answer question(const QString& text) override { return ask(text, std::nullopt); }
    Answer question(const QString& text, Answer defaultAnswer) override { return ask(text, defaultAnswer); }

private:
    static Answer ask(const QString& text, std::optional<Answer> defaultAnswer)
    {
        QuestionBox box(text, activeParent());
        if (defaultAnswer)
            box.setDefaultButton(*defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
        const int r = box.exec();
        // With only Yes and No, Qt reports a close as No; the closed flag and a missing clicked
        // button turn that into Closed.
        if (box.closed || box.clickedButton() == nullptr)
            return Answer::Closed;
        return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Closed;
    }

public:
    // Returns exec's code, which the windows set as a ModalResult.
    int showModal(QDialog* dialog) override { return dialog->exec(); }
    QString openFile(const QString& title, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(activeParent(), title, dir, filter);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override
    {
        // The program asks about overwriting itself.
        return QFileDialog::getSaveFileName(activeParent(), title, dir, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString openPicture(const QString& title, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(activeParent(), title, dir, filter);
    }
    QString chooseFolder(const QString& title, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(activeParent(), title, dir);
    }
    bool runViewer(const QString& program, const QStringList& args) override
    {
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        p.start();
        // False when the program does not start within waitForStarted's default timeout.
        if (!p.waitForStarted())
            return false;
        // Polls every 100 ms with no overall limit; windows repaint meanwhile, but user input
        // waits.
        while (!p.waitForFinished(100))
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool showPreview(const PreparedReport& report, const BeforePrint& beforePrint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(report.title());
        // Paper size and orientation come from the first page; a report without pages keeps the
        // printer's defaults.
        if (report.pageCount() > 0) {
            printer.setPageSize(report.page(0).layout.pageSize());
            printer.setPageOrientation(report.page(0).layout.orientation());
        }
        QPrintPreviewDialog dlg(&printer, activeParent());
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                         [&report](QPrinter* p) { guarded([&] { report.print(p); }); });
        setUpPreviewWindow(dlg, report.title(), printer.pageLayout());
        // The print button is ours: the printer dialog, then the caller's gate, then the pages;
        // so the caller learns whether anything was printed and can store what goes out first.
        bool printed = false;
        if (QAction* print = previewPrintAction(dlg)) {
            // Removes the action's existing connections to the preview so only the handler below
            // runs.
            QObject::disconnect(print, nullptr, &dlg, nullptr);
            QObject::connect(print, &QAction::triggered, &dlg, [&] {
                guarded([&] {
                    QPrintDialog ask(&printer, &dlg);
                    ask.setObjectName(QStringLiteral("printDialog"));
                    // Cancelling the printer dialog leaves the preview open, and printed stays
                    // false.
                    if (ask.exec() != QDialog::Accepted)
                        return;
                    // A gate that refuses prints nothing and keeps the preview open.
                    if (beforePrint && !beforePrint())
                        return;
                    report.print(&printer);
                    printed = true;
                    dlg.accept();
                });
            });
        }
        dlg.exec();
        // Closing the preview without printing returns false.
        return printed;
    }
};

}  // namespace

void setUpPreviewWindow(QPrintPreviewDialog& dlg, const QString& title, const QPageLayout& page)
{
    dlg.setObjectName(QStringLiteral("frPreview"));
    dlg.setWindowTitle(title.isEmpty() ? QStringLiteral("Podgląd wydruku") : title);
    // Without a tool bar the preview gets no "Zamknij" button.
    if (auto* bar = dlg.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* close = bar->addAction(QStringLiteral("Zamknij"));
        close->setObjectName(QStringLiteral("previewClose"));
        QObject::connect(close, &QAction::triggered, &dlg, &QDialog::reject);
    }
    // The window as tall as the screen allows and as wide as a whole page needs, the page
    // fitted into it: the user sees a whole page at once.
    const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    // Falls back to 1024x768 when no screen is known.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size();
    const int height = std::max(240, room.height() - 60);
    const int chrome = 90;  // tool bar, scroll bars and margins around the page
    // A zero paper height falls back to 0.707.
    const double aspect = paper.height() > 0 ? paper.width() / paper.height() : 0.707;
    // Example: free area 1920x1040 gives height 980. A4 (210x297) gives (980-90)*0.707+90 = 719,
    // raised to the lower bound min(800, 1900) = 800. Narrow screens lower that bound to their
    // width less 20.
    const int width = std::clamp(static_cast<int>((height - chrome) * aspect) + chrome, std::min(800, room.width() - 20),
                                 std::max(320, room.width() - 20));
    dlg.resize(width, height);
    // Centred on the screen's free area.
    dlg.move(room.center() - QPoint(width / 2, height / 2));
    if (auto* view = dlg.findChild<QPrintPreviewWidget*>())
        view->fitInView();
}

namespace {

UiServices& desktopUi()
{
    // One instance for the whole program run.
    static DesktopUi desktop;
    return desktop;
}

// The desktop services are the default prompts of the layers below as soon as the program
// holds them.
const bool desktopRegistered = (setDesktopPrompts(&desktopUi()), true);

}  // namespace

UiServices& ui()
{
    // Prompts that are not a UiServices leave the window-level services to the desktop.
    if (auto* services = dynamic_cast<UiServices*>(&prompts()))
        return *services;
    return desktopUi();
}

void setUi(UiServices* services) { setPrompts(services); }

bool openAddress(const QUrl& url)
{
    if (ui().openUrl(url))
        return true;
    // Goes through ui() so an installed implementation sees this message too.
    ui().message(QStringLiteral("Nie można otworzyć adresu %1. Sprawdź, czy w systemie jest ustawiona domyślna "
                                "przeglądarka internetowa.")
                     .arg(url.toString(QUrl::FullyEncoded)));
    return false;
}

QPrinter& UiServices::printer()
{
    // One printer for the whole program, so the choices made in the printer dialog carry over to
    // later prints.
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

bool UiServices::printerDialog()
{
    QPrintDialog dlg(&printer(), activeParent());
    dlg.setObjectName(QStringLiteral("printDialog"));
    return dlg.exec() == QDialog::Accepted;
}

void reportHandlerError(const std::exception& e) { ui().error(errorText(e)); }
void reportUnknownHandlerError() { ui().error(QStringLiteral("Wystąpił nieznany błąd.")); }

namespace {
struct ProgressState {
    bool running = false;
    bool shown = false;
    QElapsedTimer since;       // the work's start
    QElapsedTimer lastPaint;   // the window's last update
    int delay = 500;
};
ProgressState& progressState()
{
    static ProgressState s;
    return s;
}
}  // namespace

int progressDelay() { return progressState().delay; }
// Negative values become 0, which shows the progress window at the first update.
void setProgressDelay(int ms) { progressState().delay = std::max(0, ms); }

void UiServices::progress(const QString& title, const QString& text, int done, int total)
{
    ProgressState& s = progressState();
    // The first call of a piece of work starts the clock; later calls reuse it until progressEnd.
    if (!s.running) {
        s.running = true;
        s.shown = false;
        s.since.start();
    }
    // Before the delay, or without copyProgressWindow, nothing is shown, but the work still counts
    // as running.
    if (!copyProgressWindow || s.since.elapsed() < s.delay)
        return;
    if (!s.shown) {
        s.shown = true;
        copyProgressWindow->start(title);
    }
    copyProgressWindow->setText(text);
    copyProgressWindow->setMaximum(total);
    // Example: done 12 of total 10 shows 10; a negative total is treated as 0.
    copyProgressWindow->setPosition(std::clamp(done, 0, std::max(0, total)));
    // Repaints at most once every 50 ms.
    if (s.lastPaint.isValid() && s.lastPaint.elapsed() < 50)
        return;  // painted a moment ago
    // The window paints; clicks and keys for other windows wait until the work is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    s.lastPaint.start();
}

void UiServices::progressEnd()
{
    ProgressState& s = progressState();
    // finish is called only when the window was actually started.
    if (s.shown && copyProgressWindow)
        copyProgressWindow->finish();
    s.running = false;
    s.shown = false;
    // Invalidated so the first update of the next work paints at once.
    s.lastPaint.invalidate();
}
