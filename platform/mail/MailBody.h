// The document part of an HTML mail body (orders, valuation requests, offers, the job's
// material list): a heading, a table of the rows of a data set, an optional totals row and
// trailing lines. The sender puts it between the body's start (style block) and the signature.
//
// Contract:
// - Every text taken from the data set, the heading and the totals is HTML-escaped; line
//   breaks in a paragraph text become "<br>" (htmlParagraph()).
// - Rows are those the data set shows, in its order, read without moving its cursor (the grid
//   bound to it does not scroll).
// - Lines: "<h4><b>heading</b></h4>", "<table class=\"styled-table\">", "<thead>", "<tr>", one
//   "<th>title</th>" per column, "</tr>", "</thead>", "<tbody>"; per row "<tr>", one cell per
//   column ("<td>" or the column's own opening tag, the value, "</td>"), "</tr>"; then
//   "<!-- and so on... --> " and " </tbody></table>", or with totals " </tbody>", "<thead>",
//   "<tr>", the totals cells, "</tr>", "</thead>", " </table>"; then the trailing lines as given.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Dataset;

struct MailColumn {
    QString title;  // "Nazwa towaru"
    QString field;  // "_naz_tow"
    QString cellOpen = QStringLiteral("<td>");  // "<td align=\"right\">"
};

// A cell of the totals row: no text ({}) gives "<th></th>"; otherwise `open` + the escaped
// text + "</th>", also for an empty text.
struct MailTotalsCell {
    std::optional<QString> text;
    QString open = QStringLiteral("<th align=\"right\">");
};

struct MailDocumentPart {
    QString heading;
    std::vector<MailColumn> columns;
    std::vector<MailTotalsCell> totals;  // empty: no totals row
    QStringList trailing;                // HTML lines after the table, used as given
};

// The lines of the document part over the rows `rows` shows.
QStringList buildMailDocumentPart(const MailDocumentPart& part, const Dataset& rows);

// A paragraph's text: escaped (htmlEscape of platform/mail/MailSender.h), each line break (CR LF, LF or CR) as "<br>".
QString htmlParagraph(const QString& text);
