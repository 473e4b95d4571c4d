/*
 * Builds the copy-progress dialog and keeps it on screen until finish() is called. The global
 * pointer names the one instance. start() resets the caption, label and bar, then shows and raises
 * the dialog. The setters pass their values straight to the label and the bar. reject() and
 * closeEvent() swallow Esc and close requests, so nothing but finish() hides the dialog.
 */
#include "platform/widgets/CopyProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// The destructor clears this pointer only when it names the dialog being destroyed, so a null test
// never reaches a deleted window.
CopyProgressWindow* copyProgressWindow = nullptr;

CopyProgressWindow::CopyProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyProgressWindow"));
    setWindowTitle(QStringLiteral("Kopiowanie pliku"));
    // CustomizeWindowHint with only WindowTitleHint leaves the title bar without system buttons,
    // so the frame offers no way to dismiss the copy.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    fileLabel = new QLabel(QStringLiteral("Kopiowanie pliku..."), this);
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    fileLabel->setMinimumWidth(420);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setAccessibleName(QStringLiteral("Postęp kopiowania"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(fileLabel);
    box->addWidget(progressBar);
    // The dialog is fixed at its layout's size hint: the user cannot resize it, and it grows with
    // a longer label text.
    box->setSizeConstraint(QLayout::SetFixedSize);
}

CopyProgressWindow::~CopyProgressWindow()
{
    if (copyProgressWindow == this)
        copyProgressWindow = nullptr;
}

void CopyProgressWindow::start()
{
    start(QStringLiteral("Kopiowanie pliku"));
}

void CopyProgressWindow::start(const QString& caption)
{
    setWindowTitle(caption);
    // Only the text and value are reset; the bar keeps the maximum the previous run set until
    // setMaximum is called again.
    fileLabel->clear();
    progressBar->setValue(0);
    show();
    // raise() brings the dialog above windows that covered it while it was hidden.
    raise();
}

void CopyProgressWindow::setText(const QString& text) { fileLabel->setText(text); }

// A negative maximum is clamped to 0, so the range is never inverted.
void CopyProgressWindow::setMaximum(int maximum) { progressBar->setRange(0, std::max(0, maximum)); }

void CopyProgressWindow::setPosition(int position) { progressBar->setValue(position); }

void CopyProgressWindow::finish() { hide(); }

void CopyProgressWindow::processPendingEvents() { QApplication::processEvents(); }

// Left empty because Esc goes through reject(), and the dialog must stay open while the copy runs.
void CopyProgressWindow::reject() {}

void CopyProgressWindow::closeEvent(QCloseEvent* e) { e->ignore(); }
