// "Biblioteka": opened only from the developer test window.
#pragma once
#include <QDialog>

class QPushButton;
class QToolButton;

class LibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit LibraryWindow(QWidget* parent = nullptr);
    QPushButton* placeholderButton;
    QToolButton* dinRailButton;
};

extern LibraryWindow* libraryWindow;
