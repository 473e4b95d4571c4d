// The window a send shows its progress in (statusWindow of SendStatus): the program's send-status
// window registers itself as the source while the program holds one; without it a send shows
// nothing. The mail layer knows the window only by these three steps.
#pragma once
#include <QString>

class SendStatusWindow {
public:
    virtual ~SendStatusWindow() = default;
    virtual void start(const QString& status) = 0;      // shown, "Zamknij" disabled
    virtual void setStatus(const QString& status) = 0;  // the line
    virtual void finish() = 0;                          // "Zamknij" enabled again
};

// The send-status window of the program now, or null.
SendStatusWindow* sendStatusWindow();
// Where sendStatusWindow() finds it (the window's own unit sets this).
void setSendStatusWindowSource(SendStatusWindow* (*source)());
