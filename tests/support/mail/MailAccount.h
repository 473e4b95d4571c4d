// The program's own mail account (data.ini and the live settings) pointed at a local test server.
#pragma once
#include "platform/data/Settings.h"
#include "support/mail/LocalServers.h"

#include <QString>

namespace testmail {

inline const QString kUser = QStringLiteral("konto@firma.test");
inline const QString kPassword = QStringLiteral("tajne;=ł");

// Firm "ZAKŁAD ISKRA", sender kUser with kPassword, no encryption, on `server`; written to
// data.ini and made the live settings.
inline void useLocalServer(const LocalSmtpServer& server)
{
    Settings s;
    s.firmName = "ZAKŁAD ISKRA";
    s.mailAddress = kUser;
    s.smtpHost = "127.0.0.1";
    s.smtpPort = server.portText();
    s.mailPassword = kPassword;
    s.security = kSecurityNone;
    s.builtInAccount = false;
    writeSettings(settingsFilePath(), s);
    setLiveSettings(s);
}

}  // namespace testmail
