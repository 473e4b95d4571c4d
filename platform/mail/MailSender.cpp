/*
 * Sends a document's HTML mail over SMTP and builds the shared pieces of its body.
 * currentMailAccount() picks either the built-in account from the mail account ini file or the
 * user's own account from the settings, and sendHtmlMail() turns an HtmlMail into a MIME message,
 * sends it through smtp::send and reports the result through prompts(), an optional status field
 * of a document row (statusInRow) and an optional status window. mailBodyStart(), a document part
 * and appendMailSignature() together make a whole page: the first opens html, body and the style
 * block, the last closes body and html. The built-in account's footer carries the public IP
 * address, read from a web page through http::get.
 */
#include "platform/mail/MailSender.h"

#include "core/Errors.h"
#include "core/MailAddress.h"
#include "core/ProgramInfo.h"
#include "platform/mail/Curl.h"
#include "platform/data/IniFile.h"
#include "platform/mail/Mime.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/Settings.h"
#include "platform/mail/SendStatusWindow.h"
#include "platform/data/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// The values of the mail account ini file: sections Konto (address, server, port, password) and
// Siec (CA file, IP page).
struct BuiltInFile {
    QString address, host, port, password, caFile, ipPage;
};

QString absoluteInProgramDir(const QString& p)
{
    // An empty path stays empty, so no CA file is set; a relative one such as "ca.pem" is prefixed
    // with programDir().
    if (p.isEmpty() || QDir::isAbsolutePath(p))
        return p;
    return programDir() + p;
}

BuiltInFile readBuiltInFile()
{
    // The file is read anew on every call, so a changed file counts from the next send or
    // signature on.
    const IniFile ini(programPath(catalogue::mailAccountFile()));
    BuiltInFile b;
    b.address = ini.readString(QStringLiteral("Konto"), QStringLiteral("Mail"));
    b.host = ini.readString(QStringLiteral("Konto"), QStringLiteral("SMTP"));
    b.port = ini.readString(QStringLiteral("Konto"), QStringLiteral("Port"), QStringLiteral("465"));
    b.password = unscramblePassword(ini.readString(QStringLiteral("Konto"), QStringLiteral("PASSWORD")));
    b.caFile = absoluteInProgramDir(ini.readString(QStringLiteral("Siec"), QStringLiteral("CA")));
    b.ipPage = ini.readString(QStringLiteral("Siec"), QStringLiteral("IP"), QStringLiteral("http://checkip.dyndns.org/"));
    return b;
}

// Lower case for ASCII letters only, as the address goes out.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

QString messageId(const QString& sender)
{
    const qsizetype at = sender.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? sender.mid(at + 1) : QString();
    static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9.-]"));
    domain.remove(bad);
    if (domain.isEmpty())
        domain = QStringLiteral("zelvora.local");
    return QString::fromLatin1(mime::newBoundary()) + QLatin1Char('.') +
           QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('@') + domain;
}

// Sent and BadRecipient have no text here; sendHtmlMail reports a bad recipient itself and only
// asks for this text after a failed send.
QString failureMessage(MailResult r)
{
    switch (r) {
    case MailResult::LoginFailed: return QStringLiteral("Błąd logowania. Sprawdź ustawienia.");
    case MailResult::AuthFailed: return QStringLiteral("Błąd autoryzacji. Sprawdź ustawienia.");
    case MailResult::DataFailed: return QStringLiteral("Błąd. Sprawdź ustawienia.");
    case MailResult::BadRecipient:
    case MailResult::Sent: break;
    }
    return {};
}

MailResult fromOutcome(smtp::Outcome o)
{
    switch (o) {
    case smtp::Outcome::Sent: return MailResult::Sent;
    case smtp::Outcome::LoginFailed: return MailResult::LoginFailed;
    case smtp::Outcome::AuthFailed: return MailResult::AuthFailed;
    case smtp::Outcome::DataFailed: return MailResult::DataFailed;
    }
    // An outcome outside the four named ones counts as a login failure.
    return MailResult::LoginFailed;
}

QString productLink()
{
    // The address is escaped once and serves both as the link target and as its text.
    const QString url = htmlEscape(makerAddress());
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(url);
}
}  // namespace

bool usesBuiltInAccount() { return liveSettings().builtInAccount; }

// The ini file is read for either account, since the CA file comes from it in both cases. The
// display name and the own account come from the settings file as saved, while the choice of
// account and of security come from liveSettings().
MailAccount currentMailAccount()
{
    MailAccount a;
    const BuiltInFile b = readBuiltInFile();
    a.caFile = b.caFile;
    a.builtIn = usesBuiltInAccount();
    const Settings saved = readSettings(settingsFilePath());
    a.displayName = saved.firmName;
    if (a.builtIn) {
        a.address = b.address;
        a.host = b.host;
        a.port = b.port;
        a.password = b.password;
        // The built-in account always uses implicit TLS, whatever the security setting says.
        a.security = smtp::Security::ImplicitTls;
        return a;
    }
    a.address = saved.mailAddress;
    a.host = saved.smtpHost;
    a.port = saved.smtpPort;
    a.password = saved.mailPassword;
    // kSecurityAuto upgrades with STARTTLS when the server offers it, kSecuritySsl uses implicit
    // TLS, and any other value sends without encryption.
    switch (liveSettings().security) {
    case kSecurityAuto: a.security = smtp::Security::StartTlsWhenOffered; break;
    case kSecuritySsl: a.security = smtp::Security::ImplicitTls; break;
    default: a.security = smtp::Security::None; break;
    }
    return a;
}

// The returned write() keeps a pointer to `table`, so the data set must outlive the status. Each
// call remembers the current row and filter, disables controls so bound grids do not follow the
// move, writes `text` into `field` of `row`, then restores the filter, the row and the controls.
SendStatus statusInRow(Dataset& table, Dataset::Bookmark row, const QString& field, const QString& sending)
{
    SendStatus s;
    s.sending = sending;
    Dataset* ds = &table;
    s.write = [ds, row, field](const QString& text) {
        const Dataset::Bookmark here = ds->bookmark();
        const bool wasFiltered = ds->filtered();
        ds->disableControls();
        try {
            // A row hidden by the filter is looked for again with the filter off; a row missing
            // even then is an error.
            if (!ds->gotoBookmark(row)) {
                ds->setFiltered(false);
                if (!ds->gotoBookmark(row))
                    throw TableError(QStringLiteral("Wiersz dokumentu nie istnieje."));
            }
            ds->edit();
            ds->setValue(field, text);
            ds->post();
        } catch (...) {
            // An edit left pending is cancelled, and the filter and controls are restored before
            // rethrowing, so a failure leaves no unfiltered or frozen data set behind.
            if (ds->state() != Dataset::State::Browse && ds->active())
                ds->cancel();
            ds->setFiltered(wasFiltered);
            ds->enableControls();
            throw;
        }
        ds->setFiltered(wasFiltered);
        // A negative bookmark is not returned to.
        if (here >= 0)
            ds->gotoBookmark(here);
        ds->enableControls();
    };
    return s;
}

MailResult sendHtmlMail(const HtmlMail& mail)
{
    // A recipient that is not one address is the document's fault, not the settings'.
    if (!isSendableMailAddress(mail.recipient)) {
        prompts().message(QStringLiteral("Brak adresu e-mail lub jest niepoprawny."));
        return MailResult::BadRecipient;
    }
    const MailAccount account = currentMailAccount();
    // The trimmed, lower-cased address serves both as the To header and as the SMTP envelope
    // recipient.
    const QString to = asciiLower(mail.recipient.trimmed());

    mime::Message m;
    m.fromName = account.displayName;
    m.fromAddress = account.address;
    m.to = to;
    m.subject = account.builtIn ? mail.subject + builtInSubjectSuffix() : mail.subject;
    m.date = QDateTime::currentDateTime();
    m.messageId = messageId(account.address);
    m.mailer = programNameAndVersion();
    m.html = mail.bodyLines.join(QLatin1Char('\n'));
    m.boundary = mime::newBoundary();
    if (!mail.attachmentPath.isEmpty()) {
        QFile f(mail.attachmentPath);
        // An unreadable attachment throws before any status is written or any connection made.
        if (!f.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Nie można odczytać pliku: %1").arg(QDir::toNativeSeparators(mail.attachmentPath)));
        const QString name = mail.attachmentName.isEmpty() ? QFileInfo(mail.attachmentPath).fileName() : mail.attachmentName;
        m.attachment = mime::Attachment{name, f.readAll()};
    }
    const QByteArray message = mime::build(m);

    const smtp::Account smtpAccount{account.host, account.port, account.address, account.password, account.security};
    smtp::Options options;
    options.caFile = account.caFile;

    const SendStatus& status = mail.status;
    // A status without a write function just skips the row updates.
    auto write = [&](const QString& text) {
        if (status.write)
            status.write(text);
    };
    SendStatusWindow* const window = status.statusWindow ? sendStatusWindow() : nullptr;
    MailResult result = MailResult::LoginFailed;
    try {
        write(status.sending);
        if (window)
            window->start(status.sending);
        // Lets the status text and window repaint before smtp::send blocks.
        QCoreApplication::processEvents();
        result = fromOutcome(smtp::send(smtpAccount, account.address, to, message, options).outcome);
        if (result == MailResult::Sent) {
            write(status.sent);
            if (window)
                window->setStatus(status.sent);
        } else {
            // On a failed send the window gets no failure text; it is only finished below.
            write(status.failed);
        }
    } catch (...) {
        // An error from writing the failure status is swallowed so that the send's own exception
        // is the one rethrown; no message box is shown in this case.
        try {
            write(status.failed);
        } catch (...) {
        }
        if (window)
            window->finish();
        throw;
    }
    if (result == MailResult::Sent) {
        // An empty success message means success is shown only through the status.
        if (!mail.successMessage.isEmpty())
            prompts().message(mail.successMessage);
    } else {
        prompts().message(failureMessage(result));
    }
    if (window)
        window->finish();
    return result;
}

QString builtInSubjectSuffix() { return QStringLiteral(" [Nie odpowiadaj bezpośrednio na tego maila]"); }

// toHtmlEscaped covers &, <, > and "; the apostrophe is added so values can also stand in
// single-quoted attributes: "O'Neil & Co" becomes "O&#39;Neil &amp; Co".
QString htmlEscape(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;")); }

// Opens html and body and defines the styled-table class that buildMailDocumentPart uses; nothing
// is closed here, appendMailSignature closes body and html.
QStringList mailBodyStart()
{
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<body>"),
        QStringLiteral("<style>"),
        QStringLiteral(".styled-table { border-collapse: collapse; margin: 25px 0; font-size: 0.9em; font-family: "
                       "sans-serif; min-width: 400px; box-shadow: 0 0 20px rgba(0, 0, 0, 0.15); }"),
        QStringLiteral(".styled-table thead tr { background-color: #000080; color: #ffffff; text-align: left; }"),
        QStringLiteral(".styled-table th, .styled-table td { padding: 12px 15px; }"),
        QStringLiteral(".styled-table tbody tr { border-bottom: 1px solid #dddddd; } .styled-table tbody "
                       "tr:nth-of-type(even) { background-color: #f3f3f3; } .styled-table tbody tr:last-of-type { "
                       "border-bottom: 2px solid #000080; }"),
        QStringLiteral(".styled-table tbody tr.active-row { font-weight: bold; color: #000080; }"),
        QStringLiteral("</style>"),
    };
}

void appendMailSignature(QStringList& lines)
{
    const Settings& settings = liveSettings();
    // Every signature field is escaped before it goes into the lines; the phone appears both in
    // the tel: link and as its text.
    const QString company = htmlEscape(settings.signatureCompany);
    const QString person = htmlEscape(settings.signaturePerson);
    const QString phone = htmlEscape(settings.signaturePhone);
    const QString address = htmlEscape(settings.signatureMail);
    lines << QStringLiteral("<table  data-mysignature-date=\"2019-11-27T18:59:08.917Z\" data-mysignature-is-paid=\"0\" "
                            "cellspacing=\"0\" width=\"1000\" cellpadding=\"0\" border=\"0\">")
          << QStringLiteral("<tr>")
          << QStringLiteral("<td style=\"border-left:2px solid;vertical-align: top;border-color:#003399;padding:0 0 0 "
                            "9px;\" valign=\"top\">")
          << QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" style=\"line-height: "
                            "1.4;font-family:Verdana, Geneva, sans-serif;font-size:85%;color: #000001;\">");
    lines << QStringLiteral("<tr>") << QStringLiteral("<td>")
          << QStringLiteral("<span style=\"font: 1.2em Verdana, Geneva, sans-serif;color:#003399;\">")
          << QStringLiteral("<b>") + company + QStringLiteral("</b>") << QStringLiteral("</span>")
          << QStringLiteral("<span style=\"font-family:Verdana, Geneva, sans-serif;color: #000001;\">")
          << QStringLiteral("&nbsp;") << QStringLiteral("&nbsp;") << QStringLiteral("</span>") << QStringLiteral("</td>")
          << QStringLiteral("</tr>");
    lines << QStringLiteral("<tr>") << QStringLiteral("<td style=\"padding: 5px 0;\">")
          << QStringLiteral("<div style=\"font-family:Verdana, Geneva, sans-serif;color: #000001;\">") + person +
                 QStringLiteral("</div>")
          << QStringLiteral("</td>") << QStringLiteral("</tr>");
    lines << QStringLiteral("<tr>") << QStringLiteral("<td>")
          << QStringLiteral("<span style=\"font-family:Verdana, Geneva, sans-serif;color:#003399;\">Tel:&nbsp;</span>")
          << QStringLiteral("<span>")
          << QStringLiteral("<a style=\"font-family:Verdana, Geneva, sans-serif;color:#000001;\" href=\"tel:") + phone +
                 QStringLiteral("\">") + phone + QStringLiteral("</a>")
          << QStringLiteral("</span>") << QStringLiteral("</td>") << QStringLiteral("</tr>");
    lines << QStringLiteral("<tr>") << QStringLiteral("<td>")
          << QStringLiteral("<span style=\"font-family:Verdana, Geneva, sans-serif;color:#003399;\">e-mail:&nbsp;</span>")
          << QStringLiteral("<span>")
          << QStringLiteral("<a href=\"mailto:") + address +
                 QStringLiteral("\" style=\"font-family:Verdana, Geneva, sans-serif;color:#000001;\" target=\"_blank\">") +
                 address + QStringLiteral("</a>")
          << QStringLiteral("</span>") << QStringLiteral("</td>") << QStringLiteral("</tr>");
    lines << QStringLiteral("</table>") << QStringLiteral("</td>") << QStringLiteral("</tr>") << QStringLiteral("</table>");
    if (usesBuiltInAccount()) {
        // The address is looked up only when there is a built-in account to send through.
        const QString ip = readBuiltInFile().host.isEmpty() ? QString() : publicIpAddress();
        lines << QStringLiteral("<footer><span style=\"font-size: x-small; color: gray\">Nie odpowiadaj bezpośrednio na "
                                "tego maila, tylko na adres zamieszczony w jego sygnaturce. Niniejsza wiadomość została "
                                "wygenerowana z programu Zelvora v.2.1.0. ") +
                     productLink() + QStringLiteral(" i wysłana z adresu ip ") + htmlEscape(ip) +
                     QStringLiteral("</span></footer>");
    } else {
        lines << QStringLiteral("<footer><span style=\"font-size: x-small; color: gray\">Niniejsza wiadomość została "
                                "wygenerowana z programu Zelvora v.2.1.0. ") +
                     productLink() + QStringLiteral("</span></footer>");
    }
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}

QString parsePublicIpReply(int status, const QByteArray& body)
{
    // Only the first line of a 200 reply is read; the text after the marker, cut at the first '<'
    // and trimmed, must be a dotted IPv4 address with parts 0 to 255 and no leading zeros.
    if (status != 200 || body.isEmpty())
        return {};
    QString line = QString::fromUtf8(body.left(body.indexOf('\n') < 0 ? body.size() : body.indexOf('\n')));
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    static const QString marker = QStringLiteral("Current IP Address:");
    const qsizetype at = line.indexOf(marker);
    QString s = at < 0 ? QString() : line.mid(at + marker.size()).trimmed();
    const qsizetype lt = s.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        s = s.left(lt);
    s = s.trimmed();
    static const QRegularExpression ipv4(
        QStringLiteral("^(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    return ipv4.match(s).hasMatch() ? s : QString();
}

// Read from the ini file on each call, like the rest of the built-in account.
QString publicIpPage() { return readBuiltInFile().ipPage; }

QString publicIpAddress()
{
    const http::Reply r = http::get(publicIpPage(), 5);
    // A failed request, a status other than 200 or an unexpected page all give an empty string.
    return r.ok ? parsePublicIpReply(r.status, r.body) : QString();
}
