/*
 * Reads where each word of a PDF sits, from the XHTML that `pdftotext -bbox` prints. `pdfLayout`
 * scans the page and word tags in document order, turns points into millimetres and gives each
 * word the index of the last page tag before it. `linesOf` sorts one page's words into visual
 * lines. `pageWords`, `pageLines`, `flowText` and `pageOf` all rebuild their lines through it on
 * each call.
 */
#include "support/report/PdfWords.h"

#include "support/data/TestFiles.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// One point is 1/72 inch and an inch is 25.4 mm, so 1 pt ≈ 0.3528 mm; an A4 width of 595.28 pt
// becomes 210 mm.
constexpr double kPtToMm = 25.4 / 72.0;

// "&amp;" is replaced last so that text holding a literal "&lt;" (written "&amp;lt;") comes out as
// "&lt;" and not as "<".
QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}
}  // namespace

PdfLayout pdfLayout(const QString& pdfPath)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    PdfLayout out;
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">(.*?)</word>"));
    // One pattern picks out the page and word tags in the order they occur, so each word follows
    // the page it belongs to. The two patterns above then read their numbers.
    static const QRegularExpression anyRe(QStringLiteral("<page [^>]*>|<word [^>]*>.*?</word>"));
    auto it = anyRe.globalMatch(html);
    while (it.hasNext()) {
        const QString tag = it.next().captured(0);
        if (const auto pm = pageRe.match(tag); pm.hasMatch()) {
            // A page tag adds a page and becomes the page for the words that follow.
            out.pages.emplace_back(pm.captured(1).toDouble() * kPtToMm, pm.captured(2).toDouble() * kPtToMm);
        } else if (const auto wm = wordRe.match(tag); wm.hasMatch() && !out.pages.empty()) {
            PdfWord w;
            // The word belongs to the latest page, whose index is the count of pages so far minus
            // one.
            w.page = static_cast<int>(out.pages.size()) - 1;
            // xMin/yMin and xMax/yMax are the top-left and bottom-right corners; both are scaled
            // to millimetres.
            w.box = QRectF(QPointF(wm.captured(1).toDouble(), wm.captured(2).toDouble()) * kPtToMm,
                           QPointF(wm.captured(3).toDouble(), wm.captured(4).toDouble()) * kPtToMm);
            w.text = unescape(wm.captured(5));
            out.words.push_back(w);
        }
    }
    return out;
}

namespace {
// A page's words in lines, top to bottom, each line left to right.
std::vector<std::vector<PdfWord>> linesOf(const std::vector<PdfWord>& words, int page)
{
    // Words of other pages are left out; an index with no words gives no lines.
    std::vector<PdfWord> ws;
    for (const PdfWord& w : words)
        if (w.page == page)
            ws.push_back(w);
    // A stable sort keeps pdftotext's order among words whose centres are at exactly the same
    // height.
    std::stable_sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.center().y() < b.box.center().y(); });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& w : ws) {
        // A word starts a new line when its centre is more than 1 mm below the centre of the
        // line's first word. Measuring from the first word stops a slowly falling run from
        // chaining: centres 10.0, 10.8 and 11.2 mm give one line of 10.0 and 10.8, and 11.2 − 10.0
        // = 1.2 starts the next.
        if (lines.empty() || w.box.center().y() - lines.back().front().box.center().y() > 1.0)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    for (auto& l : lines)
        std::stable_sort(l.begin(), l.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    return lines;
}
}  // namespace

std::vector<PdfWord> PdfLayout::pageWords(int page) const
{
    std::vector<PdfWord> out;
    // The lines are joined back in order, so the words come top to bottom and then left to right.
    for (const auto& l : linesOf(words, page))
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

QStringList PdfLayout::pageLines(int page) const
{
    QStringList lines;
    for (const auto& l : linesOf(words, page)) {
        QStringList ws;
        for (const PdfWord& w : l)
            ws << w.text;
        // Each line becomes one string with its words separated by one space.
        lines << ws.join(QLatin1Char(' '));
    }
    return lines;
}

QString PdfLayout::flowText() const
{
    QStringList all;
    // All pages' lines are joined in page order, so text that wraps across a page break also reads
    // whole.
    for (int p = 0; p < static_cast<int>(pages.size()); ++p)
        all << pageLines(p);
    return all.join(QLatin1Char(' '));
}

int PdfLayout::pageOf(const QString& phrase) const
{
    for (int p = 0; p < static_cast<int>(pages.size()); ++p)
        if (pageLines(p).join(QLatin1Char(' ')).contains(phrase))
            return p;
    return -1;
}
