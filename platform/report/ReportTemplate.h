// The parsed form of a report template (lrfs/FORMAT.md). Internal to the report layer:
// windows use Report (platform/report/Report.h). Lengths are held in 0.01 mm.
#pragma once
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <optional>

namespace report {

constexpr double kUnitsPerMm = 100.0;
// The least distance between a cell's text and its left and right border (1.2 mm): text never
// touches a frame, in any template.
constexpr double kCellPadding = 120.0;
// The least font a text with fit="shrink" is made (points) unless it names its own minSize.
constexpr double kShrinkMinPt = 5.0;

enum class PartKind { Literal, Variable, Field, Page, Pages, Sheet, Sheets, Line, Title, Date, Time };

struct Part {
    PartKind kind = PartKind::Literal;
    QString text;     // the literal, or the variable name (for a field: "dataset.field")
    QString dataset;  // Field: the dataset name
    QString field;    // Field: the field name
    // Resolved at the start of each preparation.
    mutable Dataset* ds = nullptr;
    mutable int fieldIndex = -1;
};

struct Expr {
    std::vector<Part> parts;
    bool isLiteral() const { return parts.empty() || (parts.size() == 1 && parts[0].kind == PartKind::Literal); }
};

struct Object {
    ReportView::Kind kind = ReportView::Kind::Text;
    QString name;
    QRectF rect;  // relative to the band
    // Frame and fill (text, picture, rect).
    int frameSides = 0;
    double frameWidth = 20;  // 0.2 mm
    QColor frameColor = Qt::black;
    QColor fill;
    // Text.
    Expr expr;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QColor color = Qt::black;
    Qt::Alignment halign = Qt::AlignLeft;
    Qt::Alignment valign = Qt::AlignTop;
    bool wrap = true;
    // fit="shrink": the font is made smaller, down to minPixelSize, until the whole text fits
    // the box wrapped at blanks only (see the engine).
    bool shrink = false;
    int minPixelSize = 1;
    double padding = 50;   // 0.5 mm, above and below the text
    double paddingX = 50;  // left and right: a cell (framed or filled) keeps kCellPadding
    // Picture.
    QImage picture;
    QString pictureDataset, pictureField;
    bool keepAspect = true;
    // Line.
    QLineF line;
    double lineWidth = 20;
    QColor lineColor = Qt::black;
};

struct Band {
    bool present = false;
    double height = 0;
    bool stretch = false;
    bool repeat = true;  // data headers: printed again at the top of each continuation page
    // Flow bands: printed on the page of the start of what follows (a heading), on the page of
    // the end of what precedes (a legend, a signature), and taking no room when every text of
    // the band prints empty.
    bool keepWithNext = false;
    bool keepWithPrevious = false;
    bool printIfEmpty = true;
    std::vector<Object> objects;
};

struct DataBand {
    QString dataset;
    Band header, row, footer;
    int columns = 1;
    double columnGap = 0;
    double columnWidth = 0;  // 0: the content width shared by the columns
    bool printIfEmpty = true;
    // A closing list (a summary of rates): printed whole on one sheet, header, rows and footer,
    // on the page where what precedes it ends.
    bool keepWithPrevious = false;
};

struct FlowItem {
    enum class Kind { Band, Data, NewPage };
    Kind kind = Kind::Band;
    Band band;
    DataBand data;
};

struct Page {
    QPageLayout layout;   // paper size and orientation (margins 0: drawing starts at the corner)
    QMarginsF margins;    // the template's margins, 0.01 mm
    QSizeF size;          // paper size in 0.01 mm, orientation applied
    Band pageHeader, pageFooter;
    bool headerOnFirst = true;
    std::vector<FlowItem> flow;
};

struct Template {
    QString file;
    std::vector<Page> pages;
    std::map<QString, QString> variables;  // the template's own values
    bool usesPageCount = false;            // some text asks for [#PAGES] or [#SHEETS]
};

// Reads and checks a template file; throws ReportError with a Polish text naming the file.
std::unique_ptr<Template> parseTemplate(const QString& path);
// Parses the expressions of a text ("Razem: [netto] zł"); throws ReportError on a bad one.
Expr parseExpr(const QString& text, QString* error);

}  // namespace report
