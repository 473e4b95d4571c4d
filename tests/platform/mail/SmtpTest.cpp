/*
 * Runs smtp::send against a local SMTP server in each security mode and login mechanism. Each
 * failure must be reported as the outcome of the step where it happened, and bad hosts and
 * addresses must deliver nothing. http::get is checked against a local HTTP server. message()
 * builds a fresh MIME message, account() the login for a given server, and trusting() options that
 * accept the test certificate.
 */
#include "platform/mail/Curl.h"
#include "platform/mail/Mime.h"
#include "platform/mail/Smtp.h"
#include "support/mail/LocalServers.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
using Mode = LocalSmtpServer::Mode;

QByteArray message(const QString& html)
{
    mime::Message m;
    m.fromName = QStringLiteral("FIRMA");
    m.fromAddress = QStringLiteral("konto@firma.test");
    m.to = QStringLiteral("odbiorca@klient.test");
    m.subject = QStringLiteral("Próba");
    // The date and boundary change with each call; the tests look only at the parsed parts.
    m.date = QDateTime::currentDateTime();
    m.html = html;
    m.boundary = mime::newBoundary();
    return mime::build(m);
}

// The default password holds a semicolon, an equals sign, a space and a non-ASCII letter. Every
// mechanism in the cases below must carry it intact for the server to accept the login.
smtp::Account account(const LocalSmtpServer& s, smtp::Security sec, const QString& password = QStringLiteral("Tajne;=hasło 1"))
{
    return smtp::Account{QStringLiteral("127.0.0.1"), s.portText(), QStringLiteral("konto@firma.test"), password, sec};
}

smtp::Options trusting()
{
    smtp::Options o;
    // Pointing the CA file at the test certificate lets TLS to the local server pass verification.
    // The default Options do not, which the untrusted-certificate case relies on.
    o.caFile = testCertificate().cert;
    return o;
}

const QString kPassword = QStringLiteral("Tajne;=hasło 1");
}  // namespace

TEST(Smtp, SecurityModesAndMechanismsDeliver)
{
    struct Case {
        const char* name;
        Mode server;
        QString mechanisms;
        smtp::Security security;
        bool tls;
    };
    // The tls column is what the server reports for the session. StartTlsWhenOffered upgrades
    // against the StartTls server and stays plain against the plain one.
    const std::vector<Case> cases = {
        {"plain PLAIN", Mode::Plain, QStringLiteral("PLAIN"), smtp::Security::None, false},
        {"plain LOGIN", Mode::Plain, QStringLiteral("LOGIN"), smtp::Security::None, false},
        {"plain CRAM-MD5", Mode::Plain, QStringLiteral("CRAM-MD5"), smtp::Security::None, false},
        {"auto, offered", Mode::StartTls, {}, smtp::Security::StartTlsWhenOffered, true},
        {"auto, not offered", Mode::Plain, {}, smtp::Security::StartTlsWhenOffered, false},
        {"implicit", Mode::ImplicitTls, {}, smtp::Security::ImplicitTls, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSmtpServer server({.mode = c.server, .user = QStringLiteral("konto@firma.test"), .password = kPassword, .mechanisms = c.mechanisms});
        // The html holds non-ASCII letters and lines made only of dots.
        const QString html = QStringLiteral("<p>Zażółć</p>\n.\n..\n<p>koniec</p>");
        const smtp::Result r = smtp::send(account(server, c.security), QStringLiteral("konto@firma.test"),
                                          QStringLiteral("odbiorca@klient.test"), message(html), trusting());
        EXPECT_EQ(r.outcome, smtp::Outcome::Sent) << r.curlCode;
        ASSERT_EQ(server.messageCount(), 1);
        const QJsonObject m = server.message();
        EXPECT_EQ(m["tls"].toBool(), c.tls);
        EXPECT_TRUE(m["authenticated"].toBool());
        EXPECT_EQ(m["mail_from"].toString(), QStringLiteral("konto@firma.test"));
        EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray{QStringLiteral("odbiorca@klient.test")});
        // Lines of dots survive the transfer (curl stuffs them, the server unstuffs).
        const QString text = m["message"]["parts"][1]["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(text, html);
    }
}

TEST(Smtp, FailuresAreToldByTheStepThatFailed)
{
    struct Case {
        const char* name;
        LocalSmtpServer::Config server;
        smtp::Security security;
        QString password;
        bool trustCert;
        smtp::Outcome want;
    };
    const QString user = QStringLiteral("konto@firma.test");
    // Wrong credentials and a missing AUTH offer give AuthFailed, and a refused DATA gives
    // DataFailed. Anything that stops the connection or TLS handshake, such as TLS to a plain
    // server or an unverified certificate, gives LoginFailed.
    const std::vector<Case> cases = {
        {"wrong password", {.mode = Mode::Plain, .user = user, .password = kPassword}, smtp::Security::None, QStringLiteral("zle"), true,
         smtp::Outcome::AuthFailed},
        {"wrong password over TLS", {.mode = Mode::ImplicitTls, .user = user, .password = kPassword}, smtp::Security::ImplicitTls,
         QStringLiteral("zle"), true, smtp::Outcome::AuthFailed},
        {"no AUTH offered", {.mode = Mode::Plain, .user = user, .password = kPassword, .noAuth = true}, smtp::Security::None, kPassword, true,
         smtp::Outcome::AuthFailed},
        {"data refused", {.mode = Mode::Plain, .user = user, .password = kPassword, .refuseData = true}, smtp::Security::None, kPassword, true,
         smtp::Outcome::DataFailed},
        {"TLS against a plain server", {.mode = Mode::Plain, .user = user, .password = kPassword}, smtp::Security::ImplicitTls, kPassword, true,
         smtp::Outcome::LoginFailed},
        {"untrusted certificate", {.mode = Mode::ImplicitTls, .user = user, .password = kPassword}, smtp::Security::ImplicitTls, kPassword, false,
         smtp::Outcome::LoginFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSmtpServer server(c.server);
        const smtp::Result r = smtp::send(account(server, c.security, c.password), user,
                                          QStringLiteral("odbiorca@klient.test"), message(QStringLiteral("x")),
                                          c.trustCert ? trusting() : smtp::Options{});
        EXPECT_EQ(r.outcome, c.want) << r.curlCode;
        EXPECT_EQ(server.messageCount(), 0);
        // An account that was not let in never gets as far as naming a sender.
        if (c.want != smtp::Outcome::DataFailed) {
            EXPECT_EQ(server.mailCommandCount(), 0);
        }
    }
}

TEST(Smtp, NothingListeningOrABadHostIsALoginFailure)
{
    // closedLocalPort() gives a port with nothing listening, so the connection itself fails; no
    // user or password is given.
    smtp::Account a{QStringLiteral("127.0.0.1"), QString::number(closedLocalPort()), QString(), QString(),
                    smtp::Security::None};
    EXPECT_EQ(smtp::send(a, QStringLiteral("a@b.test"), QStringLiteral("c@d.test"), "x\r\n").outcome,
              smtp::Outcome::LoginFailed);
    // An empty host and hosts holding a space, a slash or an at sign are each reported as
    // LoginFailed rather than as an outcome of their own.
    for (const char* host : {"", "bad host", "h/x", "h@x"}) {
        a.host = QString::fromLatin1(host);
        EXPECT_EQ(smtp::send(a, QStringLiteral("a@b.test"), QStringLiteral("c@d.test"), "x\r\n").outcome,
                  smtp::Outcome::LoginFailed)
            << host;
    }
}

TEST(Smtp, AnAddressThatCouldCarryACommandIsRefusedBeforeConnecting)
{
    LocalSmtpServer server({.mode = Mode::Plain});
    smtp::Account a{QStringLiteral("127.0.0.1"), server.portText(), QString(), QString(), smtp::Security::None};
    // The recipient carries a CRLF and a second RCPT command. send refuses it as DataFailed, and
    // the server receives no message.
    EXPECT_EQ(smtp::send(a, QStringLiteral("a@b.test"), QStringLiteral("c@d.test>\r\nRCPT TO:<e@f.test"), "x\r\n").outcome,
              smtp::Outcome::DataFailed);
    EXPECT_EQ(server.messageCount(), 0);
}

TEST(Http, GetReadsStatusAndBodyFromALocalServer)
{
    LocalHttpServer server(200, QStringLiteral("<html><body>Current IP Address: 203.0.113.7</body></html>"));
    // ok covers the transfer; status and body come from the server's answer.
    const http::Reply r = http::get(server.url());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("<html><body>Current IP Address: 203.0.113.7</body></html>"));
    // A port with nothing listening and a file URL both give a reply that is not ok.
    EXPECT_FALSE(http::get(QStringLiteral("http://127.0.0.1:%1/").arg(closedLocalPort())).ok);
    EXPECT_FALSE(http::get(QStringLiteral("file:///etc/passwd")).ok);
}
