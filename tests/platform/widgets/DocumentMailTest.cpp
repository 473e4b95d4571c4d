/*
 * Tests sendDocumentMail end to end against a local SMTP server that takes a plain login. The
 * fixture builds a DocumentMail whose attachment callback writes a small PDF and records its path,
 * and whose status callback collects each status string in order. The tests check the order of
 * steps: the address is checked before the user is asked, and the attachment is made only after a
 * yes. The status goes from sending to sent or failed. The temporary file is gone on every path,
 * and a nested start returns Busy. ScriptedUi answers the expected messages and errors.
 */
#include "core/Errors.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/Guard.h"
#include "platform/data/IniFile.h"
#include "platform/data/Settings.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

namespace {
using Mode = LocalSmtpServer::Mode;
using testmail::kPassword;
using testmail::kUser;
}  // namespace

// The document mail path over the mail sender, with no window: the own account of data.ini,
// the status kept in a list as a document's row would keep it.
class DocumentMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the mail sender at this fixture's local server before each test.
        testmail::useLocalServer(server);
    }
    void TearDown() override
    {
        // Resets the file fault hook and the live settings, so that the wrong password written in
        // one test does not carry into the next.
        fileops::setFaultHook({});
        setLiveSettings(Settings{});
    }
    // A PDF mail to `to`; the callback records where it wrote the attachment.
    DocumentMail pdfMail(const QString& to)
    {
        DocumentMail m;
        m.recipient = to;
        m.subject = "Faktura";
        m.body = [] {
            QStringList l = mailBodyStart() << "<p>W załączniku przesyłam fakturę.</p>";
            appendMailSignature(l);
            return l;
        };
        // The slash and backslash in this name come back as underscores in the attachment the
        // server receives.
        m.attachmentName = "Faktura F1/3\\2026.pdf";
        // Receives the path the sender chose; storing it in made lets each test check that the
        // file no longer exists afterwards.
        m.makeAttachment = [this](const QString& p) {
            made = p;
            writeBytes(p, "%PDF-1.4 test");
        };
        m.noAttachmentMessage = "Brak pliku \"Faktura.pdf\" do wysłania";
        m.status.write = [this](const QString& s) { statuses << s; };
        m.status.sending = "Wysyłanie faktury...";
        m.status.sent = "Wysłana";
        m.status.failed = "Nie wysłana";
        return m;
    }
    ProgramFolder folder;
    // Takes only kUser with kPassword; writing any other password into the settings makes the
    // login fail.
    LocalSmtpServer server{{.mode = Mode::Plain, .user = kUser, .password = kPassword}};
    QString made;
    QStringList statuses;
};

TEST_F(DocumentMailTest, SendsThePdfUnderItsCleanNameAndRemovesTheTemporaryFile)
{
    // Upper case and a trailing space: the server is expected to receive the address lower-cased
    // and trimmed.
    DocumentMail m = pdfMail("Klient@Firma.TEST ");
    bool asked = false;
    m.confirm = [&] {
        asked = true;
        EXPECT_TRUE(made.isEmpty());  // nothing is made before the user agrees
        return true;
    };
    m.successMessage = "Wysłano.";
    ScriptedUi script;
    script.expectMessage("Wysłano.");
    EXPECT_EQ(sendDocumentMail(m), DocumentMailResult::Sent);
    EXPECT_TRUE(asked);
    EXPECT_EQ(statuses, QStringList({"Wysyłanie faktury...", "Wysłana"}));
    ASSERT_FALSE(made.isEmpty());
    // The temporary attachment is removed after a successful send.
    EXPECT_FALSE(QFileInfo::exists(made));
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject msg = server.message()["message"].toObject();
    EXPECT_EQ(msg["to"].toString(), "klient@firma.test");
    // The third part of the received message carries the attachment under its cleaned name.
    EXPECT_EQ(msg["parts"][2]["filename"].toString(), "Faktura F1_3_2026.pdf");
    // The server reports the attachment bytes as hex; decoded, they must match what makeAttachment
    // wrote.
    EXPECT_EQ(QByteArray::fromHex(msg["parts"][2]["data_hex"].toString().toLatin1()), QByteArray("%PDF-1.4 test"));
}

TEST_F(DocumentMailTest, ARefusedAddressOrANoStopsBeforeAnythingIsMade)
{
    struct Case {
        QString address;
        bool answer;
        DocumentMailResult result;
        QString message;
    };
    // Every malformed address is refused with one message before any question; only the valid
    // address reaches confirm, where answering no gives Cancelled and no message.
    const Case cases[] = {
        {"", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"   ", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"klient.firma.test", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        // A pasted line break never reaches a question or the server, and never blames the settings.
        {"klient@firma.test\r\nBcc: x@y.test", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"klient@firma.test\n", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"Jan <klient@firma.test>", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"klient@firma.test; x@y.test", true, DocumentMailResult::NoAddress, "Brak adresu e-mail lub jest niepoprawny."},
        {"klient@firma.test", false, DocumentMailResult::Cancelled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        DocumentMail m = pdfMail(c.address);
        int asked = 0;
        m.confirm = [&] {
            ++asked;
            return c.answer;
        };
        ScriptedUi script;
        if (!c.message.isEmpty())
            script.expectMessage(c.message);
        EXPECT_EQ(sendDocumentMail(m), c.result);
        // confirm is called only when the address passed, which here is just the Cancelled case.
        EXPECT_EQ(asked, c.result == DocumentMailResult::Cancelled ? 1 : 0);
        EXPECT_TRUE(made.isEmpty());
        EXPECT_TRUE(statuses.isEmpty());
        EXPECT_EQ(server.messageCount(), 0);
    }
}

TEST_F(DocumentMailTest, EveryFailureRemovesTheTemporaryFile)
{
    // The server refuses the password: status and message of the sender, file gone.
    {
        // Writes a wrong password into the settings file, so the server refuses the login.
        Settings s = readSettings(settingsFilePath());
        s.mailPassword = "zle";
        writeSettings(settingsFilePath(), s);
        ScriptedUi script;
        script.expectMessage("Błąd autoryzacji. Sprawdź ustawienia.");
        EXPECT_EQ(sendDocumentMail(pdfMail("k@f.test")), DocumentMailResult::Failed);
        EXPECT_EQ(statuses, QStringList({"Wysyłanie faktury...", "Nie wysłana"}));
        EXPECT_FALSE(QFileInfo::exists(made));
    }
    // The attachment maker fails half-way: the error goes on, nothing is sent or written.
    {
        // made and statuses still hold the previous block's values, because all blocks share one
        // fixture.
        made.clear();
        statuses.clear();
        DocumentMail m = pdfMail("k@f.test");
        m.makeAttachment = [this](const QString& p) {
            made = p;
            writeBytes(p, "%PDF-");
            // The half-written file must still be removed; the exception leaves sendDocumentMail,
            // and guarded shows it as an error and returns false.
            throw FileError("Nie można zapisać pliku PDF.");
        };
        ScriptedUi script;
        script.expectError("Nie można zapisać pliku PDF.");
        EXPECT_FALSE(guarded([&] { sendDocumentMail(m); }));
        EXPECT_FALSE(QFileInfo::exists(made));
        // No status was written, because making the attachment comes before the sending status.
        EXPECT_TRUE(statuses.isEmpty());
    }
    // No file was made: the sender's message, nothing sent.
    {
        made.clear();
        DocumentMail m = pdfMail("k@f.test");
        // The callback writes no file, so the sender reports noAttachmentMessage and returns
        // NoAttachment.
        m.makeAttachment = [this](const QString& p) { made = p; };
        ScriptedUi script;
        script.expectMessage("Brak pliku \"Faktura.pdf\" do wysłania");
        EXPECT_EQ(sendDocumentMail(m), DocumentMailResult::NoAttachment);
        EXPECT_TRUE(statuses.isEmpty());
    }
    // The status cannot be written (the document's row fails): the file still goes.
    {
        made.clear();
        DocumentMail m = pdfMail("k@f.test");
        // The first status write, the sending one, throws; the file was made and must still be
        // removed, and nothing reaches the server.
        m.status.write = [](const QString&) { throw TableError("Błąd zapisu pliku"); };
        ScriptedUi script;
        script.expectError("Błąd zapisu pliku");
        EXPECT_FALSE(guarded([&] { sendDocumentMail(m); }));
        EXPECT_FALSE(made.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(made));
    }
    // None of the four failures delivered a message.
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(DocumentMailTest, ASecondStartWhileOneRunsDoesNothing)
{
    DocumentMail m = pdfMail("k@f.test");
    // Starts as Sent so that the check below proves the nested call really returned Busy.
    DocumentMailResult inner = DocumentMailResult::Sent;
    m.confirm = [&] {
        EXPECT_TRUE(documentMailRunning());
        // Runs while the outer send is waiting on its question.
        inner = sendDocumentMail(pdfMail("inny@f.test"));  // e.g. a second click while the question shows
        return true;
    };
    ScriptedUi script;
    EXPECT_EQ(sendDocumentMail(m), DocumentMailResult::Sent);
    EXPECT_EQ(inner, DocumentMailResult::Busy);
    EXPECT_FALSE(documentMailRunning());
    ASSERT_EQ(server.messageCount(), 1);
    // Only the outer mail went out; the nested call sent nothing.
    EXPECT_EQ(server.message()["message"].toObject()["to"].toString(), "k@f.test");
    // After an error the next send may start again.
    DocumentMail failing = pdfMail("k@f.test");
    // The exception from confirm propagates out, and the running flag must still be cleared so a
    // later send can start.
    failing.confirm = [] () -> bool { throw AppError("x"); };
    EXPECT_THROW(sendDocumentMail(failing), AppError);
    EXPECT_FALSE(documentMailRunning());
}
