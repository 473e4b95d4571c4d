#include "platform/data/ProgramLock.h"

#include "core/Catalogue.h"
#include "core/Errors.h"
#include "platform/data/DataMessages.h"
#include "platform/data/FileOps.h"
#include "platform/data/TableStore.h"
#include "platform/data/UserPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QSysInfo>

#ifdef _WIN32
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#endif

ProgramFolderLock::ProgramFolderLock(std::unique_ptr<QLockFile> lock) : lock_(std::move(lock)) {}

ProgramFolderLock::ProgramFolderLock(std::unique_ptr<QFile> emptyLock) : emptyLock_(std::move(emptyLock)) {}

ProgramFolderLock::~ProgramFolderLock()
{
    if (!emptyLock_)
        return;
    // Removed while still held where the system allows it, so that it cannot be another start's
    // lock made in the meantime that goes; on Windows an open file cannot be removed, and there
    // another start's lock is held open the same way, so that it stays.
    if (!QFile::remove(emptyLock_->fileName()))
        emptyLock_->remove();
}

bool ProgramFolderLock::isLocked() const
{
    return (lock_ && lock_->isLocked()) || emptyLock_;
}

QString programLockPath(const QString& dir)
{
    return dir + QStringLiteral("zelvora.lock");
}

namespace {

// What a lock file says of the copy that wrote it, in QLockFile's format: one line each for the
// process id, the program, the host name, the machine id and the boot id.
struct LockOwner {
    bool readable = false;  // the file names a process
    qint64 pid = 0;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
};

LockOwner readLockOwner(const QString& path)
{
    LockOwner owner;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return owner;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    owner.readable = ok && pid > 0;
    owner.pid = owner.readable ? pid : 0;
    owner.host = QString::fromUtf8(lines.value(2).trimmed());
    owner.machineId = lines.value(3).trimmed();
    owner.bootId = lines.value(4).trimmed();
    return owner;
}

// Whether the lock was written on this computer, as QLockFile tells it: by the machine id when
// the lock has one (a computer given another name is still this one; another computer of the
// same name is not), otherwise by the host name.
bool writtenOnThisComputer(const LockOwner& owner)
{
    if (!owner.machineId.isEmpty())
        return owner.machineId == QSysInfo::machineUniqueId();
    return owner.host.isEmpty() || owner.host == QSysInfo::machineHostName();
}

// Whether a process of this id runs on this computer (one that runs under another user counts).
bool processRuns(qint64 pid)
{
#ifdef _WIN32
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool runs = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
#else
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// Whether the copy that wrote the lock may still run: a lock of this computer, written since it
// last started, whose process runs. Asked only where the lock file cannot be removed for
// another reason than its copy holding it (a folder that cannot be written).
bool lockCopyMayRun(const LockOwner& owner)
{
    if (!owner.readable || !writtenOnThisComputer(owner))
        return false;
    if (!owner.bootId.isEmpty() && owner.bootId != QSysInfo::bootUniqueId())
        return false;
    return processRuns(owner.pid);
}

enum class FolderState { Writable, ReadOnly, Full };

// Below this many free bytes a volume that refused a small write is full.
constexpr qint64 kFullBelow = 1024 * 1024;

// Whether a file as large as a lock can be made in `dir` (a probe file of this process is
// written and removed), and when not, whether the volume is full or the folder read-only.
FolderState folderState(const QString& dir)
{
    const QString probe = dir + QStringLiteral("zelvora.probe%1").arg(QCoreApplication::applicationPid());
    try {
        fileops::writeFileAtomic(probe, QByteArray(512, ' '));
        fileops::removeFile(probe);
        return FolderState::Writable;
    } catch (const FileError&) {
    }
    const QStorageInfo volume(dir);
    if (volume.isValid() && !volume.isReadOnly() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < kFullBelow)
        return FolderState::Full;
    return FolderState::ReadOnly;
}

// An empty lock file at `path`, made by this call and held as QLockFile holds its own lock: open
// (on Windows that alone keeps others from removing it) and locked by flock and fcntl (what
// QLockFile's removal of a lock on other systems tries first). Null when it cannot be made.
std::unique_ptr<QFile> holdEmptyLock(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return nullptr;
#ifndef _WIN32
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0 || ::fcntl(file->handle(), F_SETLK, &whole) != 0) {
        file->close();
        QFile::remove(path);
        return nullptr;
    }
#endif
    return file;
}

// The first of the folders and main tables that the first start makes in a program folder
// which `dir` lacks (relative to it), or empty when it holds them all.
QString missingProgramPart(const QString& dir)
{
    const QString jobs = catalogue::jobsFolder();
    if (!QFileInfo(dir + jobs).isDir())
        return jobs;
    for (const MainTable& t : mainTables()) {
        if (!QFileInfo(dir + t.folder).isDir())
            return t.folder;
        const QString file = t.folder + QLatin1Char('/') + t.file;
        if (!QFileInfo::exists(dir + file))
            return file;
    }
    return {};
}

// A folder where no lock can be made: a full disk, or a folder that cannot be written and holds
// the program's data, starts without a lock; one that cannot be written and lacks what the
// first start makes cannot become a program folder, and the start ends. `emptyLock` holds the
// folder on a full disk, where it can be made.
std::unique_ptr<ProgramFolderLock> startWithoutLock(const QString& dir, FolderState state,
                                                    std::unique_ptr<QFile> emptyLock = nullptr)
{
    if (state == FolderState::ReadOnly) {
        const QString missing = missingProgramPart(dir);
        if (!missing.isEmpty()) {
            prompts().error(readOnlyFolderCannotStartMessage(dir, missing));
            return nullptr;
        }
    }
    prompts().error(state == FolderState::Full ? fullDiskMessage(dir) : readOnlyFolderMessage(dir));
    if (emptyLock)
        return std::make_unique<ProgramFolderLock>(std::move(emptyLock));
    return std::make_unique<ProgramFolderLock>();  // no lock possible here: nothing to hold
}

}  // namespace

std::unique_ptr<ProgramFolderLock> lockProgramFolder(const QString& dir)
{
    const QString path = programLockPath(dir);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // a lock is never stale for its age, only for its owner
    bool takeOverAgreed = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (lock->tryLock(0))
            return std::make_unique<ProgramFolderLock>(std::move(lock));
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock file can be made here.
            const FolderState state = folderState(dir);
            if (state == FolderState::Writable)
                continue;
            if (state == FolderState::Full) {
                auto emptyLock = holdEmptyLock(path);
                if (!emptyLock && QFileInfo::exists(path))
                    continue;  // another start made its lock meanwhile
                return startWithoutLock(dir, state, std::move(emptyLock));
            }
            return startWithoutLock(dir, state);
        }
        // A lock file is there that QLockFile did not take over: its copy runs, or it could not
        // be replaced (a full disk), or it names no process, or it comes from another computer.
        const LockOwner owner = readLockOwner(path);
        if (owner.readable && !writtenOnThisComputer(owner) && !takeOverAgreed) {
            const QString question = lockOfOtherComputerQuestion(dir, owner.host, QFileInfo(path).lastModified());
            if (prompts().question(question, UserPrompts::Answer::No) != UserPrompts::Answer::Yes)
                return nullptr;
            takeOverAgreed = true;
        }
        // A running copy holds its lock file open and locked, so that it cannot be removed; any
        // other lock goes, whatever its age or contents. A removal takes no room, so a lock file
        // that stays on a full disk is held as on any other: its copy runs.
        if (lock->removeStaleLockFile() || !QFileInfo::exists(path))
            continue;
        // Only a folder that cannot be written keeps every lock file; there the lock's copy is
        // looked for among the running processes.
        if (folderState(dir) == FolderState::ReadOnly) {
            if (!lockCopyMayRun(owner))
                return startWithoutLock(dir, FolderState::ReadOnly);
            prompts().error(readOnlyFolderInUseMessage(dir));
            return nullptr;
        }
        break;
    }
    prompts().error(takeOverAgreed ? lockNotTakenOverMessage(dir) : programRunningMessage(dir));
    return nullptr;
}
