/*
 * Checks the HTML pieces of mail bodies. Texts are escaped and line breaks become <br>.
 * buildMailDocumentPart writes a table from only the rows the dataset's filter lets through,
 * leaving the cursor where it was, and a second call adds totals and trailing lines.
 */
#include "platform/data/Dataset.h"
#include "platform/mail/MailBody.h"
#include "platform/mail/MailSender.h"
#include "platform/data/TableStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MailBody, EveryTextIsEscapedAndLineBreaksBecomeBr)
{
    struct Case {
        QString in, out;
    };
    // The last case shows that text already holding an entity is escaped again, so raw text must
    // be passed in only once.
    const Case cases[] = {
        {"A<B & C", "A&lt;B &amp; C"},
        {"\"cytat\" i 'apostrof'", "&quot;cytat&quot; i &#39;apostrof&#39;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Zażółć gęślą jaźń ⚡", "Zażółć gęślą jaźń ⚡"},
        {"&amp;", "&amp;amp;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlEscape(c.in), c.out) << c.in.toStdString();
    // CRLF, a lone LF and a lone CR each give one <br>, and the text around them is still escaped.
    EXPECT_EQ(htmlParagraph("a\r\nb\nc\rd<e>"), "a<br>b<br>c<br>d&lt;e&gt;");
}

TEST(MailBody, TableOfTheShownRowsWithAndWithoutTotals)
{
    QTemporaryDir dir;
    createTableFile(dir.path(), "t.dbf", {{"_a", FieldType::Char, 20}, {"_b", FieldType::Char, 20}});
    Dataset ds;
    ds.setFilePath(dir.path() + "/t.dbf");
    ds.open();
    for (const auto& [a, b] : {std::pair{"1", "x<y"}, std::pair{"2", "ukryty"}, std::pair{"3", "z"}})
        ds.writeRow(true, [&, a = a, b = b] {
            ds.setValue("_a", a);
            ds.setValue("_b", b);
        });
    // The filter hides row 2, so the expected table lists rows 1 and 3 only.
    ds.setOnFilterRecord([](const RecordView& r) { return r.value("_b") != "ukryty"; });
    ds.setFiltered(true);
    ds.last();

    MailDocumentPart part;
    part.heading = "Nagłówek & nr";
    // A column's optional third value is the opening tag of its body cells; the header cells stay
    // plain <th>.
    part.columns = {{"A", "_a"}, {"B<", "_b", "<td align=\"right\">"}};
    const QStringList plain = buildMailDocumentPart(part, ds);
    const QStringList want = {"<h4><b>Nagłówek &amp; nr</b></h4>", "<table class=\"styled-table\">", "<thead>", "<tr>",
                              "<th>A</th>", "<th>B&lt;</th>", "</tr>", "</thead>", "<tbody>",
                              "<tr>", "<td>1</td>", "<td align=\"right\">x&lt;y</td>", "</tr>",
                              "<tr>", "<td>3</td>", "<td align=\"right\">z</td>", "</tr>",
                              "<!-- and so on... --> ", " </tbody></table>"};
    EXPECT_EQ(plain, want);
    EXPECT_EQ(ds.value("_a"), "3");  // the cursor stays

    // With totals the body closes on its own line and a second <thead> holds the escaped totals.
    // An empty entry gives an empty <th>, and the right-aligned column's align attribute carries
    // over to its total.
    part.totals = {{}, {"1,00&"}};
    part.trailing = {"<p>koniec</p>"};
    const QStringList withTotals = buildMailDocumentPart(part, ds);
    const QStringList tail = withTotals.mid(want.size() - 1);
    EXPECT_EQ(tail, QStringList({" </tbody>", "<thead>", "<tr>", "<th></th>", "<th align=\"right\">1,00&amp;</th>", "</tr>",
                                 "</thead>", " </table>", "<p>koniec</p>"}));
}
