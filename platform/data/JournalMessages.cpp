/*
 * Builds the Polish texts shown about two-step changes: phrases naming an operation, sentences
 * saying what undoing restored, reasons why a journal does not match, and full messages that join
 * them. Several full messages open with interrupted(operation) and append sentences, while
 * removedOrNot, changesRefused and mendTable supply endings shared by more than one message. The
 * multi-argument arg() calls fill their markers in one pass, so a % sign in a name passed to them
 * is not read as a marker.
 */
#include "platform/data/JournalMessages.h"

#include <QDir>

namespace journalmsg {
namespace {

// Wraps a name in the low and high double quotation marks used in Polish text.
QString quoted(const QString& s) { return QStringLiteral("„") + s + QStringLiteral("”"); }
// Turns forward slashes into backslashes on Windows and leaves paths unchanged elsewhere.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString interrupted(const QString& operation)
{
    // Opening sentence shared by undone, notCheckedNow, tableBlocksSettling and the stock
    // outcomes; what they append begins with a blank so the sentences stay apart.
    return QStringLiteral("Poprzednia praca programu została przerwana w trakcie operacji: %1.").arg(operation);
}

// How a journal that is set aside ends: removed, or still there and why.
QString removedOrNot(const QString& removeError)
{
    // Empty means the removal succeeded; each result starts with a blank because it is appended
    // after a full stop.
    if (removeError.isEmpty())
        return QStringLiteral(" Plik został usunięty.");
    return QStringLiteral(" Pliku nie można usunąć: %1 Program zgłosi go ponownie przy następnym uruchomieniu.").arg(removeError);
}

// What cannot be done while a journal waits, after "nie można".
QString changesRefused()
{
    return QStringLiteral("pobierać i zwracać materiałów, przyjmować ich z zamówień, dodawać robót i dokumentów firmy, "
                          "zmieniać nazw robót i dokumentów ani przesuwać wpisów");
}

// What the user does about a table the start cannot read.
QString mendTable()
{
    // Used by tableBlocksSettling at start and by waitsForTable during a change, so both tell the
    // user the same remedy.
    return QStringLiteral("Przywróć ten plik z kopii zapasowej (albo go napraw) i uruchom program ponownie.");
}

}  // namespace

// Operation phrases start in lower case because they are put after a colon or into parentheses
// inside a larger sentence.
QString createJob(const QString& job, const QString& client)
{
    return QStringLiteral("dodanie roboty %1 klienta %2").arg(quoted(job), quoted(client));
}

QString addFirmDocument(const QString& name)
{
    return QStringLiteral("dodanie dokumentu firmy %1").arg(quoted(name));
}

QString renameJob(const QString& oldJob, const QString& oldClient, const QString& newJob, const QString& newClient)
{
    return QStringLiteral("zmiana nazwy roboty %1 klienta %2 na %3 klienta %4")
        .arg(quoted(oldJob), quoted(oldClient), quoted(newJob), quoted(newClient));
}

QString renameDocumentationPicture(const QString& oldName, const QString& newName, const QString& number)
{
    // number is put in as given, without quotation marks, unlike the two names.
    return QStringLiteral("zmiana nazwy dokumentu %1 na %2 w dokumentacji %3").arg(quoted(oldName), quoted(newName), number);
}

QString renameFirmDocument(const QString& oldName, const QString& newName)
{
    return QStringLiteral("zmiana nazwy dokumentu firmy %1 na %2").arg(quoted(oldName), quoted(newName));
}

QString moveEntry(const QString& entry, bool up, const QString& tablePath)
{
    // up chooses between the two direction words; the table path is shown with native separators.
    return QStringLiteral("przesunięcie wpisu %1 w %2 w pliku %3")
        .arg(quoted(entry), up ? QStringLiteral("górę") : QStringLiteral("dół"), native(tablePath));
}

QString invoiceLine(InvoiceLineChange change, const QString& line, const QString& number)
{
    // Removed breaks out of the switch to the return below, which also serves any value outside
    // the three cases, so every path returns.
    switch (change) {
    case InvoiceLineChange::Added:
        return QStringLiteral("dopisanie pozycji %1 do faktury %2").arg(quoted(line), number);
    case InvoiceLineChange::Changed:
        return QStringLiteral("zmiana pozycji %1 na fakturze %2").arg(quoted(line), number);
    case InvoiceLineChange::Removed:
        break;
    }
    return QStringLiteral("usunięcie pozycji %1 z faktury %2").arg(quoted(line), number);
}

// Undo results are lower-case sentence endings closed by a full stop, put after the colon in
// undone().
QString renameUndone() { return QStringLiteral("przywrócono poprzednią nazwę (w wykazie i na dysku)."); }
QString createdFileRemoved(const QString& path)
{
    return QStringLiteral("utworzony plik %1 usunięto.").arg(native(path));
}
QString moveUndone() { return QStringLiteral("wpisy są w poprzedniej kolejności."); }
QString invoiceLineUndone()
{
    return QStringLiteral("pozycje faktury i jej sumy w rejestrze faktur są takie jak przed tą zmianą.");
}
QString stockQuantityRestored(const QString& quantity)
{
    return QStringLiteral("ilość tego materiału w magazynie przywrócono do %1.").arg(quantity);
}

QString undone(const QString& operation, const QString& whatUndoingRestored)
{
    // Example: undone(createJob(job, client), createdFileRemoved(path)) gives the interruption
    // sentence naming the job, then a second sentence ending with the removed file's path, then a
    // fixed closing sentence.
    return interrupted(operation) +
           QStringLiteral(" Nie została dokończona: %1 Operację można wykonać ponownie.").arg(whatUndoingRestored);
}

QString notCheckedNow(const QString& operation, const QString& why)
{
    // why is placed after a colon and, like whatUndoingRestored, is followed directly by the next
    // sentence.
    return interrupted(operation) +
           QStringLiteral(" Nie można jej sprawdzić: %1 Program sprawdzi ją ponownie przy następnym uruchomieniu.").arg(why);
}

QString journalIsFolder(const QString& path)
{
    // The path is shown, and changesRefused() lists what stays blocked while the folder is there.
    return QStringLiteral("W miejscu pliku %1 jest folder. Program go nie usuwa; dopóki tam jest, nie można %2. "
                          "Usuń ten folder lub zmień jego nazwę.")
        .arg(native(path), changesRefused());
}

QString tableBlocksSettling(const QString& operation, const QString& tablePath, const QString& why)
{
    // Four markers are filled in one call: the path, the reason, the remedy from mendTable and the
    // blocked changes.
    return interrupted(operation) +
           QStringLiteral(" Nie można jej uporządkować, bo nie można odczytać pliku %1: %2 %3 Do tego czasu nie można %4.")
               .arg(native(tablePath), why, mendTable(), changesRefused());
}

QString journalUnreadable(const QString& path, const QString& removeError)
{
    // Three parts are joined: the unreadable-file sentence, removedOrNot's ending and a fixed
    // closing sentence.
    return QStringLiteral("Plik %1 z zapisem przerwanej operacji jest nieczytelny; niczego nie zmieniono.").arg(native(path)) +
           removedOrNot(removeError) +
           QStringLiteral(" Sprawdź ilości materiałów w magazynie, nazwy robót i dokumentów oraz kolejność wpisów.");
}

QString stockJournalUnreadable(const QString& path, const QString& removeError)
{
    // When removal succeeded, one fixed text says both that the file is unreadable and that it was
    // removed; otherwise the general ending from removedOrNot reports the error.
    if (removeError.isEmpty())
        return QStringLiteral("Plik %1 z zapisem przerwanej operacji magazynowej jest nieczytelny i został usunięty. "
                              "Sprawdź ilości materiałów w magazynie.")
            .arg(native(path));
    return QStringLiteral("Plik %1 z zapisem przerwanej operacji magazynowej jest nieczytelny.").arg(native(path)) +
           removedOrNot(removeError) + QStringLiteral(" Sprawdź ilości materiałów w magazynie.");
}

QString journalDoesNotMatch(const QString& path, const QString& operation, const QString& why, const QString& removeError)
{
    // why goes into the parentheses, so the reason phrases below start in lower case and end
    // without a full stop.
    return QStringLiteral("Plik %1 opisuje przerwaną operację: %2, ale pliki tego folderu programu nie są w stanie, "
                          "który mogła ona zostawić (%3). Plik mógł pochodzić z innego folderu programu; niczego nie "
                          "zmieniono.")
               .arg(native(path), operation, why) +
           removedOrNot(removeError);
}

QString fileMissing(const QString& path) { return QStringLiteral("brak pliku %1").arg(native(path)); }
QString outsideProgramFolder(const QString& path)
{
    return QStringLiteral("plik %1 leży poza folderem programu").arg(native(path));
}
QString rowDiffers(int record, const QString& tablePath)
{
    // record counts from zero and the text counts from one, so record 0 is shown as row 1.
    return QStringLiteral("wiersz %1 pliku %2 ma inną treść").arg(record + 1).arg(native(tablePath));
}
QString renamedFileDiffers(const QString& from, const QString& to)
{
    return QStringLiteral("pliki %1 i %2 nie są w stanie sprzed zmiany nazwy ani po niej").arg(native(from), native(to));
}
QString createdFileDiffers(const QString& path)
{
    return QStringLiteral("plik %1 nie jest tym, który utworzyła ta operacja").arg(native(path));
}
QString stepsOutOfOrder() { return QStringLiteral("zapisy nie są w kolejności, w jakiej robi je program"); }
QString materialDiffers(const QString& material)
{
    return QStringLiteral("materiał w magazynie to %1").arg(quoted(material));
}

QString stockMaterialGone(const QString& operation)
{
    return interrupted(operation) + QStringLiteral(" Tego materiału nie ma już w magazynie; sprawdź ilości materiałów.");
}

QString stockQuantityNotANumber(const QString& operation)
{
    return interrupted(operation) + QStringLiteral(" Ilość tego materiału w magazynie nie jest liczbą; sprawdź ją.");
}

// now, before and after are shown as given, in that order, inside parentheses.
QString stockQuantityNeither(const QString& operation, const QString& now, const QString& before, const QString& after)
{
    return interrupted(operation) + QStringLiteral(" Ilość tego materiału w magazynie (%1) nie jest ani ilością sprzed "
                                                   "operacji (%2), ani po niej (%3); sprawdź ją.")
                                        .arg(now, before, after);
}

QString journalBusy(const QString& path)
{
    return QStringLiteral("Przerwana wcześniej operacja (plik %1) nie została jeszcze uporządkowana, więc ta zmiana nie "
                          "została zapisana. Uruchom program ponownie: przy starcie sprawdzi on tamtą operację.")
        .arg(native(path));
}

QString waitsForTable(const QString& operation, const QString& tablePath)
{
    // Ends with mendTable() after a blank, so the same remedy follows the reason.
    return QStringLiteral("Zmiana nie została zapisana: przerwanej wcześniej operacji (%1) nie można uporządkować, bo nie "
                          "można odczytać pliku %2. ")
               .arg(operation, native(tablePath)) +
           mendTable();
}

QString anotherChangeRunning()
{
    return QStringLiteral("Trwa zapisywanie innej zmiany; ta zmiana nie została zapisana. Poczekaj na jej zakończenie i "
                          "spróbuj ponownie.");
}

QString fileNotCreatedWhole(const QString& path)
{
    return QStringLiteral("Plik %1 nie został utworzony w całości.").arg(native(path));
}

QString notPutBack(const QString& error, const QString& undoError)
{
    // The original error comes first, then an empty line, then the undo failure.
    return error + QStringLiteral("\n\nNie udało się też przywrócić stanu sprzed operacji: %1 Program zrobi to przy "
                                  "następnym uruchomieniu.")
                       .arg(undoError);
}

QString rowNotShown(const QString& tablePath)
{
    return QStringLiteral("Wiersz pliku %1 nie jest już na liście; zmiana nie została zapisana.").arg(native(tablePath));
}

QString rowWrittenOtherwise(const QString& tablePath)
{
    return QStringLiteral("Wiersz pliku %1 został zapisany inaczej, niż przewidywał zapis operacji.").arg(native(tablePath));
}

}  // namespace journalmsg
