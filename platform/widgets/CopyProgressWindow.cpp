#include "platform/widgets/CopyProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CopyProgressWindow* copyProgressWindow = nullptr;

CopyProgressWindow::CopyProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyProgressWindow"));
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

CopyProgressWindow::~CopyProgressWindow()
{
    if (copyProgressWindow == this)
        copyProgressWindow = nullptr;
}

void CopyProgressWindow::Start()
{
    Start(QStringLiteral("Kopiowanie pliku"));
}

void CopyProgressWindow::Start(const QString& caption)
{
    setWindowTitle(caption);
    Label1->clear();
    ProgressBar1->setValue(0);
    show();
    raise();
}

void CopyProgressWindow::SetText(const QString& text) { Label1->setText(text); }

void CopyProgressWindow::SetMaximum(int maximum) { ProgressBar1->setRange(0, std::max(0, maximum)); }

void CopyProgressWindow::SetPosition(int position) { ProgressBar1->setValue(position); }

void CopyProgressWindow::Finish() { hide(); }

void CopyProgressWindow::ProcessPendingEvents() { QApplication::processEvents(); }

void CopyProgressWindow::reject() {}

void CopyProgressWindow::closeEvent(QCloseEvent* e) { e->ignore(); }
