// Texts and small checks the trade windows (invoices, offers) share.
#pragma once
#include "core/LineAmounts.h"

#include <QString>
#include <QStringList>

class Dataset;
class QLineEdit;
class QComboBox;

// True when `text` can be stored in a table (Windows-1250); otherwise shows
// "Pole „<caption>” zawiera znak „…”, którego nie można zapisać. Usuń go lub zamień." and
// returns false (the window stays open with the text).
bool checkStorableText(const QString& caption, const QString& text);

// The totals of the rows of a line table of invoices or offers (`_naz_tow`, `_st_podat`,
// `_wart_nett`, `_wart_pod`, `_wart_brut`), as stored; the first row that does not read is kept
// by name (DocumentTotals). The row `leftOut` (-1: none) is not counted.
DocumentTotals storedLineTotals(const Dataset& lines, int leftOut = -1);
// True when every stored line counts in the totals; otherwise tells the user `refused` with the
// line that does not read, and returns false (nothing goes out with totals that are not the sums
// of its lines).
bool linesCountable(const Dataset& lines, const QString& refused);
// The question when a new invoice that left the program (printed, saved as PDF, mailed) is
// closed without OK: "Faktura <number> została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?"
QString keepLeftInvoiceQuestion(const QString& number);
// Why such an invoice cannot be kept yet: the captions of its empty required fields, or that it
// has no line.
QString cannotKeepInvoiceMessage(const QStringList& missingCaptions, bool hasLines);
// At start: the invoice `number` was not stored (a crash before its header was written whole)
// and its `lines` lines were removed.
QString invoiceNotStoredMessage(const QString& number, int lines);
