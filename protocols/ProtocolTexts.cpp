/*
 * Builds the user messages about new protocols by putting the protocol number into fixed texts.
 * keepLeftProtocolQuestion asks whether to keep a protocol that was printed, and the other two
 * report how settleStoreRecord resolved an interrupted store.
 */
#include "protocols/ProtocolTexts.h"

QString keepLeftProtocolQuestion(const QString& number)
{
    return QStringLiteral("Protokół %1 został wydrukowany lub zapisany do PDF. Zachować go?").arg(number);
}

QString protocolStoredBeforeCrash(const QString& number)
{
    return QStringLiteral("Program przestał działać w trakcie zapisywania protokołu %1 przed wydrukiem. "
                          "Protokół został zapisany w całości i jest w rejestrze protokołów.")
        .arg(number);
}

QString protocolNotStoredBeforeCrash(const QString& number)
{
    // Both %1 placeholders take the one argument, so the number appears twice.
    return QStringLiteral("Program przestał działać w trakcie zapisywania protokołu %1 przed wydrukiem, zanim "
                          "protokół został zapisany i wydrukowany. Protokołu %1 nie ma w rejestrze; jego punkty "
                          "usunięto.")
        .arg(number);
}
