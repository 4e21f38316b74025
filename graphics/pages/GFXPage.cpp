// GFXPage primitives: pixels, spans, lines with Cohen-Sutherland clipping, rectangles,
// ellipses and the colour helpers. Every write is clipped against the clip rectangle, which
// SetClip keeps inside the page, so nothing lands outside the memory.
#include "graphics/pages/GFXPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/pages/ShapeWalk.h"

namespace Tamb::Graphic {

namespace {

// Draws shapes into raw page memory at 1, 4, 8, 15, 16, 24 or 32 bits per pixel. Init or SetData
// settles the geometry and memory, SetClip the limits; until a data pointer is set, drawing and
// reading do nothing. Shapes shift their coordinates by the origin once, then pass absolute ones
// down to HLine or PutPixel, where the depth decides how bytes are written. The colour helpers
// build values in the same layouts, so a value made at one depth is wrong after the depth changes.
int LineBytes(int depth, int width) {
    switch (depth) {
        case 1:
            return (width + 7) / 8;
        case 4:
            return (width + 1) / 2;
        case 8:
            return width;
        case 15:
        case 16:
            return 2 * width;
        case 24:
            return 3 * width;
        case 32:
            return 4 * width;
        default:
            return 0;
    }
}

}  // namespace

GFXPage::~GFXPage() = default;

// The base page stores no palette, so this ignores its argument and GetPalette leaves the caller's
// object as it was.
void GFXPage::SetPalette(const Palette&) {}

void GFXPage::GetPalette(Palette&) const {}

void GFXPage::Init(Platform::HWND window, int width, int height, int depth) {
    window_ = window;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    depth_ = static_cast<std::uint8_t>(depth);
    // Rounds up to a multiple of 4: five 24-bit pixels take 15 bytes, giving a pitch of 16. An
    // unsupported depth yields 0.
    pitch_ = (LineBytes(depth, width_) + 3) & ~3;
    // Must come after width_ and height_ are set, because the whole-page clip is computed from
    // them.
    SetClip(-1, -1, -1, -1);
}

void GFXPage::SetData(std::uint8_t* data, int pitch) {
    data_ = data;
    // Zero or a negative pitch keeps the current one, so a custom pitch from an earlier call stays
    // until Init runs again or another is given.
    if (pitch > 0) {
        pitch_ = pitch;
    }
}

void GFXPage::SetClip(int left, int top, int right, int bottom) {
    if (left == -1 && top == -1 && right == -1 && bottom == -1) {
        left = 0;
        top = 0;
        right = width_ - 1;
        bottom = height_ - 1;
    }
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    // The lower bound of 0 keeps std::clamp valid for an empty page, since its low limit must not
    // exceed its high one.
    const int maxX = std::max(width_ - 1, 0);
    const int maxY = std::max(height_ - 1, 0);
    clipLeft_ = std::clamp(left, 0, maxX);
    clipRight_ = std::clamp(right, 0, maxX);
    clipTop_ = std::clamp(top, 0, maxY);
    clipBottom_ = std::clamp(bottom, 0, maxY);
    // Clamping alone would leave 0..0 here, which admits one pixel. A right edge of -1 makes the
    // bounds tests in PutPixel and HLine fail.
    if (width_ <= 0 || height_ <= 0) {
        // An empty page has an empty clip.
        clipRight_ = -1;
        clipBottom_ = -1;
    }
}

void GFXPage::SetMode(std::int32_t mode) {
    mode_ = mode;
    // Only the depth changes. The pitch can stay because 15 and 16 bits both use two bytes per
    // pixel, and clearing the flag later does not bring the old depth back.
    if ((mode & kMode555) != 0) {
        depth_ = 15;
    }
}

// With absolute set, the coordinates already include the origin; shapes that have shifted theirs
// pass true so that it is not added twice.
void GFXPage::PutPixel(int x, int y, std::uint32_t value, bool absolute) {
    if (!absolute) {
        x += originX_;
        y += originY_;
    }
    if (data_ == nullptr || x < clipLeft_ || x > clipRight_ || y < clipTop_ || y > clipBottom_) {
        return;
    }
    std::uint8_t* row = RowAt(y);
    switch (depth_) {
        case 1: {
            // The leftmost pixel is the highest bit: x = 10 touches byte 1 with mask 0x20.
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = value != 0 ? static_cast<std::uint8_t>(row[x >> 3] | bit)
                                     : static_cast<std::uint8_t>(row[x >> 3] & ~bit);
            break;
        }
        case 4: {
            std::uint8_t& b = row[x >> 1];
            const auto n = static_cast<std::uint8_t>(value & 0x0F);
            // Even x lives in the high nibble and odd x in the low one; the neighbour sharing the
            // byte is kept.
            b = (x & 1) != 0 ? static_cast<std::uint8_t>((b & 0xF0) | n)
                             : static_cast<std::uint8_t>((b & 0x0F) | (n << 4));
            break;
        }
        case 8:
            row[x] = static_cast<std::uint8_t>(value);
            break;
        case 15:
        case 16: {
            const auto v = static_cast<std::uint16_t>(value);
            // Copying bytes avoids a misaligned 16-bit store, as a caller's data pointer or pitch
            // may be odd.
            std::memcpy(row + 2 * x, &v, 2);
            break;
        }
        case 24:
            // Lowest byte first, so a value from MakeColor lands in memory as blue, green, red.
            row[3 * x] = static_cast<std::uint8_t>(value);
            row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            break;
        case 32:
            std::memcpy(row + 4 * x, &value, 4);
            break;
        default:
            DebugPrint("GFXPage::PutPixel unsupported depth %d\n", depth_);
            break;
    }
}

// Takes origin-relative coordinates only and tests against the page, not the clip, so pixels
// outside the clip can still be read. Outside the page the result is 0, which cannot be told from
// a stored 0.
std::uint32_t GFXPage::GetPixel(int x, int y) const {
    x += originX_;
    y += originY_;
    if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const std::uint8_t* row = RowAt(y);
    switch (depth_) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (x & 1) != 0 ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        case 8:
            return row[x];
        case 15:
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            return v;
        }
        case 24:
            return row[3 * x] | (row[3 * x + 1] << 8) |
                   (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            return v;
        }
        default:
            DebugPrint("GFXPage::GetPixel unsupported depth %d\n", depth_);
            return 0;
    }
}

// Clips the span once and then writes it with no further per-pixel test except where it falls back
// to PutPixel. Both ends are included and may come in either order; FillRect relies on that and
// passes its x values unsorted.
void GFXPage::HLine(int x1, int x2, int y, std::uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX_;
        x2 += originX_;
        y += originY_;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    // Rejecting spans wholly outside first guarantees x1 <= x2 after the trimming below, so the
    // byte counts stay positive.
    if (data_ == nullptr || y < clipTop_ || y > clipBottom_ || x2 < clipLeft_ || x1 > clipRight_) {
        return;
    }
    x1 = std::max(x1, clipLeft_);
    x2 = std::min(x2, clipRight_);
    if (x1 == x2) {
        PutPixel(x1, y, value, true);
        return;
    }
    std::uint8_t* row = RowAt(y);
    switch (depth_) {
        case 1: {
            // Partial bytes pixel by pixel, whole bytes at once.
            int x = x1;
            // For x from 5 to 20, this sets 5 to 7, the next loop fills byte 1 (8 to 15), and the
            // last one sets 16 to 20.
            for (; x <= x2 && (x & 7) != 0; ++x) {
                PutPixel(x, y, value, true);
            }
            const std::uint8_t fill = (value & 1) != 0 ? 0xFF : 0x00;
            // x is a multiple of 8 here, and x + 7 must still be in the span or the fill would
            // overwrite pixels beyond x2.
            for (; x + 7 <= x2; x += 8) {
                row[x >> 3] = fill;
            }
            for (; x <= x2; ++x) {
                PutPixel(x, y, value, true);
            }
            break;
        }
        case 4: {
            int x = x1;
            // An odd start or an even end shares its byte with a pixel outside the span, so those
            // go through PutPixel. For 3 to 8, pixels 3 and 8 are set singly and 4 to 7 become two
            // whole bytes.
            if ((x & 1) != 0) {
                PutPixel(x++, y, value, true);
            }
            int last = x2;
            if ((last & 1) == 0) {
                PutPixel(last--, y, value, true);
            }
            if (last > x) {
                // Multiplying by 17 repeats the nibble in both halves: 0xA becomes 0xAA.
                std::memset(row + (x >> 1), static_cast<int>((value & 0x0F) * 17),
                            static_cast<std::size_t>((last - x + 1) / 2));
            }
            break;
        }
        case 8:
            std::memset(row + x1, static_cast<int>(value & 0xFF),
                        static_cast<std::size_t>(x2 - x1 + 1));
            break;
        case 15:
        case 16: {
            const auto v = static_cast<std::uint16_t>(value);
            for (int x = x1; x <= x2; ++x) {
                std::memcpy(row + 2 * x, &v, 2);
            }
            break;
        }
        case 24:
            for (int x = x1; x <= x2; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(value);
                row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            }
            break;
        case 32:
            for (int x = x1; x <= x2; ++x) {
                std::memcpy(row + 4 * x, &value, 4);
            }
            break;
        default:
            DebugPrint("GFXPage::HLine unsupported depth %d\n", depth_);
            break;
    }
}

void GFXPage::Line(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX_;
        y1 += originY_;
        x2 += originX_;
        y2 += originY_;
    }
    // Walks the whole line and tests each point, so the cost grows with its full length, not its
    // visible part. The test is done on the 64-bit values, before the narrowing casts could wrap a
    // far coordinate into the clip. ClipLine shortens the line first.
    Detail::WalkLine(x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) {
        if (x >= clipLeft_ && x <= clipRight_ && y >= clipTop_ && y <= clipBottom_) {
            PutPixel(static_cast<int>(x), static_cast<int>(y), value, true);
        }
    });
}

// Returns 0 inside the clip, otherwise one bit per side crossed: 1 below, 2 above, 4 left, 8
// right. ClipLine tests these same numbers, so both must change together.
int GFXPage::OutCode(int x, int y) const {
    int code = 0;
    if (y > clipBottom_) {
        code |= 1;
    } else if (y < clipTop_) {
        code |= 2;
    }
    if (x > clipRight_) {
        code |= 8;
    } else if (x < clipLeft_) {
        code |= 4;
    }
    return code;
}

void GFXPage::ClipLine(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX_;
        y1 += originY_;
        x2 += originX_;
        y2 += originY_;
    }
    // With an empty clip no point can get code 0, so there is nothing to cut towards.
    if (clipRight_ < clipLeft_ || clipBottom_ < clipTop_) {
        return;
    }
    int c1 = OutCode(x1, y1);
    int c2 = OutCode(x2, y2);
    // Each pass puts one end onto an edge; a handful of passes always settles.
    for (int pass = 0; pass < 8 && (c1 | c2) != 0; ++pass) {
        // A shared bit means both ends lie beyond the same edge, so no part of the line can be
        // visible. It also keeps the divisions below from dividing by zero: the other end is not
        // past the edge being cut, so the two differ on that axis.
        if ((c1 & c2) != 0) {
            return;
        }
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        const std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
        std::int64_t nx = 0;
        std::int64_t ny = 0;
        // With a clip of 0..99 both ways and a line from (50,50) to (150,150), the second end has
        // code 9. The bottom cut gives y = 99 and x = 50 + 100 * 49 / 100 = 99, which also settles
        // the right side.
        if ((code & 1) != 0) {
            ny = clipBottom_;
            nx = ax + (bx - ax) * (ny - ay) / (by - ay);
        } else if ((code & 2) != 0) {
            ny = clipTop_;
            nx = ax + (bx - ax) * (ny - ay) / (by - ay);
        } else if ((code & 8) != 0) {
            nx = clipRight_;
            ny = ay + (by - ay) * (nx - ax) / (bx - ax);
        } else {
            nx = clipLeft_;
            ny = ay + (by - ay) * (nx - ax) / (bx - ax);
        }
        if (first) {
            x1 = static_cast<int>(nx);
            y1 = static_cast<int>(ny);
            c1 = OutCode(x1, y1);
        } else {
            x2 = static_cast<int>(nx);
            y2 = static_cast<int>(ny);
            c2 = OutCode(x2, y2);
        }
    }
    // If the passes run out with an end still outside, nothing is drawn.
    if ((c1 | c2) != 0) {
        return;
    }
    // The ends are absolute by now, so the origin must not be added again.
    Line(x1, y1, x2, y2, value, true);
}

void GFXPage::FillRect(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX_;
        y1 += originY_;
        x2 += originX_;
        y2 += originY_;
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // Trimming the rows first bounds the loop by the clip height; a rectangle wholly above or
    // below leaves y1 > y2 and draws nothing.
    y1 = std::max(y1, clipTop_);
    y2 = std::min(y2, clipBottom_);
    for (int y = y1; y <= y2; ++y) {
        HLine(x1, x2, y, value, true);
    }
}

void GFXPage::Rect(int x1, int y1, int x2, int y2, std::uint32_t value) {
    x1 += originX_;
    y1 += originY_;
    x2 += originX_;
    y2 += originY_;
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // Corners are written by both the horizontal and the vertical edges, which is harmless because
    // each write stores the same value.
    HLine(x1, x2, y1, value, true);
    HLine(x1, x2, y2, value, true);
    Line(x1, y1, x1, y2, value, true);
    Line(x2, y1, x2, y2, value, true);
}

// Expects an absolute centre; Ellipse adds the origin. Each offset from the walk is mirrored into
// four points, and where x or y is 0 some coincide and are simply written again.
void GFXPage::EllipseOutline(int cx, int cy, int rx, int ry, std::uint32_t value) {
    Detail::WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y) {
        const std::int64_t xs[2] = {cx + x, cx - x};
        const std::int64_t ys[2] = {cy + y, cy - y};
        for (std::int64_t px : xs) {
            for (std::int64_t py : ys) {
                if (px >= clipLeft_ && px <= clipRight_ && py >= clipTop_ && py <= clipBottom_) {
                    PutPixel(static_cast<int>(px), static_cast<int>(py), value, true);
                }
            }
        }
    });
}

void GFXPage::Ellipse(int cx, int cy, int rx, int ry, std::uint32_t value) {
    EllipseOutline(cx + originX_, cy + originY_, rx, ry, value);
}

void GFXPage::FilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t value) {
    const std::int64_t ax = static_cast<std::int64_t>(cx) + originX_;
    const std::int64_t ay = static_cast<std::int64_t>(cy) + originY_;
    Detail::WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y) {
        // Limits the span to one pixel beyond the clip, so the cast to int keeps its value while
        // HLine still does the exact trimming. A span wholly to one side ends up with left > right
        // and is skipped.
        const std::int64_t left = std::max<std::int64_t>(ax - x, clipLeft_ - 1);
        const std::int64_t right = std::min<std::int64_t>(ax + x, clipRight_ + 1);
        for (std::int64_t py : {ay - y, ay + y}) {
            if (py >= clipTop_ && py <= clipBottom_ && left <= right) {
                HLine(static_cast<int>(left), static_cast<int>(right), static_cast<int>(py), value,
                      true);
            }
        }
    });
}

void GFXPage::Shade(int x, int y) {
    if (depth_ != 15 && depth_ != 16) {
        return;
    }
    const std::uint32_t v = GetPixel(x, y);
    // At depth 15 this halves each channel: the shift moves a channel's low bit into its
    // neighbour, and the mask removes it. White 0x7FFF becomes 0x3DEF, or 15 per channel.
    PutPixel(x, y, (v >> 1) & 0x3DEF);
}

namespace {

// One step moves every channel by one unit of its own width, saturating.
std::uint32_t StepChannels(std::uint32_t v, int depth, int delta) {
    // Only green differs between the two layouts, with 6 bits at depth 16 and 5 at 15, and that
    // moves red from bit 10 to bit 11.
    const int gBits = depth == 16 ? 6 : 5;
    const int rShift = 5 + gBits;
    int r = static_cast<int>((v >> rShift) & 31);
    int g = static_cast<int>((v >> 5) & ((1u << gBits) - 1));
    int b = static_cast<int>(v & 31);
    // Clamping each channel separately stops a borrow or carry from reaching its neighbour; at
    // depth 15, red 2 with delta -5 becomes 0.
    r = std::clamp(r + delta, 0, 31);
    g = std::clamp(g + delta, 0, (1 << gBits) - 1);
    b = std::clamp(b + delta, 0, 31);
    return (static_cast<std::uint32_t>(r) << rShift) | (static_cast<std::uint32_t>(g) << 5) |
           static_cast<std::uint32_t>(b);
}

}  // namespace

void GFXPage::Darken(int x, int y, int steps) {
    if (depth_ != 15 && depth_ != 16) {
        return;
    }
    // 64 steps already exceed the widest channel's range of 63, so a larger count changes nothing.
    // Negative counts become 0 and cannot turn darkening into brightening.
    steps = std::clamp(steps, 0, 64);
    PutPixel(x, y, StepChannels(GetPixel(x, y), depth_, -steps));
}

void GFXPage::Brighten(int x, int y, int steps) {
    if (depth_ != 15 && depth_ != 16) {
        return;
    }
    steps = std::clamp(steps, 0, 64);
    PutPixel(x, y, StepChannels(GetPixel(x, y), depth_, steps));
}

// Expects channels already in the page's own widths (at depth 16, green runs 0 to 63). Excess bits
// are cut, not saturated, so red 32 becomes 0. Alpha is used only at 32 bits, and depths of 8 or
// less return 0.
std::uint32_t GFXPage::MakeColor(int r, int g, int b, int a) const {
    const auto ur = static_cast<std::uint32_t>(r);
    const auto ug = static_cast<std::uint32_t>(g);
    const auto ub = static_cast<std::uint32_t>(b);
    switch (depth_) {
        case 15:
            return ((ur & 31) << 10) | ((ug & 31) << 5) | (ub & 31);
        case 16:
            return ((ur & 31) << 11) | ((ug & 63) << 5) | (ub & 31);
        case 24:
            return ((ur & 0xFF) << 16) | ((ug & 0xFF) << 8) | (ub & 0xFF);
        case 32:
            return (static_cast<std::uint32_t>(a & 0xFF) << 24) | ((ur & 0xFF) << 16) |
                   ((ug & 0xFF) << 8) | (ub & 0xFF);
        default:
            return 0;
    }
}

// Takes 0 to 255 per channel and drops the low bits the depth cannot hold. At depth 16, (255, 128,
// 0) becomes (31, 32, 0), or 0xFC00.
std::uint32_t GFXPage::MakeColor8(int r, int g, int b, int a) const {
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    switch (depth_) {
        case 15:
            return MakeColor(r >> 3, g >> 3, b >> 3);
        case 16:
            return MakeColor(r >> 3, g >> 2, b >> 3);
        case 24:
        case 32:
            return MakeColor(r, g, b, a);
        default:
            return 0;
    }
}

// Red is in the lowest byte here, while ColorFromRGB has blue there. The top byte goes along as
// alpha, which matters only at 32 bits.
std::uint32_t GFXPage::ColorFromBGR(std::uint32_t bgr) const {
    return MakeColor8(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF), static_cast<int>(bgr >> 24));
}

std::uint32_t GFXPage::ColorFromRGB(std::uint32_t rgb) const {
    return MakeColor8(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 24));
}

}  // namespace Tamb::Graphic
