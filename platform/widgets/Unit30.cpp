/*
 * Shows copy progress while the caller drives it: Start shows the window with a title and a reset
 * bar, SetText, SetMaximum and SetPosition report progress, and Finish hides it. The user cannot
 * dismiss it, because Escape and the window's close request are both swallowed and its flags leave
 * only a title bar. Finish is therefore the only way it goes away.
 */
#include "platform/widgets/Unit30.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm30"));
    setWindowTitle(QStringLiteral("Kopiowanie pliku"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(QStringLiteral("Kopiowanie pliku..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(420);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Postęp kopiowania"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(ProgressBar1);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

TForm30::~TForm30()
{
    if (Form30 == this)
        Form30 = nullptr;
}

void TForm30::Start()
{
    Start(QStringLiteral("Kopiowanie pliku"));
}

void TForm30::Start(const QString& caption)
{
    setWindowTitle(caption);
    // Only the text and the position are reset; a range set by an earlier SetMaximum stays.
    Label1->clear();
    ProgressBar1->setValue(0);
    show();
    raise();
}

void TForm30::SetText(const QString& text) { Label1->setText(text); }

// A negative maximum becomes 0, and a range of 0 to 0 makes Qt show a busy bar instead of a
// percentage.
void TForm30::SetMaximum(int maximum) { ProgressBar1->setRange(0, std::max(0, maximum)); }

void TForm30::SetPosition(int position) { ProgressBar1->setValue(position); }

void TForm30::Finish() { hide(); }

// Lets queued events, such as repaints of the bar, run while the caller keeps the thread busy
// copying.
void TForm30::ProcessPendingEvents() { QApplication::processEvents(); }

void TForm30::reject() {}

void TForm30::closeEvent(QCloseEvent* e) { e->ignore(); }
