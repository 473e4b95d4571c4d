#include "platform/data/ProgramLock.h"
#include "support/data/ScriptedPrompts.h"
#include "support/data/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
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

namespace {
// Makes `dir` read-only for this process: its permissions, and for root (whom permissions do
// not stop) the immutable attribute. False when the folder stays writable here.
bool makeReadOnly(const QString& dir)
{
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    auto writable = [&] {
        QFile probe(dir + "/probe");
        const bool made = probe.open(QIODevice::WriteOnly);
        if (made)
            probe.remove();
        return made;
    };
    if (writable())
        QProcess::execute("chattr", {"+i", dir});
    return !writable();
}

void makeWritable(const QString& dir)
{
    QProcess::execute("chattr", {"-i", dir});
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

// A read-only program folder is never taken for a running copy: with the lock of an ended copy
// in it, or none, the user is told that the folder cannot be written, the start goes on, and
// nothing in the folder changes.
TEST(ProgramLock, AReadOnlyFolderSaysItCannotBeWrittenEvenWithAStaleLockInIt)
{
    for (bool staleLock : {true, false}) {
        SCOPED_TRACE(staleLock ? "stale lock" : "no lock");
        QTemporaryDir a;
        const QString dir = a.path() + "/";
        if (staleLock) {
            QFile f(programLockPath(dir));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("2147483000\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                    QSysInfo::machineHostName().toUtf8() + "\n");
        }
        const QByteArray lockBytes = fileBytes(programLockPath(dir));
        if (!makeReadOnly(a.path())) {
            makeWritable(a.path());
            GTEST_SKIP() << "no read-only folder can be made here";
        }
        {
            ScriptedPrompts ui;
            ui.expectError("Folderu programu " + QDir::toNativeSeparators(dir) + " nie można zapisywać");
            EXPECT_TRUE(lockProgramFolder(dir));
            EXPECT_EQ(ui.seen().size(), 1);
        }
        makeWritable(a.path());
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  staleLock ? QStringList{"zelvora.lock"} : QStringList{});
        EXPECT_EQ(fileBytes(programLockPath(dir)), lockBytes);
    }
}
