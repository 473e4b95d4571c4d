// One running copy of the program per program folder: a lock file beside the program. Two
// copies writing the same tables would overwrite each other's rows.
#pragma once
#include <QString>
#include <memory>

#include <QLockFile>

// Takes the lock of the program folder `dir` (with a trailing separator). When another running
// copy holds it, tells the user so and returns null: the caller then ends without writing
// anything. A lock left by a copy that ended is taken over; a stale lock alone never blocks.
// A folder that cannot be written (read-only, or without the right to write) takes no lock and
// no copy can change anything in it: the user is told that the folder cannot be written and the
// start goes on without a lock (whatever lock file lies there), for the data to be looked at.
std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir);

QString programLockPath(const QString& dir);
