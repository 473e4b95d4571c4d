// The file layer: every write, rename, removal and copy of the program's own files
// goes through here, so that a failure of any step can be injected in a test.
// Each function either does its whole step or throws FileError with a Polish message.
#pragma once
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class QFile;

namespace fileops {

enum class Step { Create, Write, Sync, Rename, Remove, Copy, MakeDir };

// Called before every step; returning true makes that step fail as the disk would.
using FaultHook = std::function<bool(Step, const QString& path)>;
void setFaultHook(FaultHook hook);  // empty hook: no faults
bool faultAt(Step step, const QString& path);

std::filesystem::path fsPath(const QString& path);

// Replaces `path` by `bytes` atomically: a new file is written, synced, then renamed over
// the old one. Afterwards the file holds either the old or the new contents, never a mix.
void writeFileAtomic(const QString& path, const QByteArray& bytes);
// Writes `bytes` as the whole file `path` (created, or emptied when it exists), then pushes
// them to the disk: three steps (create, write, sync) and no rename. Not atomic: for a file
// whose reader tells a write cut short apart by the file's own end mark (the change journal).
void writeFileInPlace(const QString& path, const QByteArray& bytes);

// Renames `from` to `to`, replacing `to` when it exists (one atomic step on one volume).
// A failure names `shownAs` when given (the file the user knows), else `from`.
void renameReplacing(const QString& from, const QString& to, const QString& shownAs = {});
// Renames `from` to `to`; refuses when `to` exists.
void renameNew(const QString& from, const QString& to);
// Removes a file; a missing file is not an error.
void removeFile(const QString& path);
// Puts `path` back as it was: `before`'s bytes written atomically, or no file when there was
// none (nullopt).
void putBack(const QString& path, const std::optional<QByteArray>& before);
// Removes a file as removeFile does, but returns the error's text instead of throwing
// (empty when the file is gone): for clean-ups whose failure is reported, not raised.
QString removeFileOrError(const QString& path);
// Removes a folder that holds nothing (never recursively); returns false, removing nothing,
// when something is in it. A missing folder is not an error.
bool removeDirIfEmpty(const QString& path);
// Creates a folder (and its parents) when missing.
void makeDir(const QString& path);
// Pushes the written bytes of an open file to the disk.
// A failure names `shownAs` when given, else the file's own name.
void syncFile(QFile& f, const QString& shownAs = {});
// True while `path` still names the file `f` has open: false once the file was deleted,
// renamed or replaced behind the program's back. (On Windows an open file cannot be deleted
// or renamed, so the name still existing is enough there.)
bool stillAtPath(const QFile& f, const QString& path);
// Writes `bytes` at `offset` of an open file and flushes; throws on a short write.
void writeAt(QFile& f, qint64 offset, const QByteArray& bytes, const QString& shownAs = {});

}  // namespace fileops
