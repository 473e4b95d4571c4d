/*
 * Shared checks and message texts of the trade windows. They cover whether a text can be stored in
 * the tables' code page, the totals of a lines table taken from its stored amounts, and the texts
 * for keeping, refusing or losing an invoice. The checks report through ui().message and return
 * false, so a caller only has to stop.
 */
#include "trade/TradeTexts.h"

#include "platform/data/CodePage.h"
#include "platform/data/Dataset.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/UiServices.h"

bool checkStorableText(const QString& caption, const QString& text)
{
    // An empty message means the text can be stored; any other message is shown and the check
    // fails.
    const QString error = unstorableTextMessage(CodePage(), caption, text);
    if (error.isEmpty())
        return true;
    ui().message(error);
    return false;
}

// leftOut skips one row, so the totals come out as if that line were gone: leftOut 2 on a four-row
// table sums rows 0, 1 and 3.
DocumentTotals storedLineTotals(const Dataset& lines, int leftOut)
{
    DocumentTotals t;
    const int name = lines.fieldIndex(QStringLiteral("_naz_tow"));
    const int rate = lines.fieldIndex(QStringLiteral("_st_podat"));
    const int net = lines.fieldIndex(QStringLiteral("_wart_nett"));
    const int vat = lines.fieldIndex(QStringLiteral("_wart_pod"));
    const int gross = lines.fieldIndex(QStringLiteral("_wart_brut"));
    for (int row = 0; row < lines.recordCount(); ++row)
        if (row != leftOut)
            t.addLine(lines.valueAt(row, name), lines.valueAt(row, rate), lines.valueAt(row, net), lines.valueAt(row, vat),
                      lines.valueAt(row, gross));
    return t;
}

bool linesCountable(const Dataset& lines, const QString& refused)
{
    const DocumentTotals totals = storedLineTotals(lines);
    // An incomplete total is only reported here; the caller decides what to refuse from the
    // returned value.
    if (!totals.complete())
        ui().message(totals.refusal(refused));
    return totals.complete();
}

QString keepLeftInvoiceQuestion(const QString& number)
{
    return QStringLiteral("Faktura %1 została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?").arg(number);
}

QString cannotKeepInvoiceMessage(const QStringList& missingCaptions, bool hasLines)
{
    // A missing line takes precedence over missing fields, so missingCaptions is not named when
    // there are no lines.
    if (!hasLines)
        return QStringLiteral("Faktury nie można zapisać: nie ma na niej żadnej pozycji. Dodaj pozycję i naciśnij OK.");
    return QStringLiteral("Faktury nie można zapisać: uzupełnij %1 i naciśnij OK.")
        .arg(missingCaptions.join(QStringLiteral(", ")));
}

QString invoiceNotStoredMessage(const QString& number, int lines)
{
    return QStringLiteral("Faktura %1 nie została zapisana: program przestał działać, zanim zapisał ją w rejestrze "
                          "faktur. Jej pozycje (%2) zostały usunięte; wystaw tę fakturę ponownie.")
        .arg(number)
        .arg(lines);
}
