/*
 * Builds the "Biblioteka" dialog: a push button and a captioned tool button side by side in one
 * row, with no signal connected to either.
 */
#include "app/LibraryWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

// Initialised to null here.
LibraryWindow* libraryWindow = nullptr;

LibraryWindow::LibraryWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(QStringLiteral("Biblioteka"));
    auto* row = new QHBoxLayout(this);
    placeholderButton = new QPushButton(QStringLiteral("Button1"), this);
    placeholderButton->setObjectName(QStringLiteral("placeholderButton"));
    dinRailButton = new QToolButton(this);
    dinRailButton->setObjectName(QStringLiteral("dinRailButton"));
    dinRailButton->setText(QStringLiteral("Szyna TH35"));
    row->addWidget(placeholderButton);
    row->addWidget(dinRailButton);
}
