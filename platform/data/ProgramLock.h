// One running copy of the program per program folder: a lock file beside the program. Two
// copies writing the same tables would overwrite each other's rows.
#pragma once
#include <QString>
#include <memory>

#include <QLockFile>

// Takes the lock of the program folder `dir` (with a trailing separator). The lock file is
// QLockFile's: the process id, the program, the host name and the machine id of the copy that
// holds it; a running copy keeps it open (and locked), so that it cannot be removed.
// - Only a copy that runs on this computer blocks: the user is told that the program already
//   runs there and null is returned (the caller then ends without writing anything).
// - A lock written on this computer whose copy no longer runs is taken over, and so is an empty
//   or unreadable one (what a power cut right after its creation leaves).
// - A lock written on another computer (a program folder copied or carried over) names that
//   computer and the lock's time and asks whether to take the folder over; "Nie" (the default)
//   returns null, and nothing in the folder changes.
// - A folder where no lock can be made takes no lock: the user is told that the disk is full, or
//   that the folder cannot be written (read-only, or without the right to write), and the start
//   goes on without a lock, for the data to be looked at.
std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir);

QString programLockPath(const QString& dir);
