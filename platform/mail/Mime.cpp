/*
 * Turns a Message into the bytes of a mail. build() writes the header fields through mailbox(),
 * headerText(), address() and rfc5322Date(), then the HTML part through quotedPrintable(), then
 * the optional attachment through base64Lines() and fileParameter(); each part is opened by the
 * related boundary. The helpers keep no state between calls and share only the 76-character line
 * limit. Header helpers take the column already used by the field name, so the first line is
 * measured from after it.
 */
#include "platform/mail/Mime.h"

#include <QRandomGenerator>

namespace mime {
namespace {
// Upper-case hex digits, as quoted-printable needs; appendHexEscape() writes three characters,
// e.g. byte 0xC5 as "=C5".
const char kHex[] = "0123456789ABCDEF";
constexpr int kLineLimit = 76;

void appendHexEscape(QByteArray& out, unsigned char c)
{
    out += '=';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// Control characters (CR and LF among them) become blanks.
QString oneLine(const QString& text)
{
    // Replaces character for character, so the length stays the same.
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return s;
}

bool isPrintableAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// The atom characters of RFC 5322; a display name made only of these and blanks can go without
// quotes.
bool isAtext(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-/=?^_`{|}~").contains(static_cast<char>(u));
}

// Length of the UTF-8 sequence that starts with `lead`.
int utf8Length(unsigned char lead)
{
    // A continuation byte or an invalid lead counts as one byte, so the scan always moves forward.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// RFC 2047 words for `text`, the first fitting after `used` characters.
QByteArray encodedWords(const QString& text, int used)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    // The first word gets the room left after `used`; every later word starts a folded line with
    // one blank, so its budget becomes 75.
    int budget = kLineLimit - used;
    qsizetype i = 0;
    bool first = true;
    // The `first` flag makes the loop run at least once, so empty text still gives one empty word.
    while (i < bytes.size() || first) {
        // Largest run of whole characters whose word fits the line budget (at least one).
        const int overhead = 12;  // "=?UTF-8?B?" + "?="
        qsizetype end = i;
        while (end < bytes.size()) {
            const qsizetype next = std::min<qsizetype>(bytes.size(), end + utf8Length(static_cast<unsigned char>(bytes[end])));
            const qsizetype n = next - i;
            // A word takes 4 base64 characters per started 3 bytes. With `used` 9 the budget is
            // 67, leaving 55, so 13 groups or 39 bytes fit; later words take at most 45 bytes. The
            // `end > i` test lets one character through even when it does not fit.
            if (end > i && overhead + 4 * ((n + 2) / 3) > budget)
                break;
            end = next;
        }
        if (!first)
            out += "\r\n ";
        out += "=?UTF-8?B?" + bytes.mid(i, end - i).toBase64() + "?=";
        i = end;
        first = false;
        budget = kLineLimit - 1;
    }
    return out;
}

// Printable ASCII folded at blanks so that lines stay within the limit where a blank allows.
QByteArray foldedAscii(const QString& text, int used)
{
    const QByteArray bytes = text.toLatin1();
    QByteArray out;
    int col = used;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // Next token: the blanks before a word and the word itself.
        qsizetype j = i;
        while (j < bytes.size() && bytes[j] == ' ')
            ++j;
        while (j < bytes.size() && bytes[j] != ' ')
            ++j;
        const QByteArray token = bytes.mid(i, j - i);
        // A break comes only before a token that starts with blanks, and never at the start, so an
        // over-long word stays whole. The blanks then begin the folded line, as folding needs. The
        // limit here is column 78.
        if (col + token.size() > 78 && i > 0 && token.startsWith(' ')) {
            out += "\r\n";
            col = 0;
        }
        out += token;
        col += static_cast<int>(token.size());
        i = j;
    }
    return out;
}

QByteArray quotedAsciiParameter(const QString& value)
{
    QByteArray v = value.toLatin1();
    // Backslashes are doubled before quotes are escaped; in the other order the backslashes added
    // for the quotes would be doubled too.
    v.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + v + '"';
}

// name="..." (and for non-ASCII names also the RFC 2231 form) of a header parameter.
QByteArray fileParameter(const char* param, const QString& rawName)
{
    const QString name = oneLine(rawName);
    if (isPrintableAscii(name))
        return QByteArray(param) + '=' + quotedAsciiParameter(name);
    // Inside the quotes the words are joined by blanks instead of folded lines; the RFC 2231 form
    // after it carries the exact UTF-8 name, percent-encoded.
    QByteArray out = QByteArray(param) + "=\"" + encodedWords(name, 0).replace("\r\n ", " ") + '"';
    out += ";\r\n " + QByteArray(param) + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
    return out;
}

QByteArray address(const QString& a)
{
    QByteArray out;
    for (QChar c : a)
        if (c.unicode() > 0x20 && c.unicode() != 0x7F && c != QLatin1Char('<') && c != QLatin1Char('>'))
            out += QString(c).toUtf8();
    return out;
}

QByteArray contentTypeFor(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? "application/pdf"
                                                                          : "application/octet-stream";
}
}  // namespace

QByteArray quotedPrintable(const QByteArray& bytes)
{
    QByteArray out;
    QByteArray line;  // current output line, without its end
    auto push = [&](const QByteArray& token) {
        // A token is one character or a whole =XX escape and is never split. The line gets a soft
        // break when the token would take it past 75, which leaves column 76 for the "=".
        if (line.size() + token.size() > kLineLimit - 1) {  // room for the soft-break "="
            out += line + "=\r\n";
            line.clear();
        }
        line += token;
    };
    auto endLine = [&] {
        out += line + "\r\n";
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A lone CR is not a line end; it falls through and is encoded as =0D.
        if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            if (c == '\r')
                ++i;
            endLine();
            continue;
        }
        const bool lineEndsHere = i + 1 == bytes.size() || bytes[i + 1] == '\n' ||
                                  (bytes[i + 1] == '\r' && i + 2 < bytes.size() && bytes[i + 2] == '\n');
        QByteArray token;
        // Example: "a b" stays "a b", but "a \n" becomes "a=20" and a hard break.
        if ((c == ' ' || c == '\t') && !lineEndsHere)
            token = QByteArray(1, static_cast<char>(c));
        else if (c >= 33 && c <= 126 && c != '=')
            token = QByteArray(1, static_cast<char>(c));
        else
            appendHexEscape(token, c);
        push(token);
    }
    if (!line.isEmpty())
        endLine();
    // endLine() always adds CRLF, so when the input does not end with a line break, that last CRLF
    // is taken off again.
    if (out.endsWith("\r\n") && !bytes.endsWith('\n'))
        out.chop(2);
    return out;
}

QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray b = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += kLineLimit)
        out += b.mid(i, kLineLimit) + "\r\n";
    return out;
}

QByteArray headerText(const QString& rawText, int used)
{
    const QString text = oneLine(rawText);
    // Text already holding "=?" is encoded too, so no reader takes it for an encoded word.
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?")))
        return foldedAscii(text, used);
    return encodedWords(text, used);
}

QByteArray mailbox(const QString& rawName, const QString& addr, int used)
{
    const QString name = oneLine(rawName).trimmed();
    const QByteArray angle = '<' + address(addr) + '>';
    if (name.isEmpty())
        return angle;
    QByteArray phrase;
    if (!isPrintableAscii(name) || name.contains(QLatin1String("=?"))) {
        phrase = encodedWords(name, used);
    } else {
        bool atoms = true;
        for (QChar c : name)
            if (c != QLatin1Char(' ') && !isAtext(c))
                atoms = false;
        // Example: "Jan Kowalski" goes bare, while "Kowalski, Jan" has a comma and is quoted.
        phrase = atoms ? name.toLatin1() : quotedAsciiParameter(name);
    }
    // The address goes on a line of its own when it would make the line too long.
    const qsizetype lastBreak = phrase.lastIndexOf('\n');
    // With no fold, the last line also holds the `used` header name; after a fold it is the text
    // after the last LF. Example: used 6, a 40-character name and a 32-character <address> give
    // 6+40+1+32 = 79, which is over 76, so the address moves to a folded line.
    const qsizetype lastLine = lastBreak < 0 ? used + phrase.size() : phrase.size() - lastBreak - 1;
    return phrase + (lastLine + 1 + angle.size() > kLineLimit ? "\r\n " : " ") + angle;
}

QByteArray rfc5322Date(const QDateTime& when)
{
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // offsetFromUtc() is in seconds; an offset of -90 minutes is written -0130.
    const int offsetMin = when.offsetFromUtc() / 60;
    const int absOff = offsetMin < 0 ? -offsetMin : offsetMin;
    // dayOfWeek() gives 1 for Monday through 7 for Sunday, hence the index minus one.
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()).rightJustified(2, '0') + ' ' +
           months[d.month() - 1] + ' ' + QByteArray::number(d.year()) + ' ' +
           t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (offsetMin < 0 ? '-' : '+') +
           QByteArray::number(absOff / 60).rightJustified(2, '0') + QByteArray::number(absOff % 60).rightJustified(2, '0');
}

QByteArray build(const Message& m)
{
    // "=_" cannot occur in the quoted-printable body, where "=" is always followed by two hex
    // digits, nor in base64, so neither boundary can appear inside a part.
    const QByteArray related = "=_related_" + m.boundary;
    const QByteArray alternative = "=_alternative_" + m.boundary;
    QByteArray out;
    // The numbers are the lengths of "From: ", "Reply-To: ", "Subject: " and so on, the column
    // each value starts at.
    out += "From: " + mailbox(m.fromName, m.fromAddress, 6) + "\r\n";
    out += "Reply-To: " + mailbox(m.fromName, m.fromAddress, 10) + "\r\n";
    out += "To: " + address(m.to) + "\r\n";
    out += "Subject: " + headerText(m.subject, 9) + "\r\n";
    out += "Date: " + rfc5322Date(m.date) + "\r\n";
    if (!m.messageId.isEmpty())
        out += "Message-ID: <" + address(m.messageId) + ">\r\n";
    if (!m.mailer.isEmpty())
        out += "X-Mailer: " + headerText(m.mailer, 10) + "\r\n";
    if (m.highPriority)
        out += "X-Priority: 1\r\nImportance: high\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/related; charset=UTF-8;\r\n boundary=\"" + related + "\"\r\n";
    out += "\r\n";
    out += "This is a multi-part message in MIME format.\r\n";
    out += "\r\n--" + related + "\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "Content-Description: HTML text\r\n";
    out += "Content-Disposition: inline\r\n";
    out += "\r\n";
    // When the HTML does not end with a line break, its last line has no CRLF; the "\r\n" before
    // the next boundary ends it, since a boundary must begin a line.
    out += quotedPrintable(m.html.toUtf8());
    if (m.attachment) {
        const Attachment& a = *m.attachment;
        out += "\r\n--" + related + "\r\n";
        out += "Content-Type: " + contentTypeFor(a.fileName) + ";\r\n " + fileParameter("name", a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n " + fileParameter("filename", a.fileName) + "\r\n";
        out += "\r\n";
        QByteArray b64 = base64Lines(a.bytes);
        // The last CRLF is dropped for the same reason: the next boundary line brings its own.
        b64.chop(2);
        out += b64;
    }
    out += "\r\n--" + related + "\r\n";
    out += "Content-Type: multipart/alternative; charset=UTF-8;\r\n boundary=\"" + alternative + "\"\r\n";
    out += "\r\n";
    // The alternative part opens and closes at once, with no part inside.
    out += "--" + alternative + "--\r\n";
    out += "\r\n--" + related + "--\r\n";
    return out;
}

QByteArray newBoundary()
{
    // Twelve random bytes as 24 hex digits, which keeps to the letters-and-digits rule of
    // Message::boundary.
    QByteArray raw(12, '\0');
    for (char& c : raw)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

}  // namespace mime
