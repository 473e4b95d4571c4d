// What the program sends mail to: one address as the user keeps it in a client's, a
// wholesaler's or an investor's row.
#pragma once
#include <QString>
#include <QStringView>

// True for a line break or another control character (C0, DEL, C1, the Unicode line and
// paragraph separators): none of them may stand in an e-mail address.
bool isAddressControlCharacter(QChar c);
bool hasAddressControlCharacter(QStringView text);

// True when `address` (blanks around it aside) is one address mail may be sent to: no control
// character anywhere, no blank inside, none of < > ( ) [ ] \ , ; : " (they separate or quote
// addresses) and exactly one "@" with text on both sides.
bool isSendableMailAddress(const QString& address);
