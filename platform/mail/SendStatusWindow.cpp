/*
 * Keeps the function that finds the send-status window; with none set, the lookup gives null.
 */
#include "platform/mail/SendStatusWindow.h"

namespace {
SendStatusWindow* (*windowSource)() = nullptr;
}

SendStatusWindow* sendStatusWindow() { return windowSource ? windowSource() : nullptr; }

void setSendStatusWindowSource(SendStatusWindow* (*source)()) { windowSource = source; }
