/*
 * Implements the window-level test services on the shared prompt script. Each expect or answer
 * call appends a step, and each service call the program makes takes the next step, checks its
 * kind and text, and answers from it. The expectations must therefore be set in the order the
 * program raises them. Printing goes to one printer owned by the object: usePdfPrinter makes it,
 * and printer() and printerDialog() hand it out.
 */
#include "support/ScriptedUi.h"

#include "platform/report/Report.h"
#include "platform/widgets/DateDialog.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QUrl>
#include <gtest/gtest.h>

ScriptedUi::ScriptedUi() = default;
ScriptedUi::~ScriptedUi() = default;

ScriptedUi& ScriptedUi::expectModal(const QString& objectName, std::function<int(QDialog*)> action)
{
    script_.add(Kind::Modal, objectName).modal = std::move(action);
    return *this;
}
ScriptedUi& ScriptedUi::expectOpenFile(const QString& answerPath)
{
    script_.add(Kind::OpenFile).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectSaveFile(const QString& answerPath)
{
    script_.add(Kind::SaveFile).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectOpenPicture(const QString& answerPath)
{
    script_.add(Kind::OpenPicture).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectFolder(const QString& answerPath)
{
    script_.add(Kind::Folder).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectViewer(const QString& program, std::function<void(const QStringList&)> checkArgs)
{
    script_.add(Kind::Viewer, program).args = std::move(checkArgs);
    return *this;
}
ScriptedUi& ScriptedUi::expectUrl(const QString& url, bool opens)
{
    script_.add(Kind::Url, url).answer = opens ? Answer::Yes : Answer::No;
    return *this;
}

// Returns 0 without running anything when the step taken is of another kind or has no action; take
// has already failed the test in that case.
int ScriptedUi::showModal(QDialog* dialog)
{
    Step s = script_.take(Kind::Modal, dialog->objectName());
    if (s.kind != Kind::Modal || !s.modal)
        return 0;
    dialog->setResult(0);
    const int r = s.modal(dialog);
    // The result was cleared first, so an action that returns -1 without closing the window yields
    // 0 rather than a stale result. For example, acceptDialog's 1 is passed through, while
    // typeAndOk returns -1, so whatever the OK click left on the window is returned.
    return r != -1 ? r : dialog->result();
}

// The title goes to take but is not compared, since take skips the text check for file and folder
// dialogs. An unscripted dialog yields an empty path.
QString ScriptedUi::openFile(const QString& title, const QString&, const QString&)
{
    return script_.take(Kind::OpenFile, title).path;
}
QString ScriptedUi::saveFile(const QString& title, const QString&, const QString&)
{
    return script_.take(Kind::SaveFile, title).path;
}
QString ScriptedUi::openPicture(const QString& title, const QString&, const QString&)
{
    return script_.take(Kind::OpenPicture, title).path;
}
QString ScriptedUi::chooseFolder(const QString& title, const QString&)
{
    return script_.take(Kind::Folder, title).path;
}
// Returns true whether or not the step matched; the argument check runs only when one was
// scripted.
bool ScriptedUi::runViewer(const QString& program, const QStringList& args)
{
    Step s = script_.take(Kind::Viewer, program);
    if (s.args)
        s.args(args);
    return true;
}
bool ScriptedUi::openUrl(const QUrl& url)
{
    // The expected text is compared with the fully encoded form, so an address with a space must
    // be scripted with %20. An unscripted call answers Closed and so returns false.
    return script_.take(Kind::Url, url.toString(QUrl::FullyEncoded)).answer == Answer::Yes;
}

ScriptedUi& ScriptedUi::expectPrinterDialog(Answer answer, std::function<void(QPrinter&)> change)
{
    Step& s = script_.add(Kind::PrinterDialog);
    s.answer = answer;
    s.printer = std::move(change);
    return *this;
}

void ScriptedUi::usePdfPrinter(const QString& pdfPath)
{
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfPath);
}

// Fails the test when no PDF printer was set up, then makes one with an empty output name so the
// caller still gets a printer.
QPrinter& ScriptedUi::printer()
{
    if (!printer_) {
        ADD_FAILURE() << "printing without usePdfPrinter()";
        usePdfPrinter(QString());
    }
    return *printer_;
}

bool ScriptedUi::printerDialog()
{
    // The empty text is not compared for this kind. A scripted No and an unexpected call, which
    // answers Closed, both return false.
    Step s = script_.take(Kind::PrinterDialog, QString());
    if (s.kind != Kind::PrinterDialog || s.answer != Answer::Yes)
        return false;
    // The change goes through printer(), so a Yes step with a change also needs usePdfPrinter
    // first, or the test fails.
    if (s.printer)
        s.printer(printer());
    return true;
}

namespace {
// Types `text` into the dialog's entry box `edit` and presses its OK.
std::function<int(QDialog*)> typeAndOk(const QString& edit, const QString& text, const QString& caption)
{
    return [edit, text, caption](QDialog* d) {
        if (!caption.isEmpty()) {
            EXPECT_EQ(d->windowTitle(), caption);
        }
        d->findChild<QLineEdit*>(edit)->setText(text);
        d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        return -1;
    };
}
}  // namespace

ScriptedUi& ScriptedUi::answerName(const QString& text, const QString& caption)
{
    return expectModal(QStringLiteral("NameDialog"), typeAndOk(QStringLiteral("nameEdit"), text, caption));
}

ScriptedUi& ScriptedUi::answerQuantity(const QString& text, const QString& caption)
{
    return expectModal(QStringLiteral("QuantityDialog"), typeAndOk(QStringLiteral("quantityEdit"), text, caption));
}

ScriptedUi& ScriptedUi::answerDate(const QDate& date, const QString& caption)
{
    return expectModal(QStringLiteral("DateDialog"), [date, caption](QDialog* d) {
        if (!caption.isEmpty()) {
            EXPECT_EQ(d->windowTitle(), caption);
        }
        dateDialog->calendar->setSelectedDate(date);
        dateDialog->okButton->click();
        return -1;
    });
}

int acceptDialog(QDialog* d)
{
    d->done(1);
    return 1;
}
int cancelDialog(QDialog* d)
{
    d->done(2);
    return 2;
}
