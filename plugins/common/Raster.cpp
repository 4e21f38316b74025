/*
 * Turns shapes into integer pixel positions, appended to the caller's vector for outlines or
 * passed row by row to a sink for filled shapes. Sizes are bounded first, lines by cutting,
 * triangles by clamping and circles by rejecting a large radius, which limits how long the loops
 * run. Nothing is kept between calls.
 */
#include "plugins/common/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Vantor::Plugin {
namespace {

// Far enough outside any screen that cutting there never moves a visible pixel.
constexpr int kGuard = 16384;

// Liang-Barsky against the guard box; false when the line misses it.
bool CutToGuard(int& x1, int& y1, int& x2, int& y2) {
    const auto inside = [](int v) { return v >= -kGuard && v <= kGuard; };
    if (inside(x1) && inside(y1) && inside(x2) && inside(y2)) {
        return true;
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    // Each p, q pair is one side of the box: a negative p enters it and raises t0, a positive p
    // leaves it and lowers t1. From (0, 0) to (32768, 0) the right side gives t = 16384 / 32768,
    // so t1 is 0.5 and x2 becomes 16384.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1) + kGuard, kGuard - static_cast<double>(x1),
                         static_cast<double>(y1) + kGuard, kGuard - static_cast<double>(y1)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    // The start is copied because x1 and y1 are overwritten before the second end point is
    // computed from it.
    const double ox = x1;
    const double oy = y1;
    x1 = static_cast<int>(std::lround(ox + t0 * dx));
    y1 = static_cast<int>(std::lround(oy + t0 * dy));
    x2 = static_cast<int>(std::lround(ox + t1 * dx));
    y2 = static_cast<int>(std::lround(oy + t1 * dy));
    return true;
}

}  // namespace

void LinePoints(int x1, int y1, int x2, int y2, std::vector<RasterPoint>& out) {
    if (!CutToGuard(x1, y1, x2, y2)) {
        return;
    }
    const int dx = std::abs(x2 - x1);
    // dy is kept negative so that one error term serves both axes. Both tests in the loop use the
    // same e2, so a diagonal move takes its x and y step in one pass.
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    out.reserve(out.size() + static_cast<std::size_t>(std::max(dx, -dy)) + 1);
    for (;;) {
        out.push_back({x1, y1});
        if (x1 == x2 && y1 == y2) {
            break;
        }
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// Walks one octant from (radius, 0) until y passes x and mirrors each step eight ways. Points
// repeat where octants meet: radius 0 appends the centre eight times.
void CirclePoints(int cx, int cy, int radius, std::vector<RasterPoint>& out) {
    if (radius < 0 || radius > kGuard) {
        return;
    }
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (x >= y) {
        const RasterPoint octants[8] = {{cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x},
                                        {cx - x, cy + y}, {cx - x, cy - y}, {cx - y, cy - x},
                                        {cx + y, cy - x}, {cx + x, cy - y}};
        out.insert(out.end(), std::begin(octants), std::end(octants));
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

void CircleSpans(int cx, int cy, int radius, const SpanSink& sink) {
    if (radius < 0 || radius > kGuard) {
        return;
    }
    // Each row once: the widest x of the outline at that row.
    std::vector<int> half(static_cast<std::size_t>(radius) + 1, -1);
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (x >= y) {
        // One step gives the outline at rows y and x, and a row can be reached more than once, so
        // the larger extent stays. Radius 2 ends with extents 2, 2 and 1 for rows 0, 1 and 2.
        half[static_cast<std::size_t>(y)] = std::max(half[static_cast<std::size_t>(y)], x);
        half[static_cast<std::size_t>(x)] = std::max(half[static_cast<std::size_t>(x)], y);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
    for (int row = -radius; row <= radius; ++row) {
        const int extent = half[static_cast<std::size_t>(std::abs(row))];
        if (extent >= 0) {
            sink(cy + row, cx - extent, cx + extent);
        }
    }
}

void TriangleSpans(RasterPoint a, RasterPoint b, RasterPoint c, const SpanSink& sink) {
    const auto clampPoint = [](RasterPoint& p) {
        p.x = std::clamp(p.x, -kGuard, kGuard);
        p.y = std::clamp(p.y, -kGuard, kGuard);
    };
    clampPoint(a);
    clampPoint(b);
    clampPoint(c);
    if (a.y > b.y)
        std::swap(a, b);
    if (b.y > c.y)
        std::swap(b, c);
    if (a.y > b.y)
        std::swap(a, b);
    // After the three swaps a is the top and c the bottom, so equal rows here mean that all three
    // points share one row.
    if (a.y == c.y) {
        sink(a.y, std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}));
        return;
    }
    // x on edge p-q at row y, rounded to the nearest pixel.
    const auto edgeX = [](RasterPoint p, RasterPoint q, int y) {
        if (q.y == p.y) {
            return p.x;
        }
        const long long num = static_cast<long long>(q.x - p.x) * (y - p.y);
        const long long den = q.y - p.y;
        return p.x + static_cast<int>(std::llround(static_cast<double>(num) / den));
    };
    for (int y = a.y; y <= c.y; ++y) {
        const int longX = edgeX(a, c, y);
        // The long edge a-c is paired with a-b above b and with b-c from b's row on. With a flat
        // bottom, edgeX returns b.x for the last row, so the span still reaches from b to c.
        const int shortX = y < b.y ? edgeX(a, b, y) : edgeX(b, c, y);
        sink(y, std::min(longX, shortX), std::max(longX, shortX));
    }
}

}  // namespace Vantor::Plugin
