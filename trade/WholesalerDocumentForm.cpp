/*
 * Holds the shared behaviour of documents sent to a wholesaler. The header fields come from the
 * wholesalers window's current row, and the lines come from the stock window's current row plus a
 * typed quantity. Both windows are used through their global pointers: `choose()` is called first,
 * then the chosen row is read from `listTable`. A derived constructor must call buildToolBar; the
 * virtual hooks it calls add kind-specific buttons. Sending builds a mail from the open document's
 * lines and hands the register row's `_status` field to the mail send, with the sending text.
 */
#include "trade/WholesalerDocumentForm.h"

#include "masterdata/WholesalersWindow.h"
#include "masterdata/StockWindow.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/Guard.h"
#include "platform/mail/MailBody.h"
#include "platform/mail/MailSender.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kQuantityCaption = QStringLiteral("Podaj ilość");
// Copied from the stock row into a line both when a line is added and when it is edited; `_klucz`
// is what editLine uses to find the material again.
const QStringList kStockFields = {QStringLiteral("_klucz"), QStringLiteral("_nr_kat"), QStringLiteral("_naz_tow"),
                                  QStringLiteral("_jm")};
}  // namespace

void setWholesalerColumns(DocumentRegisterSetup& setup, const QString& numberTitle)
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    setup.registerColumns = {{QStringLiteral("_date"), QStringLiteral("Data"), left, 90},
                             {setup.kind.numberField, numberTitle, left, 120},
                             {QStringLiteral("_naz_hurt"), QStringLiteral("Hurtownia"), left, 260},
                             {QStringLiteral("_naz_hand"), QStringLiteral("Handlowiec"), left, 180},
                             {QStringLiteral("_mail_hand"), QStringLiteral("E-mail"), left, 200},
                             {QStringLiteral("_status"), QStringLiteral("Status wysyłki"), left, 130}};
    setup.lineColumns = {{QStringLiteral("_nr_kat"), QStringLiteral("Nr. katalogowy"), left, 160},
                         {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru"), left, 500},
                         {QStringLiteral("_jm"), QStringLiteral("J.m."), Qt::AlignCenter, 60},
                         {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), Qt::AlignRight | Qt::AlignVCenter, 90}};
}

WholesalerDocumentForm::WholesalerDocumentForm(DocumentRegisterSetup setup, WholesalerDocumentTexts texts, QWidget* parent)
    : DocumentRegisterForm(std::move(setup), parent), texts_(std::move(texts))
{
}

void WholesalerDocumentForm::buildToolBar()
{
    // The order of these calls is the toolbar's button order; the two hooks insert kind-specific
    // buttons at fixed points.
    newButton = addToolButton(QStringLiteral("newButton"), texts_.newCaption, texts_.newHint);
    deleteButton = addToolButton(QStringLiteral("deleteButton"), texts_.deleteCaption, texts_.deleteHint);
    editButton = addToolButton(QStringLiteral("editButton"), texts_.editCaption, texts_.editHint);
    addDocumentButtons();
    sendButton = addToolButton(QStringLiteral("sendButton"), texts_.sendCaption, texts_.sendHint);
    addSeparator();
    addLineButton = addToolButton(QStringLiteral("addLineButton"), texts_.addCaption, texts_.addHint);
    removeLineButton = addToolButton(QStringLiteral("removeLineButton"), texts_.removeCaption, texts_.removeHint);
    editLineButton = addToolButton(QStringLiteral("editLineButton"), texts_.editLineCaption, texts_.editLineHint);
    addLineButtons();
    connect(newButton, &QToolButton::clicked, this, handler([this] { newDocument(); }));
    connect(deleteButton, &QToolButton::clicked, this, handler([this] { deleteDocument(); }));
    connect(editButton, &QToolButton::clicked, this, handler([this] { changeWholesaler(); }));
    connect(sendButton, &QToolButton::clicked, this, handler([this] { sendDocument(); }));
    connect(addLineButton, &QToolButton::clicked, this, handler([this] { addLine(); }));
    connect(removeLineButton, &QToolButton::clicked, this, handler([this] { removeLine(); }));
    connect(editLineButton, &QToolButton::clicked, this, handler([this] { editLine(); }));
    // sendButton is in none of these groups; updateControls enables it on its own.
    setRegisterCommands({deleteButton, editButton});
    setDocumentCommands({addLineButton});
    setLineCommands({removeLineButton, editLineButton});
}

void WholesalerDocumentForm::updateControls()
{
    DocumentRegisterForm::updateControls();
    // The recipient is the open document's own: an edit that gives its row an address
    // enables the button at once.
    if (sendButton)
        sendButton->setEnabled(documentHasLines() && !documentValue(QStringLiteral("_mail_hand")).isEmpty());
}

void WholesalerDocumentForm::newDocument()
{
    // Nothing is created when the choice is cancelled; the three values are read from the row the
    // wholesalers window leaves current.
    if (!wholesalersWindow->choose())
        return;
    const QString wholesaler = wholesalersWindow->listTable->value(QStringLiteral("_naz_hurt"));
    const QString representative = wholesalersWindow->listTable->value(QStringLiteral("_naz_hand"));
    const QString mail = wholesalersWindow->listTable->value(QStringLiteral("_mail_hand"));
    createDocument([&](Dataset& r) {
        // The date is stored as text: two-digit day and month, then a four-digit year, separated
        // by dots.
        r.setValue(QStringLiteral("_date"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        r.setValue(QStringLiteral("_naz_hurt"), wholesaler);
        r.setValue(QStringLiteral("_naz_hand"), representative);
        r.setValue(QStringLiteral("_mail_hand"), mail);
        r.setValue(QStringLiteral("_status"), kNotSent);
    });
}

void WholesalerDocumentForm::deleteDocument()
{
    // The guard ensures there is a current register row to read the number from; only a Yes answer
    // deletes it.
    if (registerEmpty())
        return;
    const QString number = registerTable->value(kind().numberField);
    if (ui().question(texts_.deleteQuestion.arg(number)) != UiServices::Answer::Yes)
        return;
    deleteCurrentDocument();
}

void WholesalerDocumentForm::addLine()
{
    if (!documentOpen())
        return;
    // The stock window is shown with its search as the user left it.
    if (!stockWindow->choose())
        return;
    // A nullopt result means the prompt was cancelled, and no line is written.
    const std::optional<QString> quantity = askQuantityText(kQuantityCaption);
    if (!quantity)
        return;
    const QString number = document->number();
    // addLine passes true and stamps the document's number into the line. editLine passes false
    // and leaves the number as it is stored.
    writeLine(true, [&](Dataset& line) {
        for (const QString& f : kStockFields)
            line.setValue(f, stockWindow->listTable->value(f));
        line.setValue(kind().numberField, number);
        line.setValue(QStringLiteral("_ilosc"), *quantity);
    });
}

void WholesalerDocumentForm::editLine()
{
    if (!documentHasLines())
        return;
    // The current line's key selects the material to show in the stock window, by one of two paths
    // set by editLineResetsSearch.
    const QString key = linesTable->value(QStringLiteral("_klucz"));
    bool chosen = false;
    if (texts_.editLineResetsSearch) {
        chosen = stockWindow->chooseMaterial(key);
    } else {
        stockWindow->listTable->locate(QStringLiteral("_klucz"), key);
        chosen = stockWindow->choose();
    }
    if (!chosen)
        return;
    // The prompt starts with the line's current quantity, so confirming it unchanged keeps the
    // quantity and only takes the newly chosen material.
    const std::optional<QString> quantity = askQuantityText(kQuantityCaption, linesTable->value(QStringLiteral("_ilosc")));
    if (!quantity)
        return;
    writeLine(false, [&](Dataset& line) {
        for (const QString& f : kStockFields)
            line.setValue(f, stockWindow->listTable->value(f));
        line.setValue(QStringLiteral("_ilosc"), *quantity);
    });
}

void WholesalerDocumentForm::lineDoubleClicked()
{
    // The guard makes a double click on an empty line list do nothing.
    if (documentHasLines())
        editLine();
}

void WholesalerDocumentForm::removeLine()
{
    if (!documentHasLines())
        return;
    // The question names the line's material (`_naz_tow`); only Yes removes the current line.
    if (ui().question(texts_.removeLineQuestion.arg(linesTable->value(QStringLiteral("_naz_tow")))) != UiServices::Answer::Yes)
        return;
    linesTable->remove();
}

void WholesalerDocumentForm::changeWholesaler()
{
    if (registerEmpty())
        return;
    if (!wholesalersWindow->choose())
        return;
    const QString wholesaler = wholesalersWindow->listTable->value(QStringLiteral("_naz_hurt"));
    const QString representative = wholesalersWindow->listTable->value(QStringLiteral("_naz_hand"));
    const QString mail = wholesalersWindow->listTable->value(QStringLiteral("_mail_hand"));
    // Only the three wholesaler fields of the current register row are rewritten; the date, number
    // and `_status` keep their values.
    registerTable->writeRow(false, [&] {
        registerTable->setValue(QStringLiteral("_naz_hurt"), wholesaler);
        registerTable->setValue(QStringLiteral("_naz_hand"), representative);
        registerTable->setValue(QStringLiteral("_mail_hand"), mail);
    });
}

QStringList WholesalerDocumentForm::buildMailBody() const
{
    MailDocumentPart part;
    // For a request, the heading is "Prośba o wycenę z dnia " followed by the document's `_date`,
    // " nr: " and its number.
    part.heading = texts_.mailHeading + documentValue(QStringLiteral("_date")) + QStringLiteral(" nr: ") + document->number();
    part.columns = {{QStringLiteral("Numer katalogowy"), QStringLiteral("_nr_kat")},
                    {QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")},
                    {QStringLiteral("J.m."), QStringLiteral("_jm")},
                    {QStringLiteral("Ilość"), QStringLiteral("_ilosc")}};
    // The body is made in this order: the common start, the table with the four columns above for
    // the lines table, and the signature.
    QStringList lines = mailBodyStart();
    lines << buildMailDocumentPart(part, *linesTable);
    appendMailSignature(lines);
    return lines;
}

void WholesalerDocumentForm::sendDocument()
{
    if (!documentHasLines())
        return;
    const QString number = document->number();
    DocumentMail mail;
    mail.recipient = documentValue(QStringLiteral("_mail_hand"));
    // The confirmation runs only when the mail is sent. It asks resendQuestion if the document's
    // `_status` equals kSent ("Wysłane"), and sendQuestion otherwise. The number is captured by
    // value.
    mail.confirm = [this, number] {
        const QString& q = documentValue(QStringLiteral("_status")) == kSent ? texts_.resendQuestion : texts_.sendQuestion;
        return ui().question(q.arg(number)) == UiServices::Answer::Yes;
    };
    mail.subject = texts_.mailSubject;
    mail.body = [this] { return buildMailBody(); };
    // The send status is tied to the open document's own row in the register, with
    // texts_.sendingStatus as its sending text.
    mail.status = statusInRow(*registerTable, document->row(), QStringLiteral("_status"), texts_.sendingStatus);
    sendDocumentMail(mail);
}
