// Shape walkers shared by the pages and the drawing views.
// WalkLine: Bresenham from (x1, y1) to (x2, y2) inclusive, calling plot(x, y) per pixel.
// WalkEllipse: the integer midpoint ellipse; plot(x, y) for every point of the first quadrant
// (x >= 0, y >= 0) in order, the caller mirrors it. 64-bit arithmetic throughout.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace Tamb::Graphic::Detail {

// Lines whose ends lie further out than this are first cut to a box around the drawing area
// (same pixels inside, but no walk over billions of invisible ones).
inline constexpr std::int64_t kLineReach = std::int64_t{1} << 20;

template <typename Plot>
void WalkLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Plot&& plot) {
    const auto far = [](std::int64_t v) { return v < -kLineReach || v > kLineReach; };
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        // Parametric cut (Liang-Barsky) to the reach box, in doubles.
        double t0 = 0.0;
        double t1 = 1.0;
        const double fx = static_cast<double>(x1);
        const double fy = static_cast<double>(y1);
        const double ddx = static_cast<double>(x2 - x1);
        const double ddy = static_cast<double>(y2 - y1);
        const double lim = static_cast<double>(kLineReach);
        const double p[4] = {-ddx, ddx, -ddy, ddy};
        const double q[4] = {fx + lim, lim - fx, fy + lim, lim - fy};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0) {
                    return;
                }
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0.0) {
                t0 = r > t0 ? r : t0;
            } else {
                t1 = r < t1 ? r : t1;
            }
        }
        if (t0 > t1) {
            return;
        }
        x2 = static_cast<std::int64_t>(fx + t1 * ddx);
        y2 = static_cast<std::int64_t>(fy + t1 * ddy);
        x1 = static_cast<std::int64_t>(fx + t0 * ddx);
        y1 = static_cast<std::int64_t>(fy + t0 * ddy);
    }
    const std::int64_t dx = std::llabs(x2 - x1);
    const std::int64_t dy = -std::llabs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        plot(x1, y1);
        if (x1 == x2 && y1 == y2) {
            break;
        }
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

template <typename Plot>
void WalkEllipse(std::int64_t rx, std::int64_t ry, Plot&& plot) {
    rx = std::llabs(rx);
    ry = std::llabs(ry);
    if (ry == 0) {
        for (std::int64_t x = 0; x <= rx; ++x) {
            plot(x, std::int64_t{0});
        }
        return;
    }
    const std::int64_t rx2 = rx * rx;
    const std::int64_t ry2 = ry * ry;
    std::int64_t x = 0;
    std::int64_t y = ry;
    // Decision values scaled by 4 so they stay integers.
    std::int64_t dx = 0;
    std::int64_t dy = 2 * rx2 * y;
    std::int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (dx < dy) {
        plot(x, y);
        ++x;
        dx += 2 * ry2;
        if (d < 0) {
            d += 4 * (dx + ry2);
        } else {
            --y;
            dy -= 2 * rx2;
            d += 4 * (dx - dy + ry2);
        }
    }
    d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        plot(x, y);
        --y;
        dy -= 2 * rx2;
        if (d > 0) {
            d += 4 * (rx2 - dy);
        } else {
            ++x;
            dx += 2 * ry2;
            d += 4 * (dx - dy + rx2);
        }
    }
}

}  // namespace Tamb::Graphic::Detail
