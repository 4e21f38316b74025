// Pixel access and channel arithmetic shared by the conversion loops. Internal to
// graphics/conversions.
//
// Words are little-endian in memory, as on every machine the engine runs on; loads and stores
// go through memcpy because rows need not be aligned.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics/conversions/PixelConversions.h"

namespace Tamb::Graphic::Conversions {

static_assert(std::endian::native == std::endian::little, "pixel words are little-endian");

// Channel expansions c * 255 / max, truncating, in a form that vectorises.
constexpr std::uint32_t Expand5(std::uint32_t c) {
    return (c * 1053) >> 7;
}
constexpr std::uint32_t Expand6(std::uint32_t c) {
    return (c * 259 + 3) >> 6;
}
constexpr std::uint32_t Expand4(std::uint32_t c) {
    return c * 17;
}

constexpr bool ExpansionsExact() {
    for (std::uint32_t c = 0; c < 64; ++c) {
        if ((c < 32 && Expand5(c) != c * 255 / 31) || Expand6(c) != c * 255 / 63 ||
            (c < 16 && Expand4(c) != c * 255 / 15)) {
            return false;
        }
    }
    return true;
}
static_assert(ExpansionsExact());

// 0x00RRGGBB reduced by truncation into the packed layouts.
constexpr std::uint32_t To555(std::uint32_t c) {
    return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
}
constexpr std::uint32_t To565(std::uint32_t c) {
    return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
}
constexpr std::uint32_t To444(std::uint32_t c) {
    return ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F);
}

// 555 word to 0x00RRGGBB.
constexpr std::uint32_t From555(std::uint32_t v) {
    return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
}

// 555 to 565: green rounded up to 6 bits, red moves up a bit.
constexpr std::uint32_t Word555To565(std::uint32_t v) {
    const std::uint32_t g = (v >> 5) & 31;
    return ((v << 1) & 0xF800) | (((g * 63 + 15) / 31) << 5) | (v & 31);
}

// 565 to 555: the lowest green bit is dropped.
constexpr std::uint32_t Word565To555(std::uint32_t v) {
    return ((v >> 1) & 0x7FE0) | (v & 0x1F);
}

// Source pixel readers: Get(row, x) gives the stored value of pixel x of the row.
struct Src8 {
    static std::uint32_t Get(const std::uint8_t* row, int x) { return row[x]; }
};
struct Src16 {
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * static_cast<std::ptrdiff_t>(x), 2);
        return v;
    }
};
struct Src24 {
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        const std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
};
struct Src32 {
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * static_cast<std::ptrdiff_t>(x), 4);
        return v;
    }
};
struct Src4 {
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        return (row[x >> 1] >> ((~x & 1) << 2)) & 0x0F;
    }
};
struct Src1 {
    static std::uint32_t Get(const std::uint8_t* row, int x) {
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
};

// Target pixel writers: Put(row, x, value).
struct Dst8 {
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        row[x] = static_cast<std::uint8_t>(v);
    }
};
struct Dst16 {
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        const auto w = static_cast<std::uint16_t>(v);
        std::memcpy(row + 2 * static_cast<std::ptrdiff_t>(x), &w, 2);
    }
};
struct Dst24 {
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
};
struct Dst32 {
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(x), &v, 4);
    }
};
// Blue, green, red into a 4-byte pixel whose fourth byte is left as it was.
struct Dst24Of32 {
    static void Put(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t* p = row + 4 * static_cast<std::ptrdiff_t>(x);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
};

template <class Src, class Dst, class Fn>
inline void Loop(const Region& r, Fn fn) {
    // Locals, not the region's fields: byte stores may alias them, which would stop the
    // compiler from vectorising the inner loop.
    const std::ptrdiff_t width = r.width;
    const std::ptrdiff_t height = r.height;
    const std::ptrdiff_t sourcePitch = r.sourcePitch;
    const std::ptrdiff_t targetPitch = r.targetPitch;
    const int x0 = r.sourceX;
    const std::uint8_t* source = r.source;
    std::uint8_t* target = r.target;
    for (std::ptrdiff_t i = 0; i < height; ++i) {
        const std::uint8_t* s = source + i * sourcePitch;
        std::uint8_t* d = target + i * targetPitch;
        for (std::ptrdiff_t j = 0; j < width; ++j) {
            Dst::Put(d, static_cast<int>(j), fn(Src::Get(s, x0 + static_cast<int>(j))));
        }
    }
}

// The same loop with the colour key decided once, outside the pixels.
template <class Src, class Dst, class Plain, class Keyed>
inline void Run(const Region& r, bool keyOn, Plain plain, Keyed keyed) {
    if (keyOn) {
        Loop<Src, Dst>(r, keyed);
    } else {
        Loop<Src, Dst>(r, plain);
    }
}

}  // namespace Tamb::Graphic::Conversions
