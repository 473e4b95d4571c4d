/*
 * Tests e-mailing an invoice from the invoice editor through a local SMTP server, checking what
 * reaches the server, what the UI asks and which files remain afterwards. Each test fills an
 * invoice, either directly through prepareInvoice or inside the register's editor dialog. It
 * scripts the memo dialog and the confirmation questions with ScriptedUi, starts the send, and
 * then inspects the server's captured messages, the editor's sendStatus, the status dialog and the
 * register table. The fixture's server and the live settings are shared by all steps: SetUp points
 * mail at the server, and TearDown resets the settings and hides the status dialog.
 */
#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"

#include "platform/data/Settings.h"
#include "platform/widgets/MemoDialog.h"
#include "platform/widgets/SendStatusDialog.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "support/ScriptedUi.h"
#include "trade/SellerData.h"
#include "trade/LineItemDialog.h"
#include "trade/InvoicesWindow.h"
#include "trade/InvoiceEditor.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace invoicetest;

namespace {
using Mode = LocalSmtpServer::Mode;
using testmail::kPassword;
using testmail::kUser;

// Writes one line with 100,00 net at 23%, giving 23,00 VAT and 123,00 gross. The line is stamped
// with the editor's current kind code and number, so the editor's line filter keeps it. The totals
// are then recomputed from the stored line.
void addLine()
{
    invoiceEditor->linesTable->writeRow(true, [] {
        invoiceEditor->linesTable->setValue("_type", invoiceEditor->kindCode());
        invoiceEditor->linesTable->setValue("_no_fakt", invoiceEditor->numberEdit->text());
        invoiceEditor->linesTable->setValue("_naz_tow", "MONTAŻ ROZDZIELNICY");
        invoiceEditor->linesTable->setValue("_jm", "SZT.");
        invoiceEditor->linesTable->setValue("_ilosc", "1");
        invoiceEditor->linesTable->setValue("_jm_netto", "100,00");
        invoiceEditor->linesTable->setValue("_wart_nett", "100,00");
        invoiceEditor->linesTable->setValue("_st_podat", "23");
        invoiceEditor->linesTable->setValue("_wart_pod", "23,00");
        invoiceEditor->linesTable->setValue("_wart_brut", "123,00");
    });
    invoiceEditor->recalcTotals();
}
}  // namespace

class InvoiceMailTest : public AppTest {
protected:
    // Every test needs the report templates for the PDF attachment, and a fixed "today" so the
    // invoice numbers the tests expect stay stable.
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        testmail::useLocalServer(server);
        invoicesWindow->today = [] { return QDate(2026, 3, 12); };
    }
    void TearDown() override
    {
        // Live settings and the status dialog outlive a single test, so both are reset here before
        // the base teardown.
        setLiveSettings(Settings{});
        sendStatusDialog->hide();
        AppTest::TearDown();
    }
    // Fills a new invoice in the editor without the register.
    void prepareInvoice(const QString& email)
    {
        // The invoice is opened in the register and prepared with empty seller data; editorReady
        // is set by hand because no dialog is shown to set it.
        invoiceBook->openNew({5, 1, 3, 2026});
        invoiceEditor->prepareNewInvoice(SellerData{}, QDate(2026, 3, 12));
        invoiceEditor->editorReady = true;
        invoiceEditor->issuePlaceEdit->setText("KRAKOW");
        setBuyer();
        invoiceEditor->buyerEmail = email;
        addLine();
    }
    // Also asserts the memo dialog's title and its default text each time it opens, including on a
    // resend, before replacing the text and pressing OK.
    void expectMemo(ScriptedUi& ui, const QString& text)
    {
        ui.expectModal("MemoDialog", [text](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Treść wiadomości e-mail");
            EXPECT_EQ(memoDialog->text(), "W załączniku przesyłam fakturę. Pozdrawiam.");
            memoDialog->setText(text);
            return pressOk(d);
        });
    }
    // Either file still on disk after a send means the temporary PDF or the VAT summary table was
    // not cleaned up.
    bool leftovers() const
    {
        return QFile::exists(path("faktura.pdf")) || QFile::exists(path("datafile/faktury_in.dbf"));
    }
    // Plain-mode server that accepts only kUser and kPassword, so changing mailPassword in the
    // settings produces an authorisation failure.
    LocalSmtpServer server{{.mode = Mode::Plain, .user = kUser, .password = kPassword}};
};

TEST_F(InvoiceMailTest, SendsTheOriginalAsFakturaPdfWithTheEscapedMemo)
{
    // Mixed-case address: the question shows it as typed, while the server is expected to receive
    // it lower-cased.
    prepareInvoice("Biuro@Firma.TEST");
    {
        // Each block scopes one ScriptedUi to the dialogs of one action, listed in the order that
        // action raises them.
        ScriptedUi ui;
        expectMemo(ui, "Dzień dobry <b>&\nPozdrawiam");
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: Biuro@Firma.TEST?", UiServices::Answer::Yes);
        invoiceEditor->sendButton->click();
    }
    EXPECT_EQ(invoiceEditor->sendStatus, "Wysłana");
    EXPECT_EQ(sendStatusDialog->statusLabel->text(), "Status wysyłania: Wysłana");
    // hasLeft being true shows that a PDF was produced for the mail.
    EXPECT_TRUE(invoiceBook->hasLeft());
    EXPECT_FALSE(leftovers());
    ASSERT_EQ(server.messageCount(), 1);
    // The captured message is JSON. Its parts are scanned for the HTML body and for the
    // attachment, whose bytes arrive hex-encoded.
    const QJsonObject msg = server.message()["message"].toObject();
    EXPECT_EQ(msg["to"].toString(), "biuro@firma.test");
    EXPECT_EQ(msg["subject"].toString(), "Faktura");
    QString html, attachment;
    QByteArray pdf;
    for (const auto& p : msg["parts"].toArray()) {
        const QJsonObject part = p.toObject();
        if (part["type"].toString() == "text/html")
            html = part["text"].toString();
        if (part["disposition"].toString() == "attachment") {
            attachment = part["filename"].toString();
            pdf = QByteArray::fromHex(part["data_hex"].toString().toLatin1());
        }
    }
    // The memo text is HTML-escaped and its newline becomes <br>: "<b>&\n" must appear as
    // "&lt;b&gt;&amp;<br>" inside one paragraph.
    EXPECT_TRUE(html.contains("<p>Dzień dobry &lt;b&gt;&amp;<br>Pozdrawiam</p>")) << html.toStdString();
    EXPECT_EQ(attachment, "faktura.pdf");
    // The received bytes are written to disk so that pdfText can read them back as text.
    writeBytes(path("odebrana.pdf"), pdf);
    const QString text = pdfText(path("odebrana.pdf")).simplified();
    EXPECT_TRUE(text.contains("ORYGINAŁ"));
    // Either number prefix is accepted here, since prepareInvoice does not set the invoice kind.
    EXPECT_TRUE(text.contains("nr FV5\\3\\2026") || text.contains("nr F5\\3\\2026")) << text.toStdString();
    EXPECT_TRUE(text.contains("FIRMA A/S"));
    EXPECT_TRUE(text.contains("MONTAŻ ROZDZIELNICY"));

    // Sent already: the resend question first, then the text, and no second question.
    {
        ScriptedUi ui;
        ui.expectQuestion("Faktura została już wysłana na adres Biuro@Firma.TEST Czy chcesz wysłać ją ponownie na: "
                          "Biuro@Firma.TEST?",
                          UiServices::Answer::Yes);
        expectMemo(ui, "Ponownie.");
        invoiceEditor->sendInvoice();
    }
    // The resend goes through as a second message and again leaves no temporary files.
    EXPECT_EQ(server.messageCount(), 2);
    EXPECT_FALSE(leftovers());
}

// The status window over the editor shown modally: it takes a click on "Zamknij", Enter and Esc
// at once, and the focus goes back to the editor's "Wyślij".
TEST_F(InvoiceMailTest, TheStatusWindowClosesAtOnceOverTheModalEditor)
{
    prepareInvoice("Biuro@Firma.TEST");
    // With the editor application-modal, the status window shown over it must still take input and
    // hand focus back.
    invoiceEditor->setWindowModality(Qt::ApplicationModal);
    showActive(invoiceEditor);
    enum class How { Click, Enter, Escape };
    for (How how : {How::Click, How::Enter, How::Escape}) {
        // Labels failures with the loop's method number, where 0 is a click, 1 is Enter and 2 is
        // Esc.
        SCOPED_TRACE(int(how));
        {
            ScriptedUi ui;
            // Only the first pass is a fresh send; the two later passes meet the resend question
            // first and the memo second.
            if (how == How::Click) {
                expectMemo(ui, "Dzień dobry");
                ui.expectQuestion("Czy chcesz wysłać fakturę na aders: Biuro@Firma.TEST?", UiServices::Answer::Yes);
            } else {
                ui.expectQuestion("Faktura została już wysłana na adres Biuro@Firma.TEST Czy chcesz wysłać ją ponownie "
                                  "na: Biuro@Firma.TEST?",
                                  UiServices::Answer::Yes);
                expectMemo(ui, "Ponownie.");
            }
            QTest::mouseClick(invoiceEditor->sendButton, Qt::LeftButton);
        }
        ASSERT_TRUE(sendStatusDialog->isVisible());
        EXPECT_EQ(sendStatusDialog->statusLabel->text(), "Status wysyłania: Wysłana");
        EXPECT_TRUE(QTest::qWaitForWindowActive(sendStatusDialog));
        // The close button must hold focus, so that Enter and Esc sent to the focus widget reach
        // the status window.
        ASSERT_EQ(QApplication::focusWidget(), sendStatusDialog->closeButton);
        if (how == How::Click)
            QTest::mouseClick(sendStatusDialog->closeButton, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), how == How::Enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(sendStatusDialog->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(invoiceEditor));
        EXPECT_EQ(QApplication::focusWidget(), invoiceEditor->sendButton);
    }
    // One message for each of the three passes.
    EXPECT_EQ(server.messageCount(), 3);
    invoiceEditor->hide();
    // Restores the editor's modality so later tests do not inherit an application-modal editor.
    invoiceEditor->setWindowModality(Qt::NonModal);
}

TEST_F(InvoiceMailTest, NoAddressAFailureOrANoLeaveNoFiles)
{
    // An empty address is refused before any PDF is made, and the status stays empty.
    prepareInvoice("");
    {
        ScriptedUi ui;
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        invoiceEditor->sendInvoice();
    }
    EXPECT_FALSE(invoiceBook->hasLeft());  // no PDF was made
    EXPECT_EQ(invoiceEditor->sendStatus, "");
    // A line break in the address: the same message, before the memo or any question.
    invoiceEditor->buyerEmail = "k@f.test\r\nBcc: x@y.test";
    {
        ScriptedUi ui;
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        invoiceEditor->sendInvoice();
    }
    EXPECT_FALSE(invoiceBook->hasLeft());
    EXPECT_EQ(invoiceEditor->sendStatus, "");
    invoiceEditor->buyerEmail = "k@f.test";
    {
        ScriptedUi ui;
        expectMemo(ui, "Tekst");
        // Answering No after the memo sends nothing, yet any files made for the send must still be
        // removed.
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: k@f.test?", UiServices::Answer::No);
        invoiceEditor->sendInvoice();
    }
    EXPECT_FALSE(leftovers());
    EXPECT_EQ(server.messageCount(), 0);
    // A refused password: "Nie wysłana", the file removed.
    Settings s = readSettings(settingsFilePath());
    s.mailPassword = "zle";
    writeSettings(settingsFilePath(), s);
    setLiveSettings(s);
    {
        ScriptedUi ui;
        expectMemo(ui, "Tekst");
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: k@f.test?", UiServices::Answer::Yes);
        // A refused login shows the authorisation message, sets the status to not sent and still
        // deletes the attachment.
        ui.expectMessage("Błąd autoryzacji. Sprawdź ustawienia.");
        invoiceEditor->sendInvoice();
    }
    EXPECT_EQ(invoiceEditor->sendStatus, "Nie wysłana");
    EXPECT_FALSE(leftovers());
}

TEST_F(InvoiceMailTest, TheRegisterStoresTheStatusOnOkAndASentCancelledInvoiceKeepsItsNumber)
{
    // Opens a new invoice through the register's add action, sends it from the editor, then closes
    // the editor with OK when ok is true, or otherwise with Cancel answered No to the keep
    // question.
    auto newInvoice = [&](bool ok) {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            invoiceEditor->issuePlaceEdit->setText("KRAKOW");
            setBuyer();
            invoiceEditor->buyerEmail = "biuro@firma.test";
            addLine();
            expectMemo(ui, "Tekst");
            ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@firma.test?", UiServices::Answer::Yes);
            invoiceEditor->sendInvoice();
            // The keep question is queued only on the cancel path, because it comes from closing
            // an invoice that was already sent.
            if (!ok)
                ui.expectQuestion("Faktura F1\\3\\2026 została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?",
                                  UiServices::Answer::No);
            return ok ? pressOk(d) : cancelDialog(d);
        });
        invoicesWindow->addRow();
    };
    newInvoice(false);
    // A cancelled, unkept invoice adds no register row, while fn.ini existing shows its number was
    // still consumed.
    EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf")).size(), 0);
    EXPECT_TRUE(QFile::exists(path("fn.ini")));
    newInvoice(true);
    const QJsonArray rows = tableRows(path("datafile/faktury_m.dbf"));
    ASSERT_EQ(rows.size(), 1);
    // Because the cancelled invoice kept its number, the stored invoice takes the next one, with
    // its send status and address saved in its row.
    EXPECT_EQ(rows[0].toObject()["_no_fakt"].toString(), "F2\\3\\2026");
    EXPECT_EQ(rows[0].toObject()["_stat_send"].toString(), "Wysłana");
    EXPECT_EQ(rows[0].toObject()["_email"].toString(), "biuro@firma.test");
    EXPECT_EQ(server.messageCount(), 2);
}

// A stored invoice keeps its send status in its own row as the mail goes: mailed from its
// details and closed with Anuluj (or lost in a crash), the register still says it was sent.
TEST_F(InvoiceMailTest, AStoredInvoicesSendStatusReachesItsRowAsTheMailGoes)
{
    {
        // First pass: the invoice is stored with OK and not sent, so its row exists before the
        // mail.
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            invoiceEditor->issuePlaceEdit->setText("KRAKOW");
            setBuyer();
            invoiceEditor->buyerEmail = "biuro@firma.test";
            addLine();
            return pressOk(d);
        });
        invoicesWindow->addRow();
    }
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            expectMemo(ui, "Tekst");
            ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@firma.test?", UiServices::Answer::Yes);
            invoiceEditor->sendButton->click();
            // The row already reads as sent while the editor is still open, before it is closed.
            EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf"))[0].toObject()["_stat_send"].toString(), "Wysłana");
            // Closing with Cancel must not roll the stored status back.
            return cancelDialog(d);
        });
        invoicesWindow->detailsButton->click();
    }
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf"))[0].toObject()["_stat_send"].toString(), "Wysłana");
}
