// Fault injection for tests, through the file layer's hook (platform/data/FileOps.h):
// - StepRecorder counts the file steps of a clean run;
// - FailStep makes the n-th step fail (once, or that step and every later one, as a disk that
//   stays full would);
// - a child process: the test binary runs itself with a gtest filter and an environment that
//   makes the hook end the process at its n-th file step (as a crash or a power cut would,
//   with everything written before that step on disk);
// - readTables() reads tables with the independent python3-dbfread.
#pragma once
#include "platform/data/FileOps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace faults {

struct FileStep {
    fileops::Step step;
    QString path;
};

class StepRecorder {
public:
    StepRecorder();
    ~StepRecorder();
    const std::vector<FileStep>& steps() const { return *steps_; }
    int count() const { return static_cast<int>(steps_->size()); }

private:
    std::shared_ptr<std::vector<FileStep>> steps_;
};

class FailStep {
public:
    explicit FailStep(int n, bool persist = false);
    ~FailStep();
    bool fired() const { return *fired_; }

private:
    std::shared_ptr<bool> fired_;
};

// The exit code of a child ended by the crash hook.
constexpr int kCrashExit = 86;

// In a child run: the folder the parent prepared, or empty when the test runs on its own
// (the child test then skips itself).
QString childFolder();
// In a child run: ends the process (std::_Exit) at its n-th file step from now on, before
// the step is done; n comes from the parent.
void crashAtParentsStep();
// Runs the test `testName` (Suite.Name) of this binary as a child that crashes at its n-th file
// step, working in `folder`. Returns its exit code (kCrashExit when it crashed, 0 when it ran
// to the end), or -1 when it did not finish.
int runCrashingChild(const QString& testName, int n, const QString& folder);

// What python3-dbfread makes of a table: fields in order, the live rows (character fields as
// text, memo fields as hex of their bytes or null); `error` is set when it cannot read the table.
struct TableRead {
    QString path;
    QString error;
    QStringList fields;
    QJsonArray rows;
};
// One reader process for all the tables (paths of .dbf files).
std::vector<TableRead> readTables(const QStringList& paths);

// The same rows as this program's own reader sees them (same shape as TableRead::rows);
// `error` receives the reader's message when it refuses the table. A copy of the table is read,
// so that the files stay as they are: opening finishes an append a crash cut short, as the
// program does; what the program then tells the user goes to `told`.
QJsonArray ownRows(const QString& dbfPath, QString* error, QStringList* told = nullptr);

// What the next start tells of appends that a kill cut short in the tables under `folder` (the
// table layer's own crash test covers each step): for a table whose header holds the append
// mark, that its row was kept (it lies whole past the count, its end mark after it) or was not.
// Looked at before the start, which finishes them.
QStringList toldOfCutAppends(const QString& folder);

// Copies the files of `from` (not its sub-folders) into a new folder `to`.
void copyFolderFiles(const QString& from, const QString& to);

}  // namespace faults
