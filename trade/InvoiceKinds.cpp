/*
 * Maps the four invoice kinds, by index 0 to 3, to their item texts and stored codes, and maps a
 * code back to its index. It picks the counter file by whether a kind is a proforma and builds a
 * kind's number from its code.
 */
#include "trade/InvoiceKinds.h"

#include "core/Catalogue.h"
#include "core/DocumentNumbers.h"

QStringList invoiceKindItems()
{
    return {QStringLiteral("Faktura"), QStringLiteral("Faktura VAT"), QStringLiteral("Faktura Proforma"),
            QStringLiteral("Faktura Proforma VAT")};
}

QString invoiceKindCode(int kind)
{
    static const QStringList codes = {QStringLiteral("F"), QStringLiteral("FV"), QStringLiteral("FP"),
                                      QStringLiteral("FPV")};
    return kind >= 0 && kind < codes.size() ? codes[kind] : QString();
}

int invoiceKindFromCode(const QString& code)
{
    // A code that is unknown or empty matches none of the four and gives -1.
    for (int k = 0; k < 4; ++k)
        if (invoiceKindCode(k) == code)
            return k;
    return -1;
}

QString invoiceCounterFile(int kind)
{
    return isProformaKind(kind) ? catalogue::proformaCounterFile() : catalogue::invoiceCounterFile();
}

QString invoiceNumberOfKind(int kind, qint64 n, int month, int year)
{
    return invoiceNumber(invoiceKindCode(kind), n, month, year);
}
