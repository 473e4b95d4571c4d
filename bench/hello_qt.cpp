// The reference for start-up timing: the smallest Qt Widgets program, a window with one label,
// marking its first paint as the program does (ZELVORA_PAINTED_MARK, see platform/widgets/PaintMark.h).
// It links Qt Widgets only, so it shows what any Qt program pays before its first window.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                if (qgetenv("ZELVORA_PAINTED_MARK") == "exit")
                    QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Witaj"));
    FirstPaint mark;
    window.installEventFilter(&mark);
    window.showMaximized();  // as the program shows its main window
    return app.exec();
}
