/*
 * zoomStep turns a step factor into a new float scale and a pixel size of the loaded picture. It
 * snaps back to scale 1 when a step lands close enough to it, and refuses steps that would leave a
 * side under one pixel or over kMaxZoomSide. The scale is multiplied as a float, so the order of
 * steps changes the result. printFitFactor gives the whole number of times a picture fits on a
 * page.
 */
#include "core/ImageZoom.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
struct StepCase {
    const char* name;
    std::vector<double> steps;
    QSize expected;
    bool snapped;
};
}  // namespace

TEST(ImageZoom, StepsFromTheLoadedPicture)
{
    const QSize loaded(1024, 768);
    // Sizes drop the fraction: 1024×768 at scale 1.1 is 1126.4×844.8 and comes out 1126×844, while
    // two steps in give 1.21, so 1239.04×929.28 becomes 1239×929.
    const std::vector<StepCase> cases = {
        {"in", {kZoomIn}, {1126, 844}, false},
        {"out", {kZoomOut}, {921, 691}, false},
        {"in then out snaps back", {kZoomIn, kZoomOut}, {1024, 768}, true},
        {"out then in does not", {kZoomOut, kZoomIn}, {1013, 760}, false},
        {"in twice", {kZoomIn, kZoomIn}, {1239, 929}, false},
    };
    for (const auto& c : cases) {
        float scale = 1.0f;
        ZoomStep s;
        // Each step starts from the scale the step before it returned.
        for (double f : c.steps) {
            s = zoomStep(loaded, scale, f);
            ASSERT_FALSE(s.refused) << c.name;
            scale = s.scale;
        }
        EXPECT_EQ(s.size, c.expected) << c.name;
        EXPECT_EQ(s.snapped, c.snapped) << c.name;
        // A snapped step sets the scale to exactly 1.
        if (c.snapped) {
            EXPECT_EQ(s.scale, 1.0f) << c.name;
        }
    }
}

TEST(ImageZoom, ScalesAreKeptAsFloat)
{
    // In then out gives 0.99000001, which snaps back; out then in gives 0.98999995, just under,
    // which does not. That is why the size cases differ by step order.
    EXPECT_EQ(zoomedScale(1.0f, kZoomIn), 1.10000002384185791015625f);
    EXPECT_EQ(zoomedScale(zoomedScale(1.0f, kZoomIn), kZoomOut), 0.990000009536743164f);
    EXPECT_EQ(zoomedScale(zoomedScale(1.0f, kZoomOut), kZoomIn), 0.98999994993209839f);
    EXPECT_TRUE(snapsToLoaded(0.990000009536743164f));
    EXPECT_FALSE(snapsToLoaded(0.98999994993209839f));
}

TEST(ImageZoom, StepsBeyondTheSizeLimitsAreRefused)
{
    struct Case {
        const char* name;
        QSize loaded;
        float scale;
        double factor;
        bool refused;
    };
    // 14894 × 1.1 is about 16383.4, kept as 16383 and accepted; 16000 and 15000 × 1.1 pass the
    // limit, whether that side is the width or the height. A one-pixel side at a scale below 1
    // drops to zero pixels.
    const std::vector<Case> cases = {
        {"one pixel wide picture made smaller", {1, 400}, 1.0f, kZoomOut, true},
        {"two pixels out", {2, 2}, 1.0f, kZoomOut, false},
        {"past the upper limit", {16000, 100}, 1.0f, kZoomIn, true},
        {"just under the limit", {14894, 100}, 1.0f, kZoomIn, false},
        {"tall picture", {100, 15000}, 1.0f, kZoomIn, true},
    };
    for (const auto& c : cases) {
        const ZoomStep s = zoomStep(c.loaded, c.scale, c.factor);
        EXPECT_EQ(s.refused, c.refused) << c.name;
        // A refused step leaves the scale as it was.
        if (s.refused) {
            EXPECT_EQ(s.scale, c.scale) << c.name;
        } else {
            EXPECT_GE(s.size.width(), 1) << c.name;
            EXPECT_LE(s.size.width(), kMaxZoomSide) << c.name;
        }
    }
}

TEST(ImageZoom, PrintFitFactor)
{
    struct Case {
        QSize picture, page;
        int factor;
    };
    // The factor is the smaller of the whole quotients page/picture per side: 2000×1500 on
    // 4800×6800 gives 2 (2.4 and 4.5), and 100×3000 gives 2 from the height. A picture wider than
    // the page gives 0, and so does an empty picture or page.
    const std::vector<Case> cases = {
        {{2000, 1500}, {4800, 6800}, 2},
        {{5000, 3000}, {4800, 6800}, 0},
        {{4800, 6800}, {4800, 6800}, 1},
        {{1000, 1000}, {4800, 6800}, 4},
        {{100, 3000}, {4800, 6800}, 2},
        {{0, 0}, {4800, 6800}, 0},
        {{100, 100}, {0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printFitFactor(c.picture, c.page), c.factor) << c.picture.width() << "x" << c.picture.height();
}
