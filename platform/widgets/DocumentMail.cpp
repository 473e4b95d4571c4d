/*
 * Runs sendDocumentMail's order for one mail at a time. A process-wide BusyFlag, held through a
 * BusyGuard, makes a call that starts while another runs return Busy. The recipient check and the
 * confirm callback come before anything is made. After that, an optional attachment is written to
 * a fresh temporary path and sent with the HTML mail. The temporary file is removed after the
 * send, when no file appeared, and when any step in between throws; the caught exception is then
 * rethrown.
 */
#include "platform/widgets/DocumentMail.h"

#include "core/MailAddress.h"
#include "core/SafeNames.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/data/FileOps.h"
#include "platform/widgets/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {
BusyFlag& mailFlag()
{
    // The function-local static is one flag for all callers, created on first use.
    static BusyFlag flag;
    return flag;
}

// A fresh path in the system's temporary folder with the extension of `name`.
QString temporaryPath(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    // A random UUID makes the name unique without looking into the folder.
    QString file = QStringLiteral("zelvora-") + QUuid::createUuid().toString(QUuid::Id128);
    // For "offer.pdf" the path ends in ".pdf"; a name with no suffix gets no dot.
    if (!suffix.isEmpty())
        file += QLatin1Char('.') + suffix;
    return QDir(QDir::tempPath()).filePath(file);
}

DocumentMailResult sendHtmlMailResult(const HtmlMail& m)
{
    // Any send result other than Sent is reported as Failed.
    return sendHtmlMail(m) == MailResult::Sent ? DocumentMailResult::Sent : DocumentMailResult::Failed;
}
}  // namespace

QString mailAddressProblem(const QString& address, const QString& noAddressMessage, const QString& badAddressMessage)
{
    // An address of only blanks counts as no address.
    if (address.trimmed().isEmpty())
        return noAddressMessage;
    if (!isSendableMailAddress(address))
        return badAddressMessage;
    return {};
}

bool documentMailRunning() { return mailFlag().busy(); }

DocumentMailResult sendDocumentMail(const DocumentMail& mail)
{
    // The guard is held until the function ends, on every return and on a throw.
    BusyGuard busy(mailFlag());
    if (!busy)
        return DocumentMailResult::Busy;
    const QString problem = mailAddressProblem(mail.recipient, mail.noAddressMessage, mail.badAddressMessage);
    if (!problem.isEmpty()) {
        // An empty address and a bad one both end as NoAddress after the message.
        ui().message(problem);
        return DocumentMailResult::NoAddress;
    }
    if (mail.confirm && !mail.confirm())
        return DocumentMailResult::Cancelled;

    HtmlMail m;
    m.subject = mail.subject;
    m.recipient = mail.recipient.trimmed();
    m.status = mail.status;
    m.successMessage = mail.successMessage;
    // Without an attachment, no temporary path is made and nothing needs removing.
    if (!mail.makeAttachment) {
        m.bodyLines = mail.body ? mail.body() : QStringList();
        return sendHtmlMailResult(m);
    }
    const QString temp = temporaryPath(mail.attachmentName);
    try {
        mail.makeAttachment(temp);
        // When the callback wrote no regular file, removeFile still runs on the path before the
        // message.
        if (!QFileInfo(temp).isFile()) {
            fileops::removeFile(temp);
            ui().message(mail.noAttachmentMessage);
            return DocumentMailResult::NoAttachment;
        }
        m.attachmentPath = temp;
        // Without an attachment name, the receiver sees the temporary file's own name.
        m.attachmentName = cleanProposedFileName(mail.attachmentName.isEmpty() ? QFileInfo(temp).fileName() : mail.attachmentName);
        m.bodyLines = mail.body ? mail.body() : QStringList();
        const DocumentMailResult result = sendHtmlMailResult(m);
        // The file is removed whatever the send returned.
        fileops::removeFile(temp);
        return result;
    } catch (...) {
        // A failure while removing is swallowed so the rethrow carries the callback's or the
        // send's error.
        try {
            fileops::removeFile(temp);
        } catch (...) {
            // The first error is the one the user reads.
        }
        throw;
    }
}
