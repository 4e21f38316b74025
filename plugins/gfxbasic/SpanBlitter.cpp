/*
 * Copies a rectangle of texture pixels into the back buffer, row by row. The source describes the
 * same pixels twice: the 32-bit values decide about key, alpha and tint, and the ready-made 16-bit
 * values are stored where nothing has to be calculated. BlitSpan uses whole-row copies if no pixel
 * needs a decision, and otherwise stores, blends or skips each one.
 */
#include "plugins/gfxbasic/SpanBlitter.h"

#include <cstring>

#include "graphics/views/ColourMath.h"

namespace Vantor::GfxBasic {
namespace {

using Tamb::Graphic::Colour::Div255;

// Mixes in 8 bits per channel and packs again. White at a = 51 over black gives 51 per channel,
// stored as 6 in the five-bit red.
inline std::uint16_t Blend(std::uint32_t src, std::uint16_t dst, std::uint32_t a) {
    const std::uint32_t d = Unpack565(dst);
    const std::uint32_t inv = 255 - a;
    const std::uint32_t r = Div255(a * ((src >> 16) & 0xFF) + inv * ((d >> 16) & 0xFF));
    const std::uint32_t g = Div255(a * ((src >> 8) & 0xFF) + inv * ((d >> 8) & 0xFF));
    const std::uint32_t b = Div255(a * (src & 0xFF) + inv * (d & 0xFF));
    return Pack565((r << 16) | (g << 8) | b);
}

inline std::uint32_t Tinted(std::uint32_t c, std::uint32_t tint) {
    return (Div255((c >> 24) * (tint >> 24)) << 24) |
           (Div255(((c >> 16) & 0xFF) * ((tint >> 16) & 0xFF)) << 16) |
           (Div255(((c >> 8) & 0xFF) * ((tint >> 8) & 0xFF)) << 8) |
           Div255((c & 0xFF) * (tint & 0xFF));
}

}  // namespace

void BlitSpan(const SpanSource& source, const SpanTarget& target, int w, int h, bool keyOn,
              std::uint32_t key, std::uint32_t tint) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const std::uint32_t keyRgb = key & 0x00FFFFFFu;
    // The common case of a solid image drawn plainly: whole rows at once.
    if (source.opaque && !keyOn && tint == kNoTint) {
        // Correct only if source.opaque is true for every pixel, since alpha is not looked at
        // here.
        for (int y = 0; y < h; ++y) {
            std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch,
                        source.rgb565 + static_cast<std::ptrdiff_t>(y) * source.pitch,
                        static_cast<std::size_t>(w) * sizeof(std::uint16_t));
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* src = source.argb + static_cast<std::ptrdiff_t>(y) * source.pitch;
        const std::uint16_t* packed = source.rgb565 + static_cast<std::ptrdiff_t>(y) * source.pitch;
        std::uint16_t* dst = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = src[x];
            // Compared before tinting, and without alpha.
            if (keyOn && (c & 0x00FFFFFFu) == keyRgb) {
                continue;
            }
            if (tint != kNoTint) {
                c = Tinted(c, tint);
                const std::uint32_t a = c >> 24;
                if (a == 255) {
                    // The packed copy holds untinted colours, so a tinted pixel has to be packed
                    // anew.
                    dst[x] = Pack565(c);
                } else if (a != 0) {
                    dst[x] = Blend(c, dst[x], a);
                }
                continue;
            }
            const std::uint32_t a = c >> 24;
            if (a == 255) {
                // Equal to Pack565(c), but already calculated.
                dst[x] = packed[x];
            } else if (a != 0) {
                dst[x] = Blend(c, dst[x], a);
            }
        }
    }
}

}  // namespace Vantor::GfxBasic
