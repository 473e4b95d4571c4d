/*
 * Checks mime::build and its helpers. One fixed message is compared byte for byte. A long message
 * whose name, subject and attachment need encoding is read back through parseMail. Further cases
 * cover header texts holding line breaks, quoted-printable output, and encoded, folded header
 * words and dates. sample() fixes the date, message id and boundary, so the built bytes are the
 * same on every run.
 */
#include "platform/mail/Mime.h"
#include "support/mail/LocalServers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
mime::Message sample()
{
    mime::Message m;
    m.fromName = QStringLiteral("ELEKTRO-BUD");
    m.fromAddress = QStringLiteral("biuro@firma.pl");
    m.to = QStringLiteral("jan@klient.pl");
    m.subject = QStringLiteral("Zestawienie");
    // An offset of 3600 seconds is written as +0100 in the Date header.
    m.date = QDateTime(QDate(2025, 3, 4), QTime(9, 5, 0), Qt::OffsetFromUTC, 3600);
    m.messageId = QStringLiteral("1.2@firma.pl");
    m.mailer = QStringLiteral("Zelvora v.2.1.0");
    m.html = QStringLiteral("<html>\n<p>Ilość = 2</p> \n</html>");
    // This boundary is written as =_related_b1 and =_alternative_b1 in the built message.
    m.boundary = "b1";
    return m;
}

}  // namespace

TEST(Mime, MessageBytesAreExact)
{
    const QByteArray want =
        "From: ELEKTRO-BUD <biuro@firma.pl>\r\n"
        "Reply-To: ELEKTRO-BUD <biuro@firma.pl>\r\n"
        "To: jan@klient.pl\r\n"
        "Subject: Zestawienie\r\n"
        "Date: Tue, 04 Mar 2025 09:05:00 +0100\r\n"
        "Message-ID: <1.2@firma.pl>\r\n"
        "X-Mailer: Zelvora v.2.1.0\r\n"
        "X-Priority: 1\r\n"
        "Importance: high\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/related; charset=UTF-8;\r\n"
        " boundary=\"=_related_b1\"\r\n"
        "\r\n"
        "This is a multi-part message in MIME format.\r\n"
        "\r\n"
        "--=_related_b1\r\n"
        "Content-Type: text/html; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "Content-Description: HTML text\r\n"
        "Content-Disposition: inline\r\n"
        "\r\n"
        "<html>\r\n"
        "<p>Ilo=C5=9B=C4=87 =3D 2</p>=20\r\n"
        "</html>\r\n"
        "--=_related_b1\r\n"
        "Content-Type: multipart/alternative; charset=UTF-8;\r\n"
        " boundary=\"=_alternative_b1\"\r\n"
        "\r\n"
        "--=_alternative_b1--\r\n"
        "\r\n"
        "--=_related_b1--\r\n";
    EXPECT_EQ(mime::build(sample()), want);
}

TEST(Mime, PythonReadsTheStructureBackUnchanged)
{
    mime::Message m = sample();
    m.fromName = QStringLiteral("Zakład Elektryczny \"Iskra\", s.c.");
    m.subject = QStringLiteral("Zestawienie materiałów ŁAZIENKA I KUCHNIA NA PIĘTRZE – ul. Żółkiewskiego 12/4, "
                               "budynek gospodarczy za stodołą [Nie odpowiadaj bezpośrednio na tego maila]");
    // Since 37 is odd, the 1000 bytes run through every value from 0 to 255, so the hex compare
    // below checks a binary transfer.
    QByteArray pdf;
    for (int i = 0; i < 1000; ++i)
        pdf += static_cast<char>((i * 37) & 0xFF);
    m.attachment = mime::Attachment{QStringLiteral("Rozpiska ŁAZIENKA.pdf"), pdf};
    QString html;
    // Each html line carries non-ASCII letters, an equals sign and a trailing space, and is
    // followed by a line holding a single dot.
    for (int i = 0; i < 30; ++i)
        html += QStringLiteral("<tr><td>Przewód YDYp 3x2,5 żółty = %1 m </td></tr>\n.\n").arg(i);
    m.html = html;
    const QByteArray raw = mime::build(m);
    for (const QByteArray& l : raw.split('\n'))
        EXPECT_LE(l.size(), 77) << l.toStdString();  // 76 and the CR
    EXPECT_FALSE(raw.contains("\n\n")) << "bare line feeds";

    const QJsonObject p = parseMail(raw);
    EXPECT_EQ(p["subject"].toString(), m.subject);
    // A display name with quotes and a comma comes back as a quoted string with its inner quotes
    // backslash-escaped.
    EXPECT_EQ(p["from"].toString(), QStringLiteral("\"Zakład Elektryczny \\\"Iskra\\\", s.c.\" <biuro@firma.pl>"));
    EXPECT_EQ(p["reply_to"].toString(), p["from"].toString());
    EXPECT_EQ(p["x_mailer"].toString(), QStringLiteral("Zelvora v.2.1.0"));
    // The one defect is the empty alternative part, which has no part of its own.
    EXPECT_EQ(p["defects"].toArray(), QJsonArray{QStringLiteral("StartBoundaryNotFoundDefect")});
    const QJsonArray parts = p["parts"].toArray();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0]["type"].toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(parts[1]["type"].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(parts[1]["charset"].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(parts[1]["cte"].toString(), QStringLiteral("quoted-printable"));
    EXPECT_EQ(parts[1]["disposition"].toString(), QStringLiteral("inline"));
    EXPECT_EQ(parts[1]["description"].toString(), QStringLiteral("HTML text"));
    // build writes every line end as CRLF, so they are set back to LF before comparing with the
    // source html.
    EXPECT_EQ(parts[1]["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), html);
    EXPECT_EQ(parts[2]["type"].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(parts[2]["filename"].toString(), QStringLiteral("Rozpiska ŁAZIENKA.pdf"));
    EXPECT_EQ(parts[2]["data_hex"].toString(), QString::fromLatin1(pdf.toHex()));
    EXPECT_EQ(parts[3]["type"].toString(), QStringLiteral("multipart/alternative"));
}

TEST(Mime, HeaderTextsCannotAddHeaderLines)
{
    mime::Message m = sample();
    // Each header text carries a line break followed by a Bcc line; none of them may become a
    // header of its own.
    m.subject = QStringLiteral("Oferta\r\nBcc: ktos@obcy.pl");
    m.fromName = QStringLiteral("FIRMA\nBcc: x@y.pl");
    m.to = QStringLiteral("jan@klient.pl\r\nBcc: z@y.pl");
    const QJsonObject p = parseMail(mime::build(m));
    for (const auto& h : p["headers"].toArray())
        EXPECT_NE(h.toString().toLower(), QStringLiteral("bcc"));
    // The CRLF in the subject comes back as two spaces, one for each break character.
    EXPECT_EQ(p["subject"].toString(), QStringLiteral("Oferta  Bcc: ktos@obcy.pl"));
}

TEST(Mime, QuotedPrintable)
{
    // Only LF or CRLF become hard CRLF breaks, and a lone CR is escaped as =0D. A space or tab
    // before a line end or at the very end is escaped so it survives transport.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"", ""},
        {"abc", "abc"},
        {"a=b", "a=3Db"},
        {"end ", "end=20"},
        {"tab\t", "tab=09"},
        {"a \nb", "a=20\r\nb"},
        {"a b\r\nc\n", "a b\r\nc\r\n"},
        {"x\ry", "x=0Dy"},
        {"\xC4\x85", "=C4=85"},
        {QByteArray(80, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
        // An escape is never split by a soft break.
        {QByteArray(74, 'x') + "\xC4\x85", QByteArray(74, 'x') + "=\r\n=C4=85"},
        {".\n.", ".\r\n."},
    };
    // An 80-character line gets a soft break after 75 characters, so the line with its = is 76
    // long. With 74 characters before a two-byte letter, its first escape would end at column 77,
    // so the break goes before it.
    for (const auto& [in, want] : cases)
        EXPECT_EQ(mime::quotedPrintable(in), want) << in.toStdString();
}

TEST(Mime, HeaderTextEncoding)
{
    // Plain ASCII is written as it is, while a short non-ASCII text becomes one base64 encoded
    // word of its UTF-8 bytes.
    EXPECT_EQ(mime::headerText(QStringLiteral("Faktura"), 9), QByteArray("Faktura"));
    EXPECT_EQ(mime::headerText(QStringLiteral("Żółw"), 9), QByteArray("=?UTF-8?B?") + QStringLiteral("Żółw").toUtf8().toBase64() + "?=");
    // ASCII that looks like an encoded word is encoded itself.
    EXPECT_TRUE(mime::headerText(QStringLiteral("=?UTF-8?B?QQ==?="), 9).startsWith("=?UTF-8?B?"));
    // Long texts are folded; unfolding gives the text back.
    const QString longAscii = QStringLiteral("Zamowienie materialow ").repeated(8).trimmed();
    // Folded lines are at most 78 characters plus CR. Removing every CRLF gives the text back, so
    // folding only adds breaks before existing spaces.
    const QByteArray folded = mime::headerText(longAscii, 9);
    for (const QByteArray& l : folded.split('\n'))
        EXPECT_LE(l.size(), 79);
    EXPECT_EQ(QString::fromLatin1(QByteArray(folded).replace("\r\n", "")), longAscii);
    // With no display name the mailbox is the bare address in angle brackets.
    EXPECT_EQ(mime::mailbox(QString(), QStringLiteral("a@b.pl"), 6), QByteArray("<a@b.pl>"));
    // -5400 seconds is 90 minutes behind UTC, written -0130.
    EXPECT_EQ(mime::rfc5322Date(QDateTime(QDate(2024, 12, 1), QTime(23, 59, 1), Qt::OffsetFromUTC, -5400)),
              QByteArray("Sun, 01 Dec 2024 23:59:01 -0130"));
}
