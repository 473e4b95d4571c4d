// Rules of the settings file data.ini that need no window: the password scramble and the
// reading of a Boolean. The settings window (Unit16) and the mail sender use them.
#pragma once
#include <QList>
#include <QString>

// The text stored for a password: every UTF-8 byte goes through a fixed self-inverse byte
// transform (letters rotated by 13, digits by 5, any other byte kept), and every resulting
// byte that is not an ASCII letter or digit is written as "%XX". So any password, with
// Polish letters, blanks, ";", "=" or "%" in it, is stored as letters, digits and "%XX" that
// the INI file keeps exactly, and the stored text never equals a non-empty password.
// An empty password gives an empty text.
QString ScramblePassword(const QString& password);
// The password back from its stored text. A malformed "%" sequence is taken as it stands.
QString UnscramblePassword(const QString& stored);

// A Boolean of data.ini: true when the text begins with "1", false for any other non-empty
// text, `def` when empty.
bool IniBoolText(const QString& text, bool def);

class IniFile;
struct IniEntry {
    QString section;
    QString key;
    QString value;
};
// Writes `entries` into `ini` so that the file lists them in this order: their sections in
// the order the entries first name them, each with its entries in order, followed by any
// other keys the section already had; sections the entries do not name follow, unchanged.
// Only the object changes; the caller saves it.
void WriteIniInOrder(IniFile& ini, const QList<IniEntry>& entries);
