#include "trade/TradeTexts.h"

#include "platform/CodePage.h"
#include "platform/Dataset.h"
#include "platform/FieldCaptions.h"
#include "platform/UiServices.h"

bool checkStorableText(const QString& caption, const QString& text)
{
    const QString error = unstorableTextMessage(CodePage(), caption, text);
    if (error.isEmpty())
        return true;
    ui().message(error);
    return false;
}

DocumentTotals storedLineTotals(const Dataset& lines)
{
    DocumentTotals t;
    const int name = lines.fieldIndex(QStringLiteral("_naz_tow"));
    const int rate = lines.fieldIndex(QStringLiteral("_st_podat"));
    const int net = lines.fieldIndex(QStringLiteral("_wart_nett"));
    const int vat = lines.fieldIndex(QStringLiteral("_wart_pod"));
    const int gross = lines.fieldIndex(QStringLiteral("_wart_brut"));
    for (int row = 0; row < lines.recordCount(); ++row)
        t.addLine(lines.valueAt(row, name), lines.valueAt(row, rate), lines.valueAt(row, net), lines.valueAt(row, vat),
                  lines.valueAt(row, gross));
    return t;
}
