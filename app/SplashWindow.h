// The splash window: created at start-up like every window, never shown.
#pragma once
#include <QDialog>

class QLabel;

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    QLabel *nameLabel, *versionLabel, *loadingLabel, *teamLabel, *rightsLabel;
    void showVersion();
};

extern SplashWindow* splashWindow;
