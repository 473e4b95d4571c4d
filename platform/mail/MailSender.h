// The one e-mail sender of the program and the skeleton every mail body shares.
//
// A sender builds its body lines (mailBodyStart(), its own heading and table with every field
// text through htmlEscape(), then appendMailSignature()) and hands them to sendHtmlMail()
// together with the subject, the recipient, an optional attachment and where the send status
// is kept. The account is chosen at every send: the built-in account when the live settings'
// "Użyj ustawień programu" is ticked, otherwise the own account as data.ini holds it with the
// live security choice (platform/data/Settings.h). The display name is data.ini's firm name; the
// signature comes from the live settings.
//
// The built-in account is not part of the program: it is read at every send from the file
// "poczta.ini" beside the program:
//   [Konto]  Mail=<address, also the SMTP user>  SMTP=<host>  Port=<default 465>
//            PASSWORD=<the password as scramblePassword() writes it>
//   [Siec]   CA=<PEM certificates to trust instead of the system's; optional, may be relative
//            to the program folder>  IP=<public-address page; default http://checkip.dyndns.org/>
// With no such file or no host in it, a send through the built-in account fails with
// "Błąd logowania. Sprawdź ustawienia." and the footer names no address (nothing is looked up).
// The CA setting applies to the own account as well.
#pragma once
#include "platform/data/Dataset.h"
#include "platform/mail/Smtp.h"

#include <QString>
#include <QStringList>
#include <functional>

// Where a send writes its progress: the sending text before connecting, then the sent or the
// failed text. After any failure (refusal, lost connection, or an error thrown on the way)
// the failed text is written, so the sending text never stays.
struct SendStatus {
    std::function<void(const QString&)> write;  // stores the text (and posts it)
    QString sending;
    QString sent = QStringLiteral("Wysłane");
    QString failed = QStringLiteral("Nie wysłane");
    // Also shows the progress in the program's send-status window (sendStatusDialog, see
    // platform/mail/SendStatusWindow.h): shown with the sending text
    // and "Zamknij" disabled, the sent text on success (the failed text is not shown there),
    // "Zamknij" enabled again at the end.
    bool statusWindow = false;
};

// A status kept in `field` of the table row `row` (a bookmark of `table`). Each write finds
// that row again whatever row the table was moved to meanwhile, even when a filter hides it,
// writes and posts, and leaves the table's current row where it was.
SendStatus statusInRow(Dataset& table, Dataset::Bookmark row, const QString& field, const QString& sending);

struct HtmlMail {
    QString subject;  // the built-in account appends builtInSubjectSuffix()
    QString recipient;  // sent to in lower case
    QStringList bodyLines;
    QString attachmentPath;  // empty: none
    QString attachmentName;  // the name the receiver sees; empty: the file's own name
    SendStatus status;
    QString successMessage;  // empty: none
};

enum class MailResult { Sent, LoginFailed, AuthFailed, DataFailed, BadRecipient };

// Sends the mail and reports the result to the user. A recipient that is not one sendable
// address (isSendableMailAddress) is refused first with "Brak adresu e-mail lub jest
// niepoprawny." (nothing connects, no status is written). Otherwise: the success message, or one of
// "Błąd logowania. Sprawdź ustawienia." (connection, TLS, greeting, EHLO, STARTTLS),
// "Błąd autoryzacji. Sprawdź ustawienia." (the account was not authenticated) and
// "Błąd. Sprawdź ustawienia." (sender, recipient or message refused). The server's reasons
// are not shown. Lets pending window messages run once, right after the sending text.
MailResult sendHtmlMail(const HtmlMail& mail);

// The account of the next send, as sendHtmlMail() uses it.
struct MailAccount {
    bool builtIn = true;
    QString displayName;  // [DC] Name of data.ini
    QString address;      // sender address and SMTP user
    QString host;
    QString port;
    QString password;
    smtp::Security security = smtp::Security::ImplicitTls;
    QString caFile;
};
MailAccount currentMailAccount();
// True when the built-in account is chosen in the settings.
bool usesBuiltInAccount();

QString builtInSubjectSuffix();  // " [Nie odpowiadaj bezpośrednio na tego maila]"
// Text for HTML: & < > " and ' as entities.
QString htmlEscape(const QString& text);
// "<html>", "<body>" and the style block of the table class "styled-table".
QStringList mailBodyStart();
// Appends the signature table (from the settings' signature fields), the footer and the
// closing tags.
void appendMailSignature(QStringList& lines);

// The public address in a reply of the public-address page: the first line's text after
// "Current IP Address:" up to "<", when the status is 200 and it is a dotted IPv4 address;
// otherwise empty.
QString parsePublicIpReply(int status, const QByteArray& body);
// The public-address page of poczta.ini.
QString publicIpPage();
// The computer's public IPv4 address as that page gives it; empty on any failure (the lookup
// never fails a send).
QString publicIpAddress();
