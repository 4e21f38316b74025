#include <gtest/gtest.h>

#include "plugins/common/Letterbox.h"

namespace {

using Vantor::Plugin::FitLogical;
using Vantor::Plugin::ToLogical;
using Vantor::Plugin::ViewRect;

struct FitCase {
    int outW, outH;
    ViewRect expected;
};

TEST(Letterbox, FitsTheLargestSizeWithTheAspectKept) {
    const FitCase cases[] = {
        {640, 480, {0, 0, 640, 480}},        // native
        {1280, 960, {0, 0, 1280, 960}},      // exact double
        {1024, 768, {0, 0, 1024, 768}},      // a 4:3 screen is filled, not 1x in the middle
        {1920, 1080, {240, 0, 1440, 1080}},  // full HD: bars left and right
        {1000, 700, {33, 0, 933, 700}},      // height decides
        {320, 480, {0, 120, 320, 240}},      // too narrow: fit width
        {640, 240, {160, 0, 320, 240}},      // too low: fit height
        {0, 480, {0, 0, 0, 0}},              // minimised
    };
    for (const FitCase& c : cases) {
        const ViewRect view = FitLogical(c.outW, c.outH);
        EXPECT_EQ(view.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(view.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(view.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(view.h, c.expected.h) << c.outW << "x" << c.outH;
    }
}

struct MapCase {
    int outW, outH, x, y;
    int expectedX, expectedY;
};

TEST(Letterbox, MapsWindowPointsIntoTheDrawingSpaceClamped) {
    const MapCase cases[] = {
        {640, 480, 10, 20, 10, 20},
        {640, 480, 639, 479, 639, 479},
        {1280, 960, 1279, 959, 639, 479},
        {1920, 1080, 240, 0, 0, 0},  // top-left corner of the picture
        {1024, 768, 512, 384, 320, 240},
        {1024, 768, 1023, 767, 639, 479},
        {1920, 1080, 960, 540, 320, 240},  // centre
        {1920, 1080, 5, 5, 0, 2},          // left bar clamps to the edge
        {1920, 1080, 1919, 1079, 639, 479},
        {1920, 1080, -50, 2000, 0, 479},  // outside the window
        {320, 480, 160, 240, 320, 240},   // shrunk picture
    };
    for (const MapCase& c : cases) {
        const auto point = ToLogical(FitLogical(c.outW, c.outH), c.x, c.y);
        EXPECT_EQ(point.x, c.expectedX) << c.outW << "x" << c.outH << " at " << c.x << "," << c.y;
        EXPECT_EQ(point.y, c.expectedY) << c.outW << "x" << c.outH << " at " << c.x << "," << c.y;
    }
}

}  // namespace
