/*
 * Turns the rows of a data set into the HTML lines of a mail's document table, and plain text into
 * an escaped paragraph.
 */
#include "platform/mail/MailBody.h"

#include "platform/data/Dataset.h"
#include "platform/mail/MailSender.h"

QString htmlParagraph(const QString& text)
{
    QString t = text;
    // CR LF is replaced first so it gives one break, not two: "a\r\nb" and "a\rb" both end as
    // "a<br>b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Escaping runs before the breaks are inserted, so the <br> tags themselves stay unescaped.
    return htmlEscape(t).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QStringList buildMailDocumentPart(const MailDocumentPart& part, const Dataset& rows)
{
    QStringList l;
    l << QStringLiteral("<h4><b>") + htmlEscape(part.heading) + QStringLiteral("</b></h4>");
    l << QStringLiteral("<table class=\"styled-table\">") << QStringLiteral("<thead>") << QStringLiteral("<tr>");
    for (const MailColumn& c : part.columns)
        l << QStringLiteral("<th>") + htmlEscape(c.title) + QStringLiteral("</th>");
    l << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    std::vector<int> fields;
    for (const MailColumn& c : part.columns)
        fields.push_back(rows.fieldIndex(c.field));
    // A closed data set yields the header and footer of the table with no rows.
    const int count = rows.active() ? rows.recordCount() : 0;
    for (int r = 0; r < count; ++r) {
        l << QStringLiteral("<tr>");
        for (size_t i = 0; i < part.columns.size(); ++i) {
            const QString v = fields[i] < 0 ? QString() : rows.valueAt(r, fields[i]);
            l << part.columns[i].cellOpen + htmlEscape(v) + QStringLiteral("</td>");
        }
        l << QStringLiteral("</tr>");
    }
    l << QStringLiteral("<!-- and so on... --> ");
    if (part.totals.empty()) {
        l << QStringLiteral(" </tbody></table>");
    } else {
        l << QStringLiteral(" </tbody>") << QStringLiteral("<thead>") << QStringLiteral("<tr>");
        for (const MailTotalsCell& c : part.totals)
            l << (c.text ? c.open + htmlEscape(*c.text) + QStringLiteral("</th>") : QStringLiteral("<th></th>"));
        l << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral(" </table>");
    }
    l << part.trailing;
    return l;
}
