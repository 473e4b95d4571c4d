/*
 * Tests sending orders, valuation requests and offers by mail through a LocalSmtpServer on the
 * local machine. SetUp sets a firm name and adds one wholesaler and one stock item. The stock
 * item's catalogue number and name contain <, > and &, so the HTML checks can see them escaped.
 * useOwnAccount and useBuiltInAccount point the mail settings at the server; makeDocument and
 * makeOffer build documents through the windows, answering their dialogs with ScriptedUi. Each
 * test then clicks send and answers the question. It then inspects the messages the server
 * received and the _status column of the register table.
 */
#include "app/SettingsWindow.h"
#include "masterdata/RegisterTestUtil.h"
#include "masterdata/WholesalersWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/data/IniFile.h"
#include "platform/mail/MailSender.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/data/Settings.h"
#include "platform/widgets/QuantityDialog.h"
#include "support/mail/LocalServers.h"
#include "support/ScriptedUi.h"
#include "trade/OrdersWindow.h"
#include "trade/ValuationRequestsWindow.h"
#include "trade/OffersWindow.h"
#include "masterdata/ClientsWindow.h"
#include "platform/widgets/NameDialog.h"
#include "platform/widgets/MemoDialog.h"
#include <QLabel>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {
using Mode = LocalSmtpServer::Mode;
const QString kUser = QStringLiteral("konto@firma.test");
// The password holds ";", "=", "%", a space and "ę", and the server requires exactly this
// password, so a login passes only if these characters reach the server intact.
const QString kPassword = QStringLiteral("Hasło;=z%ę 1");
const int kYear = QDate::currentDate().year();
// Same dd.MM.yyyy form as the date in the mail headings checked below.
const QString kToday = QDate::currentDate().toString("dd.MM.yyyy");

class TradeMailTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The firm name is set on the settings window in every test before any account is chosen.
        settingsWindow->firmNameEdit->setText("ZAKŁAD ISKRA");
        wholesalersWindow->writeRow(true, [] {
            wholesalersWindow->listTable->setValue("_naz_hurt", "ELEKTRO-HURT");
            wholesalersWindow->listTable->setValue("_naz_hand", "PIOTR WÓJCIK");
            wholesalersWindow->listTable->setValue("_mail_hand", "JAN@HURT.PL");
        });
        stockWindow->writeRow(true, [] {
            stockWindow->listTable->setValue("_klucz", "MAG-1-MAG");
            // Expected in the mail as "KAT&lt;1&gt;" and "A&lt;B &amp; C".
            stockWindow->listTable->setValue("_nr_kat", "KAT<1>");
            stockWindow->listTable->setValue("_naz_tow", "A<B & C");
            stockWindow->listTable->setValue("_jm", "m");
            stockWindow->listTable->setValue("_ilosc", "10");
        });
    }
    // Turns the built-in account off and fills the own-account fields with the server's port and
    // no security. saveAndClose stores them; the password can be replaced for a single call.
    void useOwnAccount(const LocalSmtpServer& s, const QString& password = kPassword)
    {
        settingsWindow->builtInAccountCheck->setChecked(false);
        settingsWindow->mailAddressEdit->setText(kUser);
        settingsWindow->smtpHostEdit->setText("127.0.0.1");
        settingsWindow->mailPasswordEdit->setText(password);
        settingsWindow->smtpPortEdit->setText(s.portText());
        settingsWindow->securityCombo->setCurrentIndex(SettingsWindow::SecurityNone);
        settingsWindow->saveAndClose();
    }
    // Writes poczta.ini directly: Konto holds the built-in address, host, port and a password
    // passed through scramblePassword, Siec/CA holds the test certificate, and Siec/IP gets a URL
    // on the port from closedLocalPort(). Only then is the built-in checkbox turned on.
    void useBuiltInAccount(const LocalSmtpServer& s)
    {
        IniFile ini(path("poczta.ini"));
        ini.writeString("Konto", "Mail", "zelvora@serwis.test");
        ini.writeString("Konto", "SMTP", "127.0.0.1");
        ini.writeString("Konto", "Port", s.portText());
        ini.writeString("Konto", "PASSWORD", scramblePassword("Wbud0wane!xy"));
        ini.writeString("Siec", "CA", testCertificate().cert);
        ini.writeString("Siec", "IP", QStringLiteral("http://127.0.0.1:%1/").arg(closedLocalPort()));
        ini.save();
        settingsWindow->builtInAccountCheck->setChecked(true);
    }
    // A document with one line of the material, made through the window.
    static void makeDocument(WholesalerDocumentForm* w, const QString& qty)
    {
        // Picks the only wholesaler, locates MAG-1-MAG in the stock window and types the given
        // quantity, leaving the new document open with one line.
        ScriptedUi s;
        s.expectModal("WholesalersWindow", pressOk);
        w->newButton->click();
        s.expectModal("StockWindow", [](QDialog* d) {
            EXPECT_TRUE(stockWindow->listTable->locate("_klucz", "MAG-1-MAG"));
            return pressOk(d);
        });
        s.expectModal("QuantityDialog", [qty](QDialog* d) {
            quantityDialog->quantityEdit->setText(qty);
            return pressOk(d);
        });
        w->addLineButton->click();
    }
    // An offer "KUCHNIA" for the client JAN KOWALSKI (address `email`) with 3 of the material at
    // 10,00 net and 23 %, made through the window.
    static void makeOffer(const char* email)
    {
        // Adds the client. writeRow(false, …) then sets net price 10,00 and VAT 23 on the existing
        // stock row, which the offer line takes its prices from.
        clientsWindow->writeRow(true, [email] {
            clientsWindow->listTable->setValue("_naz_klien", "JAN KOWALSKI");
            clientsWindow->listTable->setValue("_email", email);
        });
        stockWindow->writeRow(false, [] {
            stockWindow->listTable->setValue("_cena_nett", "10,00");
            stockWindow->listTable->setValue("_st_vat", "23");
        });
        ScriptedUi s;
        s.expectModal("NameDialog", [](QDialog* d) {
            nameDialog->nameEdit->setText("KUCHNIA");
            return pressOk(d);
        });
        s.expectModal("ClientsWindow", pressOk);
        offersWindow->newButton->click();
        s.expectModal("StockWindow", pressOk);
        s.expectModal("QuantityDialog", [](QDialog* d) {
            quantityDialog->quantityEdit->setText("3");
            return pressOk(d);
        });
        offersWindow->addMaterialAction->trigger();
        // done() must hold here, so every queued handler was used by the two clicks above.
        EXPECT_TRUE(s.done());
    }
    // Reads _status from the given row of a table, given relative to the test folder.
    QString status(const QString& rel, int row = 0) const { return tableRows(path(rel))[row].toObject()["_status"].toString(); }
};
}  // namespace

TEST_F(TradeMailTest, OrderMailGoesToTheOpenOrdersRepresentative)
{
    // A plain SMTP server that accepts only kUser with kPassword.
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server);
    makeDocument(ordersWindow, "2,5");
    const QString z1 = QStringLiteral("Z1-%1").arg(kYear);
    // A second order, without lines; the first one opened again.
    {
        ScriptedUi s;
        s.expectModal("WholesalersWindow", pressOk);
        ordersWindow->newButton->click();
    }
    // Reopening the first order after making Z2 shows that send uses the open document, not the
    // newest one, which has no lines.
    ordersWindow->registerTable->first();
    ordersWindow->openOnDoubleClick();
    ASSERT_EQ(ordersWindow->document->number(), z1);
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz wysłać zamówienie nr: " + z1 + "?", UiServices::Answer::Yes);
        ordersWindow->sendButton->click();
        // done() right after the send means no message box followed a successful order send.
        EXPECT_TRUE(s.done());  // no success box
    }
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message();
    // The envelope recipient is the wholesaler's address in lower case.
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray{"jan@hurt.pl"});
    const QJsonObject msg = m["message"].toObject();
    EXPECT_EQ(msg["subject"].toString(), "Zamówienie materiałów");
    // The second MIME part holds the HTML body.
    const QString html = msg["parts"][1]["text"].toString();
    // Cells are separated by CRLF, text is HTML-escaped, and the quantity appears as typed
    // ("2,5").
    for (const QString& want :
         {"<h4><b>Zamówienie z dnia " + kToday + " nr: " + z1 + "</b></h4>",
          QString("<th>Numer katalogowy</th>\r\n<th>Nazwa towaru</th>\r\n<th>J.m.</th>\r\n<th>Ilość</th>"),
          QString("<tr>\r\n<td>KAT&lt;1&gt;</td>\r\n<td>A&lt;B &amp; C</td>\r\n<td>m</td>\r\n<td>2,5</td>\r\n</tr>"),
          QString("<!-- and so on... --> \r\n </tbody></table>")})
        EXPECT_TRUE(html.contains(want)) << want.toStdString() << "\n" << html.toStdString();
    // Only the sent order, Z1 in row 0, changes to "Wysłane"; Z2 keeps "Nie wysłane".
    EXPECT_EQ(status("zamówienia/zamówienia.dbf", 0), "Wysłane");
    EXPECT_EQ(status("zamówienia/zamówienia.dbf", 1), "Nie wysłane");

    // Sent already: the other question; "Nie" sends nothing.
    {
        ScriptedUi s;
        // A document already sent gets a different question; answering No stops before any mail.
        s.expectQuestion("Zamówienie materiałów " + z1 + " zostało już wysłane. Czy chcesz wysłać je ponownie?",
                         UiServices::Answer::No);
        ordersWindow->sendButton->click();
    }
    EXPECT_EQ(server.messageCount(), 1);
}

TEST_F(TradeMailTest, RequestMailWithTheBuiltInAccountAndAFailedLogin)
{
    // Implicit TLS with the credentials written into poczta.ini, so this send can only succeed
    // through the built-in account.
    LocalSmtpServer server({.mode = Mode::ImplicitTls, .user = "zelvora@serwis.test", .password = "Wbud0wane!xy"});
    useBuiltInAccount(server);
    makeDocument(valuationRequestsWindow, "4");
    const QString w1 = QStringLiteral("W1-%1").arg(kYear);
    {
        ScriptedUi s;
        s.expectQuestion("Czy chcesz wysłać prośbę o wycenę nr: " + w1 + "?", UiServices::Answer::Yes);
        valuationRequestsWindow->sendButton->click();
    }
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject msg = server.message()["message"].toObject();
    // This subject is expected with the built-in account and differs from the order subject above.
    EXPECT_EQ(msg["subject"].toString(), "Wycena materiałów [Nie odpowiadaj bezpośrednio na tego maila]");
    // The "to" header is lower-cased too.
    EXPECT_EQ(msg["to"].toString(), "jan@hurt.pl");
    const QString html = msg["parts"][1]["text"].toString();
    EXPECT_TRUE(html.contains("<h4><b>Prośba o wycenę z dnia " + kToday + " nr: " + w1 + "</b></h4>"));
    EXPECT_TRUE(html.contains("<td>A&lt;B &amp; C</td>"));
    EXPECT_EQ(status("wyceny/wyceny.dbf"), "Wysłane");

    // Nothing listening: the login fails, the status is "Nie wysłane" with the message.
    settingsWindow->builtInAccountCheck->setChecked(false);
    settingsWindow->mailAddressEdit->setText(kUser);
    settingsWindow->smtpHostEdit->setText("127.0.0.1");
    settingsWindow->smtpPortEdit->setText(QString::number(closedLocalPort()));
    settingsWindow->securityCombo->setCurrentIndex(SettingsWindow::SecurityNone);
    settingsWindow->saveAndClose();
    {
        ScriptedUi s;
        // The request is already sent, so the resend question comes first; Yes leads on to the
        // failing login.
        s.expectQuestion("Prośba o wycenę nr: " + w1 + " została już wysłana. Czy chcesz wysłać ją ponownie?",
                         UiServices::Answer::Yes);
        s.expectMessage("Błąd logowania. Sprawdź ustawienia.");
        valuationRequestsWindow->sendButton->click();
    }
    // A failed send sets the status back to "Nie wysłane", even though the request was sent
    // before.
    EXPECT_EQ(status("wyceny/wyceny.dbf"), "Nie wysłane");
}

TEST_F(TradeMailTest, OfferMailHasEscapedRowsTotalsAndRemarks)
{
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server);
    // A mixed-case address: the question shows it as stored, while the envelope recipient is
    // lower-cased.
    makeOffer("Jan@Kowalski.PL");
    ScriptedUi s;
    s.expectModal("MemoDialog", [](QDialog* d) {
        // The line break should come out as <br> and the <, > and & as entities in the indented
        // paragraph.
        memoDialog->setText("Termin: 2 tygodnie\nCeny <netto> & brutto");
        return pressOk(d);
    });
    offersWindow->remarksButton->click();
    const QString o1 = QStringLiteral("O1-%1").arg(kYear);
    s.expectQuestion("Czy chcesz wysłać wycenę nr " + o1 + " na adres e-mail: Jan@Kowalski.PL?", UiServices::Answer::Yes);
    // Unlike the order, a sent offer ends with an information message, which must be queued before
    // the click.
    s.expectMessage("Wycena została wysłana. Można powiadomić odbiorcę, że wycena może być w folderze SPAM.");
    offersWindow->sendButton->click();
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message();
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray{"jan@kowalski.pl"});
    const QJsonObject msg = m["message"].toObject();
    EXPECT_EQ(msg["subject"].toString(), "Wycena na KUCHNIA");
    const QString html = msg["parts"][1]["text"].toString();
    // One line of 3 at 10,00 gives net 30,00, VAT 23 % of 30,00 = 6,90 and gross 36,90. With a
    // single line, the totals row repeats the same sums.
    for (const QString& want :
         {"<h4><b>Wycena z dnia " + kToday + " nr: " + o1 + " Dla: JAN KOWALSKI Na: KUCHNIA</b></h4>",
          QString("<tr>\r\n<td>A&lt;B &amp; C</td>\r\n<td align=\"center\">m</td>\r\n<td align=\"right\">3</td>\r\n"
                  "<td align=\"right\">10,00</td>\r\n<td align=\"right\">30,00</td>\r\n<td align=\"center\">23</td>\r\n"
                  "<td align=\"right\">6,90</td>\r\n<td align=\"right\">36,90</td>\r\n</tr>"),
          QString("<th></th>\r\n<th></th>\r\n<th></th>\r\n<th align=\"right\">Razem:</th>\r\n<th align=\"right\">30,00</th>\r\n"
                  "<th></th>\r\n<th align=\"right\">6,90</th>\r\n<th align=\"right\">36,90</th>"),
          QString("<p style=\"text-indent: 50px;\">Termin: 2 tygodnie<br>Ceny &lt;netto&gt; &amp; brutto</p>")})
        EXPECT_TRUE(html.contains(want)) << want.toStdString() << "\n" << html.toStdString();
    // The offer register's status becomes "Wysłane" after the send.
    EXPECT_EQ(status("oferty/oferty.dbf"), "Wysłane");
    // Sent already: the re-send question; "Nie" sends nothing.
    s.expectQuestion("Wycena nr: " + o1 + " została już wysłana. Czy chcesz wysłać ją ponownie na adres e-mail: Jan@Kowalski.PL?",
                     UiServices::Answer::No);
    offersWindow->sendButton->click();
    // The No answer to the resend question uses up every queued expectation and sends nothing.
    EXPECT_TRUE(s.done());
    EXPECT_EQ(server.messageCount(), 1);
}

// A representative's or a client's address with a line break (pasted into an older row) is
// refused before any question, as a bad address, never as the settings' fault; nothing is sent.
TEST_F(TradeMailTest, ABadRecipientIsRefusedBeforeAnyQuestion)
{
    LocalSmtpServer server({.mode = Mode::Plain, .user = kUser, .password = kPassword});
    useOwnAccount(server);
    // Overwrites the wholesaler's address with one holding CRLF and a BCC line.
    wholesalersWindow->writeRow(false, [] { wholesalersWindow->listTable->setValue("_mail_hand", "JAN@HURT.PL\r\nBCC: X@Y.PL"); });
    makeDocument(ordersWindow, "2");
    {
        ScriptedUi s;
        // Only a message is queued and no question, so the refusal must come before the send
        // question.
        s.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
        ordersWindow->sendButton->click();
        EXPECT_TRUE(s.done());
    }
    // The refused order stays "Nie wysłane".
    EXPECT_EQ(status("zamówienia/zamówienia.dbf"), "Nie wysłane");

    makeOffer("JAN@KOWALSKI.PL\r\nBCC: X@Y.PL");
    ScriptedUi s;
    s.expectMessage("Brak adresu e-mail lub jest niepoprawny.");
    offersWindow->sendButton->click();
    EXPECT_TRUE(s.done());
    // Besides no message arriving, the server's mailCommandCount() stays zero for both refused
    // sends.
    EXPECT_EQ(server.messageCount(), 0);
    EXPECT_EQ(server.mailCommandCount(), 0);
}
