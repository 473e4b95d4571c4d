// Output of the prepared pages: their text (for checks and searches), drawn on a painter (the
// preview), printed page by page, and written as a PDF file.
#include "platform/report/Report.h"

#include "platform/data/FileOps.h"
#include "platform/report/ReportPrompts.h"
#include "platform/report/ReportTemplate.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

using namespace report;

// Walks the page's items in the order they were placed, and each item's lines in turn; image, line
// and frame items hold no lines and add nothing.
QString PreparedReport::pageText(int i) const
{
    QStringList out;
    for (const Item& it : page(i).items)
        for (const Line& l : it.lines)
            out << l.text;
    return out.join(QLatin1Char('\n'));
}

// Pages are joined by the same single '\n' as lines, so page boundaries are not marked; a report
// with no pages gives an empty string.
QString PreparedReport::text() const
{
    QStringList out;
    for (int i = 0; i < pageCount(); ++i)
        out << pageText(i);
    return out.join(QLatin1Char('\n'));
}

// One scale makes every coordinate below stay in 0.01 mm; the outer save/restore keeps the scale,
// pen, font and brush from leaking into the caller's painter.
void PreparedReport::drawPage(QPainter& p, int i, double unitsToDevice) const
{
    p.save();
    p.scale(unitsToDevice, unitsToDevice);
    // Pictures are scaled into their imageRect, and this filters them instead of drawing them
    // blocky.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item& it : page(i).items) {
        // The fill goes first, so the content and the frame are drawn over it.
        if (it.fill.isValid())
            p.fillRect(it.rect, it.fill);
        switch (it.content) {
        case Item::Content::None: break;
        case Item::Content::Text:
            // Only texts with a line wider than their rect clip; the extra save confines the clip
            // to this item, so later items are not cut by it.
            if (it.clip) {
                p.save();
                p.setClipRect(it.rect, Qt::IntersectClip);
            }
            p.setFont(it.font);
            p.setPen(it.color);
            for (const Line& l : it.lines)
                p.drawText(l.baseline, l.text);
            if (it.clip)
                p.restore();
            break;
        case Item::Content::Image: p.drawImage(it.imageRect, it.image); break;
        case Item::Content::Line: {
            QPen pen(it.lineColor, it.lineWidth);
            // Flat ends stop the line exactly at its end points, so a line drawn down to a band's
            // bottom does not reach past it by half its width.
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(it.line);
            break;
        }
        }
        if (it.frameSides != 0 && it.frameWidth > 0) {
            QPen pen(it.frameColor, it.frameWidth);
            // Square ends let two separately drawn sides overlap at the corner, so partial frames
            // have closed corners.
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            const QRectF& r = it.rect;
            // All four bits set: one rectangle, with no brush so it does not paint over the
            // content drawn above.
            if (it.frameSides == 15) {
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            } else {
                if (it.frameSides & 1)
                    p.drawLine(r.topLeft(), r.bottomLeft());
                if (it.frameSides & 2)
                    p.drawLine(r.topLeft(), r.topRight());
                if (it.frameSides & 4)
                    p.drawLine(r.topRight(), r.bottomRight());
                if (it.frameSides & 8)
                    p.drawLine(r.bottomLeft(), r.bottomRight());
            }
        }
    }
    p.restore();
}

// Page ranges from the printer are 1-based and empty means all; for example a range 2-3 of a
// five-page report selects indices 1 and 2.
void PreparedReport::print(QPrinter* printer) const
{
    // With nothing to print the printer is never opened, so no empty job is sent.
    if (pages_.empty())
        return;
    std::vector<int> which;
    const QPageRanges ranges = printer->pageRanges();
    for (int i = 0; i < pageCount(); ++i)
        if (ranges.isEmpty() || ranges.contains(i + 1))
            which.push_back(i);
    // A range lying wholly past the report's last page prints nothing.
    if (which.empty())
        return;
    // A full-page printer puts the origin at the paper's corner, which matches drawPage's
    // coordinates; the margins are already inside the template's layout.
    printer->setFullPage(true);
    printer->setDocName(title_);
    // A printer keeps one paper layout for the whole job: the first page's. A page of the other
    // orientation is turned onto it.
    const QPageLayout& first = page(which.front()).layout;
    printer->setPageSize(first.pageSize());
    printer->setPageOrientation(first.orientation());
    QPainter painter;
    if (!painter.begin(printer))
        throw ReportError(QStringLiteral("Nie można rozpocząć drukowania."));
    // Device pixels per unit: the printer's dots per inch divided by the units in an inch (25.4 mm
    // times kUnitsPerMm).
    const double scale = printer->resolution() / (25.4 * kUnitsPerMm);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    ProgressScope progress(QStringLiteral("Drukowanie"));
    for (size_t k = 0; k < which.size(); ++k) {
        progress.step(QStringLiteral("Strona %1 z %2").arg(k + 1).arg(which.size()), static_cast<int>(k),
                      static_cast<int>(which.size()));
        if (k > 0)
            printer->newPage();
        painter.save();
        // Rotating 90 degrees and then shifting by the paper width maps a point (x, y) to (width -
        // y, x), so the page's top-left corner lands at the paper's top-right.
        if (page(which[k]).layout.orientation() != first.orientation()) {
            painter.translate(paper.width(), 0);
            painter.rotate(90);
        }
        drawPage(painter, which[k], scale);
        painter.restore();
    }
    painter.end();
}

// Everything is rendered into memory first, and the file at `path` is touched only after the
// painter has finished; the inner block disposes of the writer and buffer before the bytes are
// written out.
void PreparedReport::writePdf(const QString& path) const
{
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QPdfWriter w(&buf);
        // The painter works in device pixels at this resolution, so 1200 dpi gives fine placement;
        // the units are scaled by dpi / (25.4 * kUnitsPerMm).
        constexpr int dpi = 1200;
        w.setResolution(dpi);
        w.setTitle(title_);
        w.setCreator(QStringLiteral("Zelvora"));
        if (!pages_.empty())
            w.setPageLayout(pages_.front().layout);
        QPainter painter;
        if (!painter.begin(&w))
            throw ReportError(QStringLiteral("Nie można utworzyć pliku PDF %1.").arg(QDir::toNativeSeparators(path)));
        ProgressScope progress(QStringLiteral("Zapisywanie pliku PDF"));
        for (int i = 0; i < pageCount(); ++i) {
            progress.step(QStringLiteral("Strona %1 z %2").arg(i + 1).arg(pageCount()), i, pageCount());
            // Each layout is set before its page is started, so unlike printing every PDF page
            // keeps its own size and orientation.
            if (i > 0) {
                w.setPageLayout(page(i).layout);
                w.newPage();
            }
            drawPage(painter, i, dpi / (25.4 * kUnitsPerMm));
        }
        painter.end();
    }
    // Reached only when every page rendered; a throw above leaves any existing file untouched.
    fileops::writeFileAtomic(path, bytes);
}

