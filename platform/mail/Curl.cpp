/*
 * Wraps libcurl: one process-wide initialisation and a single bounded GET whose body is collected
 * in memory.
 */
#include "platform/mail/Curl.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

void curlGlobalInit()
{
    static std::once_flag once;
    // call_once keeps curl_global_init, which is not thread-safe, to a single run however many
    // threads call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace http {
namespace {
struct Sink {
    QByteArray body;
    qsizetype max = 0;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Returning fewer bytes than given makes libcurl stop with a write error, so a body longer
    // than max makes get() return ok == false with no body at all.
    if (s->body.size() + static_cast<qsizetype>(n) > s->max)
        return 0;  // too long: ends the transfer
    s->body.append(data, static_cast<qsizetype>(n));
    return n;
}
}  // namespace

Reply get(const QString& url, int timeoutSec, qsizetype maxBytes)
{
    Reply reply;
    curlGlobalInit();
    // The handle is cleaned up on every return path, including the early ones.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return reply;
    CURL* h = curl.get();
    const QByteArray u = url.toUtf8();
    Sink sink;
    sink.max = maxBytes;
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    // Without signals, libcurl's timeouts do not rely on SIGALRM, which matters outside the main
    // thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(timeoutSec));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSec));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (curl_easy_perform(h) != CURLE_OK)
        return reply;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.ok = true;
    reply.status = static_cast<int>(status);
    reply.body = sink.body;
    return reply;
}

}  // namespace http
