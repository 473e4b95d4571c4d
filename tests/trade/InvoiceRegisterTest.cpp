#include "trade/InvoiceTestUtil.h"
#include "trade/InvoiceBook.h"

#include "app/Program.h"
#include "support/TestEnv.h"
#include "app/MainWindow.h"
#include "platform/data/Counters.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/DateEdit.h"
#include "support/data/Faults.h"
#include "support/mail/LocalServers.h"
#include "support/mail/MailAccount.h"
#include "support/ScriptedUi.h"
#include "trade/LineItemDialog.h"
#include "trade/InvoicesWindow.h"
#include "trade/InvoiceEditor.h"
#include "trade/TradeTexts.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace invoicetest;

namespace {
struct Line {
    const char* name;
    const char* quantity;
    const char* unitNet;
    const char* rate;
};

// Expects the line dialog once: fills it by code and confirms.
void expectLine(ScriptedUi& ui, const Line& l)
{
    ui.expectModal("LineItemDialog", [l](QDialog* d) {
        lineItemDialog->nameEdit->setText(l.name);
        lineItemDialog->unitCombo->setEditText("SZT.");
        lineItemDialog->netEntryActive = true;
        lineItemDialog->grossEntryActive = false;
        lineItemDialog->quantityEdit->setText(l.quantity);
        lineItemDialog->unitNetEdit->setText(l.unitNet);
        lineItemDialog->vatRateEdit->setText(l.rate);
        return pressOk(d);
    });
}

void fillBuyer(const char* name)
{
    if (invoiceEditor->issuePlaceEdit->text().isEmpty())
        invoiceEditor->issuePlaceEdit->setText("KRAKOW");
    setBuyer(name);
}

void addLines(const std::vector<Line>& lines)
{
    for (const Line& l : lines) {
        ScriptedUi inner;
        expectLine(inner, l);
        invoiceEditor->addLine();
    }
}
}  // namespace

class InvoiceRegisterTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        invoicesWindow->today = [] { return QDate(2026, 3, 12); };
    }
    QString heads() const { return path("datafile/faktury_m.dbf"); }
    QString lines() const { return path("datafile/faktury_d.dbf"); }
    CounterValues counter(const char* file) const { return readCounter(path(file), "FN"); }

    // "Nowa faktura": the kind chosen, a buyer, `lines`, then OK (or Anuluj); returns the number.
    QString newInvoice(int kind, const char* buyer, const std::vector<Line>& ls, bool ok = true,
                       std::function<void(ScriptedUi&)> before = {})
    {
        QString number;
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Nowa faktura");
            if (kind != 0) {
                invoiceEditor->kindCombo->setCurrentIndex(kind);
                invoiceEditor->renumberForKind();
            }
            fillBuyer(buyer);
            addLines(ls);
            number = invoiceEditor->numberEdit->text();
            if (before)
                before(ui);
            return ok ? pressOk(d) : cancelDialog(d);
        });
        invoicesWindow->addRow();
        return number;
    }
};

TEST_F(InvoiceRegisterTest, EachKindNumbersFromItsOwnCounterFile)
{
    // The numbers offered for each kind in an empty folder.
    QStringList offered;
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            for (int k = 0; k < 4; ++k) {
                invoiceEditor->kindCombo->setCurrentIndex(k);
                invoiceEditor->renumberForKind();
                offered << invoiceEditor->numberEdit->text();
            }
            return cancelDialog(d);
        });
        invoicesWindow->addRow();
    }
    EXPECT_EQ(offered.join(' '), "F1\\3\\2026 FV1\\3\\2026 FP1\\3\\2026 FPV1\\3\\2026");
    EXPECT_FALSE(QFile::exists(path("fn.ini")));

    EXPECT_EQ(newInvoice(3, "ALFA", {{"POMIAR", "1", "100,00", "23"}}), "FPV1\\3\\2026");
    EXPECT_EQ(counter("fnpf.ini"), (CounterValues{1, 2026, 3}));
    EXPECT_FALSE(QFile::exists(path("fn.ini")));
    EXPECT_EQ(newInvoice(0, "BETA", {{"MONTAZ", "2", "50,00", "23"}}), "F1\\3\\2026");
    EXPECT_EQ(newInvoice(1, "GAMMA", {{"KABEL", "10", "3,00", "8"}}), "FV2\\3\\2026");
    EXPECT_EQ(newInvoice(2, "DELTA", {{"LAMPA", "1", "80,00", "23"}}), "FP2\\3\\2026");
    EXPECT_EQ(counter("fn.ini"), (CounterValues{2, 2026, 3}));
    EXPECT_EQ(counter("fnpf.ini"), (CounterValues{2, 2026, 3}));

    const QJsonArray rows = tableRows(heads());
    ASSERT_EQ(rows.size(), 4);
    const QJsonObject fv = rows[2].toObject();
    EXPECT_EQ(fv["_type"].toString(), "FV");
    EXPECT_EQ(fv["_no_fakt"].toString(), "FV2\\3\\2026");
    EXPECT_EQ(fv["_naz_klien"].toString(), "GAMMA");
    EXPECT_EQ(fv["_m_wyst"].toString(), "KRAKOW");
    EXPECT_EQ(fv["_data_wyst"].toString(), "12.03.2026");
    EXPECT_EQ(fv["_sp_zap"].toString(), "Gotówka");
    EXPECT_EQ(fv["_termin"].toString(), "0");
    EXPECT_EQ(fv["_netto"].toString(), "30,00");
    EXPECT_EQ(fv["_vat"].toString(), "2,40");
    EXPECT_EQ(fv["_brutto"].toString(), "32,40");
    EXPECT_EQ(fv["_status"].toString(), "Nie zapłacona");
    // The new invoice is the current row, every row shown.
    EXPECT_EQ(invoicesWindow->listTable->value("_no_fakt"), "FP2\\3\\2026");
    EXPECT_EQ(invoicesWindow->listTable->recordCount(), 4);
}

TEST_F(InvoiceRegisterTest, CounterRestartsInANewMonthAndNeverGoesBack)
{
    struct Case {
        CounterValues stored;
        qint64 next;
    };
    const Case cases[] = {
        {{7, 2026, 3}, 8},  // same month
        {{7, 2026, 2}, 1},  // a new month
        {{7, 2025, 3}, 1},  // the same month a year later
        {{7, 2027, 3}, 8},  // clock set back: never an issued number again
    };
    for (const Case& c : cases) {
        writeCounter(path("fn.ini"), "FN", c.stored, NumberRestart::Monthly);
        const InvoiceNumbers next = invoiceBook->nextNumbers(QDate(2026, 3, 12));
        EXPECT_EQ(next.invoice, c.next) << c.stored.no << " " << c.stored.month << " " << c.stored.year;
        EXPECT_EQ(next.proforma, 1);
    }
}

TEST_F(InvoiceRegisterTest, LostCounterTheTablesKeepTheNextNumberNew)
{
    for (const char* n : {"F1\\3\\2026", "FV2\\3\\2026", "F3\\3\\2026", "FP9\\3\\2026", "F40\\2\\2026"})
        invoicesWindow->writeRow(true, [&] {
            invoicesWindow->listTable->setValue("_type", "F");
            invoicesWindow->listTable->setValue("_no_fakt", n);
        });
    const InvoiceNumbers next = invoiceBook->nextNumbers(QDate(2026, 3, 12));
    EXPECT_EQ(next.invoice, 4);
    EXPECT_EQ(next.proforma, 10);
    // A deleted header counts; so does a live line of an invoice whose header is gone.
    invoicesWindow->listTable->last();
    invoicesWindow->listTable->locate("_no_fakt", "F3\\3\\2026");
    invoicesWindow->listTable->remove();
    invoiceEditor->linesTable->writeRow(true, [] { invoiceEditor->linesTable->setValue("_no_fakt", "FV6\\3\\2026"); });
    EXPECT_EQ(invoiceBook->nextNumbers(QDate(2026, 3, 12)).invoice, 7);
}

TEST_F(InvoiceRegisterTest, CancelDeletesTheLinesAndLeavesTheNumberFreeUnlessItLeftTheProgram)
{
    EXPECT_EQ(newInvoice(0, "ALFA", {{"A", "1", "1,00", "23"}, {"B", "1", "2,00", "23"}}, false), "F1\\3\\2026");
    EXPECT_EQ(tableRows(lines()).size(), 0);
    EXPECT_EQ(tableRows(heads()).size(), 0);
    EXPECT_FALSE(QFile::exists(path("fn.ini")));
    // Printed (or saved, or mailed), then cancelled and not kept: the number stays used.
    EXPECT_EQ(newInvoice(0, "ALFA", {{"A", "1", "1,00", "23"}}, false,
                         [](ScriptedUi& ui) {
                             invoiceEditor->markLeft();
                             ui.expectQuestion("Faktura F1\\3\\2026 została wydrukowana, zapisana do PDF lub wysłana. "
                                               "Zachować ją?",
                                               UiServices::Answer::No);
                         }),
              "F1\\3\\2026");
    EXPECT_EQ(tableRows(lines()).size(), 0);
    EXPECT_EQ(counter("fn.ini"), (CounterValues{1, 2026, 3}));
    EXPECT_EQ(newInvoice(0, "BETA", {{"A", "1", "1,00", "23"}}), "F2\\3\\2026");
}

TEST_F(InvoiceRegisterTest, AnInvoiceThatLeftTheProgramIsNeverDroppedWithoutTheUsersWord)
{
    installAllTemplates();
    enum class Close { Anuluj, Escape, CloseBox };
    using A = UiServices::Answer;
    struct Case {
        Close how;
        A answer;
    };
    const Case cases[] = {{Close::Anuluj, A::Yes}, {Close::Escape, A::Yes}, {Close::CloseBox, A::Yes},
                          {Close::Anuluj, A::No},  {Close::Escape, A::No},  {Close::CloseBox, A::No},
                          {Close::Escape, A::Closed}};
    auto close = [](QDialog* d, Close how) {
        if (how == Close::Anuluj)
            QTest::mouseClick(invoiceEditor->cancelButton, Qt::LeftButton);
        else if (how == Close::Escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            d->close();
    };
    QStringList issued;
    int pdf = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how) * 10 + int(c.answer));
        QString number;
        bool openAfterQuestion = false;
        {
            ScriptedUi ui;
            ui.expectModal("InvoiceEditor", [&](QDialog* d) {
                showActive(d);
                fillBuyer("KLIENT <b>");
                addLines({{"POMIAR", "1", "100,00", "23"}});
                number = invoiceEditor->numberEdit->text();
                ui.expectSaveFile(path(QString("f%1.pdf").arg(++pdf)));
                invoiceEditor->pdfOriginalAction->trigger();  // "Zapisz do PDF" › "Oryginał": the invoice left the program
                EXPECT_TRUE(QFile::exists(path(QString("f%1.pdf").arg(pdf))));
                ui.expectQuestion("Faktura " + number + " została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?",
                                  c.answer);
                invoiceEditor->buyerNameEdit->setFocus();
                close(d, c.how);
                openAfterQuestion = d->isVisible();
                if (c.answer == A::Closed) {
                    // No answer: nothing is lost, the user goes on and saves it with OK.
                    EXPECT_EQ(invoiceEditor->buyerNameEdit->text(), "KLIENT <B>");
                    QTest::mouseClick(invoiceEditor->okButton, Qt::LeftButton);
                }
                EXPECT_FALSE(d->isVisible());
                return -1;
            });
            invoicesWindow->addRow();
        }
        EXPECT_EQ(openAfterQuestion, c.answer == A::Closed);
        EXPECT_FALSE(issued.contains(number)) << number.toStdString();
        issued << number;
        const bool kept = c.answer != A::No;
        bool headFound = false;
        for (const auto& r : tableRows(heads()))
            if (r.toObject()["_no_fakt"].toString() == number) {
                headFound = true;
                EXPECT_EQ(r.toObject()["_naz_klien"].toString(), "KLIENT <B>");
                EXPECT_EQ(r.toObject()["_brutto"].toString(), "123,00");
            }
        EXPECT_EQ(headFound, kept);
        int lineCount = 0;
        for (const auto& r : tableRows(lines()))
            lineCount += r.toObject()["_no_fakt"].toString() == number;
        EXPECT_EQ(lineCount, kept ? 1 : 0);
        // Without the counter file the next number is new all the same.
        QFile::remove(path("fn.ini"));
    }
    EXPECT_EQ(issued.join(' '), "F1\\3\\2026 F2\\3\\2026 F3\\3\\2026 F4\\3\\2026 F5\\3\\2026 F6\\3\\2026 "
                                "F7\\3\\2026");
    // A kept invoice that cannot be stored yet: the editor stays open with everything typed.
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            showActive(d);
            fillBuyer("");
            addLines({{"POMIAR", "1", "100,00", "23"}});
            invoiceEditor->buyerPostcodeEdit->clear();
            invoiceEditor->markLeft();
            ui.expectQuestion("Faktura F8\\3\\2026 została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?", A::Yes);
            ui.expectMessage("Faktury nie można zapisać: uzupełnij Nazwa, Kod pocztowy i naciśnij OK.");
            QTest::mouseClick(invoiceEditor->cancelButton, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 1);
            invoiceEditor->buyerNameEdit->setText("BETA");
            invoiceEditor->buyerPostcodeEdit->setText("00-001");
            QTest::mouseClick(invoiceEditor->okButton, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        invoicesWindow->addRow();
    }
    EXPECT_EQ(tableRows(heads()).last().toObject()["_no_fakt"].toString(), "F8\\3\\2026");
}

// A counter file that cannot be written (fn.ini is a folder) after the invoice was stored: the
// user is told that the invoice is saved under its number and only the counter is not; the
// register lists it, and the next invoice gets a new number all the same.
TEST_F(InvoiceRegisterTest, ACounterThatCannotBeWrittenAfterTheInvoiceWasStoredSaysSo)
{
    QDir().mkpath(path("fn.ini"));
    for (const char* expected : {"F1\\3\\2026", "F2\\3\\2026"}) {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            showActive(d);
            fillBuyer("ALFA");
            addLines({{"POMIAR", "1", "100,00", "23"}});
            ui.expectError(QString("Faktura %1 została zapisana pod tym numerem. Nie udało się zapisać tylko licznika "
                                   "numerów faktur; numer jest zapisany w tabeli faktur, więc następna faktura i tak "
                                   "dostanie nowy numer. Nie można")
                               .arg(expected));
            QTest::mouseClick(invoiceEditor->okButton, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        invoicesWindow->addRow();
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(tableRows(heads()).last().toObject()["_no_fakt"].toString(), expected);
        EXPECT_EQ(invoicesWindow->listTable->value("_no_fakt"), expected);
    }
}

// "Drukuj" opens the preview. Closed without printing, the invoice has not left the program: Esc
// in the editor closes it as Anuluj always did (no question, its lines gone, its number free for
// the next invoice). Printed from the preview ("Wydrukuj"), it has: the keep question comes, and
// its number stays used whatever the answer.
TEST_F(InvoiceRegisterTest, APreviewClosedWithoutPrintingIsNotAPrintout)
{
    installAllTemplates();
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed);
        QString number;
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            showActive(d);
            fillBuyer("ALFA");
            addLines({{"POMIAR", "1", "100,00", "23"}});
            number = invoiceEditor->numberEdit->text();
            if (printed)
                ui.expectPreviewPrinted("Faktura");
            else
                ui.expectPreview("Faktura");
            QTest::mouseClick(invoiceEditor->printButton, Qt::LeftButton);
            if (printed)
                ui.expectQuestion("Faktura " + number + " została wydrukowana, zapisana do PDF lub wysłana. Zachować ją?",
                                  UiServices::Answer::No);
            invoiceEditor->buyerNameEdit->setFocus();
            QTest::keyClick(invoiceEditor->buyerNameEdit, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        invoicesWindow->addRow();
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(number, "F1\\3\\2026");
        EXPECT_EQ(tableRows(heads()).size(), 0);
        EXPECT_EQ(tableRows(lines()).size(), 0);
        if (printed) {
            EXPECT_EQ(counter("fn.ini"), (CounterValues{1, 2026, 3}));
        } else {
            EXPECT_FALSE(QFile::exists(path("fn.ini")));
        }
    }
    // The previewed number was free again; the printed one stays used.
    EXPECT_EQ(newInvoice(0, "BETA", {{"A", "1", "1,00", "23"}}), "F2\\3\\2026");
}

// The moment a new invoice first leaves the program it is stored: listed in the register with
// every field shown, its counter written, while the editor is still open. The editor goes on with
// that invoice (its kind stays, even with no line left) and OK updates it, never adding a second.
// A text no table can hold stops it before anything goes out.
TEST_F(InvoiceRegisterTest, AnInvoiceIsStoredWhenItFirstLeavesAndTheEditorGoesOnWithIt)
{
    installAllTemplates();
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [&](QDialog* d) {
        showActive(d);
        fillBuyer("ALFA");
        addLines({{"POMIAR", "1", "100,00", "23"}});
        tabTo(invoiceEditor->buyerAddressEdit);
        invoiceEditor->buyerAddressEdit->end(false);
        typePolish(invoiceEditor->buyerAddressEdit, QStringLiteral("Ω"));
        ui.expectSaveFile(path("a.pdf"));
        ui.expectError("Pole „Adres” zawiera znak „Ω”, którego nie można zapisać. Usuń go lub zamień.");
        invoiceEditor->pdfOriginalAction->trigger();
        EXPECT_FALSE(QFile::exists(path("a.pdf")));
        EXPECT_EQ(tableRows(heads()).size(), 0);
        EXPECT_FALSE(QFile::exists(path("fn.ini")));

        QTest::keyClick(invoiceEditor->buyerAddressEdit, Qt::Key_Backspace);
        ui.expectSaveFile(path("a.pdf"));
        invoiceEditor->pdfOriginalAction->trigger();  // "Zapisz do PDF" › "Oryginał"
        EXPECT_TRUE(QFile::exists(path("a.pdf")));
        QJsonArray h = tableRows(heads());
        EXPECT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].toObject()["_no_fakt"].toString(), "F1\\3\\2026");
        EXPECT_EQ(h[0].toObject()["_naz_klien"].toString(), "ALFA");
        EXPECT_EQ(h[0].toObject()["_adres"].toString(), "UL. POLNA 1");
        EXPECT_EQ(h[0].toObject()["_brutto"].toString(), "123,00");
        EXPECT_EQ(invoicesWindow->listTable->recordCount(), 1);
        EXPECT_EQ(counter("fn.ini"), (CounterValues{1, 2026, 3}));

        ui.expectQuestion("Czy chcesz usunąć POMIAR z wykazu materiałów roboty?", UiServices::Answer::Yes);
        QTest::mouseClick(invoiceEditor->deleteLineButton, Qt::LeftButton);
        EXPECT_FALSE(invoiceEditor->kindCombo->isEnabled());
        addLines({{"KABEL", "2", "3,00", "8"}});
        invoiceEditor->buyerNameEdit->setText("ALFA SP. Z O.O.");
        ui.expectSaveFile(path("b.pdf"));
        invoiceEditor->pdfCopyAction->trigger();  // once more, as a copy: still the one invoice
        h = tableRows(heads());  // stored again as it went out
        EXPECT_EQ(h.size(), 1);
        EXPECT_EQ(h.last().toObject()["_naz_klien"].toString(), "ALFA SP. Z O.O.");
        EXPECT_EQ(h.last().toObject()["_brutto"].toString(), "6,48");
        QTest::mouseClick(invoiceEditor->okButton, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        return -1;
    });
    invoicesWindow->addRow();
    EXPECT_TRUE(ui.done());
    const QJsonArray h = tableRows(heads());
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].toObject()["_naz_klien"].toString(), "ALFA SP. Z O.O.");
    EXPECT_EQ(h[0].toObject()["_brutto"].toString(), "6,48");
    const QJsonArray l = tableRows(lines());
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].toObject()["_naz_tow"].toString(), "KABEL");
    EXPECT_EQ(invoicesWindow->listTable->value("_no_fakt"), "F1\\3\\2026");
    EXPECT_EQ(newInvoice(0, "BETA", {{"A", "1", "1,00", "23"}}), "F2\\3\\2026");
}

// A way out that failed is no leaving: the mail refused at login, no server listening, the
// message rejected, a PDF whose path cannot be written, or a total whose words are refused. The
// invoice was stored before the attempt (the safe order), but nothing left the program: Esc asks
// nothing and takes it back whole, header and lines, the counter file as it was (also when there
// was none), and the next new invoice gets the same number.
TEST_F(InvoiceRegisterTest, AWayOutThatFailedIsNoLeaving)
{
    installAllTemplates();
    using Mode = LocalSmtpServer::Mode;
    enum class Way { MailRefusedAtLogin, NoServer, MessageRejected, PdfNotWritable, WordsRefused };
    struct Case {
        Way way;
        bool counterFile;
    };
    const Case cases[] = {{Way::MailRefusedAtLogin, false}, {Way::MailRefusedAtLogin, true}, {Way::NoServer, true},
                          {Way::MessageRejected, false},    {Way::PdfNotWritable, false},     {Way::PdfNotWritable, true},
                          {Way::WordsRefused, false}};
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.way) * 10 + int(c.counterFile));
        LocalSmtpServer server(c.way == Way::MessageRejected
                                   ? LocalSmtpServer::Config{.mode = Mode::Plain, .user = testmail::kUser,
                                                             .password = testmail::kPassword, .refuseData = true}
                                   : LocalSmtpServer::Config{.mode = Mode::Plain, .user = testmail::kUser, .password = "inne"});
        testmail::useLocalServer(server);
        if (c.way == Way::NoServer) {
            Settings s = liveSettings();
            s.smtpPort = QString::number(closedLocalPort());
            writeSettings(settingsFilePath(), s);
            setLiveSettings(s);
        }
        QFile::remove(path("fn.ini"));
        if (c.counterFile)
            writeCounter(path("fn.ini"), "FN", {10 * (stored + 1), 2026, 3}, NumberRestart::Monthly);
        const QByteArray counterBefore = c.counterFile ? fileBytes(path("fn.ini")) : QByteArray();
        QString number;
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            showActive(d);
            fillBuyer("ALFA");
            invoiceEditor->buyerEmail = "biuro@alfa.test";
            if (c.way == Way::WordsRefused)
                addLines({{"POMIAR", "1000000", "2000000,00", "0"}});  // a total of 2 000 000 000 000,00
            else
                addLines({{"POMIAR", "1", "100,00", "23"}});
            number = invoiceEditor->numberEdit->text();
            if (c.way == Way::WordsRefused) {
                ui.expectSaveFile(path("slownie.pdf"));
                ui.expectError("Kwoty słownie nie można podać: kwota musi wynosić od 0,00 do 999 999 999 999,99 zł.");
                invoiceEditor->pdfOriginalAction->trigger();
                EXPECT_FALSE(QFile::exists(path("slownie.pdf")));
            } else if (c.way != Way::PdfNotWritable) {
                ui.expectModal("MemoDialog", [](QDialog* memo) { return pressOk(memo); });
                ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@alfa.test?", UiServices::Answer::Yes);
                ui.expectMessage(c.way == Way::MailRefusedAtLogin ? "Błąd autoryzacji. Sprawdź ustawienia."
                                 : c.way == Way::NoServer         ? "Błąd logowania. Sprawdź ustawienia."
                                                                  : "Błąd. Sprawdź ustawienia.");
                QTest::mouseClick(invoiceEditor->sendButton, Qt::LeftButton);
                EXPECT_EQ(server.messageCount(), 0);
                EXPECT_EQ(invoiceEditor->sendStatus, "Nie wysłana");
            } else {
                ui.expectSaveFile(path("brak/faktura.pdf"));
                ui.expectError("Nie można utworzyć pliku: " + QDir::toNativeSeparators(path("brak/faktura.pdf")));
                invoiceEditor->pdfOriginalAction->trigger();
                EXPECT_FALSE(QFile::exists(path("brak/faktura.pdf")));
            }
            EXPECT_TRUE(ui.done());
            EXPECT_EQ(tableRows(heads()).size(), stored + 1);  // stored before the attempt
            invoiceEditor->buyerNameEdit->setFocus();
            QTest::keyClick(invoiceEditor->buyerNameEdit, Qt::Key_Escape);  // no question: nothing left
            EXPECT_FALSE(d->isVisible());
            return -1;
        });
        invoicesWindow->addRow();
        EXPECT_TRUE(ui.done());
        EXPECT_EQ(tableRows(heads()).size(), stored);
        EXPECT_EQ(tableRows(lines()).size(), stored);
        EXPECT_EQ(invoicesWindow->listTable->recordCount(), stored);
        if (c.counterFile) {
            EXPECT_EQ(fileBytes(path("fn.ini")), counterBefore);
        } else {
            EXPECT_FALSE(QFile::exists(path("fn.ini")));
        }
        EXPECT_EQ(newInvoice(0, "BETA", {{"A", "1", "1,00", "23"}}), number);
        ++stored;
    }
    setLiveSettings(Settings{});
}

// What leaves the program is on the disk first: the lines table, then the header table, are
// synced before the PDF is written, for a new invoice (stored then) as for a stored one.
TEST_F(InvoiceRegisterTest, HeaderAndLinesAreSyncedBeforeTheInvoiceLeaves)
{
    installAllTemplates();
    auto syncedBeforePdf = [this](const QString& pdf) {
        faults::StepRecorder steps;
        ScriptedUi ui;
        ui.expectSaveFile(pdf);
        invoiceEditor->pdfOriginalAction->trigger();
        EXPECT_TRUE(ui.done());
        EXPECT_TRUE(QFile::exists(pdf));
        int linesSynced = -1, headSynced = -1, pdfWritten = -1;
        for (int i = 0; i < steps.count(); ++i) {
            const faults::FileStep& s = steps.steps()[size_t(i)];
            if (s.step == fileops::Step::Sync && s.path == lines() && linesSynced < 0)
                linesSynced = i;
            if (s.step == fileops::Step::Sync && s.path == heads() && headSynced < 0)
                headSynced = i;
            if (s.path.startsWith(pdf) && pdfWritten < 0)
                pdfWritten = i;
        }
        EXPECT_GE(linesSynced, 0);
        EXPECT_GT(headSynced, linesSynced);
        EXPECT_GT(pdfWritten, headSynced);
    };
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            showActive(d);
            fillBuyer("ALFA");
            addLines({{"POMIAR", "1", "100,00", "23"}});
            syncedBeforePdf(path("nowa.pdf"));
            return pressOk(d);
        });
        invoicesWindow->addRow();
    }
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [&](QDialog* d) {
        addLines({{"KABEL", "2", "3,00", "8"}});
        syncedBeforePdf(path("szczegoly.pdf"));
        return cancelDialog(d);
    });
    invoicesWindow->editCurrentRow();
}

TEST_F(InvoiceRegisterTest, TheCounterKeepsTheMonthOfTheNumberUsed)
{
    invoicesWindow->today = [] { return QDate(2026, 3, 31); };
    EXPECT_EQ(newInvoice(1, "ALFA", {{"A", "1", "1,00", "23"}}, true,
                         [](ScriptedUi&) { invoicesWindow->today = [] { return QDate(2026, 4, 1); }; }),
              "FV1\\3\\2026");
    EXPECT_EQ(counter("fn.ini"), (CounterValues{1, 2026, 3}));
}

TEST_F(InvoiceRegisterTest, DetailsChangeStatusAndDelete)
{
    newInvoice(1, "ALFA", {{"POMIAR", "1", "100,00", "23"}, {"KABEL", "1", "10,00", "8"}});
    newInvoice(0, "BETA", {{"MONTAZ", "1", "50,00", "23"}});
    invoicesWindow->listTable->first();
    // Details: OK writes the header back, the number untouched.
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Szczegóły faktury");
            EXPECT_FALSE(invoiceEditor->kindCombo->isEnabled());
            EXPECT_EQ(invoiceEditor->kindCombo->currentIndex(), 1);
            EXPECT_EQ(invoiceEditor->numberEdit->text(), "FV1\\3\\2026");
            EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 2);
            EXPECT_EQ(invoiceEditor->totalGrossLabel->text(), "133,80");
            invoiceEditor->buyerNameEdit->setText("ALFA SP. Z O.O.");
            invoiceEditor->paymentMethodCombo->setCurrentIndex(1);
            invoiceEditor->applyPaymentMethod();
            EXPECT_TRUE(invoiceEditor->bankNameEdit->isEnabled());
            invoiceEditor->termDaysEdit->setText("14");
            return pressOk(d);
        });
        invoicesWindow->detailsButton->click();
    }
    QJsonObject first = tableRows(heads())[0].toObject();
    EXPECT_EQ(first["_naz_klien"].toString(), "ALFA SP. Z O.O.");
    EXPECT_EQ(first["_no_fakt"].toString(), "FV1\\3\\2026");
    EXPECT_EQ(first["_sp_zap"].toString(), "Przelew");
    EXPECT_EQ(first["_termin"].toString(), "14");
    EXPECT_EQ(first["_data_term"].toString(), "26.03.2026");
    EXPECT_EQ(invoiceEditor->totalNetLabel->text(), "0,00");

    // Details, a line deleted, Anuluj: the line stays deleted and the totals follow it.
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            invoiceEditor->linesTable->moveTo(1);
            ui.expectQuestion("Czy chcesz usunąć KABEL z wykazu materiałów roboty?", UiServices::Answer::Yes);
            invoiceEditor->deleteCurrentLine();
            invoiceEditor->buyerNameEdit->setText("NIE ZAPISANE");
            return cancelDialog(d);
        });
        invoicesWindow->editOnDoubleClick();
    }
    first = tableRows(heads())[0].toObject();
    EXPECT_EQ(first["_naz_klien"].toString(), "ALFA SP. Z O.O.");
    EXPECT_EQ(first["_netto"].toString(), "100,00");
    EXPECT_EQ(first["_brutto"].toString(), "123,00");

    // Payment status from the status menu.
    invoicesWindow->paidAction->trigger();
    EXPECT_EQ(tableRows(heads())[0].toObject()["_status"].toString(), "Zapłacona");
    invoicesWindow->unpaidAction->trigger();
    EXPECT_EQ(tableRows(heads())[0].toObject()["_status"].toString(), "Nie zapłacona");

    // Delete: No keeps everything; Yes removes the header and exactly its lines.
    {
        ScriptedUi ui;
        ui.expectQuestion("Czy chcesz usunąć fakturę numer FV1\\3\\2026 z listy faktur?", UiServices::Answer::No);
        invoicesWindow->deleteInvoiceButton->click();
        EXPECT_EQ(tableRows(heads()).size(), 2);
        ui.expectQuestion("Czy chcesz usunąć fakturę numer FV1\\3\\2026 z listy faktur?", UiServices::Answer::Yes);
        invoicesWindow->deleteInvoiceButton->click();
    }
    const QJsonArray h = tableRows(heads());
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].toObject()["_no_fakt"].toString(), "F2\\3\\2026");
    const QJsonArray l = tableRows(lines());
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].toObject()["_naz_tow"].toString(), "MONTAZ");
}

TEST_F(InvoiceRegisterTest, ThirteenCharacterNumberSavesAndReopens)
{
    writeCounter(path("fnpf.ini"), "FN", {9, 2026, 10}, NumberRestart::Monthly);
    invoicesWindow->today = [] { return QDate(2026, 10, 5); };
    EXPECT_EQ(newInvoice(3, "ALFA", {{"POMIAR", "1", "100,00", "23"}}), "FPV10\\10\\2026");
    EXPECT_EQ(tableRows(heads())[0].toObject()["_no_fakt"].toString(), "FPV10\\10\\2026");
    EXPECT_EQ(tableRows(lines())[0].toObject()["_no_fakt"].toString(), "FPV10\\10\\2026");
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [](QDialog* d) {
        EXPECT_EQ(invoiceEditor->numberEdit->text(), "FPV10\\10\\2026");
        EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 1);
        return cancelDialog(d);
    });
    invoicesWindow->editCurrentRow();
}

TEST_F(InvoiceRegisterTest, SearchAndTheMainWindowOpensTheRegister)
{
    newInvoice(0, "ALFA", {{"A", "1", "1,00", "23"}});
    newInvoice(0, "BETA", {{"A", "1", "1,00", "23"}});
    invoicesWindow->searchColumnCombo->setCurrentIndex(3);
    invoicesWindow->searchColumnChanged();
    invoicesWindow->searchEdit->setText("BET");
    EXPECT_EQ(invoicesWindow->listTable->recordCount(), 1);
    invoicesWindow->searchEdit->clear();
    EXPECT_EQ(invoicesWindow->listTable->recordCount(), 2);
    ScriptedUi ui;
    ui.expectModal("InvoicesWindow", [](QDialog* d) { return cancelDialog(d); });
    mainWindow->invoicesAction->trigger();
}

TEST(InvoiceTablesUpgrade, TwelveCharacterNumbersAreWidenedEveryRowKept)
{
    ProgramFolder folder;
    QDir().mkpath(folder.path("datafile"));
    auto narrow = [](TableLayout l) {
        for (FieldSpec& f : l) {
            if (f.name == "_no_fakt")
                f.width = 12;
            if (f.name == "_email")
                f.width = 40;
        }
        return l;
    };
    createTableFile(folder.path("datafile"), "faktury_m.dbf", narrow(layouts::invoiceHeads()));
    createTableFile(folder.path("datafile"), "faktury_d.dbf", narrow(layouts::invoiceLines()));
    {
        Dataset h;
        h.setFilePath(folder.path("datafile/faktury_m.dbf"));
        h.open();
        for (const char* n : {"F1\\3\\2026", "FV12\\11\\202"})
            h.writeRow(true, [&] {
                h.setValue("_no_fakt", n);
                h.setValue("_naz_klien", "ŻÓŁW SPÓŁKA");
                h.setValue("_email", "BIURO@ZOLW.PL");
            });
        Dataset l;
        l.setFilePath(folder.path("datafile/faktury_d.dbf"));
        l.open();
        l.writeRow(true, [&] {
            l.setValue("_no_fakt", "F1\\3\\2026");
            l.setValue("_naz_tow", "GNIAZDO");
        });
    }
    startProgram();
    const QJsonObject t = QJsonDocument::fromJson(dbfreadJson(folder.path("datafile/faktury_m.dbf")).toUtf8()).object();
    for (const auto& f : t["fields"].toArray()) {
        const QJsonArray a = f.toArray();
        if (a[0].toString() == "_no_fakt") {
            EXPECT_EQ(a[2].toInt(), 20);
        }
        if (a[0].toString() == "_email") {
            EXPECT_EQ(a[2].toInt(), 50);
        }
    }
    const QJsonArray rows = t["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["_naz_klien"].toString(), "ŻÓŁW SPÓŁKA");
    EXPECT_EQ(rows[1].toObject()["_no_fakt"].toString(), "FV12\\11\\202");
    const QJsonObject d = QJsonDocument::fromJson(dbfreadJson(folder.path("datafile/faktury_d.dbf")).toUtf8()).object();
    EXPECT_EQ(d["rows"].toArray()[0].toObject()["_naz_tow"].toString(), "GNIAZDO");
    for (const auto& f : d["fields"].toArray()) {
        if (f.toArray()[0].toString() == "_no_fakt") {
            EXPECT_EQ(f.toArray()[2].toInt(), 20);
        }
    }
    // The editor shows the old invoice's lines.
    invoiceEditor->numberEdit->setText("F1\\3\\2026");
    EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 1);
    destroyAllForms();
}

namespace {
// A crash child's start in its program folder `dir`, on 12.03.2026.
void startChild(const QString& dir)
{
    setProgramDir(dir);
    startProgram();
    invoicesWindow->today = [] { return QDate(2026, 3, 12); };
}

// Copies the report templates the printouts read into the program folder `dir`.
void copyTemplates(const QString& dir)
{
    const QDir templates(sourcePath("lrfs"));
    for (QDirIterator it(templates.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = dir + "/lrfs/" + templates.relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
}
}  // namespace

// The child: a new invoice with a line, killed at the first file step of its OK (the header).
TEST(CrashChild, NewInvoiceBeforeItsHeader)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by InvoiceCrash";
    startChild(dir);
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [](QDialog* d) {
        fillBuyer("ALFA");
        addLines({{"POMIAR", "1", "100,00", "23"}, {"KABEL", "2", "3,00", "8"}});
        faults::crashAtParentsStep();
        return pressOk(d);
    });
    invoicesWindow->addRow();
    fileops::setFaultHook({});
    destroyAllForms();
}

// Lines a crash left without their header are gone at the next start; the program goes on.
TEST(InvoiceCrash, LinesWithoutAHeaderAreRemovedAtStart)
{
    QTemporaryDir root;
    const QString dir = root.path() + "/p";
    QDir().mkpath(dir);
    ASSERT_EQ(faults::runCrashingChild("CrashChild.NewInvoiceBeforeItsHeader", 1, dir), faults::kCrashExit);
    const QString heads = dir + "/datafile/faktury_m.dbf", lines = dir + "/datafile/faktury_d.dbf";
    EXPECT_EQ(tableRows(heads).size(), 0);
    EXPECT_EQ(tableRows(lines).size(), 2);  // the crash left them
    setProgramDir(dir);
    {
        ScriptedUi ui;
        ui.expectMessage("Faktura F1\\3\\2026 nie została zapisana: program przestał działać, zanim zapisał ją w "
                         "rejestrze faktur. Jej pozycje (2) zostały usunięte; wystaw tę fakturę ponownie.");
        startProgram();
    }
    EXPECT_EQ(tableRows(lines).size(), 0);
    invoicesWindow->today = [] { return QDate(2026, 3, 12); };
    {
        ScriptedUi ui;
        ui.expectModal("InvoiceEditor", [](QDialog* d) {
            EXPECT_EQ(invoiceEditor->numberEdit->text(), "F1\\3\\2026");
            EXPECT_EQ(invoiceEditor->linesTable->recordCount(), 0);
            fillBuyer("BETA");
            addLines({{"MONTAZ", "1", "50,00", "23"}});
            return pressOk(d);
        });
        invoicesWindow->addRow();
    }
    EXPECT_EQ(tableRows(heads).size(), 1);
    EXPECT_EQ(tableRows(lines).size(), 1);
    destroyAllForms();
}

// An invoice that left the program survives a crash. The child: a new invoice (a buyer, two
// lines) leaves the program by `way`, and the program is killed before OK; or, with the parent's
// step, it dies at that file step on the way out. A file beside the program folder says that it
// got to the end (everything went out).
enum class Way { Pdf, Print, Mail };

QString wentOutMark(const QString& folder) { return folder + ".wyszla"; }

QString pdfOf(const QString& folder, Way way)
{
    return folder + (way == Way::Pdf ? "/FAKTURA ALFA.pdf" : way == Way::Print ? "/wydruk.pdf" : "");
}

void leaveThenDie(Way way)
{
    const QString dir = faults::childFolder();
    startChild(dir);
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [&](QDialog* d) {
        showActive(d);
        fillBuyer("ALFA SP. Z O.O.");
        invoiceEditor->buyerNipEdit->setText("525-000-00-00");
        invoiceEditor->buyerEmail = "biuro@alfa.test";
        addLines({{"POMIAR", "1", "100,00", "23"}, {"KABEL", "2", "3,00", "8"}});
        faults::crashAtParentsStep();
        if (way == Way::Pdf) {
            ui.expectSaveFile(pdfOf(dir, way));
            invoiceEditor->pdfOriginalAction->trigger();  // "Zapisz do PDF" › "Oryginał"
        } else if (way == Way::Print) {
            ui.expectPreviewPrinted("Faktura", [&](const PreparedReport& r) { r.writePdf(pdfOf(dir, way)); });
            QTest::mouseClick(invoiceEditor->printButton, Qt::LeftButton);
        } else {
            ui.expectModal("MemoDialog", [](QDialog* memo) { return pressOk(memo); });
            ui.expectQuestion("Czy chcesz wysłać fakturę na aders: biuro@alfa.test?", UiServices::Answer::Yes);
            QTest::mouseClick(invoiceEditor->sendButton, Qt::LeftButton);
        }
        EXPECT_TRUE(ui.done());
        QFile(wentOutMark(dir)).open(QIODevice::WriteOnly);
        std::_Exit(faults::kCrashExit);  // killed after it went out, before OK
        return -1;
    });
    invoicesWindow->addRow();
}

TEST(CrashChild, InvoiceLeftAsPdf)
{
    if (faults::childFolder().isEmpty())
        GTEST_SKIP() << "run by InvoiceLeftCrash";
    leaveThenDie(Way::Pdf);
}

TEST(CrashChild, InvoiceLeftPrinted)
{
    if (faults::childFolder().isEmpty())
        GTEST_SKIP() << "run by InvoiceLeftCrash";
    leaveThenDie(Way::Print);
}

TEST(CrashChild, InvoiceLeftMailed)
{
    if (faults::childFolder().isEmpty())
        GTEST_SKIP() << "run by InvoiceLeftCrash";
    leaveThenDie(Way::Mail);
}

class InvoiceLeftCrash : public ::testing::TestWithParam<Way> {};

// Killed at every file step from the moment the invoice starts to leave the program to after it
// went out (by PDF, print or mail): at the next start, an invoice that went out is in the
// register whole, header and both lines as it went out (python3-dbfread), and its number is not
// issued again; one that did not go out is there whole or not at all, never a header without its
// lines or lines without their header.
TEST_P(InvoiceLeftCrash, AtTheNextStartTheInvoiceIsThereAsItWentOut)
{
    const Way way = GetParam();
    const char* child = way == Way::Pdf     ? "CrashChild.InvoiceLeftAsPdf"
                        : way == Way::Print ? "CrashChild.InvoiceLeftPrinted"
                                            : "CrashChild.InvoiceLeftMailed";
    QTemporaryDir root;
    std::unique_ptr<LocalSmtpServer> server;
    if (way == Way::Mail)
        server = std::make_unique<LocalSmtpServer>(LocalSmtpServer::Config{
            .mode = LocalSmtpServer::Mode::Plain, .user = testmail::kUser, .password = testmail::kPassword});
    int mails = 0;
    bool wentOutWhole = false;
    QString dir;
    for (int n = 1; !wentOutWhole && n < 80; ++n) {
        SCOPED_TRACE(n);
        dir = root.path() + QString("/p%1").arg(n);
        copyTemplates(dir);
        setProgramDir(dir);
        if (server)
            testmail::useLocalServer(*server);
        ASSERT_EQ(faults::runCrashingChild(child, n, dir), faults::kCrashExit);
        wentOutWhole = QFile::exists(wentOutMark(dir));
        bool wentOut = QFile::exists(pdfOf(dir, way));
        if (server) {
            wentOut = server->messageCount() > mails;
            mails = server->messageCount();
        }
        EXPECT_TRUE(wentOut || !wentOutWhole);

        // The next start: nothing to say but what it finished of an append the kill cut short
        // and, when the invoice's lines are there without its header (the kill came inside the
        // store of the header, or before it), that the invoice was not stored and its lines went.
        ScriptedUi quiet;
        for (const QString& told : faults::toldOfCutAppends(dir))
            quiet.expectMessage(told);
        {
            QString error;
            const QJsonArray headsAtStart = faults::ownRows(dir + "/datafile/faktury_m.dbf", &error);
            const QJsonArray linesAtStart = faults::ownRows(dir + "/datafile/faktury_d.dbf", &error);
            if (headsAtStart.isEmpty() && !linesAtStart.isEmpty())
                quiet.expectMessage(invoiceNotStoredMessage("F1\\3\\2026", int(linesAtStart.size())));
        }
        startProgram();
        const auto tables = faults::readTables({dir + "/datafile/faktury_m.dbf", dir + "/datafile/faktury_d.dbf"});
        const QJsonArray heads = tables[0].rows, lines = tables[1].rows;
        if (wentOut || !heads.isEmpty()) {
            ASSERT_EQ(heads.size(), 1);
            const QJsonObject h = heads[0].toObject();
            const std::pair<const char*, const char*> fields[] = {
                {"_type", "F"},           {"_no_fakt", "F1\\3\\2026"},  {"_naz_klien", "ALFA SP. Z O.O."},
                {"_adres", "UL. POLNA 1"}, {"_kod", "00-950"},           {"_poczta", "WARSZAWA"},
                {"_nip", "525-000-00-00"}, {"_m_wyst", "KRAKOW"},        {"_data_sprz", "12.03.2026"},
                {"_data_wyst", "12.03.2026"}, {"_data_term", "12.03.2026"}, {"_termin", "0"},
                {"_sp_zap", "Gotówka"},   {"_netto", "106,00"},         {"_vat", "23,48"},
                {"_brutto", "129,48"},    {"_status", "Nie zapłacona"}, {"_email", "biuro@alfa.test"}};
            for (const auto& [field, value] : fields)
                EXPECT_EQ(h[field].toString().toStdString(), value) << field;
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0].toObject()["_naz_tow"].toString(), "POMIAR");
            EXPECT_EQ(lines[0].toObject()["_wart_brut"].toString(), "123,00");
            EXPECT_EQ(lines[1].toObject()["_naz_tow"].toString(), "KABEL");
            EXPECT_EQ(lines[1].toObject()["_wart_brut"].toString(), "6,48");
            for (const auto& l : lines)
                EXPECT_EQ(l.toObject()["_no_fakt"].toString(), "F1\\3\\2026");
            EXPECT_EQ(invoicesWindow->listTable->recordCount(), 1);  // listed in the register
        } else {
            EXPECT_EQ(lines.size(), 0);
        }
        if (wentOut) {
            EXPECT_EQ(invoiceBook->nextNumbers(QDate(2026, 3, 12)).invoice, 2);
        }
        if (wentOutWhole && server) {
            EXPECT_EQ(heads[0].toObject()["_stat_send"].toString(), "Wysłana");
        }
        destroyAllForms();
    }
    ASSERT_TRUE(wentOutWhole);
    // What went out is that invoice.
    QString paper = pdfOf(dir, way);
    if (server) {
        paper = root.path() + "/zalacznik.pdf";
        for (const auto& part : server->message(mails)["message"].toObject()["parts"].toArray())
            if (part.toObject()["disposition"].toString() == "attachment")
                writeBytes(paper, QByteArray::fromHex(part.toObject()["data_hex"].toString().toLatin1()));
    }
    const QString text = pdfText(paper);
    for (const char* word : {"F1\\3\\2026", "ALFA SP. Z O.O.", "POMIAR", "KABEL", "106,00"})
        EXPECT_TRUE(text.contains(word)) << word;
    if (server)
        setLiveSettings(Settings{});
}

INSTANTIATE_TEST_SUITE_P(Ways, InvoiceLeftCrash, ::testing::Values(Way::Pdf, Way::Print, Way::Mail),
                         [](const ::testing::TestParamInfo<Way>& i) {
                             return std::string(i.param == Way::Pdf ? "Pdf" : i.param == Way::Print ? "Print" : "Mail");
                         });

// Lines left without a header go when the register is shown; those of the invoice the open
// editor holds stay.
TEST_F(InvoiceRegisterTest, HeaderlessLinesGoExceptThoseOfTheOpenEditor)
{
    newInvoice(0, "ALFA", {{"A", "1", "1,00", "23"}});
    invoiceEditor->linesTable->writeRow(true, [] {  // as a crash left it
        invoiceEditor->linesTable->setValue("_no_fakt", "F7\\3\\2026");
        invoiceEditor->linesTable->setValue("_naz_tow", "BEZ NAGLOWKA");
    });
    const auto liveLines = [this] {
        QStringList numbers;
        for (const auto& r : tableRows(lines()))
            numbers << r.toObject()["_no_fakt"].toString();
        return numbers.join(' ').toStdString();
    };
    std::string whileOpen;
    const QString open = newInvoice(0, "BETA", {{"B", "1", "2,00", "23"}}, false, [&](ScriptedUi&) {
        invoicesWindow->show();
        whileOpen = liveLines();
        invoicesWindow->hide();
    });
    EXPECT_EQ(open.toStdString(), "F8\\3\\2026");  // the stray lines held F7 until they went
    EXPECT_EQ(whileOpen, "F1\\3\\2026 F8\\3\\2026");
    EXPECT_EQ(liveLines(), "F1\\3\\2026");
}

// A line added to an invoice that left the program (stored when its PDF was written), killed at
// every file step of that change: at the next start the register's totals are the sums of the
// invoice's lines, read with python3-dbfread, also after "Szczegóły" › "Anuluj".
TEST(CrashChild, InvoiceLineAfterPdf)
{
    const QString dir = faults::childFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "run by InvoiceLineCrash";
    startChild(dir);
    ScriptedUi ui;
    ui.expectModal("InvoiceEditor", [&](QDialog* d) {
        showActive(d);
        fillBuyer("ALFA");
        addLines({{"POMIAR", "1", "100,00", "23"}});
        ui.expectSaveFile(dir + "/faktura.pdf");
        invoiceEditor->pdfOriginalAction->trigger();
        faults::crashAtParentsStep();
        addLines({{"KABEL", "2", "3,00", "8"}});
        QFile(wentOutMark(dir)).open(QIODevice::WriteOnly);
        std::_Exit(faults::kCrashExit);
        return -1;
    });
    invoicesWindow->addRow();
}

namespace {
// Takes every message the start gives (what it says depends on the step the kill came at).
class ToldUi : public ScriptedUi {
public:
    void message(const QString& text) override { told << text; }
    QStringList told;
};

Decimal sumOf(const QJsonArray& rows, const char* field)
{
    Decimal sum;
    for (const auto& r : rows)
        sum = sum + readDecimal(r.toObject()[field].toString());
    return sum;
}
}  // namespace

TEST(InvoiceLineCrash, TheRegisterTotalsAreTheSumsOfTheLinesAfterACrash)
{
    QTemporaryDir root;
    bool whole = false;
    for (int n = 1; !whole && n < 40; ++n) {
        SCOPED_TRACE(n);
        const QString dir = root.path() + QString("/p%1").arg(n);
        QDir().mkpath(dir);
        copyTemplates(dir);
        ASSERT_EQ(faults::runCrashingChild("CrashChild.InvoiceLineAfterPdf", n, dir), faults::kCrashExit);
        whole = QFile::exists(wentOutMark(dir));
        setProgramDir(dir);
        {
            // What the start may say: an append the kill cut short, and the line change undone.
            QStringList mayTell = faults::toldOfCutAppends(dir);
            mayTell << "Poprzednia praca programu została przerwana w trakcie operacji: dopisanie pozycji „KABEL” do "
                       "faktury F1\\3\\2026. Nie została dokończona: pozycje faktury i jej sumy w rejestrze faktur są "
                       "takie jak przed tą zmianą. Operację można wykonać ponownie.";
            ToldUi ui;
            startProgram();
            for (const QString& t : ui.told)
                EXPECT_TRUE(mayTell.contains(t)) << t.toStdString();
        }
        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            const auto tables = faults::readTables({dir + "/datafile/faktury_m.dbf", dir + "/datafile/faktury_d.dbf"});
            ASSERT_EQ(tables[0].rows.size(), 1);
            const QJsonObject h = tables[0].rows[0].toObject();
            const QJsonArray ls = tables[1].rows;
            ASSERT_GE(ls.size(), 1);
            EXPECT_EQ(ls[0].toObject()["_naz_tow"].toString(), "POMIAR");
            EXPECT_EQ(h["_netto"].toString(), formatMoney(sumOf(ls, "_wart_nett")));
            EXPECT_EQ(h["_vat"].toString(), formatMoney(sumOf(ls, "_wart_pod")));
            EXPECT_EQ(h["_brutto"].toString(), formatMoney(sumOf(ls, "_wart_brut")));
            if (whole) {
                EXPECT_EQ(ls.size(), 2);
                EXPECT_EQ(h["_brutto"].toString(), "129,48");
            }
        };
        check("at the start");
        {
            ScriptedUi ui;
            ui.expectModal("InvoiceEditor", [](QDialog* d) { return cancelDialog(d); });
            invoicesWindow->listTable->first();
            invoicesWindow->editCurrentRow();
        }
        check("after Szczegóły › Anuluj");
        destroyAllForms();
    }
    EXPECT_TRUE(whole);
}

// A stored date that is not a date ("31.02.2026", older data): the details name the field and the
// stored text, show today, and store it only when the user confirms with OK; Anuluj stores
// nothing.
TEST_F(InvoiceRegisterTest, AStoredDateThatIsNotADateIsNamedAndStoredOnlyOnOk)
{
    newInvoice(0, "ALFA", {{"POMIAR", "1", "100,00", "23"}});
    invoicesWindow->listTable->writeRow(false, [] { invoicesWindow->listTable->setValue("_data_sprz", "31.02.2026"); });
    invoicesWindow->today = [] { return QDate(2026, 3, 20); };
    const QByteArray before = fileBytes(heads());
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ScriptedUi ui;
        ui.expectMessage("Pole „Data sprzedaży” zawiera „31.02.2026”, a to nie jest data. Pole pokazuje dzisiejszą "
                         "datę: wybierz właściwą; zostanie zapisana dopiero po zatwierdzeniu faktury (OK).");
        ui.expectModal("InvoiceEditor", [&](QDialog* d) {
            EXPECT_EQ(invoiceEditor->saleDateEdit->date(), QDate(2026, 3, 20));
            EXPECT_EQ(invoiceEditor->issueDateEdit->date(), QDate(2026, 3, 12));
            return ok ? pressOk(d) : cancelDialog(d);
        });
        invoicesWindow->editCurrentRow();
        EXPECT_TRUE(ui.done());
        if (!ok) {
            EXPECT_EQ(fileBytes(heads()), before);
        }
    }
    EXPECT_EQ(tableRows(heads())[0].toObject()["_data_sprz"].toString(), "20.03.2026");
}
