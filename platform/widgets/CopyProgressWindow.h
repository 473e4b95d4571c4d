// The copy-progress window "Kopiowanie pliku": a line of text and a progress bar, shown without
// being modal while a file copy runs (no close box, stays on top). The copy drives it:
//   copyProgressWindow->Start();                       // caption "Kopiowanie pliku", text empty, bar at 0, shown
//   copyProgressWindow->SetText("Plik " + source);     copyProgressWindow->SetMaximum(size / 1000);
//   ... copyProgressWindow->SetPosition(copied / 1000); CopyProgressWindow::ProcessPendingEvents(); ...
//   copyProgressWindow->Finish();                      // hides it
// Text, maximum and position stay as the last user left them. Esc and the window manager's
// close request do not hide it while it runs; only Finish() does.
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

    void Start();
    // The same window for other long work: `caption` as its title.
    void Start(const QString& caption);
    void SetText(const QString& text);
    // The bar's range is 0..maximum; a maximum of 0 is kept as such (Qt then shows a busy bar).
    void SetMaximum(int maximum);
    void SetPosition(int position);
    void Finish();
    // Lets pending window messages run (painting, input) between the steps of a long task.
    static void ProcessPendingEvents();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};

extern CopyProgressWindow* copyProgressWindow;
