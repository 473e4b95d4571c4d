#include "core/Catalogue.h"
#include "platform/data/ProgramLock.h"
#include "platform/data/TableStore.h"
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

#include <cstdio>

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
// not stop) the immutable attribute or, where the file system has none, a read-only bind mount
// of the folder on itself. False when the folder stays writable here.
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
    if (writable() && QProcess::execute("mount", {"--bind", dir, dir}) == 0)
        QProcess::execute("mount", {"-o", "remount,bind,ro", dir});
    return !writable();
}

void makeWritable(const QString& dir)
{
    if (QProcess::execute("mountpoint", {"-q", dir}) == 0)
        QProcess::execute("umount", {dir});
    QProcess::execute("chattr", {"-i", dir});
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What the first start makes in a program folder: the jobs' folder, the main tables and their folders.
void makeProgramFolder(const QString& dir)
{
    ASSERT_TRUE(QDir().mkpath(dir + catalogue::jobsFolder()));
    for (const MainTable& t : mainTables()) {
        ASSERT_TRUE(QDir().mkpath(dir + t.folder));
        createTableFile(dir + t.folder, t.file, t.layout);
    }
}
}  // namespace

// A read-only program folder that holds the program's data is never taken for a running copy:
// with the lock of an ended copy in it, or none, the user is told that the folder cannot be
// written, the start goes on for the data to be looked at, and nothing in the folder changes.
TEST(ProgramLock, AReadOnlyFolderSaysItCannotBeWrittenEvenWithAStaleLockInIt)
{
    for (bool staleLock : {true, false}) {
        SCOPED_TRACE(staleLock ? "stale lock" : "no lock");
        QTemporaryDir a;
        const QString dir = a.path() + "/";
        makeProgramFolder(dir);
        if (staleLock) {
            QFile f(programLockPath(dir));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("2147483000\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                    QSysInfo::machineHostName().toUtf8() + "\n");
        }
        const QByteArray lockBytes = fileBytes(programLockPath(dir));
        const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!makeReadOnly(a.path())) {
            makeWritable(a.path());
            GTEST_SKIP() << "no read-only folder can be made here";
        }
        {
            ScriptedPrompts ui;
            ui.expectError("Folderu programu " + QDir::toNativeSeparators(dir) + " nie można zapisywać");
            auto lock = lockProgramFolder(dir);
            ASSERT_TRUE(lock);
            EXPECT_FALSE(lock->isLocked());
            EXPECT_EQ(ui.seen().size(), 1);
        }
        makeWritable(a.path());
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
        EXPECT_EQ(entries.contains("zelvora.lock"), staleLock);
        EXPECT_EQ(fileBytes(programLockPath(dir)), lockBytes);
    }
}

// A read-only folder that lacks any of the folders and tables the first start makes cannot
// become a program folder: the user is told so at once, in one message that names what is
// missing, and the start ends with the folder as it was.
TEST(ProgramLock, AReadOnlyFolderWithoutTheProgramsDataEndsTheStartAtOnce)
{
    const struct {
        const char* name;
        QString leftOut;  // what the folder lacks; empty: nothing is made in it
        QString named;
    } cases[] = {
        {"an empty folder", QString(), "data"},
        {"all but one table", "notatki/notatki.dbf", QDir::toNativeSeparators("notatki/notatki.dbf")},
        {"all but the jobs' folder", "data", "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir a;
        const QString dir = a.path() + "/";
        if (!c.leftOut.isEmpty()) {
            makeProgramFolder(dir);
            QFileInfo(dir + c.leftOut).isDir() ? QDir(dir + c.leftOut).removeRecursively() : QFile::remove(dir + c.leftOut);
        }
        const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!makeReadOnly(a.path())) {
            makeWritable(a.path());
            GTEST_SKIP() << "no read-only folder can be made here";
        }
        {
            ScriptedPrompts ui;
            ui.expectError("Program nie może się uruchomić w folderze " + QDir::toNativeSeparators(dir) + ": brak w nim „" +
                           c.named + "”, a folderu nie można zapisywać (jest tylko do odczytu albo brak prawa zapisu)");
            EXPECT_FALSE(lockProgramFolder(dir));
            EXPECT_EQ(ui.seen().size(), 1);
        }
        makeWritable(a.path());
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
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
        std::unique_ptr<ProgramFolderLock> lock;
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
// the user is told that the disk is full (not that the folder is read-only), and the start goes
// on, holding an empty lock file in the lock's place (it needs no room), which goes when it ends.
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
        EXPECT_TRUE(lock->isLocked());
        if (killedCopysLock)
            expectOurLock(dir);
        else
            EXPECT_EQ(fileBytes(programLockPath(dir)), QByteArray());
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"wypełnienie", "zelvora.lock"}));
        lock.reset();
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"wypełnienie"});
    }
}

namespace {
const char* const kHolderFolderVar = "ZELVORA_LOCK_HOLDER_FOLDER";
const char* const kHolderOnFullDiskVar = "ZELVORA_LOCK_HOLDER_ON_FULL_DISK";
const char* const kHolding = "folder programu zajęty";

// A copy of the program that runs in `dir`: this test program run as a child, which takes the
// folder's lock as the program does at start and holds it until it is killed (or this process
// ends, closing its input).
class RunningCopy {
public:
    // `onFullDisk`: the copy starts on a full disk, and is told so.
    explicit RunningCopy(const QString& dir, bool onFullDisk = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderFolderVar), dir);
        if (onFullDisk)
            env.insert(QString::fromLatin1(kHolderOnFullDiskVar), QStringLiteral("1"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ProgramLockChild.HoldsTheProgramFolderUntilKilled")});
        while (!output_.contains(kHolding) && process_.state() != QProcess::NotRunning && process_.waitForReadyRead(30000))
            output_ += process_.readAll();
    }
    ~RunningCopy() { kill(); }
    bool holds() const { return output_.contains(kHolding); }
    qint64 pid() const { return process_.processId(); }
    const QByteArray& output() const { return output_; }
    // Ends the copy as a crash would: its lock file stays behind.
    void kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QByteArray output_;
};

// A second start in `dir` is told `error` (the whole message, or how it begins) once and gets
// no lock.
void expectSecondStartRefused(const QString& dir, const QString& error)
{
    ScriptedPrompts ui;
    ui.expectError(error);
    EXPECT_FALSE(lockProgramFolder(dir));
    EXPECT_EQ(ui.seen().size(), 1);
}

// Once `first` is killed, a start in `dir` takes its lock over without a word.
void expectLockTakenOverWhenKilled(RunningCopy& first, const QString& dir)
{
    first.kill();
    ScriptedPrompts nothingSaid;
    auto lock = lockProgramFolder(dir);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->isLocked());
    expectOurLock(dir);
}
}  // namespace

// The running copy of RunningCopy; skips itself when run on its own.
TEST(ProgramLockChild, HoldsTheProgramFolderUntilKilled)
{
    const QString dir = qEnvironmentVariable(kHolderFolderVar);
    if (dir.isEmpty())
        GTEST_SKIP() << "the running copy of a parent test";
    ScriptedPrompts ui;
    const bool onFullDisk = qEnvironmentVariableIsSet(kHolderOnFullDiskVar);
    if (onFullDisk)
        ui.expectError("Dysk, na którym leży folder programu " + QDir::toNativeSeparators(dir) + ", jest pełny.");
    const auto lock = lockProgramFolder(dir);
    ASSERT_TRUE(lock);
    if (!onFullDisk) {  // on a full disk the parent judges what it holds
        ASSERT_TRUE(lock->isLocked());
    }
    std::printf("%s\n", kHolding);
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
    input.readAll();  // returns when the parent closes it or ends
}

// A copy that runs keeps a second start out whatever the room on its disk: with room left and
// on a full disk alike the second start is told that the program already runs there and ends,
// with the folder as it was. Once that copy is killed, its lock is taken over without a word.
TEST(ProgramLock, ARunningCopyKeepsASecondStartOutAlsoOnAFullDisk)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "room left");
        SmallVolume volume;
        if (!volume.valid())
            GTEST_SKIP() << "no volume can be mounted here";
        const QString dir = volume.dir();
        RunningCopy first(dir);
        ASSERT_TRUE(first.holds()) << first.output().toStdString();
        if (full)
            volume.fill();
        const QByteArray lockBytes = fileBytes(programLockPath(dir));
        ASSERT_TRUE(lockBytes.startsWith(QByteArray::number(first.pid()) + "\n"));
        const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        expectSecondStartRefused(dir, "Program jest już uruchomiony w folderze " + QDir::toNativeSeparators(dir) +
                                          ". Przejdź do otwartego okna programu; druga kopia kończy pracę bez zmian.");
        EXPECT_EQ(fileBytes(programLockPath(dir)), lockBytes);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);

        expectLockTakenOverWhenKilled(first, dir);
    }
}

// A copy that started on a full disk, where no lock could be made, holds an empty lock file in
// its place: once room is freed a second start is still told that the program runs there and
// ends. The empty lock that copy leaves when it is killed is taken over without a word.
TEST(ProgramLock, ACopyStartedOnAFullDiskKeepsASecondStartOutOnceRoomIsFreed)
{
    SmallVolume volume;
    if (!volume.valid())
        GTEST_SKIP() << "no volume can be mounted here";
    const QString dir = volume.dir();
    volume.fill();
    RunningCopy first(dir, true);
    ASSERT_TRUE(first.holds()) << first.output().toStdString();
    ASSERT_TRUE(QFile::remove(dir + "wypełnienie"));
    expectSecondStartRefused(dir, "Program jest już uruchomiony w folderze " + QDir::toNativeSeparators(dir) + ".");
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zelvora.lock"});
    expectLockTakenOverWhenKilled(first, dir);
}

// In a folder that cannot be written no lock file can be removed, a held one or not: there the
// lock's copy is looked for among the running processes. While it runs, the second start is
// told that the folder is in use and ends; once it is killed, the start goes on for the data to
// be looked at.
TEST(ProgramLock, InAReadOnlyFolderALockWhoseCopyRunsEndsTheStart)
{
    QTemporaryDir a;
    const QString dir = a.path() + "/";
    makeProgramFolder(dir);
    RunningCopy first(dir);
    ASSERT_TRUE(first.holds()) << first.output().toStdString();
    const QByteArray lockBytes = fileBytes(programLockPath(dir));
    if (!makeReadOnly(a.path())) {
        makeWritable(a.path());
        GTEST_SKIP() << "no read-only folder can be made here";
    }
    expectSecondStartRefused(dir, "Folderu programu " + QDir::toNativeSeparators(dir) +
                                      " nie można zapisywać, a na tym komputerze nadal działa program, który go zajął");
    first.kill();
    {
        ScriptedPrompts ui;
        ui.expectError("Folderu programu " + QDir::toNativeSeparators(dir) + " nie można zapisywać (jest tylko do odczytu");
        auto lock = lockProgramFolder(dir);
        ASSERT_TRUE(lock);
        EXPECT_FALSE(lock->isLocked());
    }
    makeWritable(a.path());
    EXPECT_EQ(fileBytes(programLockPath(dir)), lockBytes);
}
