// Text fitting, internal to the report layer: a text object's text laid into lines for its box.
// A number is never broken inside or cut (the text is set smaller instead); fit="shrink" makes
// the font smaller down to its least size. Used by the paging engine (ReportEngine.cpp).
#pragma once
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

constexpr double kEps = 1.0;  // 0.01 mm

// A text laid into lines for its box: the lines and their widths (0.01 mm).
struct Laid {
    std::vector<QString> lines;
    std::vector<double> widths;
    // The smaller font the text was laid in (none: the object's own): fit="shrink", or a
    // number that is wider than its box; and whether the whole text fits its box.
    QFont font;
    std::optional<QFontMetricsF> shrunk;
    bool whole = true;
};

// The metrics the text was laid with.
inline const QFontMetricsF& metricsOf(const Laid& laid, const Object& o) { return laid.shrunk ? *laid.shrunk : *o.metrics; }

// The text laid into lines of at most `width` (0.01 mm): wrapped where the object wraps, set
// smaller when a number in it is wider than the box.
Laid breakLines(const QString& text, const Object& o, double width);
// fit="shrink": the text in the largest font at which it fits `inner` (0.01 mm).
Laid fitText(const QString& text, const Object& o, const QSizeF& inner);
// The height the laid text takes with the object's padding (0.01 mm).
double textNeed(const Laid& laid, const Object& o);

}  // namespace report
