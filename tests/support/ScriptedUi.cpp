#include "support/ScriptedUi.h"

#include "platform/Report.h"
#include "platform/Unit31.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
const char* kindName(ScriptedUi::Kind k)
{
    switch (k) {
    case ScriptedUi::Kind::Message: return "message";
    case ScriptedUi::Kind::Error: return "error";
    case ScriptedUi::Kind::Question: return "question";
    case ScriptedUi::Kind::Modal: return "modal window";
    case ScriptedUi::Kind::OpenFile: return "open-file dialog";
    case ScriptedUi::Kind::SaveFile: return "save-file dialog";
    case ScriptedUi::Kind::OpenPicture: return "picture dialog";
    case ScriptedUi::Kind::Folder: return "folder dialog";
    case ScriptedUi::Kind::Viewer: return "viewer";
    case ScriptedUi::Kind::Url: return "URL";
    case ScriptedUi::Kind::Preview: return "report preview";
    case ScriptedUi::Kind::PrinterDialog: return "printer dialog";
    }
    return "?";
}
}  // namespace

ScriptedUi::ScriptedUi() : previous_(&ui()) { setUi(this); }

ScriptedUi::~ScriptedUi()
{
    setUi(previous_);
    for (const Step& s : steps_)
        ADD_FAILURE() << "expected " << kindName(s.kind) << " never came: " << s.text.toStdString();
}

ScriptedUi::Step& ScriptedUi::add(Kind kind, const QString& text)
{
    Step& s = steps_.emplace_back();
    s.kind = kind;
    s.text = text;
    return s;
}

ScriptedUi& ScriptedUi::expectMessage(const QString& text)
{
    add(Kind::Message, text);
    return *this;
}
ScriptedUi& ScriptedUi::expectError(const QString& textPrefix)
{
    add(Kind::Error, textPrefix).textIsPrefix = true;
    return *this;
}
ScriptedUi& ScriptedUi::expectQuestion(const QString& text, Answer answer)
{
    add(Kind::Question, text).answer = answer;
    return *this;
}
ScriptedUi& ScriptedUi::expectModal(const QString& objectName, std::function<int(QDialog*)> action)
{
    add(Kind::Modal, objectName).modal = std::move(action);
    return *this;
}
ScriptedUi& ScriptedUi::expectOpenFile(const QString& answerPath)
{
    add(Kind::OpenFile).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectSaveFile(const QString& answerPath)
{
    add(Kind::SaveFile).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectOpenPicture(const QString& answerPath)
{
    add(Kind::OpenPicture).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectFolder(const QString& answerPath)
{
    add(Kind::Folder).path = answerPath;
    return *this;
}
ScriptedUi& ScriptedUi::expectViewer(const QString& program, std::function<void(const QStringList&)> checkArgs)
{
    add(Kind::Viewer, program).args = std::move(checkArgs);
    return *this;
}
ScriptedUi& ScriptedUi::expectUrl(const QString& url, bool opens)
{
    add(Kind::Url, url).answer = opens ? Answer::Yes : Answer::No;
    return *this;
}

ScriptedUi& ScriptedUi::expectPreview(const QString& title, std::function<void(const PreparedReport&)> check)
{
    add(Kind::Preview, title).preview = std::move(check);
    return *this;
}

ScriptedUi::Step ScriptedUi::take(Kind kind, const QString& what)
{
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << what.toStdString();
        Step s;
        s.kind = kind;
        s.text = what;
        s.answer = Answer::Closed;
        s.modal = [](QDialog*) { return 0; };
        return s;
    }
    Step s = steps_.front();
    steps_.pop_front();
    const bool textOk = s.kind == Kind::OpenFile || s.kind == Kind::SaveFile || s.kind == Kind::OpenPicture ||
                        s.kind == Kind::Folder || s.kind == Kind::PrinterDialog || (s.textIsPrefix ? what.startsWith(s.text) : what == s.text);
    if (s.kind != kind || !textOk) {
        ADD_FAILURE() << "expected " << kindName(s.kind) << " \"" << s.text.toStdString() << "\" but got "
                      << kindName(kind) << " \"" << what.toStdString() << "\"";
    }
    return s;
}

void ScriptedUi::message(const QString& text)
{
    seen_ << text;
    take(Kind::Message, text);
}

void ScriptedUi::error(const QString& text)
{
    seen_ << text;
    take(Kind::Error, text);
}

UiServices::Answer ScriptedUi::question(const QString& text)
{
    seen_ << text;
    return take(Kind::Question, text).answer;
}

int ScriptedUi::showModal(QDialog* dialog)
{
    Step s = take(Kind::Modal, dialog->objectName());
    if (s.kind != Kind::Modal || !s.modal)
        return 0;
    dialog->setResult(0);
    const int r = s.modal(dialog);
    return r != -1 ? r : dialog->result();
}

QString ScriptedUi::openFile(const QString& title, const QString&, const QString&)
{
    return take(Kind::OpenFile, title).path;
}
QString ScriptedUi::saveFile(const QString& title, const QString&, const QString&)
{
    return take(Kind::SaveFile, title).path;
}
QString ScriptedUi::openPicture(const QString& title, const QString&, const QString&)
{
    return take(Kind::OpenPicture, title).path;
}
QString ScriptedUi::chooseFolder(const QString& title, const QString&)
{
    return take(Kind::Folder, title).path;
}
bool ScriptedUi::runViewer(const QString& program, const QStringList& args)
{
    Step s = take(Kind::Viewer, program);
    if (s.args)
        s.args(args);
    return true;
}
bool ScriptedUi::openUrl(const QUrl& url)
{
    return take(Kind::Url, url.toString(QUrl::FullyEncoded)).answer == Answer::Yes;
}

void ScriptedUi::showPreview(const PreparedReport& report)
{
    Step s = take(Kind::Preview, report.title());
    if (s.kind == Kind::Preview && s.preview)
        s.preview(report);
}

ScriptedUi& ScriptedUi::expectPrinterDialog(Answer answer, std::function<void(QPrinter&)> change)
{
    Step& s = add(Kind::PrinterDialog);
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
    Step s = take(Kind::PrinterDialog, QString());
    if (s.kind != Kind::PrinterDialog || s.answer != Answer::Yes)
        return false;
    if (s.printer)
        s.printer(printer());
    return true;
}

void ScriptedUi::progress(const QString& title, const QString& text, int done, int total)
{
    progress_.push_back({title, text, done, total});
}

void ScriptedUi::progressEnd()
{
    progress_.push_back({QString(), QString(), -1, -1});
}

namespace {
// Types `text` into the dialog's Edit1 and presses its OK (Button1).
std::function<int(QDialog*)> typeAndOk(const QString& text, const QString& caption)
{
    return [text, caption](QDialog* d) {
        if (!caption.isEmpty()) {
            EXPECT_EQ(d->windowTitle(), caption);
        }
        d->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
        d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return -1;
    };
}
}  // namespace

ScriptedUi& ScriptedUi::answerName(const QString& text, const QString& caption)
{
    return expectModal(QStringLiteral("TForm2"), typeAndOk(text, caption));
}

ScriptedUi& ScriptedUi::answerQuantity(const QString& text, const QString& caption)
{
    return expectModal(QStringLiteral("TForm5"), typeAndOk(text, caption));
}

ScriptedUi& ScriptedUi::answerDate(const QDate& date, const QString& caption)
{
    return expectModal(QStringLiteral("TForm31"), [date, caption](QDialog* d) {
        if (!caption.isEmpty()) {
            EXPECT_EQ(d->windowTitle(), caption);
        }
        Form31->Calendar1->setSelectedDate(date);
        Form31->Button1->click();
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
