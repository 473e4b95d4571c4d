// One running copy of the program per program folder: a lock file beside the program. Two
// copies writing the same tables would overwrite each other's rows.
#pragma once
#include <QFile>
#include <QLockFile>
#include <QString>
#include <memory>

// The program folder's lock as a running copy holds it, from its start to its end.
class ProgramFolderLock {
public:
    // Holds QLockFile's `lock` (locked), or nothing (a folder where no lock can be made).
    explicit ProgramFolderLock(std::unique_ptr<QLockFile> lock = nullptr);
    // Holds `emptyLock`: on a disk too full for QLockFile's lock, an empty lock file in its place,
    // open and locked as QLockFile holds its own, so that no other start can remove it either.
    explicit ProgramFolderLock(std::unique_ptr<QFile> emptyLock);
    ~ProgramFolderLock();  // the empty lock file goes with it; QLockFile removes its own
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Whether this copy holds a lock file of the folder (QLockFile's or the empty one).
    bool isLocked() const;

private:
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QFile> emptyLock_;
};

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
//   disk is full and the start goes on, holding an empty lock file in place of the lock (it
//   needs no room; it blocks a second start, also once room is freed, and left behind by a
//   crash it is taken over as any empty lock), or none where not even that can be made. A folder that cannot be written (read-only,
//   or without the right to write) keeps every lock file, held or not: while the lock's copy
//   still runs on this computer the user is told that it may use the folder and null is
//   returned; otherwise a folder that holds the program's folders and main tables is named as
//   read-only and the start goes on, for the data to be looked at, and one that lacks any of
//   them cannot become a program folder: the user is told so, naming what is missing, and null
//   is returned.
std::unique_ptr<ProgramFolderLock> lockProgramFolder(const QString& dir);

QString programLockPath(const QString& dir);
