// Text fitting: a text object's text broken into lines for its box (breakLines), a number kept
// whole and uncut by a smaller font, and fit="shrink" texts made smaller down to their least size
// (fitText).
#include "platform/report/ReportTextFit.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A number as printouts carry them: digits with , . - / : between them ("1234,125", "12.03.2026",
// "676-000-11-22"), a sign before, "%" or "zł" after, in brackets or followed by a punctuation
// mark. A number is never broken inside and never cut: its text is set smaller instead.
bool isNumberWord(const QString& word)
{
    static const QRegularExpression re(
        QStringLiteral("^[(„\"]?[+-]?\\d(?:[\\d.,:/-]*\\d)?(?:%|zł)?[)”\",;:.]?$"));
    return re.match(word).hasMatch();
}

// The largest pixel size, at most the font's own, at which every number of `text` fits `width`
// (0.01 mm): each number word alone when the text wraps, each line that holds a number when it
// does not (`wholeLines`). The font's own size when the text holds no number that is too wide.
int numberFitPixelSize(const QString& text, const QFont& font, double width, bool wholeLines)
{
    const int own = font.pixelSize();
    static const QRegularExpression digit(QStringLiteral("\\d"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    if (!text.contains(digit))
        return own;
    // The widest run that must stay whole: a number, or a line that holds one.
    QStringList runs;
    for (QString par : text.split(QLatin1Char('\n'))) {
        if (par.endsWith(QLatin1Char('\r')))
            par.chop(1);
        const QStringList words = par.split(blanks, Qt::SkipEmptyParts);
        for (const QString& w : words) {
            if (!isNumberWord(w))
                continue;
            if (wholeLines) {
                runs << par;
                break;
            }
            runs << w;
        }
    }
    if (runs.isEmpty())
        return own;
    // A hair less than the box: the line breaker measures in its own fixed-point units.
    const double room = std::max(width - 1.0, 1.0);
    auto widest = [&runs](const QFont& f) {
        const QFontMetricsF fm(f);
        double w = 0;
        for (const QString& r : runs)
            w = std::max(w, fm.horizontalAdvance(r));
        return w;
    };
    const double need = widest(font);
    if (need <= room)
        return own;
    int px = std::max(1, static_cast<int>(std::floor(own * room / need)));
    QFont f = font;
    for (;;) {
        f.setPixelSize(px);
        if (px == 1 || widest(f) <= room)
            return px;
        --px;
    }
}

}  // namespace

Laid breakLines(const QString& text, const Object& o, double width)
{
    Laid out;
    if (text.isEmpty())
        return out;
    width = std::max(width, 1.0);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // A number too wide for the box is not broken or cut: the whole text is set smaller.
    bool tooWide = false;
    for (const QString& par : paragraphs)
        tooWide = tooWide || o.metrics->horizontalAdvance(par) > width;
    if (tooWide) {
        const int px = numberFitPixelSize(text, o.font, width, !o.wrap);
        if (px < o.font.pixelSize()) {
            out.font = o.font;
            out.font.setPixelSize(px);
            out.shrunk.emplace(out.font);
        }
    }
    const QFontMetricsF& fm = metricsOf(out, o);
    const QFont& font = out.shrunk ? out.font : o.font;
    for (const QString& raw : paragraphs) {
        QString par = raw;
        if (par.endsWith(QLatin1Char('\r')))
            par.chop(1);
        const double w = fm.horizontalAdvance(par);
        if (!o.wrap || w <= width) {
            out.lines.push_back(par);
            out.widths.push_back(w);
            continue;
        }
        QTextLayout tl(par, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        for (;;) {
            QTextLine l = tl.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(width);
            QString s = par.mid(l.textStart(), l.textLength());
            while (!s.isEmpty() && s.back().isSpace())
                s.chop(1);
            out.lines.push_back(s);
            out.widths.push_back(fm.horizontalAdvance(s));
        }
        tl.endLayout();
    }
    return out;
}

namespace {

// Lays a paragraph breaking at blanks only: a word is never split, a word wider than the line
// stands alone (and is too wide) unless `anywhere`, which cuts it where the line ends.
void breakAtBlanks(const QString& par, const QFontMetricsF& fm, double width, bool anywhere, Laid& out)
{
    auto push = [&](const QString& s, double w) {
        out.lines.push_back(s);
        out.widths.push_back(w);
    };
    const QStringList words = par.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        push(QString(), 0);
        return;
    }
    QString line;
    double lineW = 0;
    for (QString word : words) {
        if (!line.isEmpty()) {
            const QString joined = line + QLatin1Char(' ') + word;
            const double w = fm.horizontalAdvance(joined);
            if (w <= width) {
                line = joined;
                lineW = w;
                continue;
            }
            push(line, lineW);
        }
        double w = fm.horizontalAdvance(word);
        while (anywhere && w > width && word.size() > 1) {
            qsizetype n = word.size() - 1;
            while (n > 1 && fm.horizontalAdvance(word.left(n)) > width)
                --n;
            if (n < word.size() && word.at(n).isLowSurrogate())
                --n;
            if (n < 1)
                break;
            push(word.left(n), fm.horizontalAdvance(word.left(n)));
            word = word.mid(n);
            w = fm.horizontalAdvance(word);
        }
        line = word;
        lineW = w;
    }
    push(line, lineW);
}

}  // namespace

// fit="shrink": the text laid in the largest font, from the object's own size down to its least
// size, at which all of it fits `inner` (0.01 mm), wrapped at blanks (wrap="yes") or one line per
// line break (wrap="no"). When even the least size is too large the text is laid at the least
// size (long words cut where the line ends), drawn as far as the box holds, and is not whole.
Laid fitText(const QString& text, const Object& o, const QSizeF& inner)
{
    if (text.isEmpty())
        return {};
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    auto layAt = [&](int pixelSize, bool anywhere) {
        Laid out;
        out.font = o.font;
        out.font.setPixelSize(pixelSize);
        out.shrunk.emplace(out.font);
        const QFontMetricsF& fm = *out.shrunk;
        for (QString par : paragraphs) {
            if (par.endsWith(QLatin1Char('\r')))
                par.chop(1);
            if (o.wrap) {
                breakAtBlanks(par, fm, inner.width(), anywhere, out);
            } else {
                out.lines.push_back(par);
                out.widths.push_back(fm.horizontalAdvance(par));
            }
        }
        double widest = 0;
        for (double w : out.widths)
            widest = std::max(widest, w);
        out.whole = widest <= inner.width() + kEps &&
                    static_cast<double>(out.lines.size()) * fm.lineSpacing() <= inner.height() + kEps;
        return out;
    };
    const int own = o.font.pixelSize();
    Laid best = layAt(own, false);
    if (best.whole)
        return best;
    // A number is never cut: it may be made smaller than the least size.
    int lo = std::min({o.minPixelSize, own, numberFitPixelSize(text, o.font, inner.width(), !o.wrap)});
    Laid least = layAt(lo, false);
    if (!least.whole) {
        Laid cut = layAt(lo, true);
        cut.whole = false;
        return cut;
    }
    // The largest size that fits lies in [lo, own): halve the range.
    best = std::move(least);
    int hi = own - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        Laid l = layAt(mid, false);
        if (l.whole) {
            best = std::move(l);
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

double textNeed(const Laid& laid, const Object& o)
{
    return 2 * o.padding + static_cast<double>(laid.lines.size()) * metricsOf(laid, o).lineSpacing();
}

}  // namespace report
