/*
 * Builds and sends the material list of the open job by e-mail. sendMaterialListMail looks up the
 * job's row in the jobs register with findJobRow and reads the address, job name and send status
 * from it. It then fills a DocumentMail whose confirm and body callbacks call materialListQuestion
 * and buildMaterialListMailBody, and hands it to sendDocumentMail. The two address messages are
 * shared by materialListAddressProblem and the mail, so both report the same texts.
 */
#include "app/MaterialListMail.h"

#include "platform/mail/MailBody.h"

#include "core/SafeNames.h"
#include "platform/widgets/DocumentMail.h"
#include "platform/widgets/UiServices.h"

#include <QFileInfo>

namespace {
const QString kNoAddress = QStringLiteral("Brak adreau e-mail.");
const QString kBadAddress = QStringLiteral("Sprawdź poprawność adresu e-mail.");
}  // namespace

QString materialListAddressProblem(const QString& address) { return mailAddressProblem(address, kNoAddress, kBadAddress); }

QString materialListQuestion(const QString& jobName, const QString& address, const QString& sendStatus)
{
    // Only the exact text "Wysłane" selects the question about sending again; any other status,
    // "Nie wysłane" or an empty field included, gives the first-time question.
    if (sendStatus == QStringLiteral("Wysłane"))
        return QStringLiteral("Zestawienie materiałów dla roboty: ") + jobName +
               QStringLiteral(" zostało już wcześniej wysłane. Czy chcesz wysłać ponownie na adres e-mail: ") + address +
               QStringLiteral("?");
    return QStringLiteral("Czy chcesz wysłać zestawienie materiałów na robocie: ") + jobName +
           QStringLiteral(" na adres e-mail: ") + address + QStringLiteral("?");
}

QString materialListSubject(const QString& jobName) { return QStringLiteral("Zestawienie materiałów ") + jobName; }

QStringList buildMaterialListMailBody(Dataset& job, const QString& jobName, const QString& netTotal, const QString& grossTotal)
{
    const QString right = QStringLiteral("<td align=\"right\">");
    const QString centre = QStringLiteral("<td align=\"center\">");
    MailDocumentPart part;
    part.heading = QStringLiteral("Zestawienie użytych materiałów elektrycznych robocie: ") + jobName;
    part.columns = {{QStringLiteral("Nr. katalogowy"), QStringLiteral("_nr_kat")},
                    {QStringLiteral("Nazwa towaru"), QStringLiteral("_naz_tow")},
                    {QStringLiteral("J.m."), QStringLiteral("_jm"), centre},
                    {QStringLiteral("Ilość"), QStringLiteral("_ilosc"), right},
                    {QStringLiteral("Cena netto za j.m."), QStringLiteral("_cena_nett"), right},
                    {QStringLiteral("Wartość netto"), QStringLiteral("_wart_nett"), right},
                    {QStringLiteral("VAT %"), QStringLiteral("_st_vat"), centre},
                    {QStringLiteral("Wartość brutto"), QStringLiteral("_wart_brut"), right}};
    // One totals cell per column, eight in all: "Razem:" sits under the net unit price, netTotal
    // under the net value and grossTotal under the gross value; the empty entries leave their
    // cells blank.
    part.totals = {{}, {}, {}, {}, {QStringLiteral("Razem:")}, {netTotal}, {}, {grossTotal}};
    QStringList l = mailBodyStart();
    l << buildMailDocumentPart(part, job);
    appendMailSignature(l);
    return l;
}

Dataset::Bookmark findJobRow(const Dataset& jobs, const QString& jobTablePath)
{
    const DbfTable& t = jobs.table();
    const int client = t.fieldIndex(QStringLiteral("_naz_klien"));
    const int name = t.fieldIndex(QStringLiteral("_naz_rob"));
    // Without either name field no row can be matched, so -1 is returned before any field is read.
    if (client < 0 || name < 0)
        return -1;
    // Only file names are compared, not folders. The loop walks the raw records from 0 to
    // recordCount() - 1, so the dataset's filter cannot hide a row; deleted records are skipped
    // and the first match wins.
    const QString file = QFileInfo(jobTablePath).fileName();
    for (int rec = 0; rec < t.recordCount(); ++rec)
        if (!t.isDeleted(rec) && jobFileName(t.text(rec, client), t.text(rec, name)) == file)
            return rec;
    return -1;
}

void sendMaterialListMail(Dataset& jobs, Dataset& job, const QString& netTotal, const QString& grossTotal)
{
    // Does nothing when either table is closed.
    if (!job.active() || !jobs.active())
        return;
    const Dataset::Bookmark row = findJobRow(jobs, job.filePath());
    if (row < 0) {
        ui().message(QStringLiteral("Brak otwartej roboty w wykazie robót."));
        return;
    }
    const DbfTable& t = jobs.table();
    // The address is trimmed, so blanks around it do not count against it in the address check.
    const QString address = t.text(row, t.fieldIndex(QStringLiteral("_mail_kli"))).trimmed();
    const QString jobName = t.text(row, t.fieldIndex(QStringLiteral("_naz_rob")));
    const QString sendStatus = t.text(row, t.fieldIndex(QStringLiteral("_stat_send")));
    DocumentMail mail;
    mail.recipient = address;
    mail.noAddressMessage = kNoAddress;
    mail.badAddressMessage = kBadAddress;
    // Both callbacks capture this function's locals by reference, so they must not be called after
    // it returns.
    mail.confirm = [&] {
        return ui().question(materialListQuestion(jobName, address, sendStatus)) == UiServices::Answer::Yes;
    };
    mail.body = [&] { return buildMaterialListMailBody(job, jobName, netTotal, grossTotal); };
    mail.subject = materialListSubject(jobName);
    // The progress text goes into this row's _stat_send, and statusWindow is set on top of that.
    mail.status = statusInRow(jobs, row, QStringLiteral("_stat_send"), QStringLiteral("Wysyłanie zestawienia..."));
    mail.status.statusWindow = true;
    mail.successMessage =
        QStringLiteral("Zestawienie zostało wysłane. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
    sendDocumentMail(mail);
}
