// The send-status window of document mail: a borderless window that stays on top, with the
// line "Status wysyłania:" and the button "Zamknij". Shown by the sender without waiting:
//   sendStatusDialog->start("Wysyłanie faktury...");  // shown, "Zamknij" disabled, events processed
//   sendStatusDialog->setStatus("Wysłana");             // the line, events processed
//   sendStatusDialog->finish();                         // "Zamknij" enabled again and focused; the window stays
// start makes the window the sending window's own (the active modal window, else the active
// window): a child window above it, modal to it, so it takes clicks and keys even over a modal
// window. The user closes it at once with "Zamknij" (click, Enter) or Esc while "Zamknij" is
// enabled (modal result 1); the focus then goes back to the sending window and the control
// that had it. The line is "Status wysyłania: " followed by the status text.
#pragma once
#include "platform/mail/SendStatusWindow.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class SendStatusDialog : public QDialog, public SendStatusWindow {
    Q_OBJECT
public:
    explicit SendStatusDialog(QWidget* parent = nullptr);
    ~SendStatusDialog() override;

    QLabel* statusLabel = nullptr;
    QPushButton* closeButton = nullptr;  // "Zamknij"

    void start(const QString& status) override;
    void setStatus(const QString& status) override;
    void finish() override;

    void closeDialog();

    void reject() override;
    void done(int r) override;

private:
    QPointer<QWidget> sender_;
    QPointer<QWidget> senderFocus_;
};

extern SendStatusDialog* sendStatusDialog;
