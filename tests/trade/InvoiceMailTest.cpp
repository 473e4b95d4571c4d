#include "trade/InvoiceTestUtil.h"

#include "platform/data/Settings.h"
#include "platform/widgets/Unit37.h"
#include "platform/widgets/Unit38.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "support/ScriptedUi.h"
#include "trade/SellerData.h"
#include "trade/Unit15.h"
#include "trade/Unit7.h"
#include "trade/Unit8.h"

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

void addLine()
{
    Form8->Dbf1->writeRow(true, [] {
        Form8->Dbf1->setValue("_type", Form8->kindCode());
        Form8->Dbf1->setValue("_no_fakt", Form8->Edit1->text());
        Form8->Dbf1->setValue("_naz_tow", "MONTAŻ ROZDZIELNICY");
        Form8->Dbf1->setValue("_jm", "SZT.");
        Form8->Dbf1->setValue("_ilosc", "1");
        Form8->Dbf1->setValue("_jm_netto", "100,00");
        Form8->Dbf1->setValue("_wart_nett", "100,00");
        Form8->Dbf1->setValue("_st_podat", "23");
        Form8->Dbf1->setValue("_wart_pod", "23,00");
        Form8->Dbf1->setValue("_wart_brut", "123,00");
    });
    Form8->RecalcInvoiceTotals();
}
}  // namespace

class InvoiceMailTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installAllTemplates();
        testmail::useLocalServer(server);
        Form7->Today = [] { return QDate(2026, 3, 12); };
    }
    void TearDown() override
    {
        setLiveSettings(Settings{});
        Form38->hide();
        AppTest::TearDown();
    }
    // Fills a new invoice in the editor without the register.
    void prepareInvoice(const QString& email)
    {
        Form8->NextInvoiceNo = 5;
        Form8->NumberMonth = 3;
        Form8->NumberYear = 2026;
        Form8->PrepareNewInvoice(SellerData{}, QDate(2026, 3, 12));
        Form8->EditorReady = true;
        Form8->Edit2->setText("KRAKOW");
        Form8->Edit3->setText("FIRMA A/S");
        Form8->Edit4->setText("UL. POLNA 1");
        Form8->Edit5->setText("00-950");
        Form8->Edit6->setText("WARSZAWA");
        Form8->BuyerEmail = email;
        addLine();
    }
    void expectMemo(ScriptedUi& ui, const QString& text)
    {
        ui.expectModal("TForm37", [text](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Treść wiadomości e-mail");
            EXPECT_EQ(Form37->Text(), "W załączniku przesyłam fakturę. Pozdrawiam.");
            Form37->SetText(text);
            return pressOk(d);
        });
    }
    bool leftovers() const
    {
        return QFile::exists(path("faktura.pdf")) || QFile::exists(path("datafile/faktury_in.dbf"));
    }
    LocalSmtpServer server{{.mode = Mode::Plain, .user = kUser, .password = kPassword}};
};

TEST_F(InvoiceMailTest, SendsTheOriginalAsFakturaPdfWithTheEscapedMemo)
{
    prepareInvoice("Biuro@Firma.TEST");
    {
        ScriptedUi ui;
        expectMemo(ui, "Dzień dobry <b>&\nPozdrawiam");
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: Biuro@Firma.TEST?", UiServices::Answer::Yes);
        Form8->ToolButton6->click();
    }
    EXPECT_EQ(Form8->InvoiceSendStatus, "Wysłana");
    EXPECT_EQ(Form38->Label1->text(), "Status wysyłania: Wysłana");
    EXPECT_TRUE(Form8->NumberUsed);
    EXPECT_FALSE(leftovers());
    ASSERT_EQ(server.messageCount(), 1);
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
    EXPECT_TRUE(html.contains("<p>Dzień dobry &lt;b&gt;&amp;<br>Pozdrawiam</p>")) << html.toStdString();
    EXPECT_EQ(attachment, "faktura.pdf");
    writeBytes(path("odebrana.pdf"), pdf);
    const QString text = pdfText(path("odebrana.pdf")).simplified();
    EXPECT_TRUE(text.contains("ORYGINAŁ"));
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
        Form8->ToolButton6Click();
    }
    EXPECT_EQ(server.messageCount(), 2);
    EXPECT_FALSE(leftovers());
}

// The status window over the editor shown modally: it takes a click on "Zamknij", Enter and Esc
// at once, and the focus goes back to the editor's "Wyślij".
TEST_F(InvoiceMailTest, TheStatusWindowClosesAtOnceOverTheModalEditor)
{
    prepareInvoice("Biuro@Firma.TEST");
    Form8->setWindowModality(Qt::ApplicationModal);
    showActive(Form8);
    enum class How { Click, Enter, Escape };
    for (How how : {How::Click, How::Enter, How::Escape}) {
        SCOPED_TRACE(int(how));
        {
            ScriptedUi ui;
            if (how == How::Click) {
                expectMemo(ui, "Dzień dobry");
                ui.expectQuestion("Czy chcesz wysłać fakturę na aders: Biuro@Firma.TEST?", UiServices::Answer::Yes);
            } else {
                ui.expectQuestion("Faktura została już wysłana na adres Biuro@Firma.TEST Czy chcesz wysłać ją ponownie "
                                  "na: Biuro@Firma.TEST?",
                                  UiServices::Answer::Yes);
                expectMemo(ui, "Ponownie.");
            }
            QTest::mouseClick(Form8->ToolButton6, Qt::LeftButton);
        }
        ASSERT_TRUE(Form38->isVisible());
        EXPECT_EQ(Form38->Label1->text(), "Status wysyłania: Wysłana");
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form38));
        ASSERT_EQ(QApplication::focusWidget(), Form38->Button1);
        if (how == How::Click)
            QTest::mouseClick(Form38->Button1, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), how == How::Enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(Form38->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form8));
        EXPECT_EQ(QApplication::focusWidget(), Form8->ToolButton6);
    }
    EXPECT_EQ(server.messageCount(), 3);
    Form8->hide();
    Form8->setWindowModality(Qt::NonModal);
}

TEST_F(InvoiceMailTest, NoAddressAFailureOrANoLeaveNoFiles)
{
    prepareInvoice("");
    {
        ScriptedUi ui;
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        Form8->ToolButton6Click();
    }
    EXPECT_FALSE(Form8->NumberUsed);  // no PDF was made
    EXPECT_EQ(Form8->InvoiceSendStatus, "");
    // A line break in the address: the same message, before the memo or any question.
    Form8->BuyerEmail = "k@f.test\r\nBcc: x@y.test";
    {
        ScriptedUi ui;
        ui.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        Form8->ToolButton6Click();
    }
    EXPECT_FALSE(Form8->NumberUsed);
    EXPECT_EQ(Form8->InvoiceSendStatus, "");
    Form8->BuyerEmail = "k@f.test";
    {
        ScriptedUi ui;
        expectMemo(ui, "Tekst");
        ui.expectQuestion("Czy chcesz wysłać fakturę na aders: k@f.test?", UiServices::Answer::No);
        Form8->ToolButton6Click();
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
        ui.expectMessage("Błąd autoryzacji. Sprawdź ustawienia.");
        Form8->ToolButton6Click();
    }
    EXPECT_EQ(Form8->InvoiceSendStatus, "Nie wysłana");
    EXPECT_FALSE(leftovers());
}

TEST_F(InvoiceMailTest, TheRegisterStoresTheStatusOnOkAndASentCancelledInvoiceKeepsItsNumber)
{
    auto newInvoice = [&](bool ok) {
        ScriptedUi ui;
        ui.expectModal("TForm8", [&](QDialog* d) {
            Form8->Edit2->setText("KRAKOW");
            Form8->Edit3->setText("FIRMA A/S");
            Form8->Edit4->setText("UL. POLNA 1");
            Form8->Edit5->setText("00-950");
            Form8->Edit6->setText("WARSZAWA");
            Form8->BuyerEmail = "biuro@firma.test";
            addLine();
            expectMemo(ui, "Tekst");
            ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@firma.test?", UiServices::Answer::Yes);
            Form8->ToolButton6Click();
            if (!ok)
                ui.expectQuestion("Faktura F1\\3\\2026 została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?",
                                  UiServices::Answer::No);
            return ok ? pressOk(d) : cancelDialog(d);
        });
        Form7->ToolButton1Click();
    };
    newInvoice(false);
    EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf")).size(), 0);
    EXPECT_TRUE(QFile::exists(path("fn.ini")));
    newInvoice(true);
    const QJsonArray rows = tableRows(path("datafile/faktury_m.dbf"));
    ASSERT_EQ(rows.size(), 1);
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
        ScriptedUi ui;
        ui.expectModal("TForm8", [&](QDialog* d) {
            Form8->Edit2->setText("KRAKOW");
            Form8->Edit3->setText("FIRMA A/S");
            Form8->Edit4->setText("UL. POLNA 1");
            Form8->Edit5->setText("00-950");
            Form8->Edit6->setText("WARSZAWA");
            Form8->BuyerEmail = "biuro@firma.test";
            addLine();
            return pressOk(d);
        });
        Form7->ToolButton1Click();
    }
    {
        ScriptedUi ui;
        ui.expectModal("TForm8", [&](QDialog* d) {
            expectMemo(ui, "Tekst");
            ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@firma.test?", UiServices::Answer::Yes);
            Form8->ToolButton6->click();
            EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf"))[0].toObject()["_stat_send"].toString(), "Wysłana");
            return cancelDialog(d);
        });
        Form7->ToolButton2->click();
    }
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_EQ(tableRows(path("datafile/faktury_m.dbf"))[0].toObject()["_stat_send"].toString(), "Wysłana");
}
