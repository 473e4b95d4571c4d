#include "platform/data/ProgramLock.h"
#include "support/data/ScriptedPrompts.h"
#include "support/data/TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStorageInfo>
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

namespace {
void writeLock(const QString& dir, const QByteArray& bytes)
{
    writeBytes(programLockPath(dir), bytes);
}

// A lock as QLockFile writes it, of a process that no longer runs.
QByteArray lockOf(const QByteArray& host, const QByteArray& machineId)
{
    return "2147483000\n" + QCoreApplication::applicationName().toUtf8() + "\n" + host + "\n" + machineId + "\n" +
           QSysInfo::bootUniqueId() + "\n";
}

// The lock file holds this process now.
void expectOurLock(const QString& dir)
{
    EXPECT_TRUE(fileBytes(programLockPath(dir)).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
}
}  // namespace

// A lock that names no process (empty, as a power cut right after its creation leaves it, or of
// unreadable bytes) and a lock of this computer whose copy is gone are taken over without a word.
TEST(ProgramLock, ALockOfNoRunningCopyOfThisComputerIsTakenOverSilently)
{
    const QByteArray otherName = "NOWA-NAZWA-" + QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"unreadable bytes", QByteArray("\xff\xfe\x00\x01\x9c\xa5\n\x00\x00", 9)},
        {"no process id", "Zelvora\nvm\n"},
        {"a killed copy", lockOf(QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId())},
        {"a killed copy, the computer renamed since", lockOf(otherName, QSysInfo::machineUniqueId())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name).contains("renamed") && QSysInfo::machineUniqueId().isEmpty())
            continue;  // no machine id here: a computer is known by its name alone
        QTemporaryDir a;
        const QString dir = a.path() + "/";
        writeLock(dir, c.bytes);
        ScriptedPrompts nothingSaid;
        auto lock = lockProgramFolder(dir);
        ASSERT_TRUE(lock);
        EXPECT_TRUE(lock->isLocked());
        expectOurLock(dir);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zelvora.lock"});
    }
}

// A lock written on another computer (the folder copied or carried over from it) names that
// computer and the lock's time and asks; only "Tak" takes the folder over, otherwise the start
// ends with the folder as it was.
TEST(ProgramLock, ALockOfAnotherComputerNamesItAndAsksBeforeTheFolderIsTakenOver)
{
    const QByteArray otherId = "0123456789abcdef0123456789abcdef";
    const struct {
        const char* name;
        QByteArray bytes;
        UserPrompts::Answer answer;
    } cases[] = {
        {"another computer, Nie", lockOf("BIURO-STARY", otherId), UserPrompts::Answer::No},
        {"another computer, box closed", lockOf("BIURO-STARY", otherId), UserPrompts::Answer::Closed},
        {"another computer, Tak", lockOf("BIURO-STARY", otherId), UserPrompts::Answer::Yes},
        {"another computer of an older program, Nie", "4242\nZelvora\nBIURO-STARY\n", UserPrompts::Answer::No},
        {"another computer of this one's name, Tak", lockOf(QSysInfo::machineHostName().toUtf8(), otherId),
         UserPrompts::Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir a;
        const QString dir = a.path() + "/";
        writeLock(dir, c.bytes);
        const QDateTime since(QDate(2025, 3, 14), QTime(8, 30));
        {
            QFile f(programLockPath(dir));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(since, QFileDevice::FileModificationTime));
        }
        const QString host = QString::fromUtf8(c.bytes.split('\n').value(2));
        std::unique_ptr<QLockFile> lock;
        {
            ScriptedPrompts ui;
            ui.expectQuestion("Folder programu " + QDir::toNativeSeparators(dir) +
                                  " jest zajęty przez program uruchomiony na innym komputerze („" + host +
                                  "”, od 14.03.2025 08:30). Jeżeli program na tamtym komputerze już nie działa (na "
                                  "przykład folder skopiowano lub przeniesiono), możesz przejąć folder. Dwie kopie "
                                  "pracujące naraz nadpisałyby sobie dane.\n\nCzy przejąć folder programu?",
                              c.answer);
            lock = lockProgramFolder(dir);
        }
        if (c.answer == UserPrompts::Answer::Yes) {
            ASSERT_TRUE(lock);
            EXPECT_TRUE(lock->isLocked());
            expectOurLock(dir);
        } else {
            EXPECT_FALSE(lock);
            EXPECT_EQ(fileBytes(programLockPath(dir)), c.bytes);
        }
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zelvora.lock"});
    }
}

namespace {
// A small volume of its own (a tmpfs mounted for the test) that can be filled up; valid() is
// false where no volume can be mounted here.
class SmallVolume {
public:
    SmallVolume()
    {
        path_ = dir_.path() + "/wolumin";
        QDir().mkpath(path_);
        mounted_ = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", path_}) == 0;
    }
    ~SmallVolume()
    {
        if (mounted_)
            QProcess::execute("umount", {path_});
    }
    bool valid() const { return mounted_; }
    QString dir() const { return path_ + "/"; }
    // Fills the volume up with a file of its own.
    void fill()
    {
        QFile f(path_ + "/wypełnienie");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {
        }
        f.close();
        ASSERT_LT(QStorageInfo(path_).bytesAvailable(), 4096);
    }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};
}  // namespace

// On a full disk the lock of a killed copy is not taken for a running copy: it goes, as any stale
// lock does, and the room it held takes the new one. With no lock there, no lock can be made:
// the user is told that the disk is full (not that the folder is read-only), and the start goes on.
TEST(ProgramLock, OnAFullDiskAKilledCopysLockDoesNotBlockAndTheFullDiskIsNamed)
{
    for (bool killedCopysLock : {true, false}) {
        SCOPED_TRACE(killedCopysLock ? "lock of a killed copy" : "no lock");
        SmallVolume volume;
        if (!volume.valid())
            GTEST_SKIP() << "no volume can be mounted here";
        const QString dir = volume.dir();
        if (killedCopysLock)
            writeLock(dir, lockOf(QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId()));
        volume.fill();
        ScriptedPrompts ui;
        if (!killedCopysLock)
            ui.expectError("Dysk, na którym leży folder programu " + QDir::toNativeSeparators(dir) + ", jest pełny.");
        auto lock = lockProgramFolder(dir);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->isLocked(), killedCopysLock);
        if (killedCopysLock)
            expectOurLock(dir);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  killedCopysLock ? QStringList({"wypełnienie", "zelvora.lock"}) : QStringList{"wypełnienie"});
    }
}
