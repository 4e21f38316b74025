// RendererBase's clipping and drawing calls: points, lines, rectangles, image sections in their
// styles and the simple shapes, all in the 640 x 480 drawing space with the origin and the clip
// rectangle applied before they reach the back end's device.
#include <algorithm>

#include "plugins/common/RendererBase.h"

namespace Vantor::Plugin {
namespace {

// Turns drawing calls into device operations along three paths: Points for pixel lists, FillRect
// for solid areas and DrawSectionStyled for image sections. The public calls add the origin, and
// each path asks ClipRect for the visible area before it reaches the device. Filled shapes become
// one-pixel-high spans that go through FillRect, while outlines collect their pixels in points_, a
// buffer reused between calls.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x1 = std::max(a.x, b.x);
    const int y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w);
    const int y2 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch share no pixel: spans 0 to 10 and 10 to 20 give x1 = x2 = 10,
    // which counts as empty.
    if (x2 <= x1 || y2 <= y1) {
        out = {0, 0, 0, 0};
        return false;
    }
    out = {x1, y1, x2 - x1, y2 - y1};
    return true;
}

// Mixes two colours byte by byte, alpha included; steps must not be 0. The division drops the
// fraction towards a: from 0 to 255 at step 1 of 2 gives 127, from 255 to 0 gives 128.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, int step, int steps) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        const int c = ca + (cb - ca) * step / steps;
        result |= static_cast<std::uint32_t>(c) << shift;
    }
    return result;
}

}  // namespace

// The record is stored uncut, so GetClip returns what was set. It is in screen pixels; the origin
// does not move it.
void RendererBase::SetClip(const tClipRect& clip) {
    clip_ = clip;
    clipSet_ = true;
    ApplyClip();
}

// On a 640 x 480 screen, a clip at x = -10 with width 100 becomes x = 0 with width 90. Until
// SetClip is called, the whole screen is the clip.
bool RendererBase::ClipRect(SDL_Rect& rect) const {
    rect = {0, 0, width_, height_};
    if (clipSet_) {
        return Intersect({clip_.x, clip_.y, clip_.width, clip_.height}, {0, 0, width_, height_},
                         rect);
    }
    return width_ > 0 && height_ > 0;
}

// With an empty clip the device keeps its previous rectangle, so any new drawing call must test
// ClipRect itself or it would draw through the old one.
void RendererBase::ApplyClip() {
    if (!deviceOpen_) {
        return;
    }
    SDL_Rect rect;
    // An empty clip draws nothing: the drawing calls check it before reaching the device.
    if (ClipRect(rect)) {
        DeviceSetClip(rect);
    }
}
// Takes screen pixels with the origin already added and removes the clipped ones from the caller's
// vector. A call whose points all fall outside still counts as a draw, but one under an empty clip
// does not.
void RendererBase::Points(std::vector<RasterPoint>& points, std::uint32_t colour) {
    SDL_Rect clip;
    if (!ClipRect(clip)) {
        return;
    }
    const auto outside = [&clip](const RasterPoint& p) {
        return p.x < clip.x || p.y < clip.y || p.x >= clip.x + clip.w || p.y >= clip.y + clip.h;
    };
    points.erase(std::remove_if(points.begin(), points.end(), outside), points.end());
    if (!points.empty()) {
        DevicePoints(points.data(), static_cast<int>(points.size()), colour);
    }
    CountDraw();
}

void RendererBase::DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                            std::uint32_t colour) {
    if (!deviceOpen_) {
        return;
    }
    points_.clear();
    LinePoints(from.x + origin_.x, from.y + origin_.y, to.x + origin_.x, to.y + origin_.y, points_);
    Points(points_, colour);
}

void RendererBase::DrawPixel(int x, int y, std::uint32_t colour) {
    if (!deviceOpen_) {
        return;
    }
    points_.assign(1, {x + origin_.x, y + origin_.y});
    Points(points_, colour);
}

void RendererBase::FillRect(int x, int y, int width, int height, std::uint32_t colour) {
    if (!deviceOpen_ || width <= 0 || height <= 0) {
        return;
    }
    SDL_Rect clip;
    if (!ClipRect(clip)) {
        return;
    }
    SDL_Rect rect;
    if (Intersect({x + origin_.x, y + origin_.y, width, height}, clip, rect)) {
        DeviceFill(rect, colour);
    }
    CountDraw();
}

// Spans arrive in screen pixels with both ends included, so x1 = 10 and x2 = 14 is 5 wide. The
// origin is taken off here because FillRect adds it again.
void RendererBase::FillSpan(int y, int x1, int x2, std::uint32_t colour) {
    FillRect(x1 - origin_.x, y - origin_.y, x2 - x1 + 1, 1, colour);
}

// The top and bottom rows own the corners and the sides fill only what lies between, so a
// translucent colour never covers a pixel twice. A 5 x 4 frame is 5 + 5 + 2 + 2 = 14 pixels.
void RendererBase::DrawRect(int x, int y, int width, int height, std::uint32_t colour) {
    if (width <= 0 || height <= 0) {
        return;
    }
    FillRect(x, y, width, 1, colour);
    if (height > 1) {
        FillRect(x, y + height - 1, width, 1, colour);
    }
    if (height > 2) {
        FillRect(x, y + 1, 1, height - 2, colour);
        if (width > 1) {
            FillRect(x + width - 1, y + 1, 1, height - 2, colour);
        }
    }
}

// The image section calls end here. Images not owned by this renderer are ignored, and the section
// is cut to its texture so the device never reads outside it.
void RendererBase::DrawSectionStyled(int x, int y, int width, int height,
                                     const ImageSection& section, const BlitStyle& style) {
    RenderTexture* texture = Known(section.image);
    if (texture == nullptr || !deviceOpen_ || width <= 0 || height <= 0) {
        return;
    }
    SDL_Rect source;
    if (!Intersect({section.x, section.y, section.width, section.height},
                   {0, 0, texture->GetWidth(), texture->GetHeight()}, source)) {
        return;
    }
    SDL_Rect clip;
    if (!ClipRect(clip)) {
        return;
    }
    SDL_Rect target{x + origin_.x, y + origin_.y, width, height};
    // Only an unscaled, unrotated section can be cut to the clip by whole pixels. Others pass
    // their full target and rely on the clip rectangle the device holds.
    const bool plain = width == section.width && height == section.height && style.angle == 0.0f;
    if (plain) {
        // A section reaching outside its texture keeps its placement: draw only the inside.
        target.x += source.x - section.x;
        target.y += source.y - section.y;
        target.w = source.w;
        target.h = source.h;
        SDL_Rect visible;
        if (!Intersect(target, clip, visible)) {
            return;
        }
        const int cutLeft = visible.x - target.x;
        const int cutTop = visible.y - target.y;
        const int cutRight = target.w - visible.w - cutLeft;
        const int cutBottom = target.h - visible.h - cutTop;
        // A flipped image shows its right columns on the left, so the cut swaps sides. For a
        // section 32 wide at x = -8, cutLeft is 8 and cutRight 0: unflipped, the source starts 8
        // columns in; flipped, it starts at 0 and loses its last 8 columns.
        source.x += style.flipX ? cutRight : cutLeft;
        source.y += style.flipY ? cutBottom : cutTop;
        source.w = visible.w;
        source.h = visible.h;
        target = visible;
    }
    DeviceBlit(*texture, source, target, style);
    CountDraw();
}

void RendererBase::DrawSection(int x, int y, const ImageSection& section) {
    DrawSectionStyled(x, y, section.width, section.height, section, {});
}

void RendererBase::DrawImage(int x, int y, X2dTexture* image) {
    // The ownership test comes before Make, so a null or foreign pointer is not used to build a
    // section.
    if (Known(image) == nullptr) {
        return;
    }
    DrawSection(x, y, ImageSection::Make(image, 0, 0, -1, -1));
}

void RendererBase::DrawSectionScaled(int x, int y, int width, int height,
                                     const ImageSection& section) {
    DrawSectionStyled(x, y, width, height, section, {});
}

void RendererBase::DrawSectionAlpha(int x, int y, const ImageSection& section, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == 0) {
        return;
    }
    BlitStyle style;
    // Alpha goes into the tint's top byte and the colours stay at full: alpha 128 gives
    // 0x80FFFFFF.
    style.tint = (static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    DrawSectionStyled(x, y, section.width, section.height, section, style);
}

void RendererBase::DrawSectionRotated(int centreX, int centreY, const ImageSection& section,
                                      float angle, float scale) {
    // Written as a negation so that NaN is refused too, before the conversion to int below.
    if (!(scale > 0.0f) || scale > 64.0f) {
        return;
    }
    // Sizes round to the nearest pixel: 15 at scale 1.5 gives 23. Half of that, 11, is then taken
    // from the centre to find the left edge.
    const int width = static_cast<int>(section.width * scale + 0.5f);
    const int height = static_cast<int>(section.height * scale + 0.5f);
    BlitStyle style;
    style.angle = angle;
    DrawSectionStyled(centreX - width / 2, centreY - height / 2, width, height, section, style);
}

void RendererBase::DrawImageScaled(int x, int y, int width, int height, X2dTexture* image) {
    if (Known(image) == nullptr) {
        return;
    }
    DrawSectionScaled(x, y, width, height, ImageSection::Make(image, 0, 0, -1, -1));
}

// Any value other than kBlendAdditive falls back to normal, so blendMode_ only ever holds one of
// the two constants.
void RendererBase::SetBlendMode(int mode) {
    blendMode_ = mode == kBlendAdditive ? kBlendAdditive : kBlendNormal;
}

void RendererBase::DrawSectionKeyed(int x, int y, const ImageSection& section,
                                    std::uint32_t colourKey, int flags) {
    BlitStyle style;
    style.keyOn = (flags & 1) != 0;
    style.key = colourKey;
    DrawSectionStyled(x, y, section.width, section.height, section, style);
}

void RendererBase::DrawSectionTinted(int x, int y, const ImageSection& section,
                                     std::uint32_t colourKey, std::uint32_t tint, int flags) {
    BlitStyle style;
    style.keyOn = (flags & 1) != 0;
    style.key = colourKey;
    style.tint = tint;
    DrawSectionStyled(x, y, section.width, section.height, section, style);
}

void RendererBase::DrawSectionFlipped(int x, int y, const ImageSection& section,
                                      std::uint32_t colourKey, int flip) {
    BlitStyle style;
    // Unlike the keyed and tinted calls, the key is always on here. Bit 0 of flip mirrors left to
    // right and bit 1 top to bottom, so 3 does both.
    style.keyOn = true;
    style.key = colourKey;
    style.flipX = (flip & 1) != 0;
    style.flipY = (flip & 2) != 0;
    DrawSectionStyled(x, y, section.width, section.height, section, style);
}

void RendererBase::FillTriangle(const Platform::POINT& a, const Platform::POINT& b,
                                const Platform::POINT& c, std::uint32_t colour) {
    if (!deviceOpen_) {
        return;
    }
    const int ox = origin_.x;
    const int oy = origin_.y;
    // The corners are moved by the origin before rasterising. Each row goes through FillRect, so
    // one triangle adds several to the draw count.
    TriangleSpans({a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, {c.x + ox, c.y + oy},
                  [&](int y, int x1, int x2) { FillSpan(y, x1, x2, colour); });
}

void RendererBase::DrawCircle(int centreX, int centreY, int radius, std::uint32_t colour) {
    if (!deviceOpen_) {
        return;
    }
    points_.clear();
    CirclePoints(centreX + origin_.x, centreY + origin_.y, radius, points_);
    // Octants meet on shared pixels; a translucent colour must cover each pixel once.
    std::sort(points_.begin(), points_.end(), [](const RasterPoint& l, const RasterPoint& r) {
        return l.y != r.y ? l.y < r.y : l.x < r.x;
    });
    points_.erase(std::unique(points_.begin(), points_.end(),
                              [](const RasterPoint& l, const RasterPoint& r) {
                                  return l.x == r.x && l.y == r.y;
                              }),
                  points_.end());
    Points(points_, colour);
}

void RendererBase::FillCircle(int centreX, int centreY, int radius, std::uint32_t colour) {
    if (!deviceOpen_) {
        return;
    }
    CircleSpans(centreX + origin_.x, centreY + origin_.y, radius,
                [&](int y, int x1, int x2) { FillSpan(y, x1, x2, colour); });
}

void RendererBase::DrawPolyline(const Platform::POINT* points, int count, std::uint32_t colour) {
    if (!deviceOpen_ || points == nullptr || count <= 0) {
        return;
    }
    points_.clear();
    if (count == 1) {
        points_.push_back({points[0].x + origin_.x, points[0].y + origin_.y});
    }
    for (int i = 1; i < count; ++i) {
        // Shared corners are drawn once.
        if (i > 1 && !points_.empty()) {
            // This relies on LinePoints ending with its end point, which the next segment adds
            // again as its start. Only joints between neighbouring segments are handled; lines
            // that cross elsewhere keep both points.
            points_.pop_back();
        }
        LinePoints(points[i - 1].x + origin_.x, points[i - 1].y + origin_.y,
                   points[i].x + origin_.x, points[i].y + origin_.y, points_);
    }
    Points(points_, colour);
}

void RendererBase::FillGradient(int x, int y, int width, int height, std::uint32_t top,
                                std::uint32_t bottom) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Dividing by height - 1 lets the last row reach the bottom colour exactly: with height 5, row
    // 2 is halfway and row 4 is bottom. The minimum of 1 avoids dividing by zero for a single row,
    // which takes the top colour.
    const int steps = std::max(1, height - 1);
    for (int row = 0; row < height; ++row) {
        FillRect(x, y + row, width, 1, Lerp(top, bottom, row, steps));
    }
}

}  // namespace Vantor::Plugin
