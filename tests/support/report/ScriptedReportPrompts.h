// Scripted prompts with the report preview (see ScriptedPrompts.h).
#pragma once
#include "platform/report/Report.h"
#include "platform/report/ReportPrompts.h"
#include "support/data/ScriptedPrompts.h"

template <class Services, class Self>
class ScriptedReportPromptsOf : public ScriptedPromptsOf<Services, Self> {
public:
    using Kind = PromptScript::Kind;

    // A report preview with this title, closed without printing; `check` may look at the
    // prepared pages (their text, or write them with writePdf() for pdftotext).
    Self& expectPreview(const QString& title, std::function<void(const PreparedReport&)> check = {})
    {
        this->script_.add(Kind::Preview, title).preview = std::move(check);
        return this->self();
    }
    // A report preview with this title from which the user prints ("Wydrukuj", the printer
    // confirmed): the program's gate runs, and when it agrees `printed` gets the pages that go
    // out (write them with writePdf() for pdftotext) and the preview reports them printed.
    Self& expectPreviewPrinted(const QString& title, std::function<void(const PreparedReport&)> printed = {})
    {
        PromptScript::Step& s = this->script_.add(Kind::Preview, title);
        s.preview = std::move(printed);
        s.printFromPreview = true;
        return this->self();
    }

    bool showPreview(const PreparedReport& report, const BeforePrint& beforePrint) override
    {
        PromptScript::Step s = this->script_.take(Kind::Preview, report.title());
        if (s.kind != Kind::Preview)
            return false;
        if (!s.printFromPreview) {
            if (s.preview)
                s.preview(report);
            return false;
        }
        if (beforePrint && !beforePrint())
            return false;
        if (s.preview)
            s.preview(report);
        return true;
    }
};

class ScriptedReportPrompts final : public ScriptedReportPromptsOf<ReportPrompts, ScriptedReportPrompts> {};
