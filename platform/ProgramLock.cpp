#include "platform/ProgramLock.h"

#include "platform/UserPrompts.h"

#include <QDir>
#include <QLockFile>

QString programLockPath(const QString& dir)
{
    return dir + QStringLiteral("zelvora.lock");
}

std::unique_ptr<QLockFile> lockProgramFolder(const QString& dir)
{
    auto lock = std::make_unique<QLockFile>(programLockPath(dir));
    lock->setStaleLockTime(0);  // only a lock whose owner is gone is stale, however old it is
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError) {
        prompts().error(QStringLiteral("Program jest już uruchomiony w folderze %1. Przejdź do otwartego okna programu; "
                                  "druga kopia kończy pracę bez zmian.")
                       .arg(QDir::toNativeSeparators(dir)));
        return nullptr;
    }
    return std::make_unique<QLockFile>(QString());  // no lock possible here: nothing to hold
}
