// One running copy of the program per program folder: a lock file beside the program. Two
// copies writing the same tables would overwrite each other's rows.
#pragma once
#include <QString>
#include <memory>

#include <QLockFile>

// Takes the lock of the program folder `dir` (with a trailing separator). When another running
// copy holds it, tells the user so and returns null: the caller then ends without writing
// anything. A lock left by a copy that ended abnormally is taken over. When the folder allows
// no lock file at all (read-only), the start goes on without one.
std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir);

QString programLockPath(const QString& dir);
