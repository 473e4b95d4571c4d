/*
 * CR LF is replaced first, so the pair gives one blank, not two.
 */
#include "core/OneLineText.h"

QString oneLineText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
