// The application object: Polish texts for Qt's own dialogs, the bundled font, and the
// handler boundary for every event (an exception is shown in the general error box).
#pragma once
#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
