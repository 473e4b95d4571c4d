/*
 * Builds the Polish texts shown to the user about the program folder's lock, a folder that cannot
 * be written or sits on a full disk, and table or memo files that cannot be read whole. Each
 * function fills a fixed text with QString::arg, and every path goes through native() first so
 * that it appears with the platform's own separators. The two functions ending in Reason give a
 * fragment with no path: rowsPastCountReason is the `why` of damagedTableMessage, and
 * interruptedAppendUnfinishedReason tells why a table is refused. No function keeps any state.
 */
#include "platform/data/DataMessages.h"

#include <QDir>

namespace {
// QDir::toNativeSeparators gives backslashes on Windows and leaves the path unchanged on other
// platforms.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

QString programRunningMessage(const QString& dir)
{
    return QStringLiteral("Program jest już uruchomiony w folderze %1. Przejdź do otwartego okna programu; "
                          "druga kopia kończy pracę bez zmian.")
        .arg(native(dir));
}

QString readOnlyFolderMessage(const QString& dir)
{
    return QStringLiteral("Folderu programu %1 nie można zapisywać (jest tylko do odczytu albo brak prawa zapisu). "
                          "Program uruchomi się, ale nie zapisze żadnej zmiany; aby pracować, przywróć prawo zapisu "
                          "do tego folderu.")
        .arg(native(dir));
}

QString fullDiskMessage(const QString& dir)
{
    return QStringLiteral("Dysk, na którym leży folder programu %1, jest pełny. Program uruchomi się, ale zmiany "
                          "mogą się nie zapisać; zwolnij miejsce na dysku i uruchom program ponownie.")
        .arg(native(dir));
}

QString readOnlyFolderCannotStartMessage(const QString& dir, const QString& missing)
{
    // The two-argument arg fills %1 and %2 in a single pass, so a percent sign inside the folder
    // path is not taken for a marker.
    return QStringLiteral("Program nie może się uruchomić w folderze %1: brak w nim „%2”, a folderu nie można "
                          "zapisywać (jest tylko do odczytu albo brak prawa zapisu), więc program nie może utworzyć "
                          "swoich danych. Przywróć prawo zapisu do tego folderu albo uruchom program z folderu, "
                          "który można zapisywać.")
        .arg(native(dir), native(missing));
}

QString readOnlyFolderInUseMessage(const QString& dir)
{
    return QStringLiteral("Folderu programu %1 nie można zapisywać, a na tym komputerze nadal działa program, który "
                          "go zajął i może z niego korzystać. Program kończy pracę bez zmian; przejdź do otwartego "
                          "okna programu.")
        .arg(native(dir));
}

QString lockOfOtherComputerQuestion(const QString& dir, const QString& host, const QDateTime& since)
{
    // The host name goes in as given, without native(), and `since` is written as day.month.year
    // hours:minutes.
    return QStringLiteral("Folder programu %1 jest zajęty przez program uruchomiony na innym komputerze („%2”, od %3). "
                          "Jeżeli program na tamtym komputerze już nie działa (na przykład folder skopiowano lub "
                          "przeniesiono), możesz przejąć folder. Dwie kopie pracujące naraz nadpisałyby sobie dane.\n\n"
                          "Czy przejąć folder programu?")
        .arg(native(dir), host, since.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QString lockNotTakenOverMessage(const QString& dir)
{
    return QStringLiteral("Nie można przejąć folderu programu %1: program, który go zajął, nadal z niego korzysta. "
                          "Program kończy pracę bez zmian.")
        .arg(native(dir));
}

QString damagedTableMessage(const QString& path, const QString& why)
{
    // `why` goes in verbatim; only the path is turned native.
    return QStringLiteral("Plik tabeli %1 jest uszkodzony lub ma nieznany format (%2).").arg(native(path), why);
}

QString rowsPastCountReason()
{
    // A fragment without a path, for the parentheses of damagedTableMessage.
    return QStringLiteral("za liczbą wierszy podaną w nagłówku są zapisane kolejne wiersze");
}

QString missingMemoFileMessage(const QString& memoPath)
{
    return QStringLiteral("Brak pliku notatek %1 tabeli.").arg(native(memoPath));
}

QString cutMemoFileMessage(const QString& memoPath)
{
    return QStringLiteral("Plik notatek %1 jest obcięty: zapisana w nim treść wiersza sięga poza koniec pliku. "
                          "Tabela nie jest pokazywana ani zapisywana.")
        .arg(native(memoPath));
}

QString interruptedAppendKeptMessage(const QString& path)
{
    return QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1. Wiersz został "
                          "zapisany w całości i jest zachowany.")
        .arg(native(path));
}

QString interruptedAppendDroppedMessage(const QString& path)
{
    return QStringLiteral("Program przestał działać w trakcie dopisywania wiersza do tabeli %1, zanim wiersz został "
                          "zapisany w całości. Tabela jest taka jak przed dopisywaniem; wpisz ten wiersz ponownie.")
        .arg(native(path));
}

QString interruptedAppendUnfinishedReason(const QString& error)
{
    // The error text goes in unchanged, after the colon.
    return QStringLiteral("dopisywanie wiersza zostało przerwane i nie można go dokończyć: %1").arg(error);
}
