// What the user reads about changes that write two files or two rows (ChangeJournal.h): the
// operations named in the journal, what undoing each restores, and what the start tells after
// a crash. Kept together here; paths are shown with the system's separators.
#pragma once
#include <QString>

namespace journalmsg {

// Operations, as the start names them when it undoes one.
// A job added (its material table created and its register row appended).
QString createJob(const QString& job, const QString& client);
// A firm document added (settings, "Uprawnienia i certyfikaty": the copy, then its row).
QString addFirmDocument(const QString& name);
// A job renamed with its material table: old job and client, new job and client.
QString renameJob(const QString& oldJob, const QString& oldClient, const QString& newJob, const QString& newClient);
// A works-documentation picture renamed in documentation `number`.
QString renameDocumentationPicture(const QString& oldName, const QString& newName, const QString& number);
// A firm document (settings, "Uprawnienia i certyfikaty") renamed.
QString renameFirmDocument(const QString& oldName, const QString& newName);
// An entry named `entry` moved up or down in the table at `tablePath`.
QString moveEntry(const QString& entry, bool up, const QString& tablePath);

// A line `line` of invoice `number` added, changed or removed, with the invoice's totals in the
// register.
enum class InvoiceLineChange { Added, Changed, Removed };
QString invoiceLine(InvoiceLineChange change, const QString& line, const QString& number);

// What undoing restores, one sentence each.
QString renameUndone();
QString moveUndone();
QString invoiceLineUndone();
// A created file removed again (`path` relative to the program folder).
QString createdFileRemoved(const QString& path);
// A stock move: the material's quantity from before it.
QString stockQuantityRestored(const QString& quantity);

// The start undid `operation`, cut short by a crash.
QString undone(const QString& operation, const QString& whatUndoingRestored);
// The start could not look at `operation` now (`why`); the journal stays for the next start.
QString notCheckedNow(const QString& operation, const QString& why);
// The journal at `path` is a folder: it stays, and no two-step change can be recorded.
QString journalIsFolder(const QString& path);
// The start cannot settle `operation` because the table `tablePath` (relative to the program
// folder) it names cannot be read (`why`): the journal stays; what to do and what waits.
QString tableBlocksSettling(const QString& operation, const QString& tablePath, const QString& why);
// The journal at `path` cannot be read; `removeError` is empty when it was removed.
QString journalUnreadable(const QString& path, const QString& removeError);
// The journal in its older form (stock moves only) cannot be read.
QString stockJournalUnreadable(const QString& path, const QString& removeError);
// The journal at `path` names `operation`, but the files are in no state that operation can
// have left (`why`): nothing was changed.
QString journalDoesNotMatch(const QString& path, const QString& operation, const QString& why,
                            const QString& removeError);
// Reasons for journalDoesNotMatch.
QString fileMissing(const QString& path);
QString outsideProgramFolder(const QString& path);
QString rowDiffers(int record, const QString& tablePath);
QString renamedFileDiffers(const QString& from, const QString& to);
QString createdFileDiffers(const QString& path);
QString stepsOutOfOrder();
QString materialDiffers(const QString& material);

// The older stock journal's own outcomes.
QString stockMaterialGone(const QString& operation);
QString stockQuantityNotANumber(const QString& operation);
QString stockQuantityNeither(const QString& operation, const QString& now, const QString& before, const QString& after);

// While a change is made.
// A journal (or a change being undone) is still on the disk from a change nobody settled.
QString journalBusy(const QString& path);
// The journal waits for the table `tablePath` the start could not read (tableBlocksSettling).
QString waitsForTable(const QString& operation, const QString& tablePath);
// Another change of this run is being made (a copy lets window messages run meanwhile).
QString anotherChangeRunning();
// A created file is not there whole after its step.
QString fileNotCreatedWhole(const QString& path);
// A step failed and what was written could not be put back (`undoError`); the next start will.
QString notPutBack(const QString& error, const QString& undoError);
// A row the change writes is not shown in its list any more.
QString rowNotShown(const QString& tablePath);
// The row written is not the one the journal recorded.
QString rowWrittenOtherwise(const QString& tablePath);

}  // namespace journalmsg
