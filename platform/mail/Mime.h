// The mail message as bytes: a hand-built MIME text with CRLF line ends, so that what goes on
// the wire is exactly what a test can compare. No widgets, no network.
//
// The message is multipart/related and holds, in this order: the HTML part (UTF-8,
// quoted-printable, inline), an optional attachment (base64), and an empty
// multipart/alternative part. Header texts outside printable ASCII are written as RFC 2047
// encoded words; CR, LF and other control characters in header texts become blanks, so no
// field text can add a header line.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace mime {

// Quoted-printable (RFC 2045) of `bytes`: LF or CRLF in the input are hard line breaks (CRLF
// in the output), lines are at most 76 characters with soft breaks "=", blanks before a line
// end are encoded. The result ends with CRLF only when `bytes` ends with a line break.
QByteArray quotedPrintable(const QByteArray& bytes);
// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& bytes);
// A header text: as it is when it is printable ASCII without "=?", otherwise RFC 2047
// B-encoded UTF-8 words of at most 75 characters, never splitting a character. Words and
// long texts are folded with CRLF + blank so that lines stay short. `used` is the length of
// the header name and ": " already on the first line.
QByteArray headerText(const QString& text, int used);
// "name <address>": the name as an atom sequence, a quoted string or encoded words as needed;
// only "<address>" when the name is empty.
QByteArray mailbox(const QString& displayName, const QString& address, int used);
// The date as RFC 5322 writes it ("Tue, 04 Mar 2025 09:05:00 +0100"), in its own offset.
QByteArray rfc5322Date(const QDateTime& when);

struct Attachment {
    QString fileName;  // the name the receiver sees (no folder)
    QByteArray bytes;
};

struct Message {
    QString fromName;
    QString fromAddress;
    QString to;  // address only
    QString subject;
    QDateTime date;
    QString messageId;  // without the angle brackets; no header when empty
    QString mailer;     // X-Mailer; no header when empty
    bool highPriority = true;
    QString html;  // the body text; "\n" separates lines
    std::optional<Attachment> attachment;
    // The boundary token; the related and alternative boundaries are made from it.
    // Must be made of letters, digits, "_" and "." only.
    QByteArray boundary;
};

// The whole message, header and body, CRLF line ends, ending with CRLF.
QByteArray build(const Message& m);
// A fresh random boundary token.
QByteArray newBoundary();

}  // namespace mime
