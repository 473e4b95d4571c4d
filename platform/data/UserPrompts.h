// What the layers below the windows may ask of the user: a message, the general error report,
// a yes/no question, and the progress of long work. The widgets' UI services (UiServices.h)
// are these prompts and more; the desktop ones are the default, tests install scripted ones.
// QtCore only: the table layer and the mail sender tell the user things through prompts()
// without knowing about windows.
#pragma once
#include <QString>

class UserPrompts {
public:
    enum class Answer { Yes, No, Closed };

    virtual ~UserPrompts() = default;
    // Information box with OK.
    virtual void message(const QString& text) = 0;
    // The general error report of the platform (an exception stopped a handler).
    virtual void error(const QString& text) = 0;
    // Yes/No question; Closed when the box was closed without an answer.
    virtual Answer question(const QString& text) = 0;
    // The same with the button that Enter presses named: "Tak" for Answer::Yes, "Nie" otherwise.
    // By default the question above answers it (tests script it the same way).
    virtual Answer question(const QString& text, Answer defaultAnswer);
    // Long work (a report prepared, printed or written as PDF): step `done` of `total` of the
    // work `title`, with a line of `text`; progressEnd() ends it. Nothing is asked. Here:
    // nothing is shown (the desktop services show the progress window).
    virtual void progress(const QString& title, const QString& text, int done, int total);
    virtual void progressEnd();
};

// The prompts installed (setPrompts), else the desktop services of the program. A program
// without windows gets quiet prompts: messages go to the log, questions are answered Closed.
UserPrompts& prompts();
// Installs other prompts (tests); nullptr restores the desktop ones.
void setPrompts(UserPrompts* prompts);
// The desktop services register themselves here as the default.
void setDesktopPrompts(UserPrompts* prompts);

// Ends the progress of long work when it goes out of scope, however the work ends.
class ProgressScope {
public:
    explicit ProgressScope(QString title) : title_(std::move(title)) {}
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void step(const QString& text, int done, int total);

private:
    QString title_;
    bool started_ = false;
};
