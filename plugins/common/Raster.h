// Shape rasterisation shared by both renderers, so a line, circle or triangle covers exactly
// the same pixels whichever renderer draws it. Shapes become points and horizontal spans; the
// renderers fill those.
#pragma once

#include <functional>
#include <vector>

namespace Vantor::Plugin {

struct RasterPoint {
    int x = 0;
    int y = 0;
};

// Bresenham, both end points included. Lines reaching far outside `guard` (a box around the
// screen) are cut to it first, so absurd coordinates cannot make the walk endless.
void LinePoints(int x1, int y1, int x2, int y2, std::vector<RasterPoint>& out);

// The outline of a circle (midpoint algorithm); nothing for a negative radius.
void CirclePoints(int cx, int cy, int radius, std::vector<RasterPoint>& out);

// Horizontal spans (y, x1, x2 inclusive) covering a filled circle or triangle.
using SpanSink = std::function<void(int y, int x1, int x2)>;
void CircleSpans(int cx, int cy, int radius, const SpanSink& sink);
void TriangleSpans(RasterPoint a, RasterPoint b, RasterPoint c, const SpanSink& sink);

}  // namespace Vantor::Plugin
