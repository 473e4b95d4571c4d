#include "platform/data/ProgramLock.h"

#include "core/Errors.h"
#include "platform/data/FileOps.h"
#include "platform/data/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

QString programLockPath(const QString& dir)
{
    return dir + QStringLiteral("zelvora.lock");
}

namespace {
QString readOnlyFolderMessage(const QString& dir)
{
    return QStringLiteral("Folderu programu %1 nie można zapisywać (jest tylko do odczytu albo brak prawa zapisu). "
                          "Program uruchomi się, ale nie zapisze żadnej zmiany; aby pracować, przywróć prawo zapisu "
                          "do tego folderu.")
        .arg(QDir::toNativeSeparators(dir));
}

// Whether a file can be made in `dir`: a probe file of this process is written and removed.
bool folderWritable(const QString& dir)
{
    const QString probe = dir + QStringLiteral("zelvora.probe%1").arg(QCoreApplication::applicationPid());
    try {
        fileops::writeFileAtomic(probe, QByteArray());
        fileops::removeFile(probe);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

std::unique_ptr<QLockFile> startWithoutLock(const QString& dir)
{
    prompts().error(readOnlyFolderMessage(dir));
    return std::make_unique<QLockFile>(QString());  // no lock possible here: nothing to hold
}
}  // namespace

std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir)
{
    auto lock = std::make_unique<QLockFile>(programLockPath(dir));
    lock->setStaleLockTime(0);  // only a lock whose owner is gone is stale, however old it is
    if (lock->tryLock(0))
        return lock;
    if (lock->error() != QLockFile::LockFailedError)
        return startWithoutLock(dir);  // no lock file can be made here
    // A lock is there. In a folder that can be written, a lock whose owner is gone has been
    // taken over already, so another copy runs. In one that cannot, even a stale lock cannot be
    // taken over, and no copy can change anything there: the truth is that the folder is read-only.
    if (!folderWritable(dir))
        return startWithoutLock(dir);
    prompts().error(QStringLiteral("Program jest już uruchomiony w folderze %1. Przejdź do otwartego okna programu; "
                              "druga kopia kończy pracę bez zmian.")
                   .arg(QDir::toNativeSeparators(dir)));
    return nullptr;
}
