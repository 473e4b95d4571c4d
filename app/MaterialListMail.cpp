#include "app/MaterialListMail.h"

#include "core/SafeNames.h"
#include "platform/DocumentMail.h"
#include "platform/UiServices.h"

#include <QFileInfo>

namespace {
const QString kNoAddress = QStringLiteral("Brak adreau e-mail.");
const QString kBadAddress = QStringLiteral("Sprawdź poprawność adresu e-mail.");
}  // namespace

QString MaterialListAddressProblem(const QString& address) { return mailAddressProblem(address, kNoAddress, kBadAddress); }

QString MaterialListQuestion(const QString& jobName, const QString& address, const QString& sendStatus)
{
    if (sendStatus == QStringLiteral("Wysłane"))
        return QStringLiteral("Zestawienie materiałów dla roboty: ") + jobName +
               QStringLiteral(" zostało już wcześniej wysłane. Czy chcesz wysłać ponownie na adres e-mail: ") + address +
               QStringLiteral("?");
    return QStringLiteral("Czy chcesz wysłać zestawienie materiałów na robocie: ") + jobName +
           QStringLiteral(" na adres e-mail: ") + address + QStringLiteral("?");
}

QString MaterialListSubject(const QString& jobName) { return QStringLiteral("Zestawienie materiałów ") + jobName; }

QStringList BuildMaterialListMailBody(Dataset& job, const QString& jobName, const QString& netTotal, const QString& grossTotal)
{
    QStringList l = mailBodyStart();
    l << QStringLiteral("<h4><b>Zestawienie użytych materiałów elektrycznych robocie: ") + htmlEscape(jobName) +
             QStringLiteral("</b></h4>");
    l << QStringLiteral("<table class=\"styled-table\">") << QStringLiteral("<thead>") << QStringLiteral("<tr>")
      << QStringLiteral("<th>Nr. katalogowy</th>") << QStringLiteral("<th>Nazwa towaru</th>")
      << QStringLiteral("<th>J.m.</th>") << QStringLiteral("<th>Ilość</th>") << QStringLiteral("<th>Cena netto za j.m.</th>")
      << QStringLiteral("<th>Wartość netto</th>") << QStringLiteral("<th>VAT %</th>")
      << QStringLiteral("<th>Wartość brutto</th>") << QStringLiteral("</tr>") << QStringLiteral("</thead>")
      << QStringLiteral("<tbody>");
    struct Column {
        const char* field;
        const char* open;
    };
    static const Column columns[] = {
        {"_nr_kat", "<td>"},
        {"_naz_tow", "<td>"},
        {"_jm", "<td align=\"center\">"},
        {"_ilosc", "<td align=\"right\">"},
        {"_cena_nett", "<td align=\"right\">"},
        {"_wart_nett", "<td align=\"right\">"},
        {"_st_vat", "<td align=\"center\">"},
        {"_wart_brut", "<td align=\"right\">"},
    };
    // Rows as shown, read without moving the cursor.
    for (int row = 0; row < job.recordCount(); ++row) {
        l << QStringLiteral("<tr>");
        for (const Column& c : columns)
            l << QString::fromLatin1(c.open) + htmlEscape(job.valueAt(row, job.fieldIndex(QString::fromLatin1(c.field)))) +
                     QStringLiteral("</td>");
        l << QStringLiteral("</tr>");
    }
    l << QStringLiteral("<!-- and so on... --> ") << QStringLiteral(" </tbody>");
    l << QStringLiteral("<thead>") << QStringLiteral("<tr>");
    for (int i = 0; i < 4; ++i)
        l << QStringLiteral("<th></th>");
    l << QStringLiteral("<th align=\"right\">Razem:</th>")
      << QStringLiteral("<th align=\"right\">") + htmlEscape(netTotal) + QStringLiteral("</th>") << QStringLiteral("<th></th>")
      << QStringLiteral("<th align=\"right\">") + htmlEscape(grossTotal) + QStringLiteral("</th>") << QStringLiteral("</tr>")
      << QStringLiteral("</thead>") << QStringLiteral(" </table>");
    AppendMailSignature(l);
    return l;
}

Dataset::Bookmark FindJobRow(const Dataset& jobs, const QString& jobTablePath)
{
    const DbfTable& t = jobs.table();
    const int client = t.fieldIndex(QStringLiteral("_naz_klien"));
    const int name = t.fieldIndex(QStringLiteral("_naz_rob"));
    if (client < 0 || name < 0)
        return -1;
    const QString file = QFileInfo(jobTablePath).fileName();
    for (int rec = 0; rec < t.recordCount(); ++rec)
        if (!t.isDeleted(rec) && jobFileName(t.text(rec, client), t.text(rec, name)) == file)
            return rec;
    return -1;
}

void SendMaterialListMail(Dataset& jobs, Dataset& job, const QString& netTotal, const QString& grossTotal)
{
    if (!job.active() || !jobs.active())
        return;
    const Dataset::Bookmark row = FindJobRow(jobs, job.filePath());
    if (row < 0) {
        ui().message(QStringLiteral("Brak otwartej roboty w wykazie robót."));
        return;
    }
    const DbfTable& t = jobs.table();
    const QString address = t.text(row, t.fieldIndex(QStringLiteral("_mail_kli"))).trimmed();
    const QString jobName = t.text(row, t.fieldIndex(QStringLiteral("_naz_rob")));
    const QString sendStatus = t.text(row, t.fieldIndex(QStringLiteral("_stat_send")));
    DocumentMail mail;
    mail.recipient = address;
    mail.noAddressMessage = kNoAddress;
    mail.badAddressMessage = kBadAddress;
    mail.confirm = [&] {
        return ui().question(MaterialListQuestion(jobName, address, sendStatus)) == UiServices::Answer::Yes;
    };
    mail.body = [&] { return BuildMaterialListMailBody(job, jobName, netTotal, grossTotal); };
    mail.subject = MaterialListSubject(jobName);
    mail.status = statusInRow(jobs, row, QStringLiteral("_stat_send"), QStringLiteral("Wysyłanie zestawienia..."));
    mail.successMessage =
        QStringLiteral("Zestawienie zostało wysłane. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");
    sendDocumentMail(mail);
}
