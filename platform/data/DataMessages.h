// The messages of the data room about the program folder's lock and about table files that
// cannot be read whole, kept together: the user reads the same words wherever they are met.
#pragma once
#include <QDateTime>
#include <QString>

// The program folder's lock (ProgramLock.h); `dir` is the folder as the user knows it.
QString programRunningMessage(const QString& dir);
QString readOnlyFolderMessage(const QString& dir);
QString fullDiskMessage(const QString& dir);
// The folder cannot be written and lacks `missing` (relative to it), which the program makes at
// its first start: the start ends.
QString readOnlyFolderCannotStartMessage(const QString& dir, const QString& missing);
// The folder cannot be written, so its lock cannot be removed, and the copy that wrote it still
// runs on this computer: the start ends.
QString readOnlyFolderInUseMessage(const QString& dir);
// A lock written on the computer `host` at `since`: whether to take the folder over.
QString lockOfOtherComputerQuestion(const QString& dir, const QString& host, const QDateTime& since);
// The user agreed, but the lock cannot be removed (it is in use).
QString lockNotTakenOverMessage(const QString& dir);

// A table file that is damaged or of an unknown format: "Plik tabeli <path> jest uszkodzony lub
// ma nieznany format (<why>)."
QString damagedTableMessage(const QString& path, const QString& why);
// Why: whole records lie past the record count of the header (another program wrote them, or
// an append of another program was cut short).
QString rowsPastCountReason();
// The memo file of a table is missing.
QString missingMemoFileMessage(const QString& memoPath);
// A memo of a row runs past the end of the memo file (the file was cut short).
QString cutMemoFileMessage(const QString& memoPath);

// The program's own append to the table `path` was cut short (the program stopped during it):
// the row was written whole and is kept, or it was not and the table is as before the append.
QString interruptedAppendKeptMessage(const QString& path);
QString interruptedAppendDroppedMessage(const QString& path);
// Why a table is refused whose interrupted append cannot be finished (the file cannot be
// written: `error`).
QString interruptedAppendUnfinishedReason(const QString& error);
