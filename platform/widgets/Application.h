// The application object: Polish texts for Qt's own dialogs, the bundled font, and the
// handler boundary for every event (an exception is shown in the general error box). It also
// applies the program's shared rules for every window: one-line line edits (Widgets.h) and the
// wheel that changes only a focused choice box (WheelFocus.h).
#pragma once
#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
