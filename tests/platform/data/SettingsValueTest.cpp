/*
 * Checks readSettings and writeSettings on data.ini in a ProgramFolder. A missing file yields a
 * default Settings and is not created. A full write reads back equal, keeps keys it does not own,
 * and does not leave the password's text readable in the file. The DC entries SetSystem and
 * Szyfrowanie map to builtInAccount and security as a case table sets out.
 */
#include "platform/data/IniFile.h"
#include "platform/data/Settings.h"
#include "support/data/TestFiles.h"

#include <QFile>

namespace {
// Every setting different, with text that INI files and the scramble must carry whole.
Settings hostileSettings()
{
    Settings s;
    int i = 0;
    // Appends a rising counter, so firmName ends in 1, firmAddress in 2 and so on; two fields
    // swapped on read would break the equality check.
    auto next = [&i](const char* base) { return QString::fromUtf8(base) + QString::number(++i); };
    s.firmName = next("FIRMA <<< ĄĘ ");
    s.firmAddress = next("ul. Długa; 5=");
    s.firmNumber = next("12/3#");
    s.firmPostCode = next("00-950 ");
    s.firmPost = next("[WARSZAWA]");
    s.nip = next("123-456 ");
    s.regon = next("%41%");
    s.bankName = next("Bank \"Ś\" ");
    s.bankAccount = next("PL 61 1090 ");
    s.mailAddress = next("konto@firma.test");
    s.smtpHost = next("smtp.firma.test");
    // The password mixes blanks, INI signs, a "<<<" mark and a character outside the Basic
    // Multilingual Plane.
    s.mailPassword = next(" Zażółć;=gęślą%41 <<<X 😀");
    s.smtpPort = next("587");
    s.security = kSecurityAuto;
    s.builtInAccount = false;
    s.signatureCompany = next("Firma <Iskra> & Syn");
    s.signaturePerson = next("Jan Nowak, elektryk");
    s.signaturePhone = next("600100200");
    s.signatureMail = next("biuro@iskra.test");
    for (QString& m : s.instruments)
        m = next("Miernik MIC-10 nr ");
    s.pdfViewer = next("C:\\Program Files\\Viewer\\viewer.exe");
    return s;
}
}  // namespace

TEST(SettingsValue, MissingFileGivesTheDefaults)
{
    ProgramFolder folder;
    const Settings s = readSettings(folder.path("data.ini"));
    // The default-constructed Settings has builtInAccount true and security kSecuritySsl, as
    // checked next.
    EXPECT_EQ(s, Settings{});
    EXPECT_TRUE(s.builtInAccount);
    EXPECT_EQ(s.security, kSecuritySsl);
    EXPECT_TRUE(s.firmName.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.path("data.ini")));
    EXPECT_EQ(settingsFilePath(), folder.path("data.ini"));
}

TEST(SettingsValue, WriteThenReadGivesTheSameValueAndKeepsOtherKeys)
{
    ProgramFolder folder;
    const QString file = folder.path("data.ini");
    {
        IniFile ini(file);
        ini.writeString("OTHER", "Keep", "tak");
        ini.writeString("DC", "Extra", "zostaje");
        ini.writeString("DC", "Name", "STARA");
        // Existing keys: OTHER/Keep and an unknown DC key must stay, while the old Name is
        // replaced.
        ini.save();
    }
    const Settings s = hostileSettings();
    writeSettings(file, s);
    EXPECT_EQ(readSettings(file), s);
    const IniFile ini(file);
    EXPECT_EQ(ini.readString("OTHER", "Keep"), "tak");
    EXPECT_EQ(ini.readString("DC", "Extra"), "zostaje");
    // OTHER was written first, yet the expected order puts the settings' own sections before it.
    EXPECT_EQ(ini.sections(), QStringList({"DC", "DS", "ME", "REST", "OTHER"}));
    // builtInAccount false is stored as SetSystem "0", and kSecurityAuto as Szyfrowanie "0".
    EXPECT_EQ(ini.readString("DC", "SetSystem"), "0");
    EXPECT_EQ(ini.readString("DC", "Szyfrowanie"), "0");
    // The password text must not appear in the raw bytes.
    EXPECT_FALSE(QString::fromUtf8(fileBytes(file)).contains(QStringLiteral("Zażółć")));
}

TEST(SettingsValue, StoredChoicesReadAsTheFileRuleSays)
{
    struct Case {
        const char* setSystem;
        const char* security;
        bool builtIn;
        int choice;
    };
    // SetSystem "" gives true, as do "1" and "10", while "0" and "tak" give false. A numeric
    // Szyfrowanie is kept even outside the named choices (7), while empty or "x" falls back to
    // kSecuritySsl.
    const Case cases[] = {
        {"", "", true, kSecuritySsl},  {"1", "0", true, kSecurityAuto}, {"0", "2", false, kSecurityNone},
        {"10", "x", true, kSecuritySsl}, {"tak", "7", false, 7},
    };
    ProgramFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setSystem);
        IniFile ini(folder.path("data.ini"));
        ini.writeString("DC", "SetSystem", c.setSystem);
        ini.writeString("DC", "Szyfrowanie", c.security);
        ini.save();
        const Settings s = readSettings(folder.path("data.ini"));
        EXPECT_EQ(s.builtInAccount, c.builtIn);
        EXPECT_EQ(s.security, c.choice);
    }
}
