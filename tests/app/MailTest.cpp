/*
 * Tests the material-list mail flow from end to end. sendMaterialListMail builds an HTML list from
 * the open job's table, asks the user through the scripted UI, sends it through a local SMTP
 * server and records the outcome in the register's _stat_send column. The MailTest fixture opens
 * the register in SetUp, fills the signature fields of the settings window and writes a default
 * built-in account file. Its helpers add register rows, create a job table, save an own account
 * and read a stored status back from the file on disk. Each test sets up the account, the rows and
 * the expected dialogs before calling send(), then checks the message the server recorded and the
 * stored status. Further tests cover sendHtmlMail with an attachment and the status window, and
 * the parsing of the public address page.
 */
#include "core/SafeNames.h"
#include "platform/mail/MailSender.h"
#include "app/MaterialListMail.h"
#include "platform/data/Settings.h"
#include "platform/data/TableStore.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "platform/widgets/SendStatusDialog.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/IniFile.h"
#include "support/mail/LocalServers.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Mode = LocalSmtpServer::Mode;
// The own-account credentials that the local server accepts. The password mixes ;, =, % and
// non-ASCII letters, so any escaping or encoding slip on the way to AUTH shows up as a failed
// login.
const QString kUser = QStringLiteral("konto@firma.test");
const QString kPassword = QStringLiteral("Hasło;=z%ę 1");
// These texts are matched word for word against what sending shows. The failure cases pair
// kLoginFailed with an unreachable server or an unconfigured built-in account, kAuthFailed with a
// refused or missing AUTH, and kDataFailed with a message refused after MAIL FROM.
const QString kSent = QStringLiteral("Zestawienie zostało wysłane. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
const QString kLoginFailed = QStringLiteral("Błąd logowania. Sprawdź ustawienia.");
const QString kAuthFailed = QStringLiteral("Błąd autoryzacji. Sprawdź ustawienia.");
const QString kDataFailed = QStringLiteral("Błąd. Sprawdź ustawienia.");
}  // namespace

class MailTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because path() and settingsWindow used below come from
        // it.
        AppTest::SetUp();
        jobs.setFilePath(path("datafile/roboty.dbf"));
        jobs.open();
        // The signature of the settings window, with text that needs escaping.
        settingsWindow->signatureCompanyEdit->setText("Firma <Iskra> & Syn");
        settingsWindow->signaturePersonEdit->setText("Jan Nowak, elektryk");
        settingsWindow->signaturePhoneEdit->setText("600100200");
        settingsWindow->signatureMailEdit->setText("biuro@iskra.test");
        settingsWindow->firmNameEdit->setText("ZAKŁAD ISKRA");
        // An empty BuiltIn still writes poczta.ini, with no host and the IP page on a closed port,
        // so own-account tests never reach outside the machine.
        writeBuiltInFile({});
    }
    void TearDown() override
    {
        // The hook is reset here as well, so a fault hook left by a failed assertion cannot break
        // file writes in the next test.
        job.close();
        jobs.close();
        fileops::setFaultHook({});
        AppTest::TearDown();
    }

    // Appends a started row, posts it and returns its bookmark. The tests cast that bookmark to
    // int and use it as the row index for storedStatus.
    Dataset::Bookmark addJob(const QString& client, const QString& name, const QString& mail,
                             const QString& status = QStringLiteral("Nie wysłane"))
    {
        jobs.append();
        jobs.setValue("_status", "Rozpoczęta");
        jobs.setValue("_naz_klien", client);
        jobs.setValue("_naz_rob", name);
        jobs.setValue("_mail_kli", mail);
        jobs.setValue("_stat_send", status);
        jobs.post();
        return jobs.bookmark();
    }
    // Opens the job's own table with the given rows (catalogue number, name, net, gross).
    void openJob(const QString& client, const QString& name, const QList<QStringList>& rows)
    {
        job.close();
        // The table file is named from the client and job name, so openJob("ALFA", "KUCHNIA")
        // matches the row that addJob("ALFA", "KUCHNIA") creates.
        const QString file = jobFileName(client, name);
        createTableFile(path("data"), file, layouts::jobMaterialTable());
        job.setFilePath(path("data/") + file);
        job.open();
        for (const QStringList& r : rows) {
            job.append();
            job.setValue("_nr_kat", r[0]);
            job.setValue("_naz_tow", r[1]);
            job.setValue("_jm", "m");
            // Unit and quantity are fixed, and the net price doubles as the net value. For
            // example, {"KAT-1", …, "30,00", "36,90"} shows 30,00 in both net columns, as the
            // first test's HTML expects.
            job.setValue("_ilosc", "2");
            job.setValue("_cena_nett", r[2]);
            job.setValue("_wart_nett", r[2]);
            job.setValue("_st_vat", "23");
            job.setValue("_wart_brut", r[3]);
            job.post();
        }
    }
    // The own account of data.ini, saved through the settings window.
    void useOwnAccount(const LocalSmtpServer& s, int security, const QString& password = kPassword)
    {
        // Unticking the built-in box first makes the own-account fields count; saveAndClose stores
        // them to data.ini.
        settingsWindow->builtInAccountCheck->setChecked(false);
        settingsWindow->mailAddressEdit->setText(kUser);
        settingsWindow->smtpHostEdit->setText("127.0.0.1");
        settingsWindow->mailPasswordEdit->setText(password);
        settingsWindow->smtpPortEdit->setText(s.portText());
        settingsWindow->securityCombo->setCurrentIndex(security);
        settingsWindow->saveAndClose();
    }
    // All fields default to empty, so BuiltIn{} is the "no built-in account configured" case.
    struct BuiltIn {
        QString host, port, password, ipPage;
    };
    void writeBuiltInFile(const BuiltIn& b)
    {
        IniFile ini(path("poczta.ini"));
        ini.writeString("Konto", "Mail", "zelvora@serwis.test");
        ini.writeString("Konto", "SMTP", b.host);
        ini.writeString("Konto", "Port", b.port);
        // The file holds the scrambled form, while tests pass and compare the plain password.
        ini.writeString("Konto", "PASSWORD", scramblePassword(b.password));
        // The CA is the test certificate, so the local server's TLS certificate is accepted.
        ini.writeString("Siec", "CA", testCertificate().cert);
        // Never the real page: a closed local port unless a test serves one.
        ini.writeString("Siec", "IP", b.ipPage.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/").arg(closedLocalPort()) : b.ipPage);
        ini.save();
    }
    QString storedStatus(int row)
    {
        // The status is read through dbfreadJson from the file, not from the open dataset, so
        // assertions see only what was really written to disk.
        const auto doc = QJsonDocument::fromJson(dbfreadJson(path("datafile/roboty.dbf")).toUtf8()).object();
        return doc["rows"].toArray()[row].toObject()["_stat_send"].toString();
    }
    // The totals are passed as ready strings and appear unchanged in the totals row of the body.
    void send() { sendMaterialListMail(jobs, job, "40,00zł", "49,20zł"); }

    // jobs is the register and job is the open job's material table; TearDown closes job before
    // jobs.
    Dataset jobs;
    Dataset job;
};

TEST_F(MailTest, OwnAccountDeliversTheMaterialListOverEachSecurityChoice)
{
    struct Case {
        const char* name;
        Mode server;
        int choice;
        bool tls;
    };
    // Auto expects TLS only when the server offers STARTTLS; otherwise it falls back to plain.
    const Case cases[] = {
        {"Auto, STARTTLS offered", Mode::StartTls, SettingsWindow::SecurityAuto, true},
        {"Auto, not offered: plain", Mode::Plain, SettingsWindow::SecurityAuto, false},
        {"SSL", Mode::ImplicitTls, SettingsWindow::SecuritySsl, true},
        {"Brak szyfrowania", Mode::Plain, SettingsWindow::SecurityNone, false},
    };
    // The recipient is in mixed case, and the assertions expect the envelope and the To header in
    // lower case.
    const Dataset::Bookmark row = addJob("ALFA", "KUCHNIA", "Jan.Kowalski@Klient.TEST");
    // The item name carries <, >, & and quotes, to check the HTML escaping in the body row.
    openJob("ALFA", "KUCHNIA", {{"KAT-1", "Przewód <YDY> & \"3x2,5\"", "30,00", "36,90"}, {"KAT-2", "Puszka", "10,00", "12,30"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSmtpServer server({.mode = c.server, .user = kUser, .password = kPassword});
        // Each case gets a new server on a new port, so the account is saved again for it.
        useOwnAccount(server, c.choice);
        // The status is reset on every pass so that the first-send question is asked, not the
        // resend one.
        jobs.edit();
        jobs.setValue("_stat_send", "Nie wysłane");
        jobs.post();
        ScriptedUi script;
        script.expectQuestion("Czy chcesz wysłać zestawienie materiałów na robocie: KUCHNIA na adres e-mail: "
                              "Jan.Kowalski@Klient.TEST?",
                              UiServices::Answer::Yes);
        // The scripted UI expects exactly this question and then this message, in order; done()
        // confirms that both were consumed.
        script.expectMessage(kSent);
        send();
        EXPECT_TRUE(script.done());
        ASSERT_EQ(server.messageCount(), 1);
        const QJsonObject m = server.message();
        EXPECT_EQ(m["tls"].toBool(), c.tls);
        EXPECT_TRUE(m["authenticated"].toBool());
        EXPECT_EQ(m["mail_from"].toString(), kUser);
        EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray{"jan.kowalski@klient.test"});
        const QJsonObject msg = m["message"].toObject();
        EXPECT_EQ(msg["to"].toString(), "jan.kowalski@klient.test");
        EXPECT_EQ(msg["subject"].toString(), "Zestawienie materiałów KUCHNIA");
        EXPECT_EQ(msg["from"].toString(), "ZAKŁAD ISKRA <konto@firma.test>");
        EXPECT_EQ(msg["reply_to"].toString(), "ZAKŁAD ISKRA <konto@firma.test>");
        EXPECT_EQ(msg["x_mailer"].toString(), "Zelvora v.2.1.0");
        // The second part of the recorded message holds the HTML. Its lines are joined with CRLF,
        // as the expected fragments below show.
        const QString html = msg["parts"][1]["text"].toString();
        for (const char* want : {
                 "<h4><b>Zestawienie użytych materiałów elektrycznych robocie: KUCHNIA</b></h4>",
                 "<td>KAT-1</td>\r\n<td>Przewód &lt;YDY&gt; &amp; &quot;3x2,5&quot;</td>\r\n<td align=\"center\">m</td>\r\n"
                 "<td align=\"right\">2</td>\r\n<td align=\"right\">30,00</td>\r\n<td align=\"right\">30,00</td>\r\n"
                 "<td align=\"center\">23</td>\r\n<td align=\"right\">36,90</td>",
                 "<td>KAT-2</td>",
                 "<th align=\"right\">Razem:</th>\r\n<th align=\"right\">40,00zł</th>\r\n<th></th>\r\n"
                 "<th align=\"right\">49,20zł</th>",
                 "<b>Firma &lt;Iskra&gt; &amp; Syn</b>",
                 ">Jan Nowak, elektryk</div>",
                 "href=\"tel:600100200\">600100200</a>",
                 "href=\"mailto:biuro@iskra.test\"",
                 "<footer><span style=\"font-size: x-small; color: gray\">Niniejsza wiadomość została wygenerowana z "
                 "programu Zelvora v.2.1.0. <a href=\"https://zelvora.pl\">https://zelvora.pl</a></span></footer>\r\n"
                 "</body>\r\n</html>"})
            EXPECT_TRUE(html.contains(QString::fromUtf8(want))) << want;
        // With the own account the body has no "do not reply" notice; only the built-in account
        // adds it.
        EXPECT_FALSE(html.contains("Nie odpowiadaj"));
        // Success writes "Wysłane" to the register file.
        EXPECT_EQ(storedStatus(static_cast<int>(row)), "Wysłane");
    }
}

TEST_F(MailTest, BuiltInAccountAddsTheSubjectSuffixAndThePublicAddress)
{
    LocalSmtpServer server({.mode = Mode::ImplicitTls, .user = "zelvora@serwis.test", .password = "Wbud0wane!xy"});
    // The built-in account's footer quotes the public address, so this page serves one that the
    // parser accepts.
    LocalHttpServer ip(200, "<html><head><title>Current IP Check</title></head><body>Current IP Address: 198.51.100.23</body></html>");
    writeBuiltInFile({"127.0.0.1", server.portText(), "Wbud0wane!xy", ip.url()});
    // The own account's settings play no part.
    settingsWindow->builtInAccountCheck->setChecked(false);
    settingsWindow->mailAddressEdit->setText("inne@konto.test");
    settingsWindow->saveAndClose();
    // Ticking the box disables the own-address field, and the send follows the control's current
    // state even though it was not saved.
    settingsWindow->builtInAccountCheck->setChecked(true);  // ticked, not saved: the control counts
    EXPECT_FALSE(settingsWindow->mailAddressEdit->isEnabled());

    // The row is already marked as sent, so the resend question is expected instead of the
    // first-send one.
    addJob("ALFA", "KUCHNIA", "jan@klient.test", "Wysłane");
    openJob("ALFA", "KUCHNIA", {});
    ScriptedUi script;
    script.expectQuestion("Zestawienie materiałów dla roboty: KUCHNIA zostało już wcześniej wysłane. Czy chcesz wysłać "
                          "ponownie na adres e-mail: jan@klient.test?",
                          UiServices::Answer::Yes);
    script.expectMessage(kSent);
    send();
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message();
    EXPECT_TRUE(m["tls"].toBool());
    EXPECT_EQ(m["mail_from"].toString(), "zelvora@serwis.test");
    const QJsonObject msg = m["message"].toObject();
    // The built-in account appends the do-not-reply suffix to the subject.
    EXPECT_EQ(msg["subject"].toString(), "Zestawienie materiałów KUCHNIA [Nie odpowiadaj bezpośrednio na tego maila]");
    EXPECT_EQ(msg["from"].toString(), "ZAKŁAD ISKRA <zelvora@serwis.test>");
    const QString html = msg["parts"][1]["text"].toString();
    EXPECT_TRUE(html.contains("<footer><span style=\"font-size: x-small; color: gray\">Nie odpowiadaj bezpośrednio na tego "
                              "maila, tylko na adres zamieszczony w jego sygnaturce. Niniejsza wiadomość została "
                              "wygenerowana z programu Zelvora v.2.1.0. <a href=\"https://zelvora.pl\">https://zelvora.pl</a>"
                              " i wysłana z adresu ip 198.51.100.23</span></footer>"));
    // An empty job: the header row, no item rows, the totals row.
    EXPECT_TRUE(html.contains("<tbody>\r\n<!-- and so on... --> \r\n </tbody>\r\n<thead>"));
    // The only row in the register is row 0, and it stays marked as sent after the resend.
    EXPECT_EQ(storedStatus(0), "Wysłane");
}

TEST_F(MailTest, EveryFailureEndsWithItsMessageAndNotSent)
{
    struct Case {
        const char* name;
        LocalSmtpServer::Config server;
        bool builtIn;
        bool builtInConfigured;
        bool closedPort;
        QString password;
        QString message;
    };
    // Each case stops the exchange at a different point. Every case except the refused message
    // must end before MAIL FROM, which is checked below.
    const Case cases[] = {
        {"wrong password", {.mode = Mode::Plain, .user = kUser, .password = kPassword}, false, false, false, "zle", kAuthFailed},
        {"no AUTH offered", {.mode = Mode::Plain, .user = kUser, .password = kPassword, .noAuth = true}, false, false, false,
         kPassword, kAuthFailed},
        {"message refused", {.mode = Mode::Plain, .user = kUser, .password = kPassword, .refuseData = true}, false, false,
         false, kPassword, kDataFailed},
        {"nothing listening", {.mode = Mode::Plain}, false, false, true, kPassword, kLoginFailed},
        {"no built-in account configured", {.mode = Mode::ImplicitTls}, true, false, false, kPassword, kLoginFailed},
        {"built-in account refused", {.mode = Mode::ImplicitTls, .user = "zelvora@serwis.test", .password = "inne"}, true,
         true, false, kPassword, kAuthFailed},
    };
    const Dataset::Bookmark row = addJob("BETA", "GARAŻ", "b@klient.test");
    openJob("BETA", "GARAŻ", {{"K", "Kabel", "1,00", "1,23"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSmtpServer server(c.server);
        if (c.builtIn) {
            // A configured built-in account points at this case's server; otherwise the empty file
            // leaves no account to log in to.
            writeBuiltInFile(c.builtInConfigured ? BuiltIn{"127.0.0.1", server.portText(), "Wbud0wane!xy", {}} : BuiltIn{});
            settingsWindow->builtInAccountCheck->setChecked(true);
        } else {
            useOwnAccount(server, SettingsWindow::SecurityNone, c.password);
            if (c.closedPort) {
                // The saved port is overwritten with a closed one and saved again, so nothing
                // answers the connection.
                settingsWindow->smtpPortEdit->setText(QString::number(closedLocalPort()));
                settingsWindow->saveAndClose();
            }
        }
        // The sending text is in the row while the server is being reached.
        QString during;
        ScriptedUi script;
        script.expectQuestion("Czy chcesz wysłać zestawienie materiałów na robocie: GARAŻ na adres e-mail: b@klient.test?",
                              UiServices::Answer::Yes);
        script.expectMessage(c.message);
        // probe owns the connection, so the lambda is disconnected when probe is destroyed at the
        // end of the pass, and handlers from earlier cases never write to a later during.
        QObject probe;
        QObject::connect(&jobs, &Dataset::dataChange, &probe, [&] {
            // Only the first dataChange is recorded, which is the sending text written before the
            // server is reached.
            if (during.isEmpty())
                during = storedStatus(static_cast<int>(row));
        });
        send();
        EXPECT_EQ(during, "Wysyłanie zestawienia...");
        // Whatever the failure, the row on disk ends as not sent and the server stores no message.
        EXPECT_EQ(storedStatus(static_cast<int>(row)), "Nie wysłane");
        EXPECT_EQ(server.messageCount(), 0);
        // A refused message has already passed MAIL FROM, so the MAIL command count is checked
        // only for the other cases.
        if (c.message != kDataFailed) {
            EXPECT_EQ(server.mailCommandCount(), 0);  // stopped before MAIL FROM
        }
        EXPECT_TRUE(script.done());
    }
}

TEST_F(MailTest, AnErrorAfterTheSendingTextStillLeavesNotSent)
{
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server, SettingsWindow::SecurityNone);
    const Dataset::Bookmark row = addJob("BETA", "GARAŻ", "b@klient.test");
    openJob("BETA", "GARAŻ", {});
    // The second write of the register (the "Wysłane" text) fails as a full disk would.
    int writes = 0;
    fileops::setFaultHook([&](fileops::Step step, const QString& p) {
        // The first write of roboty.dbf is the sending text; the second, the sent text, is made to
        // fail.
        return step == fileops::Step::Write && p.endsWith("roboty.dbf") && ++writes == 2;
    });
    ScriptedUi script;
    script.expectQuestion("Czy chcesz wysłać zestawienie materiałów na robocie: GARAŻ na adres e-mail: b@klient.test?",
                          UiServices::Answer::Yes);
    // The failed write appears as the error dialog, not as the success message.
    script.expectError("Błąd zapisu pliku");
    guarded([&] { send(); });
    // The hook is cleared before the status is read back, so the read and any later writes go
    // through normally.
    fileops::setFaultHook({});
    EXPECT_EQ(storedStatus(static_cast<int>(row)), "Nie wysłane");
    EXPECT_TRUE(script.done());
}

TEST_F(MailTest, TheOpenJobsOwnRowGetsTheStatusWhereverTheRegisterStands)
{
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server, SettingsWindow::SecurityNone);
    addJob("ALFA", "KUCHNIA", "a@klient.test");
    const Dataset::Bookmark other = addJob("BETA", "GARAŻ", "b@klient.test");
    openJob("ALFA", "KUCHNIA", {});
    // The register stands on the other job, and its search hides the open one.
    jobs.setOnFilterRecord([](const RecordView& r) { return r.value(QStringLiteral("_naz_klien")) == "BETA"; });
    jobs.setFiltered(true);
    ASSERT_EQ(jobs.bookmark(), other);
    ScriptedUi script;
    script.expectQuestion("Czy chcesz wysłać zestawienie materiałów na robocie: KUCHNIA na adres e-mail: a@klient.test?",
                          UiServices::Answer::Yes);
    script.expectMessage(kSent);
    // Sending must find and update the hidden ALFA row, then give the register back its bookmark
    // and filter unchanged.
    send();
    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.message()["rcpt_tos"].toArray(), QJsonArray{"a@klient.test"});
    EXPECT_EQ(storedStatus(0), "Wysłane");
    EXPECT_EQ(storedStatus(1), "Nie wysłane");
    EXPECT_EQ(jobs.bookmark(), other);
    EXPECT_TRUE(jobs.filtered());
    // Only the BETA row is visible, which shows the filter is still active.
    EXPECT_EQ(jobs.recordCount(), 1);
}

TEST_F(MailTest, AddressChecksAndNoSendNothing)
{
    struct Case {
        QString address;
        QString message;
    };
    // A line break (pasted in an older row) is refused before the question, which would show it.
    const Case cases[] = {{"", "Brak adreau e-mail."},
                          {"jan.klient.test", "Sprawdź poprawność adresu e-mail."},
                          {"a@b.test\r\nBcc: x@y.test", "Sprawdź poprawność adresu e-mail."},
                          {"a@b.test; x@y.test", "Sprawdź poprawność adresu e-mail."}};
    // The register is rebuilt on each pass, so the row is always index 0 and earlier addresses do
    // not remain.
    for (const Case& c : cases) {
        jobs.close();
        QFile::remove(path("datafile/roboty.dbf"));
        createTableFile(path("datafile"), "roboty.dbf", layouts::jobs());
        jobs.open();
        addJob("ALFA", "KUCHNIA", c.address);
        openJob("ALFA", "KUCHNIA", {});
        ScriptedUi script;
        // Only a message is expected, with no question, so the address check must happen before
        // the user is asked.
        script.expectMessage(c.message);
        send();
        EXPECT_EQ(storedStatus(0), "Nie wysłane");
    }
    // The last case's row and job table remain open; fixing the address and answering No must
    // still leave the row not sent.
    ScriptedUi script;
    jobs.edit();
    jobs.setValue("_mail_kli", "a@b.test");
    jobs.post();
    script.expectQuestion("Czy chcesz wysłać zestawienie materiałów na robocie: KUCHNIA na adres e-mail: a@b.test?",
                          UiServices::Answer::No);
    send();
    EXPECT_EQ(storedStatus(0), "Nie wysłane");
}

TEST_F(MailTest, BodyListsOnlyTheRowsShownAndKeepsTheCurrentRow)
{
    // Two of the three rows contain "Gniazdo", matched without regard to case, so the filter keeps
    // A1 and C3.
    openJob("ALFA", "KUCHNIA", {{"A1", "Gniazdo", "1,00", "1,23"}, {"B2", "Łącznik", "2,00", "2,46"}, {"C3", "Gniazdo 2x", "3,00", "3,69"}});
    job.setOnFilterRecord([](const RecordView& r) { return r.value(QStringLiteral("_naz_tow")).contains("GNIAZDO", Qt::CaseInsensitive); });
    job.setFiltered(true);
    // The cursor stands on C3, and building the body must put it back there.
    job.last();
    // Empty totals produce empty right-aligned total cells, as checked below.
    const QStringList body = buildMaterialListMailBody(job, "KUCHNIA", "", "");
    EXPECT_TRUE(body.contains("<td>A1</td>"));
    EXPECT_TRUE(body.contains("<td>C3</td>"));
    EXPECT_FALSE(body.contains("<td>B2</td>"));
    EXPECT_TRUE(body.contains("<th align=\"right\"></th>"));
    EXPECT_EQ(job.value(QStringLiteral("_nr_kat")), "C3");
    // The body comes back as lines, starting with the opening html tag and ending with the closing
    // one.
    EXPECT_EQ(body.first(), "<html>");
    EXPECT_EQ(body.last(), "</html>");
}

TEST_F(MailTest, SendStatusWindowFollowsTheSend)
{
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server, SettingsWindow::SecurityNone);
    QFile pdf(path("faktura.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // The attachment's bytes are compared after a hex round trip through the server's record.
    pdf.write("%PDF-1.4 test");
    pdf.close();
    QString status;
    HtmlMail mail;
    mail.subject = "Faktura";
    mail.recipient = "KLIENT@FIRMA.TEST";
    // The body is built from the same start and signature helpers that material-list mails use.
    mail.bodyLines = mailBodyStart() << "<p>W załączniku przesyłam fakturę.</p>";
    appendMailSignature(mail.bodyLines);
    mail.attachmentPath = path("faktura.pdf");
    // write receives each status text; sending, sent and failed are the texts it is given.
    mail.status.write = [&](const QString& s) { status = s; };
    mail.status.sending = "Wysyłanie faktury...";
    mail.status.sent = "Wysłana";
    mail.status.failed = "Nie wysłana";
    // statusWindow makes the send show sendStatusDialog.
    mail.status.statusWindow = true;
    {
        ScriptedUi script;
        // No dialog is expected on success, so the scripted UI holds no steps.
        EXPECT_EQ(sendHtmlMail(mail), MailResult::Sent);
    }
    EXPECT_EQ(status, "Wysłana");
    // The label prefixes the status text with "Status wysyłania: ".
    EXPECT_EQ(sendStatusDialog->statusLabel->text(), "Status wysyłania: Wysłana");
    EXPECT_TRUE(sendStatusDialog->closeButton->isEnabled());
    const QJsonObject msg = server.message()["message"].toObject();
    // The recipient is lower-cased for the To header.
    EXPECT_EQ(msg["to"].toString(), "klient@firma.test");
    // The third part of the message is the attachment.
    EXPECT_EQ(msg["parts"][2]["filename"].toString(), "faktura.pdf");
    EXPECT_EQ(QByteArray::fromHex(msg["parts"][2]["data_hex"].toString().toLatin1()), QByteArray("%PDF-1.4 test"));

    // A wrong password is saved, so the next send fails at login.
    settingsWindow->mailPasswordEdit->setText("zle");
    settingsWindow->saveAndClose();
    ScriptedUi script;
    script.expectMessage(kAuthFailed);
    EXPECT_EQ(sendHtmlMail(mail), MailResult::AuthFailed);
    EXPECT_EQ(status, "Nie wysłana");
    // After a failure the label keeps the sending text while write receives the failed text, and
    // the close button is enabled.
    EXPECT_EQ(sendStatusDialog->statusLabel->text(), "Status wysyłania: Wysyłanie faktury...");
    EXPECT_TRUE(sendStatusDialog->closeButton->isEnabled());
    sendStatusDialog->closeButton->click();
    EXPECT_TRUE(script.done());

    // A recipient that is not one address is the document's fault: told so, nothing connects.
    status.clear();
    // A recipient containing a line break is not a single address.
    mail.recipient = "klient@firma.test\r\nBcc: x@y.test";
    script.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
    EXPECT_EQ(sendHtmlMail(mail), MailResult::BadRecipient);
    // write is never called and no connection is made.
    EXPECT_EQ(status, "");
    // The count stays at 1, from the first, successful send.
    EXPECT_EQ(server.mailCommandCount(), 1);  // only the message that was sent
}

TEST(PublicAddress, ReplyParsing)
{
    struct Case {
        int status;
        QByteArray body;
        QString want;
    };
    // A reply is accepted only with status 200, and only on the first line. It takes the first
    // occurrence of the phrase, with spaces trimmed. The address must be four dotted parts, each 0
    // to 255 without a leading zero; anything else gives an empty string.
    const Case cases[] = {
        {200, "<html><body>Current IP Address: 203.0.113.7</body></html>", "203.0.113.7"},
        {200, "Current IP Address:   8.8.4.4   \r\nsecond line", "8.8.4.4"},
        {200, "Current IP Address: 10.0.0.1", "10.0.0.1"},
        {200, "x Current IP Address: 1.2.3.4 <b>Current IP Address: 5.6.7.8</b>", "1.2.3.4"},
        {404, "Current IP Address: 1.2.3.4", ""},
        {200, "", ""},
        {200, "\nCurrent IP Address: 1.2.3.4", ""},  // only the first line counts
        {200, "Your IP: 1.2.3.4", ""},
        {200, "Current IP Address: 256.1.1.1<", ""},
        {200, "Current IP Address: 1.2.3<", ""},
        {200, "Current IP Address: 1.2.3.4.5<", ""},
        {200, "Current IP Address: 01.2.3.4<", ""},
        {200, "Current IP Address: 2001:db8::1<", ""},
        {200, "Current IP Address: <script>1.2.3.4", ""},
    };
    // The body is printed beside any failed case.
    for (const Case& c : cases)
        EXPECT_EQ(parsePublicIpReply(c.status, c.body), c.want) << c.body.toStdString();
}

TEST_F(MailTest, PublicAddressComesFromTheConfiguredPage)
{
    LocalHttpServer ip(200, "<html><body>Current IP Address: 192.0.2.44</body></html>");
    // Only the IP page is used here, so the host, port and password are left empty.
    writeBuiltInFile({"", "", "", ip.url()});
    EXPECT_EQ(publicIpAddress(), "192.0.2.44");
    // When nothing listens on the page, the lookup returns an empty string.
    writeBuiltInFile({"", "", "", QStringLiteral("http://127.0.0.1:%1/").arg(closedLocalPort())});
    EXPECT_EQ(publicIpAddress(), "");
}
