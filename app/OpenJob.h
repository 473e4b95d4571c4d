// The job open in the main window, without widgets: its material table, its row in the jobs
// register (datafile/roboty.dbf), whether it may still be edited, and the status texts of that
// register. The main window holds one OpenedJob; the jobs register asks it whether the row it
// changes is the open job's.
#pragma once
#include "platform/data/ChangeJournal.h"
#include "platform/data/Dataset.h"

#include <QString>

namespace jobstatus {
inline const QString kStarted = QStringLiteral("Rozpoczęta");
inline const QString kFinished = QStringLiteral("Zakończona");
inline const QString kNotSent = QStringLiteral("Nie wysłane");
}  // namespace jobstatus

// The material table of `client`'s `job` under the program folder (names not checked here:
// jobFileNameError in core/SafeNames.h does that).
QString jobTablePath(const QString& client, const QString& job);
// A job with this register status may be edited.
bool jobEditable(const QString& status);

// The fields of the register row of a job started on `date` ("dd.MM.yyyy"); the send status
// starts "Nie wysłane".
FieldValues startedJobValues(const QString& client, const QString& job, const QString& email, const QString& date);
// The register row of a job started on `date` (startedJobValues), appended to `jobs` and posted;
// it stays the current row.
void appendStartedJob(Dataset& jobs, const QString& client, const QString& job, const QString& email,
                      const QString& date);
// Writes the current row of `jobs` finished on `date`.
void writeFinishedJob(Dataset& jobs, const QString& date);

struct OpenedJob {
    // The jobs register row of the open job (a bookmark); -1 before any job. What the main
    // window does to "the job's row" acts on it.
    Dataset::Bookmark row = -1;
    bool editable = false;
    QString name;  // client + " " + job

    // Opens the material table `path` of `client`'s `job` into `materials`, closing what it
    // held; the row and editability are set by the caller's register (take()).
    void open(Dataset& materials, const QString& path, const QString& client, const QString& job);
    // Takes the register's current row as the open job's: its bookmark and whether it may be edited.
    void take(const Dataset& jobs);
    // True when a job is open in `materials` and `jobs`'s current row is its row.
    bool isAt(const Dataset& materials, const Dataset& jobs) const;
};
