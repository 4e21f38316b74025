// Stretched and rotated copies of the drawing views (nearest neighbour, 16.16 fixed point).
//
// Both walk the target pixels of a box cut to the target clip and look the source pixel up;
// positions outside the source view are skipped. Positions are kept in 64-bit fixed point so
// that any size, angle or factor stays in range; non-finite or zero factors draw nothing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/views/AreaCopy.h"
#include "graphics/views/ColourMath.h"
#include "graphics/views/ContextDescriptor.h"

namespace Tamb::Graphic {

namespace {

using Log = AreaCopy::Log;

// Resolves the optional target the drawing methods below accept: a null pointer makes the view
// draw onto itself.
ContextDescriptor& TargetOf(ContextDescriptor* self, ContextDescriptor* target) {
    return target != nullptr ? *target : *self;
}

// fn(sx, sy, tx, ty) for every target pixel of the stretched rectangle inside the target clip.
template <typename PixelFn>
void StretchWalk(const ContextDescriptor& source, const ContextDescriptor& target, int srcW,
                 int srcH, int dx, int dy, int dstW, int dstH, PixelFn&& fn) {
    // Sizes of zero or less stop here, which also keeps the two divisions below from dividing by
    // zero.
    if (!AreaCopy::Writable(source) || !AreaCopy::Writable(target) || srcW <= 0 || srcH <= 0 ||
        dstW <= 0 || dstH <= 0) {
        return;
    }
    // Source advance per target pixel in 16.16. With srcW 3 and dstW 4 the step is 49152, so
    // target columns 0 to 3 read source columns 0, 0, 1 and 2. The division truncates, so the last
    // column cannot reach srcW.
    const std::int64_t stepX = (static_cast<std::int64_t>(srcW) << 16) / dstW;
    const std::int64_t stepY = (static_cast<std::int64_t>(srcH) << 16) / dstH;
    // Clipping moves the first visited pixel but not the mapping: the source position is still
    // computed from tx - dx, so a partly hidden picture keeps its alignment.
    const std::int64_t tx0 = std::max<std::int64_t>(dx, target.ClipLeft());
    const std::int64_t ty0 = std::max<std::int64_t>(dy, target.ClipTop());
    // The right and bottom ends are inclusive, hence the - 1. Widening dx before the addition
    // keeps dx + dstW from overflowing int.
    const std::int64_t tx1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(dx) + dstW - 1, target.ClipRight());
    const std::int64_t ty1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(dy) + dstH - 1, target.ClipBottom());
    for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
        const std::int64_t sy = ((ty - dy) * stepY) >> 16;
        // srcH may be larger than the view itself. Rows past its end are skipped, leaving those
        // target rows as they were.
        if (sy < 0 || sy >= source.Height()) {
            continue;
        }
        for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
            const std::int64_t sx = ((tx - dx) * stepX) >> 16;
            // The same rule for columns, since srcW is not limited to the source width either.
            if (sx < 0 || sx >= source.Width()) {
                continue;
            }
            fn(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(tx),
               static_cast<int>(ty));
        }
    }
}

// fn(sx, sy, tx, ty) for every target pixel whose inverse rotation lands inside the source.
template <typename PixelFn>
void RotateWalk(const ContextDescriptor& source, const ContextDescriptor& target, int cx, int cy,
                float angle, float scaleX, float scaleY, PixelFn&& fn) {
    // A zero factor would divide by zero in the inverse mapping, and a NaN or infinity would spoil
    // the conversions to integers further down.
    if (!AreaCopy::Writable(source) || !AreaCopy::Writable(target) || !std::isfinite(angle) ||
        !std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0.0f || scaleY == 0.0f) {
        return;
    }
    // The angle arrives in degrees. Target y grows downwards, so positive angles turn the picture
    // clockwise on screen.
    const double rad = static_cast<double>(angle) * 0.017453292;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    // Half the scaled size. A negative factor makes it negative, which mirrors the picture; the
    // box stays valid because the extents below use absolute values.
    const double hw = source.Width() * static_cast<double>(scaleX) / 2.0;
    const double hh = source.Height() * static_cast<double>(scaleY) / 2.0;
    double ex = 0.0;
    double ey = 0.0;
    // Rotates the four corners and keeps the largest distance from the centre on each axis. A 4 x
    // 2 source turned by 90 degrees has half sizes 2 and 1 and ends up with extents of about 1
    // across and 2 down.
    for (const double px : {-hw, hw}) {
        for (const double py : {-hh, hh}) {
            ex = std::max(ex, std::fabs(px * c - py * s));
            ey = std::max(ey, std::fabs(px * s + py * c));
        }
    }
    constexpr double kLimit = 1e12;
    // The cap comes before the casts to int64_t, because converting a double outside the integer's
    // range is undefined and a huge factor could produce one. Rounding up may add a border column
    // or row, which the bounds test in the loop drops.
    ex = std::min(std::ceil(ex), kLimit);
    ey = std::min(std::ceil(ey), kLimit);
    // The box is the rotated extent around (cx, cy) cut to the target clip, with inclusive ends.
    // The sums run in 64 bits, so a centre near the int limits does not wrap.
    const std::int64_t bx0 =
        std::max<std::int64_t>(cx - static_cast<std::int64_t>(ex), target.ClipLeft());
    const std::int64_t bx1 =
        std::min<std::int64_t>(cx + static_cast<std::int64_t>(ex), target.ClipRight());
    const std::int64_t by0 =
        std::max<std::int64_t>(cy - static_cast<std::int64_t>(ey), target.ClipTop());
    const std::int64_t by1 =
        std::min<std::int64_t>(cy + static_cast<std::int64_t>(ey), target.ClipBottom());
    if (bx0 > bx1 || by0 > by1) {
        return;
    }
    // Inverse mapping in 16.16: source = R(-angle) * (target - centre) / scale + half size.
    const double fx = 65536.0 / scaleX;
    const double fy = 65536.0 / scaleY;
    // Rounds to the nearest fixed-point unit. The clamp keeps the value inside int64_t, as tiny
    // factors make the inverse steps enormous.
    const auto fixed = [](double v) {
        return static_cast<std::int64_t>(std::llround(std::clamp(v, -4e18, 4e18)));
    };
    // Moving one target pixel changes both source coordinates, so each direction has an x and a y
    // step. At angle 0 and factor 2, uxStep is 32768 and uyStep is 0: the source moves half a
    // pixel per column, and each source column is shown twice.
    const std::int64_t uxStep = fixed(c * fx);   // source x per target column
    const std::int64_t uyStep = fixed(-s * fy);  // source y per target column
    const std::int64_t vxStep = fixed(s * fx);   // source x per target row
    const std::int64_t vyStep = fixed(c * fy);   // source y per target row
    // Pixels are sampled at their centres, so exact quarter turns map pixel to pixel.
    const double u0 = static_cast<double>(bx0 - cx) + 0.5;
    const double v0 = static_cast<double>(by0 - cy) + 0.5;
    // Source position of the box's first pixel; 32768 times the width is half the width in 16.16.
    // For a source 4 wide, at angle 0 and factor 1, column cx - 2 gives 131072 - 98304 = 32768,
    // the middle of source column 0. Column cx + 2 gives 4.5 and falls outside.
    std::int64_t rowX = fixed(source.Width() * 32768.0 + (u0 * c + v0 * s) * fx);
    std::int64_t rowY = fixed(source.Height() * 32768.0 + (-u0 * s + v0 * c) * fy);
    // The limits are in the same 16.16 scale as the positions, so the loop can test before
    // shifting.
    const std::int64_t w = static_cast<std::int64_t>(source.Width()) << 16;
    const std::int64_t h = static_cast<std::int64_t>(source.Height()) << 16;
    for (std::int64_t ty = by0; ty <= by1; ++ty) {
        std::int64_t sx = rowX;
        std::int64_t sy = rowY;
        for (std::int64_t tx = bx0; tx <= bx1; ++tx) {
            // The box encloses a turned rectangle, so its corners usually miss the source; those
            // target pixels stay untouched.
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                fn(static_cast<int>(sx >> 16), static_cast<int>(sy >> 16), static_cast<int>(tx),
                   static_cast<int>(ty));
            }
            // Positions are carried along by addition instead of being recomputed. Clamping to
            // 2^62 prevents signed overflow: 2^62 plus the largest step of 4e18 is about 8.6e18,
            // still below the int64_t limit.
            sx = std::clamp<std::int64_t>(sx + uxStep, -(std::int64_t{1} << 62),
                                          std::int64_t{1} << 62);
            sy = std::clamp<std::int64_t>(sy + uyStep, -(std::int64_t{1} << 62),
                                          std::int64_t{1} << 62);
        }
        // Each row restarts from its own accumulated origin, so the column steps of one row do not
        // leak into the next.
        rowX = std::clamp<std::int64_t>(rowX + vxStep, -(std::int64_t{1} << 62),
                                        std::int64_t{1} << 62);
        rowY = std::clamp<std::int64_t>(rowY + vyStep, -(std::int64_t{1} << 62),
                                        std::int64_t{1} << 62);
    }
}

// A mask must be an 8-bit view of exactly the source's size, because the callers index it with
// source coordinates and do no further bounds check.
bool ValidMask(const ContextDescriptor& source, const ContextDescriptor* mask) {
    return mask != nullptr && mask->Depth() == 8 && mask->Data() != nullptr &&
           mask->Width() == source.Width() && mask->Height() == source.Height();
}

void CopyOne(const ContextDescriptor& source, ContextDescriptor& target, int sx, int sy, int tx,
             int ty) {
    // Copies one pixel as a row of width 1, which works at each depth, packed 1- and 4-bit pixels
    // included. The value is copied raw with no conversion, so callers check with MatchFormat
    // first.
    AreaCopy::Ops(source)->copyRow(AreaCopy::Row(target, ty), tx, AreaCopy::Row(source, sy), sx, 1);
}

// Adds two packed colours byte by byte, the top byte included, and stops each at 255 so that no
// carry reaches its neighbour. Bytes of 200 and 100 give 255, not 44.
std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

}  // namespace

void ContextDescriptor::StretchArea(int srcW, int srcH, int dx, int dy, int dstW, int dstH,
                                    ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    // The stretched rectangle always starts at the source's top left corner; only its size can be
    // chosen.
    StretchWalk(*this, t, srcW, srcH, dx, dy, dstW, dstH,
                [&](int sx, int sy, int tx, int ty) { CopyOne(*this, t, sx, sy, tx, ty); });
}

void ContextDescriptor::StretchAreaKeyed(int srcW, int srcH, int dx, int dy, int dstW, int dstH,
                                         std::uint32_t key, ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    // The key is converted once before the walk, because the comparison is against raw stored
    // pixels and not against colours.
    const std::uint32_t native = NativeColour(key);
    StretchWalk(*this, t, srcW, srcH, dx, dy, dstW, dstH, [&](int sx, int sy, int tx, int ty) {
        if (AreaCopy::Raw(*this, sx, sy) != native) {
            CopyOne(*this, t, sx, sy, tx, ty);
        }
    });
}

void ContextDescriptor::StretchAreaMasked(int srcW, int srcH, int dx, int dy, int dstW, int dstH,
                                          int alpha, const ContextDescriptor* mask,
                                          ContextDescriptor* target) {
    // Alpha of 0 or less leaves the target unchanged, and larger values than 255 are lowered to
    // 255 afterwards.
    if (alpha <= 0 || !ValidMask(*this, mask)) {
        return;
    }
    alpha = std::min(alpha, 255);
    ContextDescriptor& t = TargetOf(this, target);
    // A depth whose operation table leaves this slot empty draws nothing.
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent) || ops_ == nullptr ||
        ops_->stretchPixelMasked == nullptr) {
        return;
    }
    const auto pixel = ops_->stretchPixelMasked;
    StretchWalk(*this, t, srcW, srcH, dx, dy, dstW, dstH, [&](int sx, int sy, int tx, int ty) {
        // The mask is read at the source position, so it is stretched together with the picture.
        pixel(AreaCopy::Row(t, ty), tx, AreaCopy::Row(*this, sy), sx, AreaCopy::Row(*mask, sy)[sx],
              alpha);
    });
}

void ContextDescriptor::CopyAreaRotated(int x, int y, float angle, float scaleX, float scaleY,
                                        ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    // The point (x, y) is where the middle of the source lands, not its top left corner.
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY,
               [&](int sx, int sy, int tx, int ty) { CopyOne(*this, t, sx, sy, tx, ty); });
}

void ContextDescriptor::CopyAreaRotatedKeyed(int x, int y, float angle, float scaleX, float scaleY,
                                             std::uint32_t key, ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    const std::uint32_t native = NativeColour(key);
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY, [&](int sx, int sy, int tx, int ty) {
        // Compares before copying, so key-coloured source pixels leave the target showing through.
        if (AreaCopy::Raw(*this, sx, sy) != native) {
            CopyOne(*this, t, sx, sy, tx, ty);
        }
    });
}

void ContextDescriptor::CopyAreaRotatedAlpha(int x, int y, float angle, float scaleX, float scaleY,
                                             int alpha, ContextDescriptor* target) {
    if (alpha <= 0) {
        return;
    }
    alpha = std::min(alpha, 255);
    ContextDescriptor& t = TargetOf(this, target);
    // As with the masked stretch, a missing blend operation means that nothing is drawn.
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent) || ops_ == nullptr ||
        ops_->blendPixel == nullptr) {
        return;
    }
    const auto blend = ops_->blendPixel;
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY, [&](int sx, int sy, int tx, int ty) {
        // The source pixel is passed in its native form, which is what the per-depth blend
        // functions mix.
        blend(AreaCopy::Row(t, ty), tx, AreaCopy::Raw(*this, sx, sy), alpha);
    });
}

void ContextDescriptor::CopyAreaRotatedMasked(int x, int y, float angle, float scaleX, float scaleY,
                                              const ContextDescriptor* mask,
                                              ContextDescriptor* target) {
    if (!ValidMask(*this, mask)) {
        return;
    }
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY, [&](int sx, int sy, int tx, int ty) {
        // The ends of the mask range avoid blending: 255 copies the raw pixel and 0 skips it.
        // Values between go through BlendPixel with the mask as the weight.
        const int m = AreaCopy::Row(*mask, sy)[sx];
        if (m == 255) {
            CopyOne(*this, t, sx, sy, tx, ty);
        } else if (m != 0) {
            t.BlendPixel(tx, ty, GetPixel(sx, sy), m);
        }
    });
}

void ContextDescriptor::CopyAreaRotatedMaskedModulated(int x, int y, float angle, float scaleX,
                                                       float scaleY, std::uint32_t colour,
                                                       const ContextDescriptor* mask,
                                                       ContextDescriptor* target) {
    // An all-ones colour needs no tinting, so the plain masked copy does the work and makes its
    // own mask and format checks.
    if (colour == 0xFFFFFFFFu) {
        CopyAreaRotatedMasked(x, y, angle, scaleX, scaleY, mask, target);
        return;
    }
    if (!ValidMask(*this, mask)) {
        return;
    }
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY, [&](int sx, int sy, int tx, int ty) {
        const std::uint32_t m = AreaCopy::Row(*mask, sy)[sx];
        if (m == 0) {
            return;
        }
        // The colour is applied before blending. Its resulting alpha then scales the mask: a mask
        // of 128 with alpha 128 gives 16384 / 255 = 64 as the blend weight.
        const std::uint32_t s = Colour::Modulate(GetArgb(sx, sy), colour);
        t.BlendPixel(tx, ty, s & 0xFFFFFF, static_cast<int>(m * Colour::Alpha(s) / 255));
    });
}

void ContextDescriptor::CopyAreaRotatedAddKeyed(int x, int y, float angle, float scaleX,
                                                float scaleY, std::uint32_t key,
                                                ContextDescriptor* target) {
    // Passes an all-ones colour so that both additive variants share one implementation.
    CopyAreaRotatedAddKeyedModulated(x, y, angle, scaleX, scaleY, key, 0xFFFFFFFFu, target);
}

void ContextDescriptor::CopyAreaRotatedAddKeyedModulated(int x, int y, float angle, float scaleX,
                                                         float scaleY, std::uint32_t key,
                                                         std::uint32_t colour,
                                                         ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    const std::uint32_t native = NativeColour(key);
    RotateWalk(*this, t, x, y, angle, scaleX, scaleY, [&](int sx, int sy, int tx, int ty) {
        // The key is tested on the untinted source pixel, so the modulation colour has no
        // influence on which pixels are skipped.
        if (AreaCopy::Raw(*this, sx, sy) == native) {
            return;
        }
        const std::uint32_t s = Colour::Modulate(GetArgb(sx, sy), colour);
        // Reads the target back as ARGB, adds the tinted source and stores the sum. Black source
        // pixels therefore leave the colour channels as they were.
        t.PutPixel(tx, ty, AddSaturated(t.GetArgb(tx, ty), s));
    });
}

}  // namespace Tamb::Graphic
