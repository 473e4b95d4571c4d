/*
 * Sends one ready message over SMTP with libcurl and sorts the result into an Outcome. send()
 * checks the host, the port and both addresses before anything connects. It then sets up a handle
 * whose three callbacks share one Transfer. trace() records whether AUTH went out, whether a 235
 * reply came back and whether MAIL FROM went out. beforeMail() and readMessage() use those flags
 * to stop before any data when a needed login did not succeed, and readMessage() also feeds the
 * message. After the transfer, the curl code and the flags together choose the Outcome.
 */
#include "platform/mail/Smtp.h"

#include "platform/mail/Curl.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <curl/curl.h>
#include <memory>

namespace smtp {
namespace {

// Lives on send()'s stack for the whole curl_easy_perform(); every callback reaches it through its
// user pointer.
struct Transfer {
    QByteArray message;
    qsizetype sent = 0;
    bool needsAuth = false;
    // What the dialogue reached, seen through curl's trace of commands and replies.
    bool authSent = false;
    bool authOk = false;
    bool mailSent = false;
    bool abortedForAuth = false;
};

// Case-insensitive prefix test; `verb` must be given in upper case.
bool startsWithCommand(const char* data, size_t size, const char* verb)
{
    const size_t n = strlen(verb);
    if (size < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (toupper(static_cast<unsigned char>(data[i])) != verb[i])
            return false;
    return true;
}

int trace(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // HEADER_OUT carries the commands sent, HEADER_IN the server's replies.
    if (type == CURLINFO_HEADER_OUT) {
        if (startsWithCommand(data, size, "AUTH "))
            t->authSent = true;
        else if (startsWithCommand(data, size, "MAIL FROM"))
            t->mailSent = true;
    } else if (type == CURLINFO_HEADER_IN) {
        // Replies may come several lines at a time.
        const QByteArray text(data, static_cast<qsizetype>(size));
        for (const QByteArray& line : text.split('\n'))
            if (t->authSent && line.startsWith("235"))
                t->authOk = true;
    }
    // Returning 0 is what curl expects from a debug callback.
    return 0;
}

// Runs once the connection is set up (greeting, EHLO, STARTTLS and AUTH done) and before
// MAIL FROM: an account that has a login and was not authenticated (the server offered no
// way, curl then goes on without one) goes no further.
int beforeMail(void* user, char*, char*, int, int)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->needsAuth && !t->authOk) {
        t->abortedForAuth = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // A second guard: the message never goes to a server that did not authenticate the account.
    if (t->sent == 0 && t->needsAuth && !t->authOk) {
        t->abortedForAuth = true;
        return CURL_READFUNC_ABORT;
    }
    const size_t room = size * count;
    // Copies at most what curl has room for. Example: a 100-byte message with 64 bytes of room
    // goes as 64, then 36, then 0, and the 0 ends the upload.
    const size_t left = static_cast<size_t>(t->message.size() - t->sent);
    const size_t n = std::min(room, left);
    memcpy(buffer, t->message.constData() + t->sent, n);
    t->sent += static_cast<qsizetype>(n);
    return n;
}

bool validHost(const QString& host)
{
    // A letter or digit, then at most 252 letters, digits, dots or hyphens, so no ":" or "/" can
    // reach the URL built in send().
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252})$"));
    return re.match(host).hasMatch();
}

bool validPort(const QString& port)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}$"));
    // Example: "0", "70000" and "+25" fail; "587" passes.
    return re.match(port).hasMatch() && port.toInt() >= 1 && port.toInt() <= 65535;
}

bool validAddress(const QString& a)
{
    // Blanks, control characters and angle brackets would break the <...> of MAIL FROM and RCPT
    // TO; non-ASCII is let through.
    if (a.isEmpty())
        return false;
    for (QChar c : a)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}

QByteArray heloName(const Options& o)
{
    static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9.-]"));
    // The name becomes the URL path, which libcurl presents as the EHLO name. Characters other
    // than letters, digits, dots and hyphens are removed, and an empty result falls back to
    // localhost.
    QString n = o.heloName.isEmpty() ? QSysInfo::machineHostName() : o.heloName;
    n.remove(bad);
    return n.isEmpty() ? QByteArray("localhost") : n.toLatin1();
}

struct CurlSlist {
    curl_slist* list = nullptr;
    // Frees the recipient list on every return once it is made.
    ~CurlSlist() { curl_slist_free_all(list); }
};
}  // namespace

Result send(const Account& account, const QString& from, const QString& to, const QByteArray& message,
            const Options& options)
{
    Result result;
    // A bad host or port counts as a login failure, and bad addresses as a data failure, before
    // curl is touched.
    if (!validHost(account.host) || !validPort(account.port)) {
        result.outcome = Outcome::LoginFailed;
        return result;
    }
    if (!validAddress(from) || !validAddress(to)) {
        result.outcome = Outcome::DataFailed;
        return result;
    }

    curlGlobalInit();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.outcome = Outcome::LoginFailed;
        return result;
    }
    CURL* h = curl.get();

    Transfer t;
    t.message = message;
    // A user or a password alone is enough to require authentication.
    t.needsAuth = !account.user.isEmpty() || !account.password.isEmpty();

    const bool implicit = account.security == Security::ImplicitTls;
    const QByteArray url = QByteArray(implicit ? "smtps://" : "smtp://") + account.host.toLatin1() + ':' +
                           account.port.toLatin1() + '/' + heloName(options);
    const QByteArray mailFrom = '<' + from.toUtf8() + '>';
    const QByteArray rcpt = '<' + to.toUtf8() + '>';
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = options.caFile.toUtf8();

    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // No proxy is used for any host, whatever the environment sets.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // StartTlsWhenOffered tries STARTTLS and stays plain when the server does not offer it;
    // implicit TLS requires TLS throughout; any other choice uses no TLS.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(account.security == Security::StartTlsWhenOffered
                                                                ? CURLUSESSL_TRY
                                                            : implicit ? CURLUSESSL_ALL
                                                                       : CURLUSESSL_NONE));
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (t.needsAuth) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        // Limits the login to these three mechanisms.
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=CRAM-MD5;AUTH=PLAIN;AUTH=LOGIN");
    }
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, beforeMail);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
    CurlSlist rcpts;
    rcpts.list = curl_slist_append(nullptr, rcpt.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpts.list);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &t);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutSec));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(options.responseTimeoutSec));
    // Less than 1 byte a second for stallTimeoutSec seconds ends the transfer.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeoutSec));
    // The trace tells how far the dialogue got; it is read, never written anywhere.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
    // curl calls the debug function only in verbose mode, so the trace flags depend on this.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(h);
    result.curlCode = static_cast<int>(rc);
    // The order matters. An abort for authentication wins over the curl code it caused. A failure
    // after MAIL FROM, such as a refused recipient, is a data failure. An AUTH with no 235 is an
    // authentication failure. Anything earlier is a login failure.
    if (rc == CURLE_OK && !t.abortedForAuth)
        result.outcome = Outcome::Sent;
    else if (t.abortedForAuth || rc == CURLE_LOGIN_DENIED)
        result.outcome = Outcome::AuthFailed;
    else if (t.mailSent)
        result.outcome = Outcome::DataFailed;
    else if (t.authSent && !t.authOk)
        result.outcome = Outcome::AuthFailed;
    else
        result.outcome = Outcome::LoginFailed;
    return result;
}

}  // namespace smtp
