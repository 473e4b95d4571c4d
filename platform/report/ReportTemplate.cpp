// Reading report templates (lrfs/FORMAT.md). Every fault names the file and the line, so a
// template can be mended by hand.
#include "platform/report/ReportTemplate.h"
#include "platform/report/ImageFile.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

namespace report {

namespace {

// Carries a bare message from any check up to run or runPart. There the file, the reader's line
// and the message are wrapped into a ReportError.
struct Fault {
    QString text;
};

// Font family used when <report> names none. It is also the starting family_ of every Parser.
const QString kDefaultFamily = QStringLiteral("DejaVu Sans");

// parseExpr writes err only on failure, so an empty err means the text parsed.
Expr parseExprOrThrow(const QString& text)
{
    QString err;
    Expr e = parseExpr(text, &err);
    if (!err.isEmpty())
        throw Fault{err};
    return e;
}

// Recursive-descent reader over one file's XML stream. Each read method consumes its element up to
// and including the end tag. All of them fill the single Template behind tpl_. An included file
// gets its own Parser that shares tpl_ and the current font defaults.
class Parser {
public:
    Parser(const QString& path, const QByteArray& bytes) : path_(path), xml_(bytes) {}

    // The Template is owned by the returned pointer from the start, so a throw anywhere below
    // frees it. tpl_ is only a borrowed pointer into it.
    std::unique_ptr<Template> run()
    {
        auto t = std::make_unique<Template>();
        t->file = path_;
        tpl_ = t.get();
        try {
            if (!nextElement() || xml_.name() != QLatin1String("report"))
                throw Fault{QStringLiteral("brak elementu <report>")};
            readReport();
        } catch (const Fault& f) {
            // The line where the reader stood when the check failed: the element or attribute
            // being read, or the end of a broken file.
            const qint64 line = xml_.lineNumber();
            throw ReportError(QStringLiteral("Szablon wydruku %1 jest błędny (wiersz %2): %3.")
                                  .arg(QDir::toNativeSeparators(path_))
                                  .arg(line)
                                  .arg(f.text));
        }
        return t;
    }

private:
    // Moves to the next start element of the current level; false at the end of the level.
    bool nextElement()
    {
        // Comments and processing instructions are skipped. Non-blank text between elements is a
        // fault. An EndElement closes the current level, so a `while (nextElement())` loop visits
        // exactly the caller's own children and leaves the reader on its end tag.
        while (!xml_.atEnd()) {
            const auto tok = xml_.readNext();
            if (tok == QXmlStreamReader::StartElement)
                return true;
            if (tok == QXmlStreamReader::EndElement)
                return false;
            if (tok == QXmlStreamReader::Characters && !xml_.isWhitespace())
                throw Fault{QStringLiteral("tekst „%1” poza obiektem").arg(xml_.text().toString().trimmed())};
        }
        // atEnd is also reached on a syntax error, so a broken file faults here instead of looking
        // like an empty level.
        if (xml_.hasError())
            throw Fault{xmlError()};
        return false;
    }

    QString xmlError() const { return QStringLiteral("błąd składni XML: %1").arg(xml_.errorString()); }

    QString element() const { return xml_.name().toString(); }

    // Any attribute not listed faults, so a misspelt attribute is reported instead of silently
    // ignored. allow({}) demands that there be none.
    void allow(std::initializer_list<const char*> names)
    {
        QSet<QString> ok;
        for (const char* n : names)
            ok.insert(QLatin1String(n));
        for (const auto& a : xml_.attributes()) {
            if (!ok.contains(a.name().toString()))
                throw Fault{QStringLiteral("nieznany atrybut „%1” elementu <%2>").arg(a.name().toString(), element())};
        }
    }

    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    QString str(const char* name, const QString& def = {}) const
    {
        return has(name) ? xml_.attributes().value(QLatin1String(name)).toString() : def;
    }

    double number(const char* name, double def, bool required = false) const
    {
        if (!has(name)) {
            if (required)
                throw Fault{QStringLiteral("element <%1> wymaga atrybutu „%2”").arg(element(), QLatin1String(name))};
            return def;
        }
        bool ok = false;
        const double v = str(name).trimmed().toDouble(&ok);
        if (!ok)
            throw Fault{QStringLiteral("atrybut „%1” elementu <%2> nie jest liczbą (kropka dziesiętna): „%3”")
                            .arg(QLatin1String(name), element(), str(name))};
        return v;
    }
    // Template lengths are millimetres and the result is in internal units. The default is given
    // in units and divided first, so an absent attribute returns def unchanged; e.g. def 20 comes
    // back as 20, while "2" becomes 2 × kUnitsPerMm.
    double length(const char* name, double def, bool required = false) const
    {
        return number(name, def / kUnitsPerMm, required) * kUnitsPerMm;
    }

    // Case-insensitive after trimming: yes/true/1 and no/false/0. Any other word faults rather
    // than falling back to def.
    bool flag(const char* name, bool def) const
    {
        if (!has(name))
            return def;
        const QString v = str(name).trimmed().toLower();
        if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        throw Fault{QStringLiteral("atrybut „%1” przyjmuje yes albo no, nie „%2”").arg(QLatin1String(name), str(name))};
    }

    // "none" gives an invalid QColor, the same value the fill default uses for no colour. Other
    // values go through QColor::fromString, so colour names and #hex forms are accepted.
    QColor color(const char* name, const QColor& def) const
    {
        if (!has(name))
            return def;
        const QString v = str(name).trimmed();
        if (v == QLatin1String("none"))
            return QColor();
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            throw Fault{QStringLiteral("nieznany kolor „%1”").arg(v)};
        return c;
    }

    // Builds a side bitmask: left 1, top 2, right 4, bottom 8, all 15. Words are ORed, so "left
    // bottom" gives 9 and "none" alone gives 0. Words are separated by single spaces only.
    int frame(const char* name, int def) const
    {
        if (!has(name))
            return def;
        int sides = 0;
        for (const QString& w : str(name).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (w == QLatin1String("all"))
                sides |= 15;
            else if (w == QLatin1String("none"))
                ;
            else if (w == QLatin1String("left"))
                sides |= 1;
            else if (w == QLatin1String("top"))
                sides |= 2;
            else if (w == QLatin1String("right"))
                sides |= 4;
            else if (w == QLatin1String("bottom"))
                sides |= 8;
            else
                throw Fault{QStringLiteral("nieznana krawędź ramki „%1”").arg(w)};
        }
        return sides;
    }

    // Font and size of <report> become family_ and size_. These are the defaults for every text
    // object read after them, including those in included files.
    void readReport()
    {
        allow({"version", "font", "size"});
        // Only format version "1" is accepted. An absent version is allowed.
        if (has("version") && str("version") != QLatin1String("1"))
            throw Fault{QStringLiteral("nieobsługiwana wersja formatu „%1”").arg(str("version"))};
        family_ = str("font", kDefaultFamily);
        // Size is in points. Zero or negative is rejected just below.
        size_ = number("size", 9);
        if (size_ <= 0)
            throw Fault{QStringLiteral("rozmiar czcionki musi być większy od zera")};
        while (nextElement())
            readReportChild();
        // A template needs at least one <page>, whether written directly or reached through an
        // include.
        if (tpl_->pages.empty())
            throw Fault{QStringLiteral("szablon nie ma żadnej strony <page>")};
        // Nothing may follow the root element.
        while (!xml_.atEnd())
            xml_.readNext();
        // Any error other than a premature end, for example a second top-level element, is
        // reported as an XML syntax fault.
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw Fault{xmlError()};
    }

    // Children of <report>: variables, pages and includes. Anything else faults.
    void readReportChild()
    {
        if (xml_.name() == QLatin1String("variable")) {
            allow({"name"});
            const QString name = str("name").trimmed();
            if (name.isEmpty())
                throw Fault{QStringLiteral("zmienna bez nazwy")};
            // The variable's value is its trimmed text. A later variable with the same name
            // replaces the earlier one.
            tpl_->variables[name] = readText();
        } else if (xml_.name() == QLatin1String("page")) {
            readPage();
        } else if (xml_.name() == QLatin1String("include")) {
            // An included <part> at this level may hold variables, pages and further includes.
            include([](Parser& p) { p.readReportChild(); });
        } else {
            unknown();
        }
    }

    // <include src="…"/>: the children of the <part> root of another file, read here as if
    // they stood in place of the element. The file is relative to the including file.
    template <class Body>
    void include(Body body)
    {
        allow({"src"});
        const QString src = str("src").trimmed();
        if (src.isEmpty())
            throw Fault{QStringLiteral("element <include> wymaga atrybutu „src”")};
        // src is resolved against the directory of the file holding the <include>, not the working
        // directory.
        const QString file = QFileInfo(path_).dir().filePath(src);
        const QString key = QFileInfo(file).absoluteFilePath();
        // More than 8 nested levels, or a file already in chain_, is reported as self-inclusion.
        // For example, with A including B, the sub-parser's chain is [A, B], so B including B
        // faults.
        if (depth_ >= 8 || chain_.contains(key))
            throw Fault{QStringLiteral("wstawka „%1” wstawia samą siebie").arg(src)};
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw Fault{QStringLiteral("nie można odczytać wstawki „%1”").arg(src)};
        // The sub-parser inherits the shared Template, the font defaults and the nesting state.
        // Its faults name its own file and line, because runPart turns them into ReportError,
        // which the Fault handlers here do not catch.
        Parser sub(file, f.readAll());
        sub.tpl_ = tpl_;
        sub.family_ = family_;
        sub.size_ = size_;
        sub.depth_ = depth_ + 1;
        sub.chain_ = chain_;
        sub.chain_ << QFileInfo(path_).absoluteFilePath() << key;
        sub.runPart(body);
        // The reader still stands on the <include> start tag. This reads on to its end tag and
        // faults if the element has children.
        if (nextElement())
            unknown();
    }

    // The included file's root must be an attribute-less <part>. Each of its children is handed to
    // body, then trailing content is checked as readReport does.
    template <class Body>
    void runPart(Body body)
    {
        try {
            if (!nextElement() || xml_.name() != QLatin1String("part"))
                throw Fault{QStringLiteral("brak elementu <part>")};
            allow({});
            while (nextElement())
                body(*this);
            while (!xml_.atEnd())
                xml_.readNext();
            if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                throw Fault{xmlError()};
        } catch (const Fault& f) {
            throw ReportError(QStringLiteral("Szablon wydruku %1 jest błędny (wiersz %2): %3.")
                                  .arg(QDir::toNativeSeparators(path_))
                                  .arg(xml_.lineNumber())
                                  .arg(f.text));
        }
    }

    [[noreturn]] void unknown() { throw Fault{QStringLiteral("nieznany element <%1>").arg(element())}; }

    // Pages default to A4 portrait with 10 mm margins. Sizes and margins are stored in internal
    // units.
    void readPage()
    {
        allow({"size", "orientation", "margins"});
        Page page;
        QPageSize size(QPageSize::A4);
        const QString sz = str("size", QStringLiteral("A4")).trimmed();
        static const std::map<QString, QPageSize::PageSizeId> named = {
            {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("A6"), QPageSize::A6},
            {QStringLiteral("Letter"), QPageSize::Letter}};
        if (auto it = named.find(sz); it != named.end()) {
            size = QPageSize(it->second);
        } else {
            static const QRegularExpression re(QStringLiteral("^\\s*([0-9.]+)\\s*x\\s*([0-9.]+)\\s*$"));
            const auto m = re.match(sz);
            bool ok1 = false, ok2 = false;
            const double w = m.hasMatch() ? m.captured(1).toDouble(&ok1) : 0;
            const double h = m.hasMatch() ? m.captured(2).toDouble(&ok2) : 0;
            if (!ok1 || !ok2 || w < 10 || h < 10)
                throw Fault{QStringLiteral("nieznany rozmiar strony „%1” (A3, A4, A5, A6, Letter albo np. 100x50)").arg(sz)};
            // ExactMatch keeps the custom size instead of letting QPageSize snap it to a nearby
            // standard one.
            size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        }
        const QString orient = str("orientation", QStringLiteral("portrait"));
        QPageLayout::Orientation o;
        if (orient == QLatin1String("portrait"))
            o = QPageLayout::Portrait;
        else if (orient == QLatin1String("landscape"))
            o = QPageLayout::Landscape;
        else
            throw Fault{QStringLiteral("orientacja strony to portrait albo landscape, nie „%1”").arg(orient)};
        // The layout has zero margins. The template margins live only in page.margins and are
        // applied by the layout code.
        page.layout = QPageLayout(size, o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        page.size = size.size(QPageSize::Millimeter);
        // QPageSize reports the portrait size, so landscape swaps it: A4 210×297 mm becomes
        // 297×210 before scaling to units.
        if (o == QPageLayout::Landscape)
            page.size.transpose();
        page.size *= kUnitsPerMm;

        QList<double> m{10, 10, 10, 10};
        if (has("margins")) {
            const QStringList parts = str("margins").split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() != 1 && parts.size() != 4)
                throw Fault{QStringLiteral("marginesy to jedna liczba albo cztery: lewy górny prawy dolny")};
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                // One number applies to all four sides. Four numbers are left, top, right and
                // bottom. For example, "5" gives 5 mm everywhere, and "5 10" faults on the count.
                m[i] = parts[parts.size() == 1 ? 0 : i].toDouble(&ok);
                if (!ok || m[i] < 0)
                    throw Fault{QStringLiteral("margines „%1” nie jest liczbą").arg(parts[parts.size() == 1 ? 0 : i])};
            }
        }
        page.margins = QMarginsF(m[0], m[1], m[2], m[3]) * kUnitsPerMm;
        // Checked before the bands are read: the margins must leave a positive width and height.
        if (page.margins.left() + page.margins.right() >= page.size.width() ||
            page.margins.top() + page.margins.bottom() >= page.size.height())
            throw Fault{QStringLiteral("marginesy nie zostawiają miejsca na stronie")};

        while (nextElement())
            readPageChild(page);
        // Header and footer heights are known only after the children are read, so the room left
        // for content is checked here.
        const double room = page.size.height() - page.margins.top() - page.margins.bottom();
        if (page.pageHeader.height + page.pageFooter.height >= room)
            throw Fault{QStringLiteral("nagłówek i stopka strony nie zostawiają miejsca na treść")};
        tpl_->pages.push_back(std::move(page));
    }

    void readPageChild(Page& page)
    {
        const QString n = element();
        if (n == QLatin1String("pageHeader")) {
            // present is set only by readBand, so a second header faults.
            if (page.pageHeader.present)
                throw Fault{QStringLiteral("strona ma już nagłówek <pageHeader>")};
            page.headerOnFirst = true;
            // Only the page header accepts onFirstPage, which readBand writes into headerOnFirst.
            page.pageHeader = readBand({"height", "onFirstPage"}, &page.headerOnFirst);
        } else if (n == QLatin1String("pageFooter")) {
            if (page.pageFooter.present)
                throw Fault{QStringLiteral("strona ma już stopkę <pageFooter>")};
            page.pageFooter = readBand({"height"});
        } else if (n == QLatin1String("title") || n == QLatin1String("band") || n == QLatin1String("summary")) {
            FlowItem item;
            item.kind = FlowItem::Kind::Band;
            item.band = readBand({"height", "stretch", "keepWithNext", "keepWithPrevious", "printIfEmpty"});
            page.flow.push_back(std::move(item));
        } else if (n == QLatin1String("data")) {
            FlowItem item;
            item.kind = FlowItem::Kind::Data;
            item.data = readData();
            page.flow.push_back(std::move(item));
        } else if (n == QLatin1String("newPage")) {
            allow({});
            FlowItem item;
            item.kind = FlowItem::Kind::NewPage;
            page.flow.push_back(std::move(item));
            // <newPage> takes no attributes and no children.
            if (nextElement())
                unknown();
        } else if (n == QLatin1String("include")) {
            // Included children join this page's flow at the point of the <include>.
            include([&page](Parser& p) { p.readPageChild(page); });
        } else {
            unknown();
        }
    }

    DataBand readData()
    {
        allow({"dataset", "columns", "columnGap", "columnWidth", "printIfEmpty", "keepWithPrevious"});
        DataBand d;
        d.dataset = str("dataset").trimmed();
        if (d.dataset.isEmpty())
            throw Fault{QStringLiteral("element <data> wymaga atrybutu „dataset”")};
        // Columns must be a whole number from 1 to 50; e.g. 2.5 fails the integer comparison.
        const double cols = number("columns", 1);
        if (cols < 1 || cols > 50 || cols != static_cast<int>(cols))
            throw Fault{QStringLiteral("liczba kolumn musi być liczbą całkowitą od 1 do 50")};
        d.columns = static_cast<int>(cols);
        // Gap and width default to 0 units when absent.
        d.columnGap = length("columnGap", 0);
        d.columnWidth = length("columnWidth", 0);
        d.printIfEmpty = flag("printIfEmpty", true);
        d.keepWithPrevious = flag("keepWithPrevious", false);
        // At most one header, row and footer each, in any order. Other children fault.
        while (nextElement()) {
            const QString n = element();
            if (n == QLatin1String("header")) {
                if (d.header.present)
                    throw Fault{QStringLiteral("dane mają już nagłówek <header>")};
                d.header = readBand({"height", "stretch", "repeat"});
            } else if (n == QLatin1String("row")) {
                if (d.row.present)
                    throw Fault{QStringLiteral("dane mają już wiersz <row>")};
                d.row = readBand({"height", "stretch"});
            } else if (n == QLatin1String("footer")) {
                if (d.footer.present)
                    throw Fault{QStringLiteral("dane mają już stopkę <footer>")};
                d.footer = readBand({"height", "stretch"});
            } else {
                unknown();
            }
        }
        if (!d.row.present)
            throw Fault{QStringLiteral("element <data> wymaga wiersza <row>")};
        // Other bands may have zero height, but a data row must be taller than zero.
        if (d.row.height <= 0)
            throw Fault{QStringLiteral("wysokość wiersza <row> musi być większa od zera")};
        return d;
    }

    // Every band reads the same set of flags. allow rejects attributes not in attrs, so a flag not
    // permitted for this element simply keeps its default. Height is required and given in mm.
    Band readBand(std::initializer_list<const char*> attrs, bool* onFirst = nullptr)
    {
        allow(attrs);
        Band b;
        b.present = true;
        b.height = length("height", 0, true);
        if (b.height < 0)
            throw Fault{QStringLiteral("wysokość pasma nie może być ujemna")};
        b.stretch = flag("stretch", false);
        b.repeat = flag("repeat", true);
        b.keepWithNext = flag("keepWithNext", false);
        b.keepWithPrevious = flag("keepWithPrevious", false);
        b.printIfEmpty = flag("printIfEmpty", true);
        if (onFirst)
            *onFirst = flag("onFirstPage", true);
        while (nextElement())
            readBandChild(b);
        return b;
    }

    // A band's children are drawing objects, or includes whose parts supply more objects to this
    // same band.
    void readBandChild(Band& b)
    {
        if (element() == QLatin1String("include"))
            include([&b](Parser& p) { p.readBandChild(b); });
        else
            b.objects.push_back(readObject());
    }

    // frameWidth defaults to 20 units. The default sides come from the caller: 0 for text and
    // pictures, 15 (all) for rect.
    void readFrame(Object& o, int defSides)
    {
        o.frameSides = frame("frame", defSides);
        o.frameWidth = length("frameWidth", 20);
        o.frameColor = color("frameColor", Qt::black);
        o.fill = color("fill", QColor());
    }

    void readRect(Object& o)
    {
        // All four values are required and given in mm. x and y may be negative; width and height
        // may not.
        o.rect = QRectF(length("x", 0, true), length("y", 0, true), length("w", 0, true), length("h", 0, true));
        if (o.rect.width() < 0 || o.rect.height() < 0)
            throw Fault{QStringLiteral("szerokość i wysokość obiektu nie mogą być ujemne")};
    }

    // Each object kind has its own allowed attributes. Pictures, lines and rects may have no
    // children; a text's content is its expression.
    Object readObject()
    {
        Object o;
        const QString n = element();
        if (n == QLatin1String("text")) {
            allow({"name", "x", "y", "w", "h", "align", "valign", "font", "size", "bold", "italic", "underline",
                   "color", "fill", "frame", "frameWidth", "frameColor", "padding", "wrap", "fit", "minSize"});
            o.kind = ReportView::Kind::Text;
            o.name = str("name");
            readRect(o);
            readFrame(o, 0);
            const QString a = str("align", QStringLiteral("left"));
            if (a == QLatin1String("left"))
                o.halign = Qt::AlignLeft;
            else if (a == QLatin1String("center"))
                o.halign = Qt::AlignHCenter;
            else if (a == QLatin1String("right"))
                o.halign = Qt::AlignRight;
            else
                throw Fault{QStringLiteral("wyrównanie to left, center albo right, nie „%1”").arg(a)};
            const QString v = str("valign", QStringLiteral("top"));
            if (v == QLatin1String("top"))
                o.valign = Qt::AlignTop;
            else if (v == QLatin1String("middle"))
                o.valign = Qt::AlignVCenter;
            else if (v == QLatin1String("bottom"))
                o.valign = Qt::AlignBottom;
            else
                throw Fault{QStringLiteral("wyrównanie pionowe to top, middle albo bottom, nie „%1”").arg(v)};
            // Text size is in points and defaults to the report size.
            const double pt = number("size", size_);
            if (pt <= 0 || pt > 200)
                throw Fault{QStringLiteral("rozmiar czcionki musi być od 0 do 200 punktów")};
            QFont f(str("font", family_));
            // Points to internal pixels: pt × 25.4 / 72 gives mm, then × kUnitsPerMm. For example,
            // 9 pt is 3.175 mm. The result is never below 1.
            f.setPixelSize(qMax(1, qRound(pt * 25.4 / 72.0 * kUnitsPerMm)));
            f.setBold(flag("bold", false));
            f.setItalic(flag("italic", false));
            f.setUnderline(flag("underline", false));
            f.setHintingPreference(QFont::PreferNoHinting);
            o.font = f;
            // The metrics are built from this exact font.
            o.metrics.emplace(f);
            o.color = color("color", Qt::black);
            // Padding defaults to 50 units. Framed or filled text gets at least kCellPadding
            // horizontally.
            o.padding = length("padding", 50);
            o.paddingX = o.padding;
            if (o.frameSides != 0 || o.fill.isValid())
                o.paddingX = std::max(o.paddingX, kCellPadding);
            o.wrap = flag("wrap", true);
            const QString fit = str("fit", QStringLiteral("none"));
            if (fit == QLatin1String("shrink"))
                o.shrink = true;
            else if (fit != QLatin1String("none"))
                throw Fault{QStringLiteral("dopasowanie tekstu to none albo shrink, nie „%1”").arg(fit)};
            // A text smaller than the usual least size is never made larger.
            const double minPt = number("minSize", std::min(kShrinkMinPt, pt));
            // With no minSize, the least size is min(kShrinkMinPt, pt). An explicit minSize above
            // the text size faults.
            if (minPt <= 0 || minPt > pt)
                throw Fault{QStringLiteral("najmniejsza czcionka (minSize) musi być większa od zera i nie większa "
                                           "od rozmiaru czcionki tekstu")};
            o.minPixelSize = qMax(1, qRound(minPt * 25.4 / 72.0 * kUnitsPerMm));
            // readText consumes the element's end tag, so no nextElement call follows here.
            o.expr = parseExprOrThrow(readText());
            // Any text using [#PAGES] or [#SHEETS] marks the whole template with usesPageCount.
            for (const Part& p : o.expr.parts)
                if (p.kind == PartKind::Pages || p.kind == PartKind::Sheets)
                    tpl_->usesPageCount = true;
            return o;
        }
        if (n == QLatin1String("picture")) {
            allow({"name", "x", "y", "w", "h", "src", "field", "fit", "frame", "frameWidth", "frameColor", "fill"});
            o.kind = ReportView::Kind::Picture;
            o.name = str("name");
            readRect(o);
            readFrame(o, 0);
            const QString fit = str("fit", QStringLiteral("keep"));
            if (fit != QLatin1String("keep") && fit != QLatin1String("stretch"))
                throw Fault{QStringLiteral("dopasowanie obrazu to keep albo stretch, nie „%1”").arg(fit)};
            o.keepAspect = fit == QLatin1String("keep");
            // The image is loaded while the template is parsed, relative to the template's
            // directory. An empty or unreadable src faults.
            if (has("src")) {
                const QString src = str("src");
                const QString file = QFileInfo(path_).dir().filePath(src);
                if (src.isEmpty() || (o.picture = readWholeImageFile(file)).isNull())
                    throw Fault{QStringLiteral("nie można wczytać obrazu „%1”").arg(src)};
            }
            if (has("field")) {
                const QString f = str("field").trimmed();
                // Split at the first dot: "a.b.c" gives dataset "a" and field "b.c". A leading or
                // trailing dot faults.
                const int dot = f.indexOf(QLatin1Char('.'));
                if (dot <= 0 || dot == f.size() - 1)
                    throw Fault{QStringLiteral("pole obrazu zapisuje się jako zbiór.pole, nie „%1”").arg(f)};
                o.pictureDataset = f.left(dot);
                o.pictureField = f.mid(dot + 1);
            }
            if (nextElement())
                unknown();
            return o;
        }
        if (n == QLatin1String("line")) {
            allow({"name", "x1", "y1", "x2", "y2", "width", "color"});
            o.kind = ReportView::Kind::Line;
            o.name = str("name");
            o.line = QLineF(length("x1", 0, true), length("y1", 0, true), length("x2", 0, true), length("y2", 0, true));
            // The bounding box is normalized, so a line drawn right-to-left or upward still gets a
            // non-negative size.
            o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
            // Line width defaults to 20 units, like a frame.
            o.lineWidth = length("width", 20);
            o.lineColor = color("color", Qt::black);
            if (nextElement())
                unknown();
            return o;
        }
        if (n == QLatin1String("rect")) {
            allow({"name", "x", "y", "w", "h", "frame", "frameWidth", "frameColor", "fill"});
            o.kind = ReportView::Kind::Rect;
            o.name = str("name");
            readRect(o);
            readFrame(o, 15);
            if (nextElement())
                unknown();
            return o;
        }
        // unknown never returns, so this path needs no return value.
        unknown();
    }

    // The text of an element: each line trimmed, blank lines at both ends dropped.
    QString readText()
    {
        // Reads up to the end tag. A child element sets an error, which becomes the fault below.
        const QString raw = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            throw Fault{QStringLiteral("w tekście dozwolone są tylko znaki, bez elementów")};
        // For example, "\n   Total: [x]\n  " becomes "Total: [x]". Blank lines inside the text are
        // kept.
        QStringList lines = raw.split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = l.trimmed();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    QString path_;
    QXmlStreamReader xml_;
    // Borrowed from run or from the including parser; never owned here.
    Template* tpl_ = nullptr;
    QString family_ = kDefaultFamily;
    double size_ = 9;
    int depth_ = 0;
    // Absolute paths of the including files, passed down by include.
    QStringList chain_;  // the files that include this one (no file may include itself)
};

}  // namespace

// Splits text into literal runs and bracketed parts. "Page [#PAGE] of [#PAGES]" gives literal
// "Page ", Page, literal " of ", Pages. On failure it sets *error, which must then be non-null,
// and returns an empty Expr.
Expr parseExpr(const QString& text, QString* error)
{
    Expr e;
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty()) {
            Part p;
            p.kind = PartKind::Literal;
            p.text = lit;
            e.parts.push_back(std::move(p));
            lit.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            lit += c;
            continue;
        }
        // "[[" stands for a literal "[". A lone "]" outside brackets is kept as literal text.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            lit += c;
            ++i;
            continue;
        }
        // The part ends at the first "]", so a name cannot contain "]".
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            *error = QStringLiteral("niezamknięte wyrażenie „%1”").arg(text.mid(i, 30));
            return {};
        }
        const QString name = text.mid(i + 1, close - i - 1).trimmed();
        // The loop's ++i then moves past the "]".
        i = close;
        if (name.isEmpty()) {
            *error = QStringLiteral("puste wyrażenie []");
            return {};
        }
        // Pending literal text is pushed first, so parts keep their order in the text.
        flush();
        Part p;
        p.text = name;
        // Built-ins must match one of these exact upper-case names; an unknown "#…" name faults.
        if (name.startsWith(QLatin1Char('#'))) {
            static const std::map<QString, PartKind> builtins = {
                {QStringLiteral("#PAGE"), PartKind::Page},   {QStringLiteral("#PAGES"), PartKind::Pages},
                {QStringLiteral("#SHEET"), PartKind::Sheet}, {QStringLiteral("#SHEETS"), PartKind::Sheets},
                {QStringLiteral("#LINE"), PartKind::Line},   {QStringLiteral("#TITLE"), PartKind::Title},
                {QStringLiteral("#DATE"), PartKind::Date},   {QStringLiteral("#TIME"), PartKind::Time}};
            auto it = builtins.find(name);
            if (it == builtins.end()) {
                *error = QStringLiteral("nieznane wyrażenie wbudowane [%1]").arg(name);
                return {};
            }
            p.kind = it->second;
        } else if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0) {
            p.kind = PartKind::Field;
            p.dataset = name.left(dot).trimmed();
            QString f = name.mid(dot + 1).trimmed();
            if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
                f = f.mid(1, f.size() - 2);
            if (f.isEmpty()) {
                *error = QStringLiteral("brak nazwy pola w [%1]").arg(name);
                return {};
            }
            p.field = f;
        } else {
            // Any other name is a variable, looked up by the name kept in p.text.
            p.kind = PartKind::Variable;
        }
        e.parts.push_back(std::move(p));
    }
    // Trailing literal text after the last bracket.
    flush();
    return e;
}

std::unique_ptr<Template> parseTemplate(const QString& path)
{
    QFile f(path);
    // A missing file and an unreadable one give different messages. The whole file is read into
    // memory before parsing.
    if (!f.exists())
        throw ReportError(QStringLiteral("Nie znaleziono szablonu wydruku %1.").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Nie można odczytać szablonu wydruku %1: %2.")
                              .arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray bytes = f.readAll();
    return Parser(path, bytes).run();
}

}  // namespace report
