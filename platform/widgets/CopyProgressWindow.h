// The copy-progress window "Kopiowanie pliku": a line of text and a progress bar, shown without
// being modal while a file copy runs (no close box, stays on top). The copy drives it:
//   copyProgressWindow->start();                       // caption "Kopiowanie pliku", text empty, bar at 0, shown
//   copyProgressWindow->setText("Plik " + source);     copyProgressWindow->setMaximum(size / 1000);
//   ... copyProgressWindow->setPosition(copied / 1000); CopyProgressWindow::processPendingEvents(); ...
//   copyProgressWindow->finish();                      // hides it
// Text, maximum and position stay as the last user left them. Esc and the window manager's
// close request do not hide it while it runs; only finish() does.
#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

class CopyProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit CopyProgressWindow(QWidget* parent = nullptr);
    ~CopyProgressWindow() override;

    QLabel* fileLabel = nullptr;
    QProgressBar* progressBar = nullptr;

    void start();
    // The same window for other long work: `caption` as its title.
    void start(const QString& caption);
    void setText(const QString& text);
    // The bar's range is 0..maximum; a maximum of 0 is kept as such (Qt then shows a busy bar).
    void setMaximum(int maximum);
    void setPosition(int position);
    void finish();
    // Lets pending window messages run (painting, input) between the steps of a long task.
    static void processPendingEvents();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};

extern CopyProgressWindow* copyProgressWindow;
