#include "platform/data/ProgramLock.h"

#include "core/Errors.h"
#include "platform/data/DataMessages.h"
#include "platform/data/FileOps.h"
#include "platform/data/UserPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QSysInfo>

QString programLockPath(const QString& dir)
{
    return dir + QStringLiteral("zelvora.lock");
}

namespace {

// What a lock file says of the copy that wrote it, in QLockFile's format: one line each for the
// process id, the program, the host name, the machine id and the boot id.
struct LockOwner {
    bool readable = false;  // the file names a process
    QString host;
    QByteArray machineId;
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
    owner.host = QString::fromUtf8(lines.value(2).trimmed());
    owner.machineId = lines.value(3).trimmed();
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

std::unique_ptr<QLockFile> startWithoutLock(const QString& dir, FolderState state)
{
    prompts().error(state == FolderState::Full ? fullDiskMessage(dir) : readOnlyFolderMessage(dir));
    return std::make_unique<QLockFile>(QString());  // no lock possible here: nothing to hold
}

}  // namespace

std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir)
{
    const QString path = programLockPath(dir);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // a lock is never stale for its age, only for its owner
    bool takeOverAgreed = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (lock->tryLock(0))
            return lock;
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock file can be made here.
            const FolderState state = folderState(dir);
            if (state == FolderState::Writable)
                continue;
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
        // other lock goes, whatever its age or contents.
        if (lock->removeStaleLockFile() || !QFileInfo::exists(path))
            continue;
        const FolderState state = folderState(dir);
        if (state != FolderState::Writable)
            return startWithoutLock(dir, state);
        break;
    }
    prompts().error(takeOverAgreed ? lockNotTakenOverMessage(dir) : programRunningMessage(dir));
    return nullptr;
}
