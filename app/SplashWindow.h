// The splash window: created at start-up like every window, never shown.
#pragma once
#include <QDialog>

class QLabel;

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    QLabel *Image1, *Label3, *Label5, *Label7, *Label8;
    void FormCreate();
};

extern SplashWindow* splashWindow;
