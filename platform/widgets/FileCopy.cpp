/*
 * Copies a file in blocks into a temporary file beside the target, moving a progress window as it
 * goes. It then syncs the temporary file and renames it over the target. A process-wide flag
 * refuses a second copy while one runs, since pending UI events are processed during the copy. On
 * any failure the temporary file is closed and removed, the progress window is finished, and the
 * error is rethrown.
 */
#include "platform/widgets/FileCopy.h"

#include "platform/widgets/CopyProgressWindow.h"
#include "core/Errors.h"
#include "platform/data/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {
bool& copying()
{
    // A function-local static flag that stays set while a copy is in progress.
    static bool running = false;
    return running;
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw FileError(QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}

// A free name beside `target` for the bytes in transit.
QString transitPath(const QString& target)
{
    QString path = target + QStringLiteral(".tmp");
    // Example: "a.dbf.tmp", then "a.dbf.tmp1", "a.dbf.tmp2". A dangling symlink is checked
    // separately because exists() follows links and reports it as missing.
    for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = target + QStringLiteral(".tmp%1").arg(n);
    return path;
}

int progressUnits(qint64 bytes)
{
    // The count is clamped because the progress window takes an int; a file over INT_MAX units
    // shows as INT_MAX.
    return static_cast<int>(std::min<qint64>(bytes / kCopyProgressUnit, INT_MAX));
}
}  // namespace

void copyFileWithProgress(const QString& source, const QString& target)
{
    if (copying())
        throw AppError(QStringLiteral("Trwa kopiowanie innego pliku. Poczekaj na jego zakończenie."));
    copying() = true;
    // The destructor clears the flag on both a normal return and a throw.
    struct Running {
        ~Running() { copying() = false; }
    } running;

    copyProgressWindow->start();
    QString transit;
    QFile out;
    try {
        copyProgressWindow->setText(QStringLiteral("Plik ") + QDir::toNativeSeparators(source));
        CopyProgressWindow::processPendingEvents();

        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Nie można otworzyć pliku"), source);
        copyProgressWindow->setMaximum(progressUnits(in.size()));

        transit = transitPath(target);
        out.setFileName(transit);
        // NewOnly fails if something created the name after transitPath checked it, so the copy
        // never writes into an existing file.
        if (fileops::faultAt(fileops::Step::Create, transit) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            transit.clear();  // not ours: never remove it
            fail(QStringLiteral("Nie można utworzyć pliku"), target);
        }

        qint64 copied = 0;
        for (;;) {
            CopyProgressWindow::processPendingEvents();
            const QByteArray block = in.read(kCopyBlockSize);
            // An empty read means either end of file or a failure; error() tells them apart.
            if (block.isEmpty()) {
                if (in.error() != QFileDevice::NoError)
                    fail(QStringLiteral("Błąd odczytu pliku"), source);
                break;
            }
            // Each block is written at the offset already copied, keeping the output in step with
            // the input.
            fileops::writeAt(out, copied, block, target);
            copied += block.size();
            copyProgressWindow->setPosition(progressUnits(copied));
        }
        // The data is synced and the file closed before the rename, so the target is replaced only
        // by the complete copy.
        fileops::syncFile(out, target);
        out.close();
        fileops::renameReplacing(transit, target, target);
    } catch (...) {
        if (out.isOpen())
            out.close();
        if (!transit.isEmpty())
            QFile::remove(transit);
        copyProgressWindow->finish();
        throw;
    }
}
