/*
 * Local servers for the network tests, each a python3 script from the source tree started by
 * `ScriptServer`. It waits until the script's first output line reads "READY <port>" and stops the
 * script on destruction. `LocalSmtpServer` turns its Config into command-line options and an
 * output directory, then reads back the JSON, raw message and MAIL FROM log files the script
 * leaves there. `testCertificate` makes one certificate on first use for the TLS modes.
 * `closedLocalPort` and `parseMail` run one-off python commands through `runTool`.
 */
#include "support/mail/LocalServers.h"

#include "support/data/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

const TestCertificate& testCertificate()
{
    // The directory is static so the certificate files outlive every server that uses them until
    // the test program exits. The lambda initialiser below therefore runs openssl only once per
    // run.
    static QTemporaryDir dir;
    static TestCertificate c = [] {
        TestCertificate t;
        t.cert = dir.filePath(QStringLiteral("cert.pem"));
        t.key = dir.filePath(QStringLiteral("key.pem"));
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), t.key, QStringLiteral("-out"), t.cert,
                 QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        return t;
    }();
    return c;
}

ScriptServer::ScriptServer(const QString& script, const QStringList& args)
{
    // The script's error output goes straight to the test's own stderr, while its standard output
    // stays captured for the READY line.
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start(QStringLiteral("/usr/bin/python3"), QStringList{sourcePath(QStringLiteral("tests/support/mail/") + script)} + args);
    if (!proc_.waitForStarted(30000)) {
        ADD_FAILURE() << "cannot start " << script.toStdString();
        return;
    }
    QByteArray out;
    // Output can arrive in pieces, so it is gathered until a whole first line is there; each wait
    // gives up after 60 s.
    while (!out.contains('\n')) {
        if (!proc_.waitForReadyRead(60000)) {
            ADD_FAILURE() << script.toStdString() << " did not become ready";
            return;
        }
        out += proc_.readAllStandardOutput();
    }
    // Only the first line counts; anything the script printed after it in the same read is
    // dropped.
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("READY ")) {
        ADD_FAILURE() << script.toStdString() << " said: " << line.toStdString();
        return;
    }
    // "READY 5025" gives mid(6) = "5025" and port 5025. Text that is not a number gives 0, and on
    // every failure above port_ stays 0.
    port_ = line.mid(6).toInt();
}

ScriptServer::~ScriptServer()
{
    // A script that never started or has already ended needs no stopping.
    if (proc_.state() == QProcess::NotRunning)
        return;
    // Standard input is closed first and the script gets up to 30 s to end. Only one still running
    // after that is killed.
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(30000)) {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
}

namespace {
QStringList smtpArgs(const LocalSmtpServer::Config& c, const QString& outdir)
{
    // The output directory always comes first. The mode switch covers all three modes, so exactly
    // one "--mode" option is passed.
    QStringList a{QStringLiteral("--outdir"), outdir};
    switch (c.mode) {
    case LocalSmtpServer::Mode::Plain: a << QStringLiteral("--mode") << QStringLiteral("plain"); break;
    case LocalSmtpServer::Mode::StartTls: a << QStringLiteral("--mode") << QStringLiteral("starttls"); break;
    case LocalSmtpServer::Mode::ImplicitTls: a << QStringLiteral("--mode") << QStringLiteral("tls"); break;
    }
    // Only the TLS modes need the certificate, so a test using plain SMTP only never runs openssl.
    if (c.mode != LocalSmtpServer::Mode::Plain)
        a << QStringLiteral("--cert") << testCertificate().cert << QStringLiteral("--key") << testCertificate().key;
    // Empty strings and false flags add no option at all, so the script's defaults apply to them.
    if (!c.user.isEmpty())
        a << QStringLiteral("--user") << c.user;
    if (!c.password.isEmpty())
        a << QStringLiteral("--password") << c.password;
    if (!c.mechanisms.isEmpty())
        a << QStringLiteral("--mechs") << c.mechanisms;
    if (c.noAuth)
        a << QStringLiteral("--no-auth");
    if (c.refuseData)
        a << QStringLiteral("--refuse-data");
    return a;
}
}  // namespace

LocalSmtpServer::LocalSmtpServer(const Config& config)
{
    // out_ is declared before server_, so the directory exists when its path is passed here. In
    // reverse destruction order the script is stopped before its output directory is removed.
    server_ = std::make_unique<ScriptServer>(QStringLiteral("mail_server.py"), smtpArgs(config, out_.path()));
}

int LocalSmtpServer::messageCount() const
{
    // Each accepted message has one N.json file, so the count of .json files is the count of
    // messages.
    return static_cast<int>(QDir(out_.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

int LocalSmtpServer::mailCommandCount() const
{
    QFile f(out_.filePath(QStringLiteral("mail_commands.txt")));
    // Every line of the log is one MAIL FROM command. A missing log (no command yet) counts as 0.
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
}

QJsonObject LocalSmtpServer::message(int n) const
{
    // Message n is read from "n.json", e.g. "1.json" for the first.
    QFile f(out_.filePath(QStringLiteral("%1.json").arg(n)));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no message " << n;
        return {};
    }
    // Text that is not a JSON object gives an empty object without a failure; only a missing file
    // fails the test.
    return QJsonDocument::fromJson(f.readAll()).object();
}

QByteArray LocalSmtpServer::rawMessage(int n) const
{
    QFile f(out_.filePath(QStringLiteral("%1.eml").arg(n)));
    // Unlike message(), a missing file gives empty bytes without failing the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The status and body are the script's two arguments; the port comes from its READY line like
// every ScriptServer.
LocalHttpServer::LocalHttpServer(int status, const QString& body)
    : server_(QStringLiteral("http_reply.py"), {QString::number(status), body})
{
}

int closedLocalPort()
{
    // A port the system just handed out and that is closed again.
    const QString out = runTool(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import socket; s=socket.socket(); s.bind(('127.0.0.1',0)); "
                                                "print(s.getsockname()[1]); s.close()")});
    // A failed command leaves empty output, which parses as port 0.
    return out.trimmed().toInt();
}

QJsonObject parseMail(const QByteArray& raw)
{
    // The temporary directory, and the message file in it, are removed when this function returns,
    // after the parser has run.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("m.eml")));
    // A failed write is recorded, and the parser still runs on whatever reached the file.
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size())
        ADD_FAILURE() << "cannot write the message";
    // Closing flushes the bytes to disk before python opens the file.
    f.close();
    const QString out = runTool(QStringLiteral("/usr/bin/python3"),
                                {sourcePath(QStringLiteral("tests/support/mail/mail_parse.py")), f.fileName()});
    // A parser that exits non-zero has already failed the test in runTool, and the empty output
    // then gives an empty object.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}
