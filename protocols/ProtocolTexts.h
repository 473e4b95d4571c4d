// What the user reads about a new protocol that left the program (printed from the preview,
// also into a PDF file through the printer dialog): the question when it is closed without OK,
// and what the start tells of a store that a crash cut short. Kept together here.
#pragma once
#include <QString>

// Closing a protocol that left the program without OK ("Tak", the default, keeps it).
QString keepLeftProtocolQuestion(const QString& number);
// The start after a crash during the store of protocol `number` before it left the program:
// it is in the register whole, or it is not there at all.
QString protocolStoredBeforeCrash(const QString& number);
QString protocolNotStoredBeforeCrash(const QString& number);
