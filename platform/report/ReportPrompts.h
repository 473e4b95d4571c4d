// The prompts of the report layer: the user prompts and the preview of prepared report pages.
// The widgets' UI services (UiServices.h) are these and more; tests install scripted ones.
#pragma once
#include "platform/data/UserPrompts.h"

#include <functional>

class PreparedReport;

// Runs once the user has chosen to print from a preview (the printer confirmed), before any page
// goes out: a document that counts as issued once printed is stored here. False: nothing is
// printed and the preview stays open (the gate has told the user why).
using BeforePrint = std::function<bool()>;

class ReportPrompts : public UserPrompts {
public:
    // Shows prepared report pages in the preview window (zoom, print, close) titled with the
    // report's title; returns when the window is closed. Printing is done from the preview
    // ("Wydrukuj"), after `beforePrint` (when set) agreed. True when the pages were printed,
    // false when the preview was closed without printing: a preview alone is not a printout.
    virtual bool showPreview(const PreparedReport& report, const BeforePrint& beforePrint) = 0;
};

// The installed prompts when they can show a preview; otherwise prompts that show none.
ReportPrompts& reportPrompts();
