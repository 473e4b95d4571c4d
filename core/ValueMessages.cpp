/*
 * Builds the user messages for stored values that do not read. The two material messages end with
 * the shared advice to correct the value in stock, and both VAT messages add kBadVatMessage after
 * the quoted rate.
 */
#include "core/ValueMessages.h"

#include "core/Money.h"

namespace {
const QString kFixInStock = QStringLiteral(" Popraw ją w magazynie.");
}

QString badVatRateMessage(const QString& rateText)
{
    return QStringLiteral("Nieprawidłowa stawka VAT „%1”. ").arg(rateText) + kBadVatMessage;
}

QString badMaterialNumberMessage(const QString& material, const QString& what, const QString& text)
{
    return QStringLiteral("Materiał „%1”: %2 „%3” nie jest poprawną liczbą.").arg(material, what, text) + kFixInStock;
}

QString badMaterialVatMessage(const QString& material, const QString& rateText)
{
    return QStringLiteral("Materiał „%1”: nieprawidłowa stawka VAT „%2”. ").arg(material, rateText) + kBadVatMessage +
           kFixInStock;
}
