#include "trade/TradeTexts.h"

#include "platform/Cp1250.h"
#include "platform/UiServices.h"

bool checkStorableText(const QString& caption, const QString& text)
{
    QChar bad;
    if (cp1250::encode(text, &bad))
        return true;
    // A character outside the BMP shows whole.
    QString shown(bad);
    const qsizetype at = text.indexOf(bad);
    if (bad.isHighSurrogate() && at >= 0 && at + 1 < text.size())
        shown = text.mid(at, 2);
    ui().message(QStringLiteral("Pole „%1” zawiera znak „%2”, którego nie można zapisać. Usuń go lub zamień.")
                     .arg(caption, shown));
    return false;
}
