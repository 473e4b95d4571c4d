/*
 * Reads and writes data.ini through one table of keys that gives each setting's section, key, kind
 * and Settings member. readSettings and writeSettings walk that table in the same order, so the
 * file lists the keys in that order. Passwords pass through the byte scramble and its "%XX"
 * escape, and Booleans through iniBoolText. writeIniInOrder rebuilds the INI object so that the
 * settings come first in their sections while every other key and section is kept. The live
 * settings are one function-local Settings object that liveSettings and setLiveSettings share.
 */
#include "platform/data/Settings.h"

#include "platform/data/IniFile.h"
#include "platform/data/ProgramDir.h"

#include <QList>
#include <algorithm>

namespace {
// Self-inverse: applying it twice gives the byte back.
unsigned char scrambleByte(unsigned char b)
{
    // Lowercase letters move 13 places within a to z: 'a' gives 'n' and 'n' gives 'a', so applying
    // it twice gives the byte back.
    if (b >= 'a' && b <= 'z')
        return static_cast<unsigned char>('a' + (b - 'a' + 13) % 26);
    if (b >= 'A' && b <= 'Z')
        return static_cast<unsigned char>('A' + (b - 'A' + 13) % 26);
    // Digits move 5 places within 0 to 9: '7' gives '2' and '2' gives '7'.
    if (b >= '0' && b <= '9')
        return static_cast<unsigned char>('0' + (b - '0' + 5) % 10);
    // Any byte of 128 or more is returned unchanged, including the UTF-8 bytes of a Polish letter.
    return b;
}

bool isAlnum(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
}  // namespace

// A byte is escaped only when the scramble leaves it outside the letters and digits. For example,
// "a 7" gives "n%202" and "ł" (UTF-8 bytes C5 82) gives "%C5%82". Letters and digits always come
// out as letters and digits, so a '%' in the output always starts an escape.
QString scramblePassword(const QString& password)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (char c : password.toUtf8()) {
        const unsigned char s = scrambleByte(static_cast<unsigned char>(c));
        if (isAlnum(s)) {
            out += static_cast<char>(s);
        } else {
            out += '%';
            out += hex[s >> 4];
            out += hex[s & 0x0F];
        }
    }
    // The output holds only ASCII, so Latin-1 reads it exactly.
    return QString::fromLatin1(out);
}

QString unscramblePassword(const QString& stored)
{
    const QByteArray in = stored.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // A '%' counts as an escape only when two hex digits follow it. A lone '%' or "%G1" is
        // copied as it stands, and the scramble leaves the '%' byte unchanged.
        if (in[i] == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            bytes += in[i];
        }
    }
    // The scramble is undone only after all escapes are decoded, because the escaped bytes are the
    // scrambled bytes.
    for (char& c : bytes)
        c = static_cast<char>(scrambleByte(static_cast<unsigned char>(c)));
    return QString::fromUtf8(bytes);
}

bool iniBoolText(const QString& text, bool def)
{
    if (text.isEmpty())
        return def;
    // Only the first character counts: "1", "10" and "1abc" give true, while "0", "yes" and "true"
    // give false.
    return text.startsWith(QLatin1Char('1'));
}

// Section and key names are compared without case. An old key that an entry also names is dropped
// in favour of the entry's value.
void writeIniInOrder(IniFile& ini, const QList<IniEntry>& entries)
{
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> keys;
    };
    // Every existing key and value is copied first and each section erased, so that rewriting the
    // sections puts them in the new order.
    QList<Section> old;
    for (const QString& s : ini.sections()) {
        Section sec{s, {}};
        for (const QString& k : ini.keys(s))
            sec.keys.append({k, ini.readString(s, k)});
        old.append(sec);
        ini.eraseSection(s);
    }
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // The sections are kept in the order the entries first name them, one per name regardless of
    // case. For example, entries in DC, DS, DC give DC, DS.
    QStringList named;
    for (const IniEntry& e : entries)
        if (std::none_of(named.begin(), named.end(), [&](const QString& n) { return same(n, e.section); }))
            named.append(e.section);
    for (const QString& s : named) {
        for (const IniEntry& e : entries)
            if (same(e.section, s))
                ini.writeString(e.section, e.key, e.value);
        for (const Section& o : old) {
            if (!same(o.name, s))
                continue;
            for (const auto& kv : o.keys) {
                const QString& k = kv.first;
                if (std::none_of(entries.begin(), entries.end(),
                                 [&](const IniEntry& e) { return same(e.section, s) && same(e.key, k); }))
                    ini.writeString(o.name, k, kv.second);
            }
        }
    }
    // Sections that no entry names follow in their old order, with their keys as they were.
    for (const Section& o : old) {
        if (std::any_of(named.begin(), named.end(), [&](const QString& n) { return same(n, o.name); }))
            continue;
        for (const auto& [k, v] : o.keys)
            ini.writeString(o.name, k, v);
    }
}

namespace {
// Text and Password kinds go through textOf. Security and BuiltIn have their own members and never
// use textOf.
enum class Kind { Text, Password, Security, BuiltIn };
struct Key {
    const char* section;
    const char* key;
    Kind kind;
    // A null pointer marks an instrument key, which textOf resolves from the key's name.
    QString Settings::*text;
};
// data.ini in the order the file lists it; read in this order and written so.
const Key kKeys[] = {
    {"DC", "Name", Kind::Text, &Settings::firmName},
    {"DC", "Addres", Kind::Text, &Settings::firmAddress},
    {"DC", "Numer", Kind::Text, &Settings::firmNumber},
    {"DC", "Code", Kind::Text, &Settings::firmPostCode},
    {"DC", "Post", Kind::Text, &Settings::firmPost},
    {"DC", "NIP", Kind::Text, &Settings::nip},
    {"DC", "REGON", Kind::Text, &Settings::regon},
    {"DC", "Bank", Kind::Text, &Settings::bankName},
    {"DC", "NK", Kind::Text, &Settings::bankAccount},
    {"DC", "Mail", Kind::Text, &Settings::mailAddress},
    {"DC", "SMTP", Kind::Text, &Settings::smtpHost},
    {"DC", "PASSWORD", Kind::Password, &Settings::mailPassword},
    {"DC", "Port", Kind::Text, &Settings::smtpPort},
    {"DC", "Szyfrowanie", Kind::Security, nullptr},
    {"DC", "SetSystem", Kind::BuiltIn, nullptr},
    {"DS", "Name", Kind::Text, &Settings::signatureCompany},
    {"DS", "Nazwisko", Kind::Text, &Settings::signaturePerson},
    {"DS", "Phone", Kind::Text, &Settings::signaturePhone},
    {"DS", "Mail", Kind::Text, &Settings::signatureMail},
    {"ME", "Miernik1", Kind::Text, nullptr},
    {"ME", "Miernik2", Kind::Text, nullptr},
    {"ME", "Miernik3", Kind::Text, nullptr},
    {"ME", "Miernik4", Kind::Text, nullptr},
    {"ME", "Miernik5", Kind::Text, nullptr},
    {"REST", "AdobeReader", Kind::Text, &Settings::pdfViewer},
};

// The text member of `s` a key stands for (the instruments by their number).
QString& textOf(Settings& s, const Key& k)
{
    if (k.text)
        return s.*k.text;
    // The eighth character of "MiernikN" is the digit: "Miernik1" gives index 0 and "Miernik5"
    // gives index 4.
    return s.instruments[static_cast<size_t>(k.key[7] - '1')];  // "MiernikN"
}

Settings& live()
{
    // The object is created with the defaults on first use, so liveSettings returns the defaults
    // until setLiveSettings is called.
    static Settings s;
    return s;
}
}  // namespace

QString settingsFilePath() { return programPath(catalogue::settingsFile()); }

Settings readSettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    Settings s;
    for (const Key& k : kKeys) {
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        switch (k.kind) {
        case Kind::Text: textOf(s, k) = ini.readString(section, key); break;
        case Kind::Password: textOf(s, k) = unscramblePassword(ini.readString(section, key)); break;
        // A missing key gives SSL. A stored number outside the choices is kept as it stands.
        case Kind::Security: s.security = ini.readInteger(section, key, kSecuritySsl); break;
        // A missing or empty SetSystem means the built-in account.
        case Kind::BuiltIn: s.builtInAccount = iniBoolText(ini.readString(section, key), true); break;
        }
    }
    return s;
}

void writeSettings(const QString& iniPath, const Settings& s)
{
    // A copy is taken because textOf needs a non-const Settings.
    Settings values = s;
    QList<IniEntry> entries;
    for (const Key& k : kKeys) {
        QString value;
        switch (k.kind) {
        case Kind::Text: value = textOf(values, k); break;
        case Kind::Password: value = scramblePassword(textOf(values, k)); break;
        case Kind::Security: value = QString::number(s.security); break;
        case Kind::BuiltIn: value = s.builtInAccount ? QStringLiteral("1") : QStringLiteral("0"); break;
        }
        // Every key of the table is written on each save, so a file that lacked some keys gains
        // them with their values.
        entries.append({QString::fromLatin1(k.section), QString::fromLatin1(k.key), value});
    }
    IniFile ini(iniPath);
    writeIniInOrder(ini, entries);
    // Nothing reaches the file until this save. The erase and rewrite above change only the
    // object.
    ini.save();
}

const Settings& liveSettings() { return live(); }

void setLiveSettings(const Settings& s) { live() = s; }
