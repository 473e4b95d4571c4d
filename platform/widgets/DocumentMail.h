// A document's mail: the one order every document sender follows.
//
//  1. The recipient is checked (mailAddressProblem): empty gives `noAddressMessage`, anything
//     that is not one sendable address (a line break, blanks inside, no "@"...) gives
//     `badAddressMessage`; nothing else happens, no question is asked.
//  2. `confirm` runs (the sender's questions, a dialog for the message text); false stops
//     with nothing made.
//  3. Only then, when `makeAttachment` is set, the attachment is made by it into a temporary
//     file (a fresh path in the system's temporary folder, given to the callback). When no
//     file is there afterwards, `noAttachmentMessage` is shown and nothing is sent.
//  4. `body` builds the lines and sendHtmlMail sends them; the status goes through `status`,
//     which writes it to the document's own row (statusInRow) or wherever the sender keeps it.
//  5. The temporary file is removed on every path after 3: sent, refused, cancelled, or an
//     error thrown by the callback, the send or the status write (the error then goes on to
//     the caller's handler boundary).
//
// Sending lets window events run: while one document mail runs, starting another one does
// nothing (result Busy).
#pragma once
#include "platform/mail/MailSender.h"

#include <QString>
#include <QStringList>
#include <functional>

// The longest message text a sender's memo dialog takes (askMemo).
constexpr int kMailTextLength = 500;

struct DocumentMail {
    QString recipient;
    QString noAddressMessage = QStringLiteral("Brak adresu e-mail lub jest niepoprawny.");
    QString badAddressMessage = QStringLiteral("Brak adresu e-mail lub jest niepoprawny.");
    std::function<bool()> confirm;  // empty: no question
    QString subject;
    std::function<QStringList()> body;
    // The attachment: written by `makeAttachment` to the path it is given; the receiver sees
    // `attachmentName` (each character a file name cannot hold becomes "_").
    std::function<void(const QString& path)> makeAttachment;  // empty: no attachment
    QString attachmentName;
    QString noAttachmentMessage = QStringLiteral("Brak pliku do wysłania.");
    SendStatus status;
    QString successMessage;  // empty: none
};

enum class DocumentMailResult { Busy, NoAddress, Cancelled, NoAttachment, Sent, Failed };

DocumentMailResult sendDocumentMail(const DocumentMail& mail);

// Empty when `address` may be sent to; otherwise the message that refuses it: the first for an
// empty (or blank) address, the second for one that is not sendable (isSendableMailAddress).
QString mailAddressProblem(const QString& address, const QString& noAddressMessage, const QString& badAddressMessage);

// True while a document mail runs.
bool documentMailRunning();
