// The prompts of the report layer: the user prompts and the preview of prepared report pages.
// The widgets' UI services (UiServices.h) are these and more; tests install scripted ones.
#pragma once
#include "platform/data/UserPrompts.h"

class PreparedReport;

class ReportPrompts : public UserPrompts {
public:
    // Shows prepared report pages in the preview window (zoom, print, close) titled with the
    // report's title; returns when the window is closed. Printing is done from the preview.
    virtual void showPreview(const PreparedReport& report) = 0;
};

// The installed prompts when they can show a preview; otherwise prompts that show none.
ReportPrompts& reportPrompts();
