/*
 * Gives the report layer a ReportPrompts. If the installed prompts already are one, they are
 * returned. Otherwise a fallback passes each prompt through to them and reports every preview as
 * not printed.
 */
#include "platform/report/ReportPrompts.h"

namespace {

// Prompts without a preview window (a program without windows): the rest as installed.
class NoPreview final : public ReportPrompts {
public:
    void message(const QString& text) override { prompts().message(text); }
    void error(const QString& text) override { prompts().error(text); }
    Answer question(const QString& text) override { return prompts().question(text); }
    void progress(const QString& title, const QString& text, int done, int total) override
    {
        prompts().progress(title, text, done, total);
    }
    void progressEnd() override { prompts().progressEnd(); }
    bool showPreview(const PreparedReport&, const BeforePrint&) override { return false; }
};

}  // namespace

ReportPrompts& reportPrompts()
{
    // dynamic_cast yields null when the installed prompts are plain UserPrompts, and the fallback
    // is used instead.
    if (auto* r = dynamic_cast<ReportPrompts*>(&prompts()))
        return *r;
    // One stateless function-local instance serves every caller. Each of its calls reaches
    // whatever prompts are installed at that moment.
    static NoPreview none;
    return none;
}
