/*
 * Picks the prompts the lower layers talk to and gives the base class its quiet defaults;
 * ProgressScope pairs a started progress with one progressEnd().
 */
#include "platform/data/UserPrompts.h"

#include <QtGlobal>

// The default answer is dropped: a subclass that does not override this form answers through its
// one-argument question.
UserPrompts::Answer UserPrompts::question(const QString& text, Answer) { return question(text); }
void UserPrompts::progress(const QString&, const QString&, int, int) {}
void UserPrompts::progressEnd() {}

namespace {

// No windows in this program: nothing to show, nobody to answer.
class QuietPrompts final : public UserPrompts {
public:
    void message(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    void error(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    Answer question(const QString& text) override
    {
        qWarning("%s", qUtf8Printable(text));
        return Answer::Closed;
    }
};

UserPrompts* installed = nullptr;
UserPrompts* desktop = nullptr;

}  // namespace

// Installed prompts win over the desktop ones; with neither, a function-local QuietPrompts built
// at first use answers.
UserPrompts& prompts()
{
    if (installed)
        return *installed;
    if (desktop)
        return *desktop;
    static QuietPrompts quiet;
    return quiet;
}

void setPrompts(UserPrompts* p) { installed = p; }
void setDesktopPrompts(UserPrompts* p) { desktop = p; }

ProgressScope::~ProgressScope()
{
    if (!started_)
        return;
    // A destructor may run while an exception unwinds, and one escaping from here would end the
    // program, so any error from progressEnd() is swallowed.
    try {
        prompts().progressEnd();
    } catch (...) {
    }
}

void ProgressScope::step(const QString& text, int done, int total)
{
    // Set before the call, so that even when progress() throws, the destructor still ends the
    // progress.
    started_ = true;
    prompts().progress(title_, text, done, total);
}
