// libcurl for the program: initialised once, and one plain HTTP GET.
#pragma once
#include <QByteArray>
#include <QString>

// Initialises libcurl once per process (safe to call again).
void curlGlobalInit();

namespace http {

struct Reply {
    bool ok = false;   // a reply was received (any status)
    int status = 0;    // HTTP status code
    QByteArray body;   // at most `maxBytes` of the body
};

// GET `url` (http or https only), through no proxy, following no redirect, bounded by
// `timeoutSec` for the whole request. Never throws; a failure gives ok == false.
Reply get(const QString& url, int timeoutSec = 5, qsizetype maxBytes = 64 * 1024);

}  // namespace http
