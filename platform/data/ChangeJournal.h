// One journal for every change that writes two files or two rows (a stock move, a file renamed
// with its register row, two rows exchanged): no single file step changes both, so a crash
// between them would leave them disagreeing. The change is recorded in the journal
// (catalogue::changeJournal(), "datafile/ruch.ini") before its first write and the journal is
// removed after its last one.
//
// What the journal records of each step is enough to tell from the files alone whether the
// step was made, was not made, or the files are not the ones it was made on (a journal carried
// over from another program folder, a table changed since):
// - a row: the table (relative to the program folder), the record number, the whole record
//   before (nothing for an append) and after (a removed row: the same bytes marked deleted);
// - a renamed file: both names (relative to the program folder) and the file's size;
// - a created file: its name (relative to the program folder) and, when known, its size;
// and the operation in the user's words with what undoing it restores. The journal ends with
// its own end mark: one cut short while being written belongs to a change that wrote nothing.
//
// At start, settle() looks at a journal a crash left. The steps are made in order, so a crash
// leaves the first k of them made and the rest not. None made, or all: the journal just goes.
// Some: the change is undone (the steps made are put back from their records before, last
// first; a file the change created is removed) and the user is told; a change is never finished at start, because the user saw it
// fail and can make it again. Any other state (a step the files do not show before or after
// it, or made out of order) writes nothing and says so. Before the first step is undone, the
// journal and the text for the user are written as a notice (catalogue::changeJournalNotice()),
// which stays until the text was shown: a second crash during the undo is settled, and told,
// at the start after it. A journal whose table cannot be read stays, and until a start can
// settle it every change that needs the journal is refused with a message that names the table.
#pragma once
#include "core/Errors.h"
#include "platform/data/Dataset.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Field values a row step writes, by field name (character, number and logical fields).
using FieldValues = std::vector<std::pair<QString, QString>>;

// One recorded step, as the journal holds it.
struct JournalStep {
    enum class Kind { Row, Rename, Create };
    Kind kind = Kind::Row;
    QString file;       // Row: the table; Rename: the old name; Create: the new file (all relative
                        // to the program folder)
    QString renamedTo;  // Rename: the new name
    int record = -1;    // Row
    QByteArray before;  // Row: the whole record before; empty: the record did not exist (append)
    QByteArray after;   // Row: the whole record after
    qint64 size = -1;   // Rename: the file's size; Create: the new file's size, -1 when not known
};

// A recorded change: what the user did, what undoing it restores, its steps in order.
struct JournalEntry {
    QString operation;  // "pobranie 2 szt. materiału „X” z magazynu do roboty „ALFA KUCHNIA”"
    QString undone;     // "ilość tego materiału w magazynie przywrócono do 5,5."
    std::vector<JournalStep> steps;
};

class TwoStepChange {
public:
    TwoStepChange(QString operation, QString undone);
    ~TwoStepChange();
    TwoStepChange(const TwoStepChange&) = delete;
    TwoStepChange& operator=(const TwoStepChange&) = delete;

    // The steps, in the order they are made. Each is worked out as it is declared and throws
    // TableError, with nothing written, for a row that is not there or a value the field cannot
    // hold. A step that changes nothing is left out. Rows are written through their data set
    // (which must be open and show the row), so its cursor and grids follow.
    void editRow(Dataset& ds, Dataset::Bookmark record, const FieldValues& values);
    void appendRow(Dataset& ds, const FieldValues& values);
    void removeRow(Dataset& ds, Dataset::Bookmark record);
    // Renames the file `from` to `to` (full paths under the program folder); throws FileError
    // naming `from` when it is not there, and when `to` exists.
    void renameFile(const QString& from, const QString& to);
    // Creates the file `path` (a full path under the program folder) by calling `write`, which
    // must make it appear whole in one step (written beside it, then renamed into place) and
    // clean up after itself when it fails. `size` is the file's size when known beforehand (-1:
    // not known). Throws FileError naming `path` when it exists, at once and again when the step
    // is made. Undoing the step removes the file, and only a file this step made.
    void createFile(const QString& path, std::function<void()> write, qint64 size = -1);

    // What happens when the journal cannot be removed after the last write: the change is
    // undone like one whose step failed (the journal goes only with a change that is whole), or
    // it stands and the next start finds it whole.
    enum class WhenJournalStays { UndoChange, KeepChange };

    // Makes the change: records it in the journal (a change of one step needs none), makes each
    // step in order, removes the journal. Throws FileError with nothing written when the journal
    // cannot be written, is a folder, or still holds a change nobody settled (the message says
    // what to do: wait for the change being made, mend the table the start could not read, or
    // start again). When a step fails,
    // the steps made are put back from the journal's records and the error goes on; when they
    // cannot be put back, the journal stays for the next start and the error (a ChangeNotUndone)
    // says so.
    void run(WhenJournalStays whenJournalStays = WhenJournalStays::UndoChange);

private:
    struct Step;
    void make(Step& s);
    void undoMade(size_t upTo);
    JournalEntry entry() const;
    JournalEntry entry_;
    std::vector<Step> steps_;
};

// A change whose failed step could not be put back: the files disagree until the next start.
class ChangeNotUndone : public AppError {
public:
    using AppError::AppError;
};

// Exchanges the contents of the visible rows `row` and `other` of `ds` (all fields but memo
// fields) as one change; the cursor ends on `other`, which holds what `row` held. Throws as
// TwoStepChange::run(); on a failure that was put back, the cursor is on `row` again.
void exchangeRows(Dataset& ds, int row, int other);

namespace changejournal {

// The journal's full path (catalogue::changeJournal() in the program folder), whatever form it is in.
QString journalPath();
// At start, before any window opens a table: a notice left by an undo that a second crash cut
// short. Its remaining steps are undone and its text returned (the notice stays until
// noticeShown()). Empty when there is none.
QString settleNotice();
// At start: the journal of this form that a crash left (see the top of this file). Returns the
// text for the user, empty when there is nothing to tell. A journal in another form is left.
QString settle();
// True when the journal at `path` is in this form (a change journal, whole or cut short).
bool isChangeJournal(const QString& path);
// Undoes `entry`, whose first steps were made: writes the notice with the text for the user,
// removes the journal `journal` (when given), undoes, and returns the text. The older stock
// journal goes this way too.
QString undoAtStart(const JournalEntry& entry, const QString& journal);
// The journal at `journal` cannot be settled because the table `table` it names (relative
// to the program folder) cannot be read (`why`): it stays, and until a start settles it every
// change that needs the journal is refused with a message that names the table and what to do.
// Returns the text for the user at start. (The older stock journal is settled this way too.)
QString waitForTable(const QString& journal, const QString& operation, const QString& table, const QString& why);
// The text of the notice was shown: the notice goes, when its undo is complete.
void noticeShown();

}  // namespace changejournal
