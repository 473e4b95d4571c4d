/*
 * Keeps the expected prompts as a queue. add appends a step, take pops the front one and fails the
 * test on a mismatch, and checkNothingLeft fails once for each step still waiting.
 */
#include "support/data/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {
const char* kindName(PromptScript::Kind k)
{
    using Kind = PromptScript::Kind;
    switch (k) {
    case Kind::Message: return "message";
    case Kind::Error: return "error";
    case Kind::Question: return "question";
    case Kind::Modal: return "modal window";
    case Kind::OpenFile: return "open-file dialog";
    case Kind::SaveFile: return "save-file dialog";
    case Kind::OpenPicture: return "picture dialog";
    case Kind::Folder: return "folder dialog";
    case Kind::Viewer: return "viewer";
    case Kind::Url: return "URL";
    case Kind::Preview: return "report preview";
    case Kind::PrinterDialog: return "printer dialog";
    }
    return "?";
}
}  // namespace

PromptScript::Step& PromptScript::add(Kind kind, const QString& text)
{
    Step& s = steps.emplace_back();
    s.kind = kind;
    s.text = text;
    return s;
}

PromptScript::Step PromptScript::take(Kind kind, const QString& what)
{
    // With no step left, the caller still gets an answer so the code under test goes on: Closed
    // for questions, 0 for modal windows and an empty path.
    if (steps.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << what.toStdString();
        Step s;
        s.kind = kind;
        s.text = what;
        s.answer = Answer::Closed;
        s.modal = [](QDialog*) { return 0; };
        return s;
    }
    // The front step is consumed even on a mismatch, so the script moves on by one per prompt
    // whether or not it matched.
    Step s = steps.front();
    steps.pop_front();
    // File, folder and printer dialogs are matched by kind only. Errors match when the text starts
    // with the expected prefix; all other kinds need equal text.
    const bool textOk = s.kind == Kind::OpenFile || s.kind == Kind::SaveFile || s.kind == Kind::OpenPicture ||
                        s.kind == Kind::Folder || s.kind == Kind::PrinterDialog || (s.textIsPrefix ? what.startsWith(s.text) : what == s.text);
    if (s.kind != kind || !textOk) {
        ADD_FAILURE() << "expected " << kindName(s.kind) << " \"" << s.text.toStdString() << "\" but got "
                      << kindName(kind) << " \"" << what.toStdString() << "\"";
    }
    return s;
}

void PromptScript::checkNothingLeft() const
{
    for (const Step& s : steps)
        ADD_FAILURE() << "expected " << kindName(s.kind) << " never came: " << s.text.toStdString();
}
