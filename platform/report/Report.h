// The report layer: a window's report component (`Report`, a window's `report`) loads a
// template file (format: lrfs/FORMAT.md), reads the rows of the datasets it binds by name,
// asks the window for variables, and prepares pages that are previewed, printed or written
// as PDF.
//
// Contract:
// - loadFromFile() reads and checks the whole template; it throws ReportError with a Polish
//   text naming the file (missing, unreadable, malformed). A failed load leaves no template.
// - Dataset bindings and the two callbacks belong to the component and survive every load.
// - prepareReport() prints, for every data band, the rows its dataset shows at that moment,
//   in their order and under their filter; the cursor is moved row by row while the band is
//   printed, with its controls disabled (a window's grid neither moves nor repaints), and put
//   back on its record afterwards. A closed dataset prints no rows.
// - A band that does not fit the rest of a page moves to the next; a stretching band continues
//   there split between its lines (at least two on each side), a list row only when it is
//   taller than a page; a group of label columns never splits. A data band that continues on
//   a new page repeats its header.
// - Variables are asked, and the enter-rectangle hook called, at every placement of an object;
//   a template that prints [#PAGES] is prepared twice, and a closing band (keepWithPrevious) and
//   a list footer before one are also evaluated ahead for their height, so both may be called
//   more than once per object.
// - A number ("1234,125", "12.03.2026", "1234,50zł") is never broken inside or cut: a text whose
//   number is wider than its box is set in a smaller font (below a fitted text's least size too)
//   at which the number, or with wrap="no" its line, fits on one line.
// - A list marked keepWithPrevious is a closing block: printed whole on one sheet with the last
//   rows before it and the closing bands after it, where they fit one page together.
// - A text with fit="shrink" is fitted into its box (wrapped at blanks, the font made smaller
//   down to its least size); one that does not fit even then is printed cut and listed in
//   PreparedReport::unfit(), which the report output tells the user before showing or writing.
// - Every output goes through the prepared pages: preview, print and PDF show the same pages.
#pragma once
#include "core/Errors.h"
#include "platform/report/ReportPrompts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class QPainter;
class QPrinter;
namespace report {
struct Template;
}

// Raised by the report layer: template missing or malformed, a template asking for a field or
// dataset the window does not have, a PDF that could not be written.
class ReportError : public AppError {
public:
    using AppError::AppError;
};

// One object of the template as it is about to be placed (the enter-rectangle event). The
// hook may change the text, the picture or the visibility; the change affects this placement
// only, never the template.
class ReportView {
public:
    enum class Kind { Text, Picture, Line, Rect };

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }  // empty when the template gives none
    QRectF rect() const { return rect_; }            // in mm, relative to its band

    // Text objects: the text with its expressions already filled in.
    const QString& text() const { return text_; }
    void setText(const QString& t) { text_ = t; }

    // Picture objects: the picture (null when the template has none).
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& image) { picture_ = image; }
    // Loads an image file into the picture; false (picture unchanged) when it is not readable.
    bool loadPicture(const QString& path);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

private:
    friend class ReportEngine;
    Kind kind_ = Kind::Text;
    QString name_;
    QRectF rect_;
    QString text_;
    QImage picture_;
    bool visible_ = true;
};

// The pages a report prepared: what the preview shows, the printer prints and the PDF holds.
class PreparedReport {
public:
    struct Line {
        QPointF baseline;  // in 0.01 mm from the page corner
        QString text;
    };
    struct Item {
        enum class Content { None, Text, Image, Line };
        Content content = Content::None;
        QRectF rect;                 // 0.01 mm from the page corner
        QColor fill;                 // invalid: none
        int frameSides = 0;          // bits: 1 left, 2 top, 4 right, 8 bottom
        double frameWidth = 0;       // 0.01 mm
        QColor frameColor;
        // Text
        QFont font;
        QColor color;
        std::vector<Line> lines;
        bool clip = false;           // text wider than its rect is cut at the rect
        // Image
        QImage image;
        QRectF imageRect;
        // Line
        QLineF line;
        double lineWidth = 0;
        QColor lineColor;
    };
    struct Page {
        QPageLayout layout;  // size and orientation; margins are part of the template's layout
        std::deque<Item> items;  // grows without copying what it holds
    };

    // A text with fit="shrink" that does not fit its box even at its least font: it is printed
    // cut. `line` is its row in its list (from 1; 0 outside a list); the text as it was filled in.
    struct Unfit {
        int line = 0;
        QString text;
    };

    const QString& title() const { return title_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The fitted texts that were cut, in the order they were prepared (each text of a row once).
    const std::vector<Unfit>& unfit() const { return unfit_; }
    const Page& page(int i) const { return pages_.at(static_cast<size_t>(i)); }

    // The text of a page (or of all pages), object by object in the order they were placed,
    // lines joined by '\n'. For checks and searches, not for layout.
    QString pageText(int i) const;
    QString text() const;

    // Draws one page on a painter whose device starts at the paper's corner; `unitsToDevice`
    // scales 0.01 mm to device pixels.
    void drawPage(QPainter& p, int i, double unitsToDevice) const;
    // Prints every page (or the printer's page range) on the printer, page by page with each
    // page's own size and orientation. Used by the preview and by direct printing.
    void print(QPrinter* printer) const;
    // Writes the pages as a PDF file at exactly `path` (no extension added). The file is
    // replaced only when the whole document was written; throws ReportError otherwise.
    void writePdf(const QString& path) const;

private:
    friend class ReportEngine;
    QString title_;
    std::vector<Unfit> unfit_;
    // A deque: a long report adds pages without moving (copying) the ones it has.
    std::deque<Page> pages_;
};

// The report component of a window.
class Report {
public:
    // Answers a variable the template asks for; std::nullopt leaves the name to the engine
    // (the template's own default, else an empty text).
    using GetValueFn = std::function<std::optional<QString>(const QString& name)>;
    // Called for every object just before it is placed on a page.
    using EnterRectFn = std::function<void(ReportView& view)>;

    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Binds a dataset name used by templates (`frDBDataSet1`) to a cursor; nullptr unbinds.
    void bindDataset(const QString& name, Dataset* dataset);
    Dataset* dataset(const QString& name) const;

    GetValueFn onGetValue;    // the window's reportValue
    EnterRectFn onEnterRect;  // the window's adjustment of each placed object

    // Reads a template; replaces the loaded one and forgets prepared pages.
    void loadFromFile(const QString& path);
    bool loaded() const { return tpl_ != nullptr; }
    const QString& fileName() const { return file_; }

    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

    // Pages of the loaded template (0 when none is loaded).
    int pageCount() const;
    // Removes every object, band and data band of a template page; the page itself stays and
    // prints as an empty page. Throws ReportError for a page the template does not have.
    void clearPage(int index);

    // Prepares the loaded template into pages (throws ReportError; nothing is kept on error).
    void prepareReport();
    const PreparedReport& prepared() const { return prepared_; }

    // Prepares and shows the preview (zoom, print, close) through the UI services; true when the
    // pages were printed from it (ReportPrompts::showPreview, with `beforePrint`).
    bool showReport(const BeforePrint& beforePrint = {});
    // Shows the pages prepared last; true when they were printed from the preview.
    bool showPreparedReport(const BeforePrint& beforePrint = {});
    // Prints the pages prepared last.
    void printPreparedReport(QPrinter* printer) const { prepared_.print(printer); }
    // Writes the pages prepared last as PDF at exactly `path`.
    void exportToPdf(const QString& path) const;

private:
    std::map<QString, Dataset*> datasets_;
    std::unique_ptr<report::Template> tpl_;
    QString file_;
    QString title_;
    PreparedReport prepared_;
};
