#include "app/LibraryWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

LibraryWindow* libraryWindow = nullptr;

LibraryWindow::LibraryWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(QStringLiteral("Biblioteka"));
    auto* row = new QHBoxLayout(this);
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Szyna TH35"));
    row->addWidget(Button1);
    row->addWidget(SpeedButton1);
}
