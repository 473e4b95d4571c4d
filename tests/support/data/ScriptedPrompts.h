// Scripted prompts for tests: every prompt the code raises must be the next one the script
// expects, with the exact text; the script answers it. An unexpected prompt, a wrong text or a
// prompt left unanswered at the end fails the test. One script serves every level of the
// services: ScriptedPrompts (the user prompts of the layers below the windows),
// ScriptedReportPrompts (and the report preview), ScriptedUi (and the windows' own dialogs).
#pragma once
#include "platform/data/UserPrompts.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class PreparedReport;
class QDialog;
class QPrinter;

// The expected steps and what was seen.
class PromptScript {
public:
    using Answer = UserPrompts::Answer;
    enum class Kind { Message, Error, Question, Modal, OpenFile, SaveFile, OpenPicture, Folder, Viewer, Url, Preview, PrinterDialog };
    struct Step {
        Kind kind;
        QString text;  // message/question text, dialog object name, viewer program, URL
        Answer answer = Answer::Yes;
        QString path;  // file dialog answer
        std::function<int(QDialog*)> modal;            // drives a modal window, returns its result
        std::function<void(const QStringList&)> args;  // checks viewer arguments
        std::function<void(const PreparedReport&)> preview;  // checks the previewed pages
        std::function<void(QPrinter&)> printer;              // what the printer dialog changes
        bool textIsPrefix = false;
        bool printFromPreview = false;  // the user prints from the preview ("Wydrukuj")
    };
    // Long work reports its progress here (never a prompt): every step and end, in order.
    struct Progress {
        QString title, text;
        int done = 0, total = 0;  // an end: done = total = -1
    };

    // Appends an expected step and returns it for its answer to be filled in.
    Step& add(Kind kind, const QString& text = {});
    // The next expected step, checked against what came.
    Step take(Kind kind, const QString& what);
    // Fails the test for every step that never came.
    void checkNothingLeft() const;

    std::deque<Step> steps;
    QStringList seen;
    std::vector<Progress> progress;
};

// The script over the prompts of `Services` (UserPrompts or a class derived from it),
// installed for the life of the object; `Self` is the class built on it (the expectations
// return it, so they chain).
template <class Services, class Self>
class ScriptedPromptsOf : public Services {
public:
    using Kind = PromptScript::Kind;
    using Step = PromptScript::Step;
    using Progress = PromptScript::Progress;

    ScriptedPromptsOf() : previous_(&prompts()) { setPrompts(this); }
    ~ScriptedPromptsOf() override  // restores the prompts it replaced and checks nothing is left
    {
        setPrompts(previous_);
        script_.checkNothingLeft();
    }
    ScriptedPromptsOf(const ScriptedPromptsOf&) = delete;
    ScriptedPromptsOf& operator=(const ScriptedPromptsOf&) = delete;

    Self& expectMessage(const QString& text)
    {
        script_.add(Kind::Message, text);
        return self();
    }
    Self& expectError(const QString& textPrefix)
    {
        script_.add(Kind::Error, textPrefix).textIsPrefix = true;
        return self();
    }
    Self& expectQuestion(const QString& text, UserPrompts::Answer answer)
    {
        script_.add(Kind::Question, text).answer = answer;
        return self();
    }

    bool done() const { return script_.steps.empty(); }
    // Every message, error and question text seen, in order.
    const QStringList& seen() const { return script_.seen; }
    const std::vector<Progress>& progressSeen() const { return script_.progress; }

    void message(const QString& text) override
    {
        script_.seen << text;
        script_.take(Kind::Message, text);
    }
    void error(const QString& text) override
    {
        script_.seen << text;
        script_.take(Kind::Error, text);
    }
    UserPrompts::Answer question(const QString& text) override
    {
        script_.seen << text;
        return script_.take(Kind::Question, text).answer;
    }
    void progress(const QString& title, const QString& text, int done, int total) override
    {
        script_.progress.push_back({title, text, done, total});
    }
    void progressEnd() override { script_.progress.push_back({QString(), QString(), -1, -1}); }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    PromptScript script_;

private:
    UserPrompts* previous_;
};

class ScriptedPrompts final : public ScriptedPromptsOf<UserPrompts, ScriptedPrompts> {};
