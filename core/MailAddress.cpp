/*
 * Validates a stored text as one sendable address: control characters are sought in the untrimmed
 * text, then the trimmed text is checked.
 */
#include "core/MailAddress.h"

bool isAddressControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

bool hasAddressControlCharacter(QStringView text)
{
    for (QChar c : text)
        if (isAddressControlCharacter(c))
            return true;
    return false;
}

bool isSendableMailAddress(const QString& address)
{
    // Checked before trimming: a line break at an end is refused too.
    if (hasAddressControlCharacter(address))
        return false;
    const QString a = address.trimmed();
    for (QChar c : a)
        if (c.isSpace() || QStringView(u"<>()[]\\,;:\"").contains(c))
            return false;
    const qsizetype at = a.indexOf(QLatin1Char('@'));
    // "a@b" passes; "@b", "a@" and "a@b@c" fail.
    return at > 0 && at == a.lastIndexOf(QLatin1Char('@')) && at < a.size() - 1;
}
