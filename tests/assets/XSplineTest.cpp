/*
 * Checks how a spline adjusts a point's second control point when the point is added, and where an
 * inserted point lands. The first test appends one flagged point per case and reads control2 back.
 * The second fills a spline out of order by index, then empties it.
 */
#include "assets/XSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vantor::Asset;

XSplinePoint Point(XVector3 position, XVector3 control1, XVector3 control2, bool mirror,
                   bool equalLength) {
    return XSplinePoint{position, control1, control2, mirror, equalLength};
}

TEST(XSplineTest, InsertionRule) {
    struct Case {
        const char* name;
        XSplinePoint point;
        XVector3 control2;
    };
    // In the first case control1 lies (-5, 0) from the position, so control2 goes to (5, 0) on the
    // other side: (15, 10). Mirror alone takes the direction opposite (0, -2) and keeps control2's
    // distance of 5, giving (0, 5).
    const Case cases[] = {
        {"both flags mirror the first control point",
         Point({10, 10}, {5, 10}, {0, 99}, true, true),
         {15, 10, 0}},
        {"second control point at the position stays",
         Point({10, 10}, {5, 10}, {10, 10}, true, true),
         {10, 10, 0}},
        {"mirror keeps its own distance", Point({0, 0}, {0, -2}, {3, 4}, true, false), {0, 5, 0}},
        {"equal length keeps its direction",
         Point({0, 0}, {3, 4}, {0, -1}, false, true),
         {0, -5, 0}},
        {"no flags: unchanged", Point({0, 0}, {3, 4}, {7, 7}, false, false), {7, 7, 0}},
        {"first control point at the position",
         Point({1, 1}, {1, 1}, {4, 5}, true, true),
         {1, 1, 0}},
    };
    for (const Case& c : cases) {
        XSpline spline;
        spline.AppendPoint(c.point);
        const XVector3 got = spline.Points()[0].control2;
        EXPECT_NEAR(got.x, c.control2.x, 1e-5) << c.name;
        EXPECT_NEAR(got.y, c.control2.y, 1e-5) << c.name;
        EXPECT_EQ(got.z, 0.0f) << c.name;
    }
}

TEST(XSplineTest, InsertAtIndexOrAppend) {
    XSpline spline;
    auto at = [](float x) { return Point({x, 0}, {x, 0}, {x, 0}, false, false); };
    spline.InsertPoint(at(1), 0);
    spline.InsertPoint(at(3), 5);  // past the end: appended
    spline.InsertPoint(at(2), 1);
    spline.InsertPoint(at(0), 0);
    spline.InsertPoint(at(4), -1);  // negative: appended
    ASSERT_EQ(spline.PointCount(), 5);
    // Each x equals its expected final index. The steps give 1; 1 3; 1 2 3; 0 1 2 3; 0 1 2 3 4.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(spline.Points()[static_cast<std::size_t>(i)].position.x, static_cast<float>(i));
    }
    spline.Clear();
    EXPECT_EQ(spline.PointCount(), 0);
    spline.Load(nullptr);
    EXPECT_EQ(spline.PointCount(), 0);
}

}  // namespace
