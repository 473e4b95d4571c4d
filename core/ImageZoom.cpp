/*
 * Computes the viewer's zoom steps and print enlargement. zoomStep() multiplies the scale through
 * zoomedScale(), snaps it to 1 when snapsToLoaded() allows, sizes the picture with scaledSize()
 * and refuses a step whose size leaves 1..kMaxZoomSide.
 */
#include "core/ImageZoom.h"

#include <algorithm>
#include <cmath>

float zoomedScale(float scale, double factor)
{
    return static_cast<float>(static_cast<double>(scale) * factor);
}

bool snapsToLoaded(float scale)
{
    const float diff = scale - 1.0f;
    return std::fabs(static_cast<double>(diff)) < 0.01;
}

QSize scaledSize(QSize source, float scale)
{
    const float w = static_cast<float>(source.width()) * scale;
    const float h = static_cast<float>(source.height()) * scale;
    auto side = [](float v) {
        // The negated test sends NaN as well as negatives to 0, and the upper clamp keeps the
        // float-to-int cast defined.
        if (!(v > 0.0f))
            return 0;
        if (v >= 2147483647.0f)
            return 2147483647;
        return static_cast<int>(v);
    };
    return {side(w), side(h)};
}

ZoomStep zoomStep(QSize source, float scale, double factor)
{
    ZoomStep r;
    r.scale = zoomedScale(scale, factor);
    if (snapsToLoaded(r.scale)) {
        r.scale = 1.0f;
        r.snapped = true;
        r.size = source;
        return r;
    }
    r.size = scaledSize(source, r.scale);
    if (r.size.width() < 1 || r.size.height() < 1 || r.size.width() > kMaxZoomSide || r.size.height() > kMaxZoomSide) {
        r.refused = true;
        r.scale = scale;
        r.size = scaledSize(source, scale);
    }
    return r;
}

int printFitFactor(QSize picture, QSize page)
{
    if (picture.width() <= 0 || picture.height() <= 0 || page.width() <= 0 || page.height() <= 0)
        return 0;
    // Integer division: a 100 x 200 picture on a 450 x 700 page gives min(700 / 200, 450 / 100) =
    // min(3, 4) = 3.
    return std::min(page.height() / picture.height(), page.width() / picture.width());
}
