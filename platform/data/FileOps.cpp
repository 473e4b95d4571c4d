/*
 * Wraps the program's file steps so a test hook can make any of them fail, and turns each failure
 * into a FileError whose Polish message names the file the user knows. Every step first asks
 * faultAt, which is false while no hook is set. Writes then check the byte count and flush, and
 * durable steps push the bytes to the disk with _commit on Windows or fsync elsewhere.
 * writeFileAtomic writes a .tmp sibling, syncs and closes it, then renames it over the target.
 */
#include "platform/data/FileOps.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fileops {
namespace {
FaultHook& hook()
{
    // A function-local static, made on first use, so the hook exists before any step asks for it.
    static FaultHook h;
    return h;
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw FileError(QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}
}  // namespace

void setFaultHook(FaultHook h) { hook() = std::move(h); }

bool faultAt(Step step, const QString& path)
{
    // An empty std::function is tested first, because calling it would throw
    // std::bad_function_call.
    return hook() && hook()(step, path);
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

namespace {
bool syncHandle(QFile& f)
{
#ifdef _WIN32
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}
}  // namespace

void syncFile(QFile& f, const QString& shownAs)
{
    if (faultAt(Step::Sync, f.fileName()) || !f.flush() || !syncHandle(f))
        fail(QStringLiteral("Nie można zapisać pliku na dysk"), shownAs.isEmpty() ? f.fileName() : shownAs);
}

bool stillAtPath(const QFile& f, const QString& path)
{
#ifdef _WIN32
    Q_UNUSED(f);
    return QFileInfo::exists(path);
#else
    // On POSIX the open file and the name must be the same inode on the same device, so a file
    // replaced under the same name counts as gone; a failed fstat or stat also gives false.
    struct stat open {}, named {};
    if (::fstat(f.handle(), &open) != 0)
        return false;
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
#endif
}

void writeAt(QFile& f, qint64 offset, const QByteArray& bytes, const QString& shownAs)
{
    // The flush sends Qt's buffer to the system, so a write error is raised here rather than at a
    // later write or close.
    if (faultAt(Step::Write, f.fileName()) || !f.seek(offset) || f.write(bytes) != bytes.size() || !f.flush())
        fail(QStringLiteral("Błąd zapisu pliku"), shownAs.isEmpty() ? f.fileName() : shownAs);
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    // The messages name the file the user knows, never the temporary one.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile f(tmp);
    if (faultAt(Step::Create, tmp) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Nie można utworzyć pliku"), path);
    try {
        if (faultAt(Step::Write, tmp) || f.write(bytes) != bytes.size())
            fail(QStringLiteral("Błąd zapisu pliku"), path);
        if (faultAt(Step::Sync, tmp) || !f.flush() || !syncHandle(f))
            fail(QStringLiteral("Nie można zapisać pliku na dysk"), path);
        f.close();  // closed before the rename, which Windows requires
        if (faultAt(Step::Rename, path))
            fail(QStringLiteral("Nie można zapisać pliku"), path);
        std::error_code ec;
        std::filesystem::rename(fsPath(tmp), fsPath(path), ec);
        if (ec)
            fail(QStringLiteral("Nie można zapisać pliku"), path);
    } catch (...) {
        f.close();
        // The .tmp is removed on any failure, including a failed rename, so none is left behind
        // for the next attempt.
        QFile::remove(tmp);
        throw;
    }
}

void writeFileInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (faultAt(Step::Create, path) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Nie można utworzyć pliku"), path);
    if (faultAt(Step::Write, path) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("Błąd zapisu pliku"), path);
    if (faultAt(Step::Sync, path) || !f.flush() || !syncHandle(f))
        fail(QStringLiteral("Nie można zapisać pliku na dysk"), path);
}

void renameReplacing(const QString& from, const QString& to, const QString& shownAs)
{
    std::error_code ec;
    const QString shown = shownAs.isEmpty() ? from : shownAs;
    if (faultAt(Step::Rename, to))
        fail(QStringLiteral("Nie można zmienić nazwy pliku"), shown);
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        fail(QStringLiteral("Nie można zmienić nazwy pliku"), shown);
}

void renameNew(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        fail(QStringLiteral("Plik już istnieje"), to);
    renameReplacing(from, to);
}

void removeFile(const QString& path)
{
    // QFileInfo::exists is false for a dangling link, so isSymLink is checked too, and the link
    // itself is then removed.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    if (faultAt(Step::Remove, path) || !QFile::remove(path))
        fail(QStringLiteral("Nie można usunąć pliku"), path);
}

void putBack(const QString& path, const std::optional<QByteArray>& before)
{
    if (before)
        writeFileAtomic(path, *before);
    else
        removeFile(path);
}

QString removeFileOrError(const QString& path)
{
    try {
        removeFile(path);
        return {};
    } catch (const AppError& e) {
        // Only AppError is caught here; any other exception still propagates to the caller.
        return e.message();
    }
}

void makeDir(const QString& path)
{
    // An existing folder returns at once, without asking the hook for a fault and without making
    // anything.
    if (QFileInfo(path).isDir())
        return;
    if (faultAt(Step::MakeDir, path) || !QDir().mkpath(path))
        fail(QStringLiteral("Nie można utworzyć folderu"), path);
}

bool removeDirIfEmpty(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return true;
    // Hidden and system entries count, so a folder holding only such files is kept and false is
    // returned.
    if (!dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return false;
    if (faultAt(Step::Remove, path) || !QDir().rmdir(path))
        fail(QStringLiteral("Nie można usunąć folderu"), path);
    return true;
}

}  // namespace fileops
