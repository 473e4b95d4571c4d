// SMTP transport over libcurl: one message to one recipient, with the outcome told by the
// step of the dialogue that failed. Blocks until the transfer ends; every step is bounded by
// the timeouts. Nothing is logged, least of all the password.
#pragma once
#include <QByteArray>
#include <QString>

namespace smtp {

enum class Security {
    StartTlsWhenOffered,  // plain connection, STARTTLS when the server offers it, else stays plain
    ImplicitTls,          // TLS from the first byte (smtps)
    None,                 // plain all the way
};

struct Account {
    QString host;  // name or IPv4 address; anything else is refused as a login failure
    QString port;  // decimal text, 1..65535
    QString user;  // also the sender address
    QString password;
    Security security = Security::ImplicitTls;
};

struct Options {
    QString caFile;  // PEM certificates to trust instead of the system's; empty: the system's
    int connectTimeoutSec = 20;
    int responseTimeoutSec = 60;  // each reply of the server
    int stallTimeoutSec = 60;     // the transfer below 1 byte/s for this long ends it
    QString heloName;             // the EHLO/HELO name; empty: this machine's name
};

enum class Outcome {
    Sent,         // the server accepted the message data
    LoginFailed,  // connection, TLS, greeting, EHLO/HELO or STARTTLS failed
    AuthFailed,   // user or password set and no authentication succeeded (refused, or none offered)
    DataFailed,   // MAIL FROM, RCPT TO or the message data refused, or the link failed meanwhile
};

struct Result {
    Outcome outcome = Outcome::LoginFailed;
    int curlCode = 0;
};

// Sends `message` (complete MIME text with CRLF line ends; curl does the dot-stuffing) from
// `from` to `to`. Authenticates with CRAM-MD5, PLAIN or LOGIN, whichever the server offers,
// when user or password is set; with neither, sends without authenticating. With user or
// password set and no authentication done (the server offered none), it stops before MAIL FROM
// (AuthFailed).
Result send(const Account& account, const QString& from, const QString& to, const QByteArray& message,
            const Options& options = {});

}  // namespace smtp
