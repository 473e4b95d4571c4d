// The jobs register "Roboty" over datafile/roboty.dbf, open from start-up to exit: add, delete,
// rename and finish jobs; also the job chooser of the main window and the works documentation.
#pragma once
#include "platform/widgets/RegisterForm.h"

#include <optional>

class JobsWindow : public RegisterForm {
    Q_OBJECT
public:
    explicit JobsWindow(QWidget* parent = nullptr);
    ~JobsWindow() override;

    QToolButton* finishJobButton = nullptr;

    struct NewJob {
        QString client, job, email;
    };
    // The common steps of starting a job after its name was given: client chooser, file check,
    // start-date dialog, the job's table created and its register row appended and posted (it
    // stays the current row). Empty when the user cancelled or a check refused the job; the
    // user has then been told why, and nothing was written.
    std::optional<NewJob> startJob(const QString& jobName);
    // The file of the job of the current row, under the program folder.
    QString jobFilePath() const;

    void openRegisterTable();
    void updateControls() override;
    void addRow() override;
    void deleteCurrentRow() override;  // delete the register row
    void editCurrentRow() override;  // rename (name and client)
    void finishJob();

private:
    bool isOpenInMainWindow() const;
};

extern JobsWindow* jobsWindow;
