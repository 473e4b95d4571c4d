// The send-status window of the invoice mail: a borderless window that stays on top, with the
// line "Status wysyłania:" and the button "Zamknij". Shown without being modal by the sender:
//   Form38->Begin("Wysyłanie faktury...");  // shown, "Zamknij" disabled, events processed
//   Form38->SetStatus("Wysłana");             // the line, events processed
//   Form38->Finish();                         // "Zamknij" enabled again; the window stays
// The user closes it with "Zamknij" (modal result 1). Esc closes it only while "Zamknij" is
// enabled. The line is "Status wysyłania: " followed by the status text.
#pragma once
#include "platform/SendStatusWindow.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TForm38 : public QDialog, public SendStatusWindow {
    Q_OBJECT
public:
    explicit TForm38(QWidget* parent = nullptr);
    ~TForm38() override;

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Zamknij"

    void Begin(const QString& status) override;
    void SetStatus(const QString& status) override;
    void Finish() override;

    void Button1Click();

    void reject() override;
};

extern TForm38* Form38;
