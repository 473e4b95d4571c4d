/*
 * When an environment variable is set, a filter installed on the main window waits for the
 * window's first paint event. It then prints "painted" to standard output and, if the variable's
 * value is "exit", ends the application with code 0.
 */
#include "platform/widgets/PaintMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Parented to the window, so it is destroyed with it.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window, bool quit) : QObject(window), quit_(quit) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            // Later paint events are ignored, so the line is printed once.
            done_ = true;
            // After the whole update of the window (its children and the flush), not inside it.
            QTimer::singleShot(0, this, [this] {
                std::fputs("painted\n", stdout);
                // Flushed so that a reader on a pipe sees the line at once despite buffering.
                std::fflush(stdout);
                if (quit_)
                    QCoreApplication::exit(0);
            });
        }
        // The event is never consumed; painting proceeds normally.
        return QObject::eventFilter(watched, event);
    }

private:
    bool quit_;
    bool done_ = false;
};

}  // namespace

void markFirstPaint(QWidget* window)
{
    const QByteArray mode = qgetenv("ZELVORA_PAINTED_MARK");
    if (mode.isEmpty() || !window)
        return;
    // Any non-empty value other than "exit" only prints.
    window->installEventFilter(new FirstPaint(window, mode == "exit"));
}
