// The paging engine: the template's pages, bands and lists prepared into pages (ReportEngine),
// and the component's preparation run (Report::prepareReport), twice for a template that prints
// the page count.
#include "platform/report/Report.h"

#include "platform/data/Dataset.h"
#include "platform/report/ReportPrompts.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/ReportTextFit.h"

#include <QDate>
#include <QDir>
#include <QTime>
#include <algorithm>
#include <cmath>

using namespace report;

namespace {

// Fits `size` into `box`, keeping proportions, centred.
QRectF fitInto(const QSizeF& size, const QRectF& box)
{
    if (size.isEmpty())
        return box;
    const QSizeF s = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - s.width()) / 2, box.top() + (box.height() - s.height()) / 2,
                  s.width(), s.height());
}

void translate(PreparedReport::Item& it, double dx, double dy)
{
    it.rect.translate(dx, dy);
    for (auto& l : it.lines)
        l.baseline += QPointF(dx, dy);
    it.imageRect.translate(dx, dy);
    it.line.translate(dx, dy);
}

}  // namespace

class ReportEngine {
public:
    // `sheetCounts`: the pages each template page printed in the first run (empty then).
    ReportEngine(const Template& t, const Report& r, int totalPages, std::vector<int> sheetCounts = {},
                 ProgressScope* progress = nullptr, int pass = 0, int passes = 1)
        : t_(t), r_(r), totalPages_(totalPages), sheetCounts_(std::move(sheetCounts)), progress_(progress), pass_(pass),
          passes_(passes)
    {
        out_.title_ = r.title();
    }

    // The pages each template page printed, once run() has run.
    const std::vector<int>& sheetCounts() const { return sheetsDone_; }

    PreparedReport run()
    {
        resolve();
        for (const Page& tp : t_.pages) {
            tpage_ = &tp;
            firstOfTemplatePage_ = true;
            sheetNo_ = 0;
            startPage();
            for (size_t i = 0; i < tp.flow.size(); ++i) {
                const FlowItem& item = tp.flow[i];
                switch (item.kind) {
                case FlowItem::Kind::Band: placeBand(item.band, tp.flow, i + 1); break;
                case FlowItem::Kind::Data: printData(item.data, closingNeed(tp.flow, i + 1)); break;
                case FlowItem::Kind::NewPage:
                    flushKept();
                    newPage();
                    break;
                }
            }
            flushKept();
            finishPage();
            sheetsDone_.push_back(sheetNo_);
        }
        return std::move(out_);
    }

private:
    struct Placed {
        double height = 0;
        std::vector<PreparedReport::Item> items;
    };

    struct Pending {
        const Object* o;
        QRectF rect;
        QString text;
        QImage image;
        Laid laid;
        QLineF line;            // lines: where it is drawn in its band
        bool toBottom = false;  // reaches down to the band's bottom edge: grows with the band
    };

    // A band evaluated and measured but not yet laid out: what a page break may split.
    struct Measured {
        const Band* band = nullptr;
        double base = 0;    // the height its objects are drawn for (the template's height)
        double height = 0;  // the height it takes
        std::vector<Pending> ps;
    };

    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Szablon wydruku %1: %2").arg(QDir::toNativeSeparators(t_.file), what));
    }

    // Ties the template's field references to the window's datasets, checking every field of
    // every open dataset before anything moves.
    void resolve()
    {
        auto resolvePart = [&](const Part& p) {
            if (p.kind != PartKind::Field)
                return;
            p.ds = r_.dataset(p.dataset);
            p.fieldIndex = -1;
            if (p.ds && p.ds->active()) {
                p.fieldIndex = p.ds->fieldIndex(p.field);
                if (p.fieldIndex < 0)
                    fail(QStringLiteral("zbiór danych %1 nie ma pola %2.").arg(p.dataset, p.field));
            }
        };
        auto resolveBand = [&](const Band& b) {
            for (const Object& o : b.objects) {
                for (const Part& p : o.expr.parts)
                    resolvePart(p);
                if (!o.pictureDataset.isEmpty()) {
                    Dataset* ds = r_.dataset(o.pictureDataset);
                    if (!ds)
                        fail(QStringLiteral("obraz czyta zbiór danych %1, którego to okno nie udostępnia.")
                                 .arg(o.pictureDataset));
                    if (ds->active() && !ds->hasField(o.pictureField))
                        fail(QStringLiteral("zbiór danych %1 nie ma pola %2.").arg(o.pictureDataset, o.pictureField));
                }
            }
        };
        for (const Page& tp : t_.pages) {
            resolveBand(tp.pageHeader);
            resolveBand(tp.pageFooter);
            for (const FlowItem& item : tp.flow) {
                resolveBand(item.band);
                if (item.kind == FlowItem::Kind::Data) {
                    if (!r_.dataset(item.data.dataset))
                        fail(QStringLiteral("dane czytają zbiór danych %1, którego to okno nie udostępnia.")
                                 .arg(item.data.dataset));
                    resolveBand(item.data.header);
                    resolveBand(item.data.row);
                    resolveBand(item.data.footer);
                }
            }
        }
    }

    QString variable(const QString& name) const
    {
        if (r_.onGetValue) {
            if (std::optional<QString> v = r_.onGetValue(name))
                return *v;
        }
        if (auto it = t_.variables.find(name); it != t_.variables.end())
            return it->second;
        return QString();
    }

    QString eval(const Expr& e) const
    {
        if (e.parts.empty())
            return QString();
        if (e.isLiteral())
            return e.parts[0].text;
        QString s;
        for (const Part& p : e.parts) {
            switch (p.kind) {
            case PartKind::Literal: s += p.text; break;
            case PartKind::Variable: s += variable(p.text); break;
            case PartKind::Field:
                if (p.ds) {
                    if (p.ds->active() && p.fieldIndex >= 0)
                        s += p.ds->value(p.fieldIndex);
                } else {
                    // Not a dataset of this window: perhaps a variable with a dot in its name.
                    std::optional<QString> v = r_.onGetValue ? r_.onGetValue(p.text) : std::nullopt;
                    if (!v) {
                        auto it = t_.variables.find(p.text);
                        if (it == t_.variables.end())
                            fail(QStringLiteral("[%1] odwołuje się do zbioru danych %2, którego to okno nie "
                                                "udostępnia.")
                                     .arg(p.text, p.dataset));
                        v = it->second;
                    }
                    s += *v;
                }
                break;
            case PartKind::Page: s += QString::number(pageNo_); break;
            case PartKind::Pages: s += QString::number(totalPages_ > 0 ? totalPages_ : pageNo_); break;
            case PartKind::Sheet: s += QString::number(sheetNo_); break;
            case PartKind::Sheets: {
                const size_t i = sheetsDone_.size();  // the template page being printed
                s += QString::number(i < sheetCounts_.size() ? sheetCounts_[i] : sheetNo_);
                break;
            }
            case PartKind::Line:
                if (line_ > 0)
                    s += QString::number(line_);
                break;
            case PartKind::Title: s += out_.title_; break;
            case PartKind::Date: s += QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); break;
            case PartKind::Time: s += QTime::currentTime().toString(QStringLiteral("hh:mm")); break;
            }
        }
        return s;
    }

    Placed evalBand(const Band& b) { return layout(measure(b)); }

    // Evaluates a band's objects (variables, fields, the enter-rectangle hook) and measures it.
    Measured measure(const Band& b)
    {
        Measured m;
        m.band = &b;
        m.base = b.height;
        if (!b.present)
            return m;
        m.ps.reserve(b.objects.size());
        bool anyText = false;
        for (const Object& o : b.objects) {
            Pending p{&o, o.rect, {}, {}, {}, o.line, false};
            if (o.kind == ReportView::Kind::Text) {
                p.text = eval(o.expr);
            } else if (o.kind == ReportView::Kind::Picture) {
                p.image = o.picture;
                if (!o.pictureDataset.isEmpty()) {
                    Dataset* ds = r_.dataset(o.pictureDataset);
                    if (ds && ds->active() && !ds->isEmpty()) {
                        const QImage img = QImage::fromData(ds->blob(o.pictureField));
                        if (!img.isNull())
                            p.image = img;
                    }
                }
            }
            if (r_.onEnterRect) {
                ReportView v;
                v.kind_ = o.kind;
                v.name_ = o.name;
                v.rect_ = QRectF(o.rect.topLeft() / kUnitsPerMm, o.rect.size() / kUnitsPerMm);
                v.text_ = p.text;
                v.picture_ = p.image;
                r_.onEnterRect(v);
                if (!v.visible_)
                    continue;
                p.text = v.text_;
                p.image = v.picture_;
            }
            if (o.kind == ReportView::Kind::Text && o.shrink) {
                p.laid = fitText(p.text, o,
                                 QSizeF(o.rect.width() - 2 * o.paddingX, o.rect.height() - 2 * o.padding));
                if (!p.laid.whole)
                    noteUnfit(p.text);
                anyText = anyText || !p.text.isEmpty();
            } else if (o.kind == ReportView::Kind::Text) {
                p.laid = breakLines(p.text, o, o.rect.width() - 2 * o.paddingX);
                anyText = anyText || !p.text.isEmpty();
            }
            if (o.kind == ReportView::Kind::Line)
                p.toBottom = std::abs(o.line.y1() - b.height) < kEps || std::abs(o.line.y2() - b.height) < kEps;
            else
                p.toBottom = std::abs(o.rect.bottom() - b.height) < kEps;
            m.ps.push_back(std::move(p));
        }
        if (!b.printIfEmpty && !anyText) {  // nothing to say: the band takes no room
            m.ps.clear();
            m.base = 0;
            return m;
        }
        m.height = b.height;
        if (b.stretch) {
            for (const Pending& p : m.ps)
                if (p.o->kind == ReportView::Kind::Text)
                    m.height = std::max(m.height, p.rect.top() + textNeed(p.laid, *p.o));
        }
        return m;
    }

    // Lays a measured band out at its height: objects reaching its bottom grow with it.
    Placed layout(Measured m) const
    {
        Placed placed;
        const double h = m.height;
        placed.height = h;
        placed.items.reserve(m.ps.size());
        for (Pending& p : m.ps) {
            const Object& o = *p.o;
            if (h > m.base) {
                if (p.toBottom && o.kind != ReportView::Kind::Line)
                    p.rect.setBottom(h);
                else if (o.kind == ReportView::Kind::Text)
                    p.rect.setHeight(std::max(p.rect.height(), textNeed(p.laid, o)));
            }
            placed.items.push_back(makeItem(p, m.base, h));
        }
        return placed;
    }

    // Splits a stretching band between lines so that its first part takes at most `room`:
    // `m` keeps the first part, the rest is returned (its objects start at its top; cells and
    // lines reaching the band's bottom continue as frames). Every text split keeps at least
    // `minLines` lines on each side. No split (std::nullopt, `m` unchanged) when the band does
    // not stretch, or an object that cannot split (a picture, a text below the cut) is in the way.
    static std::optional<Measured> split(Measured& m, double room, int minLines)
    {
        if (!m.band || !m.band->stretch || m.ps.empty())
            return std::nullopt;
        std::vector<int> keep(m.ps.size(), -1);  // lines kept in the first part (text objects)
        bool splits = false;
        for (size_t i = 0; i < m.ps.size(); ++i) {
            const Pending& p = m.ps[i];
            const Object& o = *p.o;
            if (o.kind == ReportView::Kind::Text) {
                const int n = static_cast<int>(p.laid.lines.size());
                const double ls = metricsOf(p.laid, o).lineSpacing();
                const double over = p.rect.top() + 2 * o.padding;
                if (over + n * ls <= room + kEps) {
                    keep[i] = n;  // whole in the first part
                    continue;
                }
                if (n == 0 && (p.toBottom || (o.frameSides == 0 && !o.fill.isValid()))) {
                    keep[i] = p.toBottom ? 0 : -1;  // an empty cell continues as a frame; an empty text goes
                    continue;
                }
                int k = static_cast<int>(std::floor((room - over + kEps) / ls));
                k = std::min(k, n - minLines);
                if (k < minLines || p.rect.top() >= room)
                    return std::nullopt;
                keep[i] = k;
                splits = true;
            } else if (o.kind == ReportView::Kind::Line) {
                if (!p.toBottom && std::max(p.line.y1(), p.line.y2()) > room + kEps)
                    return std::nullopt;
            } else if (!p.toBottom && p.rect.bottom() > room + kEps) {
                return std::nullopt;
            }
        }
        if (!splits)
            return std::nullopt;

        Measured rest;
        rest.band = m.band;
        rest.base = m.base;
        rest.height = m.base;
        double head = 0;
        std::vector<Pending> first;
        first.reserve(m.ps.size());
        for (size_t i = 0; i < m.ps.size(); ++i) {
            Pending& p = m.ps[i];
            const Object& o = *p.o;
            if (keep[i] < 0 && o.kind == ReportView::Kind::Text)
                continue;
            const bool continues = o.kind == ReportView::Kind::Text && keep[i] < static_cast<int>(p.laid.lines.size());
            if (continues || p.toBottom) {
                Pending r = p;
                r.rect.moveTop(0);
                if (p.toBottom)
                    r.rect.setBottom(m.base);
                if (o.kind == ReportView::Kind::Line && r.line.y1() != r.line.y2()) {
                    if (r.line.y1() < r.line.y2())
                        r.line.setP1(QPointF(r.line.x1(), 0));
                    else
                        r.line.setP2(QPointF(r.line.x2(), 0));
                }
                if (o.kind == ReportView::Kind::Text) {
                    const auto k = static_cast<size_t>(keep[i]);
                    r.laid.lines.erase(r.laid.lines.begin(), r.laid.lines.begin() + static_cast<std::ptrdiff_t>(k));
                    r.laid.widths.erase(r.laid.widths.begin(), r.laid.widths.begin() + static_cast<std::ptrdiff_t>(k));
                    rest.height = std::max(rest.height, textNeed(r.laid, o));
                }
                rest.ps.push_back(std::move(r));
            }
            if (o.kind == ReportView::Kind::Text) {
                const auto k = static_cast<size_t>(keep[i]);
                p.laid.lines.resize(k);
                p.laid.widths.resize(k);
                head = std::max(head, p.rect.top() + textNeed(p.laid, o));
                if (!p.toBottom)
                    p.rect.setHeight(std::max(0.0, std::min(p.rect.height(), room - p.rect.top())));
            } else if (!p.toBottom) {
                head = std::max(head, o.kind == ReportView::Kind::Line ? std::max(p.line.y1(), p.line.y2()) : p.rect.bottom());
            }
            first.push_back(std::move(p));
        }
        m.ps = std::move(first);
        m.height = std::min(room, std::max(head, std::min(m.base, room)));
        return rest;
    }

    PreparedReport::Item makeItem(const Pending& p, double base, double h) const
    {
        const Object& o = *p.o;
        PreparedReport::Item it;
        it.rect = p.rect;
        it.fill = o.fill;
        it.frameSides = o.frameSides;
        it.frameWidth = o.frameWidth;
        it.frameColor = o.frameColor;
        switch (o.kind) {
        case ReportView::Kind::Text: {
            if (p.laid.lines.empty())
                break;
            it.content = PreparedReport::Item::Content::Text;
            it.font = p.laid.shrunk ? p.laid.font : o.font;
            it.color = o.color;
            const QRectF inner = p.rect.adjusted(o.paddingX, o.padding, -o.paddingX, -o.padding);
            const QFontMetricsF& fm = metricsOf(p.laid, o);
            const double ls = fm.lineSpacing();
            const double asc = fm.ascent();
            const int fit = std::max(1, static_cast<int>(std::floor((inner.height() + kEps) / ls)));
            const int n = std::min(fit, static_cast<int>(p.laid.lines.size()));
            const double total = n * ls;
            double top = inner.top();
            if (o.valign == Qt::AlignVCenter)
                top += (inner.height() - total) / 2;
            else if (o.valign == Qt::AlignBottom)
                top += inner.height() - total;
            else if (p.laid.shrunk && total + o.metrics->ascent() - asc <= inner.height() + kEps)
                top += o.metrics->ascent() - asc;  // a text set smaller stands on the baseline of its own size
            it.lines.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const double w = p.laid.widths[static_cast<size_t>(i)];
                double x = inner.left();
                if (o.halign == Qt::AlignHCenter)
                    x += (inner.width() - w) / 2;
                else if (o.halign == Qt::AlignRight)
                    x = inner.right() - w;
                if (w > inner.width() + kEps)
                    it.clip = true;
                it.lines.push_back({QPointF(x, top + i * ls + asc), p.laid.lines[static_cast<size_t>(i)]});
            }
            break;
        }
        case ReportView::Kind::Picture:
            if (!p.image.isNull()) {
                it.content = PreparedReport::Item::Content::Image;
                it.image = p.image;
                it.imageRect = o.keepAspect ? fitInto(QSizeF(p.image.size()), p.rect) : p.rect;
            }
            break;
        case ReportView::Kind::Line: {
            it.content = PreparedReport::Item::Content::Line;
            QLineF l = p.line;
            // A line drawn down to the band's bottom follows a stretched band.
            if (std::abs(l.y1() - base) < kEps)
                l.setP1(QPointF(l.x1(), h));
            if (std::abs(l.y2() - base) < kEps)
                l.setP2(QPointF(l.x2(), h));
            it.line = l;
            it.lineWidth = o.lineWidth;
            it.lineColor = o.lineColor;
            it.frameSides = 0;
            break;
        }
        case ReportView::Kind::Rect: break;
        }
        return it;
    }

    // A fitted text that does not fit even at its least font, once per text and list row.
    void noteUnfit(const QString& text)
    {
        for (const PreparedReport::Unfit& u : out_.unfit_)
            if (u.line == line_ && u.text == text)
                return;
        out_.unfit_.push_back({line_, text});
    }

    // Pages ------------------------------------------------------------------------------------

    double contentWidth() const { return tpage_->size.width() - tpage_->margins.left() - tpage_->margins.right(); }

    void startPage()
    {
        PreparedReport::Page page;
        page.layout = tpage_->layout;
        out_.pages_.push_back(std::move(page));
        ++pageNo_;
        ++sheetNo_;
        y_ = tpage_->margins.top();
        bottom_ = tpage_->size.height() - tpage_->margins.bottom() -
                  (tpage_->pageFooter.present ? tpage_->pageFooter.height : 0);
        hasContent_ = false;
        if (tpage_->pageHeader.present && (tpage_->headerOnFirst || !firstOfTemplatePage_)) {
            Placed ph = evalBand(tpage_->pageHeader);
            put(ph, tpage_->margins.left(), y_);
            y_ += ph.height;
        }
        firstOfTemplatePage_ = false;
    }

    void finishPage()
    {
        if (tpage_->pageFooter.present) {
            Placed pf = evalBand(tpage_->pageFooter);
            put(pf, tpage_->margins.left(),
                tpage_->size.height() - tpage_->margins.bottom() - tpage_->pageFooter.height);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    bool fits(double h) const { return y_ + h <= bottom_ + kEps; }

    void put(Placed& p, double x, double y)
    {
        auto& items = out_.pages_.back().items;
        for (auto& it : p.items) {
            translate(it, x, y);
            items.push_back(std::move(it));
        }
        p.items.clear();
    }

    // The room below the page header of a new page of this template page (less a list header
    // repeated there).
    double freshRoom(const Band* listHeader = nullptr) const
    {
        return tpage_->size.height() - tpage_->margins.top() - tpage_->margins.bottom() -
               (tpage_->pageFooter.present ? tpage_->pageFooter.height : 0) -
               (tpage_->pageHeader.present ? tpage_->pageHeader.height : 0) - (listHeader ? listHeader->height : 0);
    }

    // A new page; a list continuing there repeats its header.
    void pageBreak(const Band* listHeader)
    {
        newPage();
        if (listHeader) {
            Placed hp = evalBand(*listHeader);
            put(hp, tpage_->margins.left(), y_);
            y_ += hp.height;
        }
    }

    void putMeasured(Measured m)
    {
        Placed p = layout(std::move(m));
        put(p, tpage_->margins.left(), y_);
        y_ += p.height;
        hasContent_ = true;
    }

    // Places a band in the flow. A band that does not fit the rest of the page moves to a new
    // page, or, when it stretches, continues there split between lines; a band that cannot
    // split and is taller than a page is printed whole on a page of its own. `tail`: the room of
    // the band kept with the end of this one (a closing band), which then gets at least its
    // last lines. `listHeader`: a list row's header, repeated on every continuation page.
    void place(Measured m, double tail = 0, const Band* listHeader = nullptr)
    {
        for (;;) {
            const double lead = keptHeight();  // headings waiting to stand on this band's page
            if (fits(lead + m.height)) {
                if (tail > 0 && !fits(lead + m.height + tail) && lead + m.height + tail <= freshRoom(listHeader) + kEps) {
                    if (auto rest = split(m, std::min(bottom_ - y_ - lead, m.height - 2 * kEps), 2)) {
                        putKept();
                        putMeasured(std::move(m));
                        pageBreak(listHeader);
                        m = std::move(*rest);
                        continue;
                    }
                    if (hasContent_) {
                        pageBreak(listHeader);
                        continue;
                    }
                }
                putKept();
                putMeasured(std::move(m));
                return;
            }
            std::optional<Measured> rest = split(m, bottom_ - y_ - lead, 2);
            if (!rest && !hasContent_)
                rest = split(m, bottom_ - y_ - lead, 1);
            if (rest) {
                putKept();
                putMeasured(std::move(m));
                pageBreak(listHeader);
                m = std::move(*rest);
                continue;
            }
            if (!hasContent_) {
                putKept();
                putMeasured(std::move(m));
                return;
            }
            pageBreak(listHeader);
        }
    }

    // The room of the closing bands and lists (keepWithPrevious) from flow item `from` on: a run
    // of them (a summary of rates, a total, the payment, a remark, the signatures) stays together
    // with what precedes it. They are evaluated here for their height and once more where they
    // are placed.
    double closingNeed(const std::vector<FlowItem>& flow, size_t from)
    {
        double need = 0;
        for (size_t i = from; i < flow.size(); ++i) {
            if (flow[i].kind == FlowItem::Kind::Band && flow[i].band.keepWithPrevious)
                need += measure(flow[i].band).height;
            else if (flow[i].kind == FlowItem::Kind::Data && flow[i].data.keepWithPrevious)
                need += wholeHeight(flow[i].data);
            else
                break;
        }
        return need;
    }

    // The height of a whole list: its header, every row and its footer.
    double wholeHeight(const DataBand& d)
    {
        Dataset* ds = r_.dataset(d.dataset);
        const int rows = ds && ds->active() ? ds->recordCount() : 0;
        if (rows == 0 && !d.printIfEmpty)
            return 0;
        double h = measure(d.header).height + measure(d.footer).height;
        if (rows == 0)
            return h;
        CursorGuard guard(ds);
        const int line = line_;
        for (int g = 0; g * d.columns < rows; ++g) {
            double lineH = 0;
            for (int k = g * d.columns; k < std::min(rows, (g + 1) * d.columns); ++k) {
                ds->moveTo(k);
                line_ = k + 1;
                lineH = std::max(lineH, measure(d.row).height);
            }
            h += lineH;
        }
        line_ = line;
        return h;
    }

    // A flow band (followed by flow item `from` on): a heading (keepWithNext) waits for the
    // start of what follows it; any other band keeps the closing bands after it in its room.
    void placeBand(const Band& b, const std::vector<FlowItem>& flow, size_t from)
    {
        const bool waits = b.keepWithNext && from < flow.size() && flow[from].kind != FlowItem::Kind::NewPage;
        const double tail = waits ? 0 : closingNeed(flow, from);
        Measured m = measure(b);
        if (!b.printIfEmpty && m.ps.empty())
            return;
        if (waits) {
            kept_.push_back(std::move(m));
            return;
        }
        place(std::move(m), tail);
    }

    double keptHeight() const
    {
        double h = 0;
        for (const Measured& m : kept_)
            h += m.height;
        return h;
    }

    // Puts the waiting headings here, as they stand.
    void putKept()
    {
        std::vector<Measured> kept;
        kept.swap(kept_);
        for (Measured& m : kept)
            putMeasured(std::move(m));
    }

    // Places the waiting headings where nothing follows them on this page.
    void flushKept()
    {
        std::vector<Measured> kept;
        kept.swap(kept_);
        for (Measured& m : kept)
            place(std::move(m));
    }

    // Keeps the dataset's cursor where the window had it.
    struct CursorGuard {
        Dataset* ds = nullptr;
        Dataset::Bookmark bookmark = -1;
        explicit CursorGuard(Dataset* d) : ds(d)
        {
            bookmark = ds->bookmark();
            ds->disableControls();
        }
        ~CursorGuard()
        {
            try {
                if (bookmark >= 0)
                    ds->gotoBookmark(bookmark);
            } catch (...) {
            }
            ds->enableControls();
        }
    };

    // A list over a dataset. `closing`: the room of the closing band after it, kept on one page
    // with the list's last rows and its footer.
    void printData(const DataBand& d, double closing)
    {
        Dataset* ds = r_.dataset(d.dataset);
        const int rows = ds && ds->active() ? ds->recordCount() : 0;
        if (rows == 0 && !d.printIfEmpty)
            return;
        std::optional<CursorGuard> guard;
        if (rows > 0)
            guard.emplace(ds);

        const double left = tpage_->margins.left();
        const int cols = d.columns;
        const double colW =
            d.columnWidth > 0 ? d.columnWidth : (contentWidth() - d.columnGap * (cols - 1)) / cols;
        const Band* repeated = d.header.present && d.header.repeat ? &d.header : nullptr;
        bool headerPending = d.header.present;

        auto evalGroup = [&](int g) {
            std::vector<Measured> group;
            for (int k = g * cols; k < std::min(rows, (g + 1) * cols); ++k) {
                if (progress_)
                    progress_->step(QStringLiteral("Wiersz %1 z %2").arg(k + 1).arg(rows), pass_ * rows + k, passes_ * rows);
                ds->moveTo(k);
                line_ = k + 1;
                group.push_back(measure(d.row));
            }
            return group;
        };
        auto heightOf = [](const std::vector<Measured>& group) {
            double h = 0;
            for (const Measured& m : group)
                h = std::max(h, m.height);
            return h;
        };

        // The last rows stay with the closing band, and a closing list stays whole: they are
        // evaluated ahead.
        const bool whole = d.keepWithPrevious;
        const int groups = (rows + cols - 1) / cols;
        const int keepFrom = whole ? 0 : closing > 0 ? std::max(0, groups - (cols == 1 ? 2 : 1)) : groups;
        const bool keeps = whole || closing > 0;
        const double footer = keeps && d.footer.present ? measure(d.footer).height : 0;
        std::vector<std::vector<Measured>> ahead;

        for (int g = 0; g < groups; ++g) {
            if (g == keepFrom)
                for (int a = keepFrom; a < groups; ++a)
                    ahead.push_back(evalGroup(a));
            std::vector<Measured> group = g >= keepFrom ? std::move(ahead[static_cast<size_t>(g - keepFrom)]) : evalGroup(g);
            const double lineH = heightOf(group);
            Placed header;
            double need = lineH;
            if (headerPending) {
                header = evalBand(d.header);
                need += header.height;
            }
            if (g == 0)
                need += keptHeight();
            if (g == keepFrom && keeps) {
                double list = need + footer;  // this group (taken from `ahead`), the rest, the footer
                for (size_t a = 1; a < ahead.size(); ++a)
                    list += heightOf(ahead[a]);
                const double room = freshRoom(headerPending ? nullptr : repeated) + kEps;
                if (!fits(list + closing) && list + closing <= room)
                    need = list + closing;  // not all on this page: the last rows go over with the closing band
                else if (whole && !fits(list) && list <= room)
                    need = list;  // a closing list goes over whole, even where what closes it cannot follow
            }
            if (!fits(need) && hasContent_) {
                newPage();
                if (d.header.present && (d.header.repeat || headerPending)) {
                    header = evalBand(d.header);
                    headerPending = true;
                }
            }
            if (g == 0)
                flushKept();
            if (headerPending) {
                put(header, left, y_);
                y_ += header.height;
                headerPending = false;
            }
            if (cols == 1 && !fits(lineH)) {  // a row taller than a page continues on the next
                place(std::move(group.front()), 0, repeated);
                continue;
            }
            for (size_t c = 0; c < group.size(); ++c) {
                Placed p = layout(std::move(group[c]));
                put(p, left + static_cast<double>(c) * (colW + d.columnGap), y_);
            }
            y_ += lineH;
            hasContent_ = true;
        }
        line_ = 0;
        flushKept();
        if (headerPending)  // no rows: the header still heads the empty list
            place(measure(d.header));
        if (d.footer.present)
            place(measure(d.footer));
    }

    const Template& t_;
    const Report& r_;
    const int totalPages_;
    const std::vector<int> sheetCounts_;
    std::vector<int> sheetsDone_;  // pages printed by each template page so far
    ProgressScope* progress_;
    const int pass_;
    const int passes_;
    PreparedReport out_;
    const Page* tpage_ = nullptr;
    bool firstOfTemplatePage_ = true;
    int pageNo_ = 0;
    int sheetNo_ = 0;  // the page within its template page
    int line_ = 0;
    double y_ = 0;
    double bottom_ = 0;
    bool hasContent_ = false;
    std::vector<Measured> kept_;  // headings waiting for the start of what follows them
};

// The component

void Report::prepareReport()
{
    if (!tpl_)
        throw ReportError(QStringLiteral("Nie wczytano szablonu wydruku."));
    prepared_ = PreparedReport();
    ProgressScope progress(QStringLiteral("Przygotowanie wydruku"));
    const int passes = tpl_->usesPageCount ? 2 : 1;
    ReportEngine first(*tpl_, *this, 0, {}, &progress, 0, passes);
    PreparedReport out = first.run();
    if (tpl_->usesPageCount)
        out = ReportEngine(*tpl_, *this, out.pageCount(), first.sheetCounts(), &progress, 1, passes).run();
    prepared_ = std::move(out);
}

