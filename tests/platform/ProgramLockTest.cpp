#include "platform/ProgramLock.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

// A second copy started in the same program folder is told that the program already runs
// there and gets no lock (main() then ends before anything is read or written).
TEST(ProgramLock, ASecondCopyInTheSameFolderIsToldAndEndsWithoutWriting)
{
    QTemporaryDir a, b;
    const QString dirA = a.path() + "/", dirB = b.path() + "/";
    auto first = lockProgramFolder(dirA);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFile::exists(programLockPath(dirA)));
    {
        ScriptedPrompts ui;
        ui.expectError("Program jest już uruchomiony w folderze " + QDir::toNativeSeparators(dirA));
        EXPECT_FALSE(lockProgramFolder(dirA));
    }
    EXPECT_EQ(QDir(dirA).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zelvora.lock"});
    // Another folder is another firm's copy.
    EXPECT_TRUE(lockProgramFolder(dirB));
    // Once the first copy ends, the next start goes on.
    first.reset();
    EXPECT_FALSE(QFile::exists(programLockPath(dirA)));
    EXPECT_TRUE(lockProgramFolder(dirA));
}

// A copy that died left its lock file behind: the next start takes it over.
TEST(ProgramLock, TheLockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir a;
    const QString dir = a.path() + "/";
    QFile f(programLockPath(dir));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2147483000\n" + QCoreApplication::applicationName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    EXPECT_TRUE(lockProgramFolder(dir));
}
