// Messages for stored values that do not read, worded the same wherever they are met.
#pragma once
#include <QString>

// A VAT rate that is not one: "Nieprawidłowa stawka VAT „150”. Stawka VAT musi być liczbą
// całkowitą od 0 do 100."
QString badVatRateMessage(const QString& rateText);
// A stored number of a stock material that does not read: "Materiał „<name>”: <what> „<text>”
// nie jest poprawną liczbą. Popraw ją w magazynie." (`what`: "ilość", "cena netto").
QString badMaterialNumberMessage(const QString& material, const QString& what, const QString& text);
// A stock material's VAT rate that is not one: "Materiał „<name>”: nieprawidłowa stawka VAT
// „<text>”. Stawka VAT musi być liczbą całkowitą od 0 do 100. Popraw ją w magazynie."
QString badMaterialVatMessage(const QString& material, const QString& rateText);
