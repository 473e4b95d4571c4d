// One running copy of the program per program folder: a lock file beside the program. Two
// copies writing the same tables would overwrite each other's rows.
#pragma once
#include <QString>
#include <memory>

#include <QLockFile>

// Takes the lock of the program folder `dir` (with a trailing separator). The lock file is
// QLockFile's: the process id, the program, the host name, the machine id and the boot id of the
// copy that holds it; a running copy keeps it open and locked, so that the system lets no one
// remove it.
// - Only a copy that runs on this computer blocks, whatever the free space: a lock file that
//   cannot be removed is held by its copy, so the user is told that the program already runs
//   there and null is returned (the caller then ends without writing anything).
// - A lock written on this computer whose copy no longer runs is taken over, and so is an empty
//   or unreadable one (what a power cut right after its creation leaves).
// - A lock written on another computer (a program folder copied or carried over) names that
//   computer and the lock's time and asks whether to take the folder over; "Nie" (the default)
//   returns null, and nothing in the folder changes.
// - A folder where no lock can be made takes no lock. On a full disk the user is told that the
//   disk is full and the start goes on without a lock. A folder that cannot be written (read-only,
//   or without the right to write) keeps every lock file, held or not: while the lock's copy
//   still runs on this computer the user is told that it may use the folder and null is
//   returned; otherwise a folder that holds the program's folders and main tables is named as
//   read-only and the start goes on, for the data to be looked at, and one that lacks any of
//   them cannot become a program folder: the user is told so, naming what is missing, and null
//   is returned.
std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir);

QString programLockPath(const QString& dir);
