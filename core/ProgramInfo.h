// What the program says about itself: its version and the maker's web page (the about box, the
// mail footer and the X-Mailer header).
#pragma once
#include <QString>

inline QString programVersion() { return QStringLiteral("2.1.0"); }
// "Zelvora v.2.1.0", as the mail names the program.
inline QString programNameAndVersion() { return QStringLiteral("Zelvora v.") + programVersion(); }
inline QString makerAddress() { return QStringLiteral("https://zelvora.pl"); }
