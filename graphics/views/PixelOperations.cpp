// Per-depth pixel operations of the drawing views. The true-colour depths share templates
// over a pixel layout; 1, 4 and 8 bits are written out. Loops are kept simple and branch-free
// where they can be, so the compiler vectorises the hot 16- and 32-bit paths.
#include "graphics/views/PixelOperations.h"

#include <cstring>

#include "graphics/views/ColourMath.h"
#include "graphics/views/VectorPaths.h"

namespace Tamb::Graphic::Detail {
namespace {

using Colour::Div255;

// Pixel words inside byte buffers: may alias the bytes and may sit at any address.
typedef std::uint16_t __attribute__((may_alias, aligned(1))) Pixel16;
typedef std::uint32_t __attribute__((may_alias, aligned(1))) Pixel32;

// Reads a value from any address. Going through memcpy avoids both misaligned access and aliasing
// trouble; the byte order is the machine's own.
template <typename T>
inline T Load(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// The writing counterpart of Load, with the same freedom of address.
template <typename T>
inline void Store(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

// True when the two byte ranges do not overlap (the vector paths need that).
inline bool Apart(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    // Compares addresses as integers, since ordering pointers into different buffers is not
    // defined by the language. Ranges that merely touch count as apart.
    const auto ai = reinterpret_cast<std::uintptr_t>(a);
    const auto bi = reinterpret_cast<std::uintptr_t>(b);
    return ai + n <= bi || bi + n <= ai;
}

// ---- 16-bit layouts: 555 and 565 ----

template <int RBits, int GBits>
struct Word {
    using T = std::uint16_t;
    // Bytes per pixel; the shared templates multiply it by x to reach a pixel.
    static constexpr int kSize = 2;
    static constexpr int kGreenBits = GBits;
    static constexpr int kBShift = 0;
    static constexpr int kGShift = 5;
    // Red sits above green, so its shift is 10 for 555 and 11 for 565. Blue takes the low five
    // bits in both.
    static constexpr int kRShift = 5 + GBits;
    static constexpr std::uint32_t kRMax = (1u << RBits) - 1;
    static constexpr std::uint32_t kGMax = (1u << GBits) - 1;
    static constexpr std::uint32_t kBMax = 31;

    // x counts pixels and is scaled to bytes here.
    static std::uint32_t Get(const std::uint8_t* row, int x) { return Load<T>(row + 2 * x); }
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        Store<T>(row + 2 * x, static_cast<T>(v));
    }
    static std::uint32_t Rgb(std::uint32_t v) {
        return GBits == 6 ? Colour::From565(v) : Colour::From555(v);
    }
    // Together with Rgb this converts between the native word and 8-bit channels, choosing the 565
    // or 555 form by the number of green bits.
    static std::uint32_t FromRgb(std::uint32_t rgb) {
        return GBits == 6 ? Colour::To565(rgb) : Colour::To555(rgb);
    }
    // Per channel in the native width: (a x s + (255 - a) x t) / 255.
    static std::uint32_t Mix(std::uint32_t s, std::uint32_t t, std::uint32_t a) {
        // The two weights add up to 255, so a channel stays within its own width and cannot spill
        // into the next when the word is put together. For 555 the unused top bit comes out as 0.
        const std::uint32_t na = 255 - a;
        const std::uint32_t r =
            Div255(a * ((s >> kRShift) & kRMax) + na * ((t >> kRShift) & kRMax));
        const std::uint32_t g =
            Div255(a * ((s >> kGShift) & kGMax) + na * ((t >> kGShift) & kGMax));
        const std::uint32_t b = Div255(a * (s & kBMax) + na * (t & kBMax));
        return (r << kRShift) | (g << kGShift) | b;
    }
    // Both pixels expanded to 8-bit channels, blended with w and reduced again.
    static std::uint32_t MixExpanded(std::uint32_t s, std::uint32_t t, std::uint32_t w) {
        // Mixing at 8 bits per channel keeps finer steps until the final reduction, at the price
        // of two expansions and one reduction per pixel.
        const std::uint32_t a = Rgb(s);
        const std::uint32_t b = Rgb(t);
        return FromRgb(Colour::Argb(0, Colour::Mix255(Colour::Red(a), Colour::Red(b), w),
                                    Colour::Mix255(Colour::Green(a), Colour::Green(b), w),
                                    Colour::Mix255(Colour::Blue(a), Colour::Blue(b), w)));
    }
    // 5-bit weight k (0 to 32): (k x s + (32 - k) x t) >> 5 per channel.
    static std::uint32_t Mix32(std::uint32_t s, std::uint32_t t, std::uint32_t k) {
        // k must not exceed 32, or nk wraps around. At 32 the source comes out exactly and at 0
        // the target. With k 16, a channel of 31 over 0 gives 496 >> 5 = 15.
        const std::uint32_t nk = 32 - k;
        const std::uint32_t r = (k * ((s >> kRShift) & kRMax) + nk * ((t >> kRShift) & kRMax)) >> 5;
        const std::uint32_t g = (k * ((s >> kGShift) & kGMax) + nk * ((t >> kGShift) & kGMax)) >> 5;
        const std::uint32_t b = (k * (s & kBMax) + nk * (t & kBMax)) >> 5;
        return (r << kRShift) | (g << kGShift) | b;
    }
};

using Word555 = Word<5, 5>;
using Word565 = Word<5, 6>;

// ---- 24 and 32 bits: byte channels ----

struct Bytes24 {
    // Pixels are three bytes with no padding, so they are put together bytewise. The lowest byte
    // of the value comes first in memory, whatever the machine's byte order.
    static constexpr int kSize = 3;
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        const std::uint8_t* p = row + 3 * x;
        return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    // Bits 24 to 31 of the value are dropped.
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
    static std::uint32_t Rgb(std::uint32_t v) { return v & 0xFFFFFF; }
};

// Keeps all 32 bits on reading and writing. Rgb does not strip the fourth byte either, so callers
// get it along with the colour.
struct Bytes32 {
    static constexpr int kSize = 4;
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        return Load<std::uint32_t>(row + 4 * x);
    }
    static void Put(std::uint8_t* row, int x, std::uint32_t v) { Store(row + 4 * x, v); }
    static std::uint32_t Rgb(std::uint32_t v) { return v; }
};

// Colour bytes of a 24/32-bit pixel mixed; the fourth byte of 32-bit pixels stays the target's.
inline std::uint32_t MixBytes(std::uint32_t s, std::uint32_t t, std::uint32_t a) {
    // a must lie in 0 to 255, as na would wrap below zero otherwise. For 24-bit pixels the kept
    // top byte is 0, because Get never sets it.
    const std::uint32_t na = 255 - a;
    const std::uint32_t r = Div255(a * ((s >> 16) & 0xFF) + na * ((t >> 16) & 0xFF));
    const std::uint32_t g = Div255(a * ((s >> 8) & 0xFF) + na * ((t >> 8) & 0xFF));
    const std::uint32_t b = Div255(a * (s & 0xFF) + na * (t & 0xFF));
    return (t & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// The same mix with a weight of 0 to 32, which replaces the division by 255 with a shift. The
// target's fourth byte is kept here as well.
inline std::uint32_t MixBytes32(std::uint32_t s, std::uint32_t t, std::uint32_t k) {
    const std::uint32_t nk = 32 - k;
    const std::uint32_t r = (k * ((s >> 16) & 0xFF) + nk * ((t >> 16) & 0xFF)) >> 5;
    const std::uint32_t g = (k * ((s >> 8) & 0xFF) + nk * ((t >> 8) & 0xFF)) >> 5;
    const std::uint32_t b = (k * (s & 0xFF) + nk * (t & 0xFF)) >> 5;
    return (t & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// The 5-bit weight (0 to 32) of an 8-bit one.
inline std::uint32_t Weight32(std::uint32_t w) {
    // Rounds to the nearest eighth: 255 becomes 32, 128 becomes 16 and 3 becomes 0. Full weight
    // therefore reproduces the source exactly, while weights below 4 have no effect.
    return (w + 4) >> 3;
}

// ---- shared templates over a layout L ----

template <typename L>
void PutPixelT(std::uint8_t* row, int x, std::uint32_t v) {
    // v is already in the native form of the layout; no colour conversion happens here.
    L::Put(row, x, v);
}

// Unlike the index readers of the 1-, 4- and 8-bit tables, this returns a colour expanded from the
// stored pixel.
template <typename L>
std::uint32_t GetRgbT(const std::uint8_t* row, int x) {
    return L::Rgb(L::Get(row, x));
}

// Copies the stored bytes, so both rows must have the same layout.
template <typename L>
void CopyPixelT(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx) {
    std::memcpy(dstRow + L::kSize * dx, srcRow + L::kSize * sx, L::kSize);
}

template <typename L>
void CopyPixelMaskedT(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx,
                      std::uint8_t mask) {
    // The mask acts as a switch here: any value other than 0 copies the whole pixel, with no
    // partial weight.
    if (mask != 0) {
        std::memcpy(dstRow + L::kSize * dx, srcRow + L::kSize * sx, L::kSize);
    }
}

// Handles source and target spans that overlap, as happens when a view is copied onto itself. w
// must not be negative, as it is turned into an unsigned byte count.
template <typename L>
void CopyRowT(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w) {
    std::uint8_t* d = dstRow + L::kSize * dx;
    const std::uint8_t* s = srcRow + L::kSize * sx;
    const std::size_t n = static_cast<std::size_t>(w) * L::kSize;
    const auto di = reinterpret_cast<std::uintptr_t>(d);
    const auto si = reinterpret_cast<std::uintptr_t>(s);
    // The vector copy runs on separate ranges; overlapping ones go to memmove, which gives the
    // right result in either direction.
    if (di + n <= si || si + n <= di) {
        Vectors().copyBytes(d, s, n);
    } else {
        std::memmove(d, s, n);
    }
}

// Both ends are included: x1 = 2 and x2 = 5 fill four pixels.
void FillSpan16(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    auto* p = reinterpret_cast<Pixel16*>(row) + x1;
    const auto value = static_cast<std::uint16_t>(v);
    const int n = x2 - x1 + 1;
    // The vector routine returns how many pixels it has filled, and the loop finishes the rest. If
    // it returned 0, the loop would fill the whole span.
    for (int i = Vectors().fill16(row + 2 * x1, n, value); i < n; ++i) {
        p[i] = value;
    }
}

// The 32-bit form of FillSpan16, with the same inclusive ends and the same division of work. All
// four bytes of v are written.
void FillSpan32(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    auto* p = reinterpret_cast<Pixel32*>(row) + x1;
    const int n = x2 - x1 + 1;
    for (int i = Vectors().fill32(row + 4 * x1, n, v); i < n; ++i) {
        p[i] = v;
    }
}

void FillSpan24(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    // Three-byte pixels do not line up with a machine word, so they are written one at a time.
    for (int x = x1; x <= x2; ++x) {
        Bytes24::Put(row, x, v);
    }
}

void CopyRowKeyed16(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                    std::uint32_t key) {
    auto* d = reinterpret_cast<Pixel16*>(dstRow) + dx;
    const auto* s = reinterpret_cast<const Pixel16*>(srcRow) + sx;
    // The key is cut to the pixel width, so stray upper bits cannot prevent a match.
    const auto k = static_cast<std::uint16_t>(key);
    // Copying a span onto itself changes nothing, whatever the key is.
    if (d == s) {
        return;
    }
    if (Apart(dstRow + 2 * dx, srcRow + 2 * sx, static_cast<std::size_t>(w) * 2)) {
        // One row is passed as an area of height 1, so the pitches of 0 are not needed to reach
        // another row.
        Vectors().keyedArea16(dstRow + 2 * dx, 0, srcRow + 2 * sx, 0, w, 1, k);
        return;
    }
    for (int i = 0; i < w; ++i) {
        const std::uint16_t v = s[i];
        // Writes each target pixel, putting the old value back where the key matches. This keeps
        // the loop free of branches.
        d[i] = v != k ? v : d[i];
    }
}

// Works like CopyRowKeyed16, but the key is compared with all 32 bits, so the fourth byte of a
// pixel must match too.
void CopyRowKeyed32(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                    std::uint32_t key) {
    auto* d = reinterpret_cast<Pixel32*>(dstRow) + dx;
    const auto* s = reinterpret_cast<const Pixel32*>(srcRow) + sx;
    if (d == s) {
        return;
    }
    if (Apart(dstRow + 4 * dx, srcRow + 4 * sx, static_cast<std::size_t>(w) * 4)) {
        Vectors().keyedArea32(dstRow + 4 * dx, 0, srcRow + 4 * sx, 0, w, 1, key);
        return;
    }
    for (int i = 0; i < w; ++i) {
        const std::uint32_t v = s[i];
        d[i] = v != key ? v : d[i];
    }
}

void CopyRowKeyed24(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                    std::uint32_t key) {
    // Get returns 24-bit values, so a key with anything in its top byte would never match without
    // this.
    key &= 0xFFFFFF;
    for (int i = 0; i < w; ++i) {
        const std::uint32_t v = Bytes24::Get(srcRow, sx + i);
        if (v != key) {
            Bytes24::Put(dstRow, dx + i, v);
        }
    }
}

// Compares palette indices, with the key cut to one byte. There is no vector path at this depth.
void CopyRowKeyed8(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                   std::uint32_t key) {
    std::uint8_t* d = dstRow + dx;
    const std::uint8_t* s = srcRow + sx;
    const auto k = static_cast<std::uint8_t>(key);
    if (d == s) {
        return;
    }
    for (int i = 0; i < w; ++i) {
        d[i] = s[i] != k ? s[i] : d[i];
    }
}

// ---- 15 and 16 bits ----

template <typename L>
void BlendPixelWord(std::uint8_t* row, int x, std::uint32_t v, int alpha) {
    // v is a native word, and alpha must be within 0 to 255 because Mix subtracts it from 255.
    L::Put(row, x, L::Mix(v, L::Get(row, x), static_cast<std::uint32_t>(alpha)));
}

template <typename L>
void BlendAreaWord(const BlitRect& area, int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    // The layout decides the vector routine, as 555 and 565 split their bits differently.
    const auto blendRow = L::kGreenBits == 6 ? Vectors().blendRow565 : Vectors().blendRow555;
    for (int y = 0; y < area.h; ++y) {
        auto* d = reinterpret_cast<Pixel16*>(area.dst + y * area.dstPitch);
        const auto* s = reinterpret_cast<const Pixel16*>(area.src + y * area.srcPitch);
        // Rows of one view may overlap; the vector path only runs on separate ones.
        int x = 0;
        if (Apart(area.dst + y * area.dstPitch, area.src + y * area.srcPitch, 2 * area.w)) {
            // The return value is the number of pixels already blended, where the scalar loop
            // takes over.
            x = blendRow(area.dst + y * area.dstPitch, area.src + y * area.srcPitch, area.w, a);
        }
        // Finishes the tail of the row, or does the whole row when the spans overlap.
        for (; x < area.w; ++x) {
            d[x] = static_cast<std::uint16_t>(L::Mix(s[x], d[x], a));
        }
    }
}

// Blends with one alpha for the area and leaves the target alone where the source equals the key.
template <typename L>
void BlendAreaKeyedWord(const BlitRect& area, int alpha, std::uint32_t key) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < area.h; ++y) {
        auto* d = reinterpret_cast<Pixel16*>(area.dst + y * area.dstPitch);
        const auto* s = reinterpret_cast<const Pixel16*>(area.src + y * area.srcPitch);
        for (int x = 0; x < area.w; ++x) {
            // The key is compared at full width, so it has to be a native 16-bit value already;
            // with higher bits set no pixel would match.
            if (s[x] != key) {
                d[x] = static_cast<std::uint16_t>(L::Mix(s[x], d[x], a));
            }
        }
    }
}

// The mask has its own pitch and is read from the area's first pixel on, one byte per pixel.
template <typename L>
void BlendAreaMaskedWord(const BlitRect& area, const std::uint8_t* mask, std::ptrdiff_t maskPitch,
                         int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < area.h; ++y) {
        auto* d = reinterpret_cast<Pixel16*>(area.dst + y * area.dstPitch);
        const auto* s = reinterpret_cast<const Pixel16*>(area.src + y * area.srcPitch);
        const std::uint8_t* m = mask + y * maskPitch;
        for (int x = 0; x < area.w; ++x) {
            // Combined weight, rounded down: alpha 128 with mask 128 gives 64, and alpha 1 with
            // mask 254 gives 0, which skips the pixel.
            const std::uint32_t w = a * m[x] / 255;
            if (w != 0) {
                d[x] = static_cast<std::uint16_t>(L::MixExpanded(s[x], d[x], w));
            }
        }
    }
}

template <typename L>
void StretchPixelMaskedWord(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx,
                            std::uint8_t mask, int alpha) {
    // Alpha and mask are combined first and then reduced to the 5-bit weight. A product of 3 or
    // less rounds to 0 and leaves the target as it is.
    const std::uint32_t k = Weight32(static_cast<std::uint32_t>(alpha) * mask / 255);
    if (k != 0) {
        L::Put(dstRow, dx, L::Mix32(L::Get(srcRow, sx), L::Get(dstRow, dx), k));
    }
}

// Blends one native pixel value over a rectangle. dst points at its first pixel, and pitch is the
// distance in bytes from row to row.
template <typename L>
void AlphaFillWord(std::uint8_t* dst, std::ptrdiff_t pitch, int w, int h, std::uint32_t value,
                   int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<Pixel16*>(dst + y * pitch);
        for (int x = 0; x < w; ++x) {
            // Mix masks each channel of value, so bits above the 16-bit word have no effect.
            d[x] = static_cast<std::uint16_t>(L::Mix(value, d[x], a));
        }
    }
}

// ---- 24 and 32 bits ----

template <typename L>
void BlendPixelBytes(std::uint8_t* row, int x, std::uint32_t v, int alpha) {
    // MixBytes takes the target as its second argument, so a 32-bit target keeps its fourth byte.
    L::Put(row, x, MixBytes(v, L::Get(row, x), static_cast<std::uint32_t>(alpha)));
}

// Follows the pattern of BlendAreaWord: the vector routine where the spans are separate, and
// MixBytes for what is left.
void BlendArea32(const BlitRect& area, int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    const auto blendRow = Vectors().blendRow32;
    for (int y = 0; y < area.h; ++y) {
        auto* d = reinterpret_cast<Pixel32*>(area.dst + y * area.dstPitch);
        const auto* s = reinterpret_cast<const Pixel32*>(area.src + y * area.srcPitch);
        int x = 0;
        if (Apart(area.dst + y * area.dstPitch, area.src + y * area.srcPitch, 4 * area.w)) {
            x = blendRow(area.dst + y * area.dstPitch, area.src + y * area.srcPitch, area.w, a);
        }
        for (; x < area.w; ++x) {
            d[x] = MixBytes(s[x], d[x], a);
        }
    }
}

void BlendArea24(const BlitRect& area, int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < area.h; ++y) {
        std::uint8_t* d = area.dst + y * area.dstPitch;
        const std::uint8_t* s = area.src + y * area.srcPitch;
        // All three channels use the same weight, so the row is treated as a plain run of bytes
        // and pixel borders do not matter.
        for (int i = 0, n = 3 * area.w; i < n; ++i) {
            d[i] = static_cast<std::uint8_t>(Colour::Mix255(s[i], d[i], a));
        }
    }
}

// One template serves both byte layouts, with kSize choosing the key width and the kind of mix at
// compile time.
template <typename L>
void BlendAreaKeyedBytes(const BlitRect& area, int alpha, std::uint32_t key) {
    // 24 bits blend like slot 7; 32 bits use the 5-bit weight.
    const auto a = static_cast<std::uint32_t>(alpha);
    // At 32 bits an alpha of 3 or less becomes weight 0, so the pixels are written back unchanged.
    const std::uint32_t k = Weight32(a);
    // A 24-bit pixel never has a top byte, so the key's top byte is ignored there; at 32 bits it
    // takes part in the comparison.
    const std::uint32_t keyMask = L::kSize == 3 ? 0xFFFFFFu : 0xFFFFFFFFu;
    for (int y = 0; y < area.h; ++y) {
        std::uint8_t* d = area.dst + y * area.dstPitch;
        const std::uint8_t* s = area.src + y * area.srcPitch;
        for (int x = 0; x < area.w; ++x) {
            const std::uint32_t sv = L::Get(s, x);
            if (sv == (key & keyMask)) {
                continue;
            }
            const std::uint32_t tv = L::Get(d, x);
            L::Put(d, x, L::kSize == 3 ? MixBytes(sv, tv, a) : MixBytes32(sv, tv, k));
        }
    }
}

// Uses the full 8-bit weight at both depths, unlike the keyed blend, which has the coarser one at
// 32 bits.
template <typename L>
void BlendAreaMaskedBytes(const BlitRect& area, const std::uint8_t* mask, std::ptrdiff_t maskPitch,
                          int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < area.h; ++y) {
        std::uint8_t* d = area.dst + y * area.dstPitch;
        const std::uint8_t* s = area.src + y * area.srcPitch;
        const std::uint8_t* m = mask + y * maskPitch;
        for (int x = 0; x < area.w; ++x) {
            // The same rounding down as in the 16-bit version; a product below 255 leaves the
            // pixel untouched.
            const std::uint32_t w = a * m[x] / 255;
            if (w != 0) {
                L::Put(d, x, MixBytes(L::Get(s, x), L::Get(d, x), w));
            }
        }
    }
}

template <typename L>
void StretchPixelMaskedBytes(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx,
                             std::uint8_t mask, int alpha) {
    // Reduces the combined weight as the 16-bit version does, and uses it for 24-bit pixels as
    // well.
    const std::uint32_t k = Weight32(static_cast<std::uint32_t>(alpha) * mask / 255);
    if (k != 0) {
        L::Put(dstRow, dx, MixBytes32(L::Get(srcRow, sx), L::Get(dstRow, dx), k));
    }
}

// ---- 8 bits ----

void PutPixel8(std::uint8_t* row, int x, std::uint32_t v) {
    row[x] = static_cast<std::uint8_t>(v);
}
// Returns the stored index itself; it is not looked up in a palette.
std::uint32_t GetIndex8(const std::uint8_t* row, int x) {
    return row[x];
}
void FillSpan8(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    // A byte-wide pixel lets memset do the span; + 1 because x2 is included.
    std::memset(row + x1, static_cast<int>(v & 0xFF), static_cast<std::size_t>(x2 - x1 + 1));
}

// Mixes the stored byte values directly, without going through a palette.
void BlendAreaMasked8(const BlitRect& area, const std::uint8_t* mask, std::ptrdiff_t maskPitch,
                      int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = 0; y < area.h; ++y) {
        std::uint8_t* d = area.dst + y * area.dstPitch;
        const std::uint8_t* s = area.src + y * area.srcPitch;
        const std::uint8_t* m = mask + y * maskPitch;
        for (int x = 0; x < area.w; ++x) {
            const std::uint32_t w = a * m[x] / 255;
            // Full weight, reached when both alpha and mask are 255, is a plain copy; zero weight
            // leaves the target alone.
            if (w == 255) {
                d[x] = s[x];
            } else if (w != 0) {
                d[x] = static_cast<std::uint8_t>(Colour::Mix255(s[x], d[x], w));
            }
        }
    }
}

// ---- 4 bits: left pixel in the high nibble ----

std::uint32_t GetIndex4(const std::uint8_t* row, int x) {
    // Two pixels share a byte: x = 5 reads byte 2 and, being odd, its low nibble.
    const std::uint8_t b = row[x >> 1];
    return (x & 1) != 0 ? (b & 0x0F) : (b >> 4);
}

void PutPixel4(std::uint8_t* row, int x, std::uint32_t v) {
    // The neighbouring pixel lives in the same byte, so its nibble is read and written back.
    std::uint8_t& b = row[x >> 1];
    const auto nibble = static_cast<std::uint8_t>(v & 0x0F);
    b = (x & 1) != 0 ? static_cast<std::uint8_t>((b & 0xF0) | nibble)
                     : static_cast<std::uint8_t>((b & 0x0F) | (nibble << 4));
}

// Goes pixel by pixel, which keeps the neighbour's nibble intact where a span starts or ends in
// the middle of a byte.
void FillSpan4(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    for (int x = x1; x <= x2; ++x) {
        PutPixel4(row, x, v);
    }
}

void CopyRow4(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w) {
    // Moving right within one row has to run from the far end, or pixels would be overwritten
    // before they are read. With sx 0 and dx 1, a forward run would spread pixel 0 over the whole
    // span.
    if (dstRow == srcRow && dx > sx) {
        for (int i = w - 1; i >= 0; --i) {
            PutPixel4(dstRow, dx + i, GetIndex4(srcRow, sx + i));
        }
        return;
    }
    for (int i = 0; i < w; ++i) {
        PutPixel4(dstRow, dx + i, GetIndex4(srcRow, sx + i));
    }
}

void CopyRowKeyed4(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                   std::uint32_t key) {
    for (int i = 0; i < w; ++i) {
        const std::uint32_t v = GetIndex4(srcRow, sx + i);
        // The key is reduced to a nibble, the range GetIndex4 can return.
        if (v != (key & 0x0F)) {
            PutPixel4(dstRow, dx + i, v);
        }
    }
}

// ---- 1 bit: left pixel in bit 7 ----

std::uint32_t GetIndex1(const std::uint8_t* row, int x) {
    // x = 10 reads byte 1 and shifts it right by 5, since the leftmost pixel is the highest bit.
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void PutPixel1(std::uint8_t* row, int x, std::uint32_t v) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    // Any value other than 0 sets the bit; the other seven pixels in the byte are kept.
    if (v != 0) {
        row[x >> 3] |= bit;
    } else {
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
    }
}

// Sets single bits, so the pixels on either side of the span within the same bytes survive.
void FillSpan1(std::uint8_t* row, int x1, int x2, std::uint32_t v) {
    for (int x = x1; x <= x2; ++x) {
        PutPixel1(row, x, v);
    }
}

void CopyRow1(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w) {
    // Chooses the direction for the same reason as CopyRow4: moving right within one row must
    // start at the last pixel.
    if (dstRow == srcRow && dx > sx) {
        for (int i = w - 1; i >= 0; --i) {
            PutPixel1(dstRow, dx + i, GetIndex1(srcRow, sx + i));
        }
        return;
    }
    for (int i = 0; i < w; ++i) {
        PutPixel1(dstRow, dx + i, GetIndex1(srcRow, sx + i));
    }
}

// ---- the tables ----

constexpr PixelOperations kOps1 = {PutPixel1, FillSpan1, GetIndex1, nullptr, nullptr,
                                   nullptr,   nullptr,   nullptr,   nullptr, nullptr,
                                   nullptr,   CopyRow1,  nullptr};

// Entries are matched by position, so their order must follow the structure's declaration. A null
// entry means the depth lacks that operation, and callers have to test for it.
constexpr PixelOperations kOps4 = {PutPixel4, FillSpan4, GetIndex4,    nullptr, nullptr,
                                   nullptr,   nullptr,   nullptr,      nullptr, nullptr,
                                   nullptr,   CopyRow4,  CopyRowKeyed4};

// Gives the byte-copying templates their pixel size. It has no Get or Put, so templates that need
// those cannot be used with it.
struct Byte8 {
    static constexpr int kSize = 1;
};

// The 8-bit table fills the masked copy and masked blend but leaves the single-pixel blend null.
constexpr PixelOperations kOps8 = {
    PutPixel8,    FillSpan8,        GetIndex8, CopyPixelT<Byte8>, nullptr, CopyPixelMaskedT<Byte8>,
    nullptr,      BlendAreaMasked8, nullptr,   nullptr,           nullptr, CopyRowT<Byte8>,
    CopyRowKeyed8};

// Builds the table for both word layouts. The span fill and the keyed row copy are shared, as they
// treat a pixel as a plain 16-bit value.
template <typename L>
constexpr PixelOperations WordOps() {
    return {PutPixelT<L>,
            FillSpan16,
            GetRgbT<L>,
            CopyPixelT<L>,
            BlendPixelWord<L>,
            CopyPixelMaskedT<L>,
            BlendAreaWord<L>,
            BlendAreaMaskedWord<L>,
            StretchPixelMaskedWord<L>,
            BlendAreaKeyedWord<L>,
            AlphaFillWord<L>,
            CopyRowT<L>,
            CopyRowKeyed16};
}

// Depths 15 and 16 both take two bytes per pixel and differ in the width of green.
constexpr PixelOperations kOps15 = WordOps<Word555>();
constexpr PixelOperations kOps16 = WordOps<Word565>();

// The null entry stands where the word tables have AlphaFillWord; there is no such fill for byte
// layouts.
constexpr PixelOperations kOps24 = {PutPixelT<Bytes24>,
                                    FillSpan24,
                                    GetRgbT<Bytes24>,
                                    CopyPixelT<Bytes24>,
                                    BlendPixelBytes<Bytes24>,
                                    CopyPixelMaskedT<Bytes24>,
                                    BlendArea24,
                                    BlendAreaMaskedBytes<Bytes24>,
                                    StretchPixelMaskedBytes<Bytes24>,
                                    BlendAreaKeyedBytes<Bytes24>,
                                    nullptr,
                                    CopyRowT<Bytes24>,
                                    CopyRowKeyed24};

// Matches the 24-bit table entry for entry, with span, area blend and keyed copy written for
// four-byte pixels.
constexpr PixelOperations kOps32 = {PutPixelT<Bytes32>,
                                    FillSpan32,
                                    GetRgbT<Bytes32>,
                                    CopyPixelT<Bytes32>,
                                    BlendPixelBytes<Bytes32>,
                                    CopyPixelMaskedT<Bytes32>,
                                    BlendArea32,
                                    BlendAreaMaskedBytes<Bytes32>,
                                    StretchPixelMaskedBytes<Bytes32>,
                                    BlendAreaKeyedBytes<Bytes32>,
                                    nullptr,
                                    CopyRowT<Bytes32>,
                                    CopyRowKeyed32};

}  // namespace

// The tables are constants that live as long as the program, so the pointer can be kept and must
// not be freed.
const PixelOperations* OperationsForDepth(unsigned depth) {
    switch (depth) {
        case 1:
            return &kOps1;
        case 4:
            return &kOps4;
        case 8:
            return &kOps8;
        case 15:
            return &kOps15;
        case 16:
            return &kOps16;
        case 24:
            return &kOps24;
        case 32:
            return &kOps32;
        default:
            // An unsupported depth gives null, which callers must check before using an operation.
            return nullptr;
    }
}

// Bytes needed for w pixels with no alignment padding, so a real pitch may be larger.
int MinimalLineSize(unsigned depth, int w) {
    switch (depth) {
        case 1:
            // Rounds up to whole bytes: 9 pixels need 2.
            return (w + 7) / 8;
        case 4:
            // An odd count needs one more half-used byte, so 3 pixels take 2.
            return (w + 1) / 2;
        case 8:
            return w;
        case 15:
        case 16:
            return 2 * w;
        case 24:
            return 3 * w;
        case 32:
            return 4 * w;
        default:
            // Depths without an operation table report 0, in line with the null from
            // OperationsForDepth.
            return 0;
    }
}

}  // namespace Tamb::Graphic::Detail
