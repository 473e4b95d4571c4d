// Scripted prompts with the report preview (see ScriptedPrompts.h).
#pragma once
#include "platform/report/Report.h"
#include "platform/report/ReportPrompts.h"
#include "support/data/ScriptedPrompts.h"

template <class Services, class Self>
class ScriptedReportPromptsOf : public ScriptedPromptsOf<Services, Self> {
public:
    using Kind = PromptScript::Kind;

    // A report preview with this title; `check` may look at the prepared pages (their text,
    // or write them with writePdf() for pdftotext).
    Self& expectPreview(const QString& title, std::function<void(const PreparedReport&)> check = {})
    {
        this->script_.add(Kind::Preview, title).preview = std::move(check);
        return this->self();
    }

    void showPreview(const PreparedReport& report) override
    {
        PromptScript::Step s = this->script_.take(Kind::Preview, report.title());
        if (s.kind == Kind::Preview && s.preview)
            s.preview(report);
    }
};

class ScriptedReportPrompts final : public ScriptedReportPromptsOf<ReportPrompts, ScriptedReportPrompts> {};
