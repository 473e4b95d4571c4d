// The zoom and print-fit rules of the documentation image viewer, as plain arithmetic.
//
// - A zoom step multiplies the scale by 1.1 (in) or 0.9 (out); the product is formed in double
//   and kept as float, so the steps do not cancel: in then out gives 0.99000001, out then in
//   0.98999995.
// - A scale within 0.01 of 1 (the difference taken in float) snaps to exactly 1: the picture
//   shown is the loaded one again.
// - The shown size is the loaded size times the scale, each side formed in float and truncated.
// - A step whose picture would be smaller than 1 pixel or larger than kMaxZoomSide pixels on a
//   side is refused (the scale stays).
// - The print fit factor of a picture W x H on a printable page PW x PH is
//   min(PH div H, PW div W); 0 (does not fit, or no picture) disables printing.
#pragma once
#include <QSize>

constexpr double kZoomIn = 1.1;
constexpr double kZoomOut = 0.9;
constexpr int kMaxZoomSide = 16384;

struct ZoomStep {
    bool refused = false;  // the step would leave the size limits; nothing changes
    float scale = 1.0f;    // the new scale (exactly 1 when snapped)
    bool snapped = false;  // back to the loaded picture
    QSize size;            // the size of the picture to show
};

// The scale after one step by `factor` (product in double, stored as float).
float zoomedScale(float scale, double factor);
// True when `scale` is within 0.01 of 1 (snaps to the loaded picture).
bool snapsToLoaded(float scale);
// The loaded size `source` at `scale`, each side truncated toward zero.
QSize scaledSize(QSize source, float scale);
// One zoom step from `scale` by `factor` for a picture loaded at `source`.
ZoomStep zoomStep(QSize source, float scale, double factor);
// The whole factor by which `picture` is enlarged on `page`; 0 when it does not fit or either
// size is empty.
int printFitFactor(QSize picture, QSize page);
