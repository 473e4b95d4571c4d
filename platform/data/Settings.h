// The program's settings as a value: data.ini beside the program, read into `Settings` and
// written from it, with the password scramble and the Boolean rule of the file.
//
// Two copies matter. The saved settings are what data.ini holds (written only by the settings
// window's OK). The live settings are what the settings window shows: loaded from the file at
// start-up, changed by every edit in the window, saved or not, kept until the program ends
// (Anuluj does not bring back the saved ones). Other windows read the live settings; the mail
// sender reads the account's name and values from the file at every send and the account
// choice, security and signature from the live settings.
#pragma once
#include <QList>
#include <QString>
#include <array>

// Security choices of the own mail account (item indexes as stored in [DC] Szyfrowanie).
enum MailSecurityChoice { kSecurityAuto = 0, kSecuritySsl = 1, kSecurityNone = 2 };

struct Settings {
    // [DC] the firm.
    QString firmName;      // Name: also the display name of sent mail
    QString firmAddress;   // Addres
    QString firmNumber;    // Numer: the number beside the address
    QString firmPostCode;  // Code
    QString firmPost;      // Post
    QString nip;           // NIP
    QString regon;         // REGON
    QString bankName;      // Bank
    QString bankAccount;   // NK
    // [DC] the own mail account.
    QString mailAddress;   // Mail: sender address and SMTP user
    QString smtpHost;      // SMTP
    QString mailPassword;  // PASSWORD, as typed (the file holds it scrambled)
    QString smtpPort;      // Port, as text
    int security = kSecuritySsl;  // Szyfrowanie: a MailSecurityChoice; any other value is no choice
    bool builtInAccount = true;   // SetSystem: mail through the program's built-in account
    // [DS] the mail signature.
    QString signatureCompany;  // Name
    QString signaturePerson;   // Nazwisko
    QString signaturePhone;    // Phone
    QString signatureMail;     // Mail
    // [ME] Miernik1..Miernik5: the measuring instruments.
    std::array<QString, 5> instruments;
    // [REST] AdobeReader: the PDF viewer that shows the firm documents.
    QString pdfViewer;

    bool operator==(const Settings&) const = default;
};

// data.ini in the program folder.
QString settingsFilePath();

// The settings of the file `iniPath`; a missing file or key gives the defaults (empty texts,
// security "SSL", the built-in account). A file the INI layer refuses throws FileError.
Settings readSettings(const QString& iniPath);
// Writes every key of `s` into `iniPath` in the file's order ([DC] Name .. SetSystem, [DS],
// [ME], [REST]); keys and sections of the file that are not settings stay. Throws FileError;
// the file is then unchanged.
void writeSettings(const QString& iniPath, const Settings& s);

// The live settings (see above). Before the settings window loads them: the defaults.
const Settings& liveSettings();
void setLiveSettings(const Settings& s);

// The text stored for a password: every UTF-8 byte goes through a fixed self-inverse byte
// transform (letters rotated by 13, digits by 5, any other byte kept), and every resulting
// byte that is not an ASCII letter or digit is written as "%XX". So any password, with
// Polish letters, blanks, ";", "=" or "%" in it, is stored as letters, digits and "%XX" that
// the INI file keeps exactly, and the stored text never equals a non-empty password.
// An empty password gives an empty text.
QString scramblePassword(const QString& password);
// The password back from its stored text. A malformed "%" sequence is taken as it stands.
QString unscramblePassword(const QString& stored);

// A Boolean of data.ini: true when the text begins with "1", false for any other non-empty
// text, `def` when empty.
bool iniBoolText(const QString& text, bool def);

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
void writeIniInOrder(IniFile& ini, const QList<IniEntry>& entries);
