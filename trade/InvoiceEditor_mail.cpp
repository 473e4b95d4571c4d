// The invoice editor's "Wyślij": the invoice as faktura.pdf to the buyer, through the one
// document mail path (platform/widgets/DocumentMail.h): the address is checked first, then the
// questions and the message text, and only then the PDF is made; it is removed on every path.
// The invoice is stored before the attachment is made (storeBeforeLeaving); it has left the
// program only when the server accepted the mail.
// The send status is held in the editor (sendStatus, stored with the header on OK) and,
// while the invoice has a stored row, written to that row by the book as the mail goes.
#include "trade/InvoiceEditor.h"

#include "trade/InvoiceBook.h"

#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/EntryDialogs.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QToolButton>

namespace {
const QString kMemoCaption = QStringLiteral("Treść wiadomości e-mail");
const QString kMemoPreset = QStringLiteral("W załączniku przesyłam fakturę. Pozdrawiam.");
}  // namespace

void InvoiceEditor::wireMail()
{
    connect(sendButton, &QToolButton::clicked, this, handler([this] { sendInvoice(); }));
}

bool InvoiceEditor::askMailText()
{
    const std::optional<QString> typed = askMemo(kMemoCaption, kMemoPreset, kMailTextLength);
    if (typed)
        mailText = *typed;
    return typed.has_value();
}

QStringList InvoiceEditor::mailBody() const
{
    QString text = htmlEscape(mailText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QStringList lines = mailBodyStart();
    lines << QStringLiteral("<p>") + text + QStringLiteral("</p>");
    appendMailSignature(lines);
    return lines;
}

void InvoiceEditor::sendInvoice()
{
    if (linesTable->isEmpty())
        return;
    if (!totalsComplete(QStringLiteral("Faktury nie można wysłać")))
        return;
    const QString to = buyerEmail;
    DocumentMail m;
    m.recipient = to;
    m.confirm = [this, to] {
        if (sendStatus == QStringLiteral("Wysłana")) {
            if (ui().question(QStringLiteral("Faktura została już wysłana na adres ") + to +
                              QStringLiteral(" Czy chcesz wysłać ją ponownie na: ") + to + QStringLiteral("?")) !=
                UiServices::Answer::Yes)
                return false;
            return askMailText();
        }
        if (!askMailText())
            return false;
        return ui().question(QStringLiteral("Czy chcesz wysłać fakturę na aders: ") + to + QStringLiteral("?")) ==
               UiServices::Answer::Yes;
    };
    m.subject = QStringLiteral("Faktura");
    m.body = [this] { return mailBody(); };
    m.makeAttachment = [this](const QString& path) { createPdfForMail(path); };
    m.attachmentName = QStringLiteral("faktura.pdf");
    m.noAttachmentMessage = QStringLiteral("Brak pliku \"Faktura.pdf\" do wysłania");
    const QString sent = QStringLiteral("Wysłana");
    m.status.write = [this, sent](const QString& s) {
        if (s == sent)
            invoiceBook->markLeft();  // the server accepted the mail: the invoice has left the program
        sendStatus = s;
        invoiceBook->writeSendStatus(s);  // a stored invoice keeps its status in its own row as it goes
    };
    m.status.sending = QStringLiteral("Wysyłanie faktury...");
    m.status.sent = sent;
    m.status.failed = QStringLiteral("Nie wysłana");
    m.status.statusWindow = true;
    sendDocumentMail(m);
}
