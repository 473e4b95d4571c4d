// Local servers for the network tests, each a python3 process on 127.0.0.1 with a free port,
// started by the test and stopped when the object goes. Only loopback addresses are used.
#pragma once
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A self-signed certificate for "localhost" and 127.0.0.1, made once per test run by openssl.
struct TestCertificate {
    QString cert;
    QString key;
};
const TestCertificate& testCertificate();

// A script from tests/support run with /usr/bin/python3 until the object goes; it prints
// "READY <port>" when it listens.
class ScriptServer {
public:
    ScriptServer(const QString& script, const QStringList& args);
    ~ScriptServer();
    int port() const { return port_; }

private:
    QProcess proc_;
    int port_ = 0;
};

// aiosmtpd in one of three modes; messages it accepts are read back with message().
class LocalSmtpServer {
public:
    enum class Mode { Plain, StartTls, ImplicitTls };
    struct Config {
        Mode mode = Mode::Plain;
        QString user{};        // with password: the one account it accepts
        QString password{};
        QString mechanisms{};  // e.g. "CRAM-MD5"; empty: PLAIN, LOGIN and CRAM-MD5
        bool noAuth = false;
        bool refuseData = false;
    };
    explicit LocalSmtpServer(const Config& config);
    int port() const { return server_->port(); }
    QString portText() const { return QString::number(port()); }
    int messageCount() const;
    // MAIL FROM commands the server was sent, accepted or not.
    int mailCommandCount() const;
    // The n-th accepted message (1-based): envelope, login, TLS and the parsed message.
    QJsonObject message(int n = 1) const;
    QByteArray rawMessage(int n = 1) const;

private:
    QTemporaryDir out_;
    std::unique_ptr<ScriptServer> server_;
};

// Answers every GET with one status and body.
class LocalHttpServer {
public:
    LocalHttpServer(int status, const QString& body);
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.port()); }

private:
    ScriptServer server_;
};

// A port on 127.0.0.1 where nothing listens (for refused connections).
int closedLocalPort();
// Python's email parser on a message file or bytes (see mail_parse.py).
QJsonObject parseMail(const QByteArray& raw);
