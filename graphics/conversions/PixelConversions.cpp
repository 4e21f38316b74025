// The conversion matrix: which pairs exist and the loop of each.
#include "graphics/conversions/PixelConversions.h"

#include <array>

#include "graphics/conversions/PixelKernels.h"

namespace Tamb::Graphic::Conversions {

namespace {

using F = ImageFormat;

// Packs both format numbers into one value that can serve as a case label. The target needs to
// stay below 16 for the result to be unique: Indexed8 to R5G6B5 is 1 * 16 + 4 = 20, but a target
// numbered 20 would make 1 * 16 + 20 = 36, the same as A1R5G5B5 to R5G6B5.
constexpr int Pair(F from, F to) {
    return static_cast<int>(from) * 16 + static_cast<int>(to);
}

// This list is the gate for the converters below, whose default branches each stand for one
// remaining target. A pair added here without its own branch there would silently run the
// default's loop. Directions count separately: X8R8G8B8 to Alpha8 is listed, Alpha8 to X8R8G8B8 is
// not.
bool IsPair(int pair) {
    switch (pair) {
        case Pair(F::Indexed8, F::X1R5G5B5):
        case Pair(F::Indexed8, F::A1R5G5B5):
        case Pair(F::Indexed8, F::R5G6B5):
        case Pair(F::Indexed8, F::R8G8B8):
        case Pair(F::Indexed8, F::X8R8G8B8):
        case Pair(F::Indexed8, F::A8R8G8B8):
        case Pair(F::A1R5G5B5, F::A1R5G5B5):
        case Pair(F::A1R5G5B5, F::X1R5G5B5):
        case Pair(F::A1R5G5B5, F::R5G6B5):
        case Pair(F::X1R5G5B5, F::R5G6B5):
        case Pair(F::X1R5G5B5, F::A4R4G4B4):
        case Pair(F::X1R5G5B5, F::R8G8B8):
        case Pair(F::X1R5G5B5, F::X8R8G8B8):
        case Pair(F::X1R5G5B5, F::A8R8G8B8):
        case Pair(F::X1R5G5B5, F::A1R5G5B5):
        case Pair(F::X1R5G5B5, F::X1R5G5B5):
        case Pair(F::R5G6B5, F::X1R5G5B5):
        case Pair(F::R5G6B5, F::A1R5G5B5):
        case Pair(F::R8G8B8, F::R5G6B5):
        case Pair(F::R8G8B8, F::X1R5G5B5):
        case Pair(F::R8G8B8, F::A1R5G5B5):
        case Pair(F::R8G8B8, F::X8R8G8B8):
        case Pair(F::R8G8B8, F::A8R8G8B8):
        case Pair(F::X8R8G8B8, F::A8R8G8B8):
        case Pair(F::X8R8G8B8, F::R8G8B8):
        case Pair(F::X8R8G8B8, F::A1R5G5B5):
        case Pair(F::X8R8G8B8, F::X1R5G5B5):
        case Pair(F::X8R8G8B8, F::R5G6B5):
        case Pair(F::X8R8G8B8, F::Alpha8):
        case Pair(F::X8R8G8B8, F::A4R4G4B4):
        case Pair(F::A8R8G8B8, F::A8R8G8B8):
        case Pair(F::A8R8G8B8, F::A1R5G5B5):
        case Pair(F::A8R8G8B8, F::X1R5G5B5):
        case Pair(F::A8R8G8B8, F::R5G6B5):
        case Pair(F::A8R8G8B8, F::Alpha8):
        case Pair(F::A8R8G8B8, F::A4R4G4B4):
        case Pair(F::A8R8G8B8, F::R8G8B8):
        case Pair(F::Alpha8, F::A8R8G8B8):
        case Pair(F::Alpha8, F::Alpha8):
        case Pair(F::Alpha8, F::X1R5G5B5):
        case Pair(F::Alpha8, F::R5G6B5):
        case Pair(F::Indexed4, F::Indexed8):
        case Pair(F::Indexed4, F::X1R5G5B5):
        case Pair(F::Indexed4, F::R5G6B5):
        case Pair(F::Indexed4, F::R8G8B8):
        case Pair(F::Indexed4, F::X8R8G8B8):
        case Pair(F::Indexed1, F::Indexed8):
        case Pair(F::Indexed1, F::X1R5G5B5):
        case Pair(F::Indexed1, F::R5G6B5):
        case Pair(F::Indexed1, F::R8G8B8):
        case Pair(F::Indexed1, F::X8R8G8B8):
            return true;
        default:
            return false;
    }
}

// The source palette as 0x00RRGGBB values, taken once; entries the palette lacks read as black
// (and report, as every out-of-range palette lookup does).
struct ColourTable {
    // With 256 slots, any byte value is a valid index. Slots beyond the requested number of
    // entries stay 0 and are not keys.
    std::array<std::uint32_t, 256> rgb{};
    std::array<bool, 256> isKey{};

    ColourTable(const Palette& palette, int entries, bool keyOn, std::uint32_t key) {
        // The key and the palette colours are both reduced with To555 before the comparison, so
        // different palette colours that reduce to the same 15-bit value all count as the key.
        const std::uint32_t key555 = To555(key);
        for (int i = 0; i < entries; ++i) {
            const auto index = static_cast<std::uint32_t>(i);
            std::uint32_t c;
            // Present entries are read directly. The other path goes through the checked lookups,
            // which report once per channel, so a 16-entry palette under an Indexed8 image causes
            // 240 * 3 = 720 messages per conversion.
            if (index < palette.Count() && palette.Entries() != nullptr) {
                const std::uint8_t* e = palette.Entries() + std::size_t{index} * 3;
                // Red goes to bits 16-23, green to 8-15 and blue to 0-7: the bytes 0x12, 0x34,
                // 0x56 become 0x123456.
                c = (std::uint32_t{e[0]} << 16) | (std::uint32_t{e[1]} << 8) | e[2];
            } else {
                c = (std::uint32_t{palette.Red(index)} << 16) |
                    (std::uint32_t{palette.Green(index)} << 8) | palette.Blue(index);
            }
            rgb[index] = c;
            isKey[index] = keyOn && To555(c) == key555;
        }
    }
};

// Only the A1R5G5B5 and A8R8G8B8 targets honour the key. A key pixel keeps its colour there and
// merely gets alpha 0; the other targets convert it like any other pixel.
void FromIndexed8(F to, const Region& r, bool keyOn, std::uint32_t key, const Palette& palette) {
    // The table is built once per conversion, so the loops need only an array access per pixel and
    // no checked palette lookup. The lambdas hold raw pointers into it, so it must outlive the
    // loops.
    const ColourTable t(palette, 256, keyOn, key);
    const std::uint32_t* rgb = t.rgb.data();
    const bool* isKey = t.isKey.data();
    switch (to) {
        case F::X1R5G5B5:
            Loop<Src8, Dst16>(r, [rgb](std::uint32_t v) { return To555(rgb[v]); });
            break;
        case F::A1R5G5B5:
            Loop<Src8, Dst16>(r, [rgb, isKey](std::uint32_t v) {
                return isKey[v] ? To555(rgb[v]) : To555(rgb[v]) | 0x8000;
            });
            break;
        case F::R5G6B5:
            Loop<Src8, Dst16>(r, [rgb](std::uint32_t v) { return To565(rgb[v]); });
            break;
        case F::R8G8B8:
            Loop<Src8, Dst24>(r, [rgb](std::uint32_t v) { return rgb[v]; });
            break;
        case F::X8R8G8B8:
            Loop<Src8, Dst24Of32>(r, [rgb](std::uint32_t v) { return rgb[v]; });
            break;
        default:  // A8R8G8B8
            Loop<Src8, Dst32>(r, [rgb, isKey](std::uint32_t v) {
                return isKey[v] ? rgb[v] : 0xFF000000u | rgb[v];
            });
            break;
    }
}

// Indexed4 and Indexed1 sources: no key, colours from the first 16 or 2 palette entries.
template <class Src>
void FromPacked(F to, const Region& r, int entries, const Palette& palette) {
    // The table is built before the target is known, so a palette with too few entries reports
    // them even for Indexed8, which does not use the colours.
    const ColourTable t(palette, entries, false, 0);
    const std::uint32_t* rgb = t.rgb.data();
    switch (to) {
        case F::Indexed8:
            // Indices pass through unchanged, without a colour lookup, so the result shows the
            // same colours only if its palette matches the source's first entries.
            Loop<Src, Dst8>(r, [](std::uint32_t v) { return v; });
            break;
        case F::X1R5G5B5:
            Loop<Src, Dst16>(r, [rgb](std::uint32_t v) { return To555(rgb[v]); });
            break;
        case F::R5G6B5:
            Loop<Src, Dst16>(r, [rgb](std::uint32_t v) { return To565(rgb[v]); });
            break;
        case F::R8G8B8:
            Loop<Src, Dst24>(r, [rgb](std::uint32_t v) { return rgb[v]; });
            break;
        default:  // X8R8G8B8
            // The fourth byte is set to 0xFF although X8R8G8B8 does not use it, so the word also
            // reads as an opaque ARGB value.
            Loop<Src, Dst32>(r, [rgb](std::uint32_t v) { return 0xFF000000u | rgb[v]; });
            break;
    }
}

void FromA1R5G5B5(F to, const Region& r, bool keyOn, std::uint32_t key) {
    const std::uint32_t k = To555(key);
    switch (to) {
        case F::A1R5G5B5:
            // In these Run calls the first lambda is the conversion without a key and the second
            // the one with it. The mask drops the alpha bit, so the key matches opaque and
            // transparent pixels alike. With the key on, every other pixel becomes opaque, for
            // example 0x1234 becomes 0x9234; with it off, the source alpha bit is copied.
            Run<Src16, Dst16>(
                r, keyOn, [](std::uint32_t v) { return v; },
                [k](std::uint32_t v) { return (v & 0x7FFF) == k ? 0u : v | 0x8000; });
            break;
        case F::X1R5G5B5:
            // Bit 15 of the source is carried along for pixels other than the key, as X1R5G5B5
            // gives it no meaning.
            Run<Src16, Dst16>(
                r, keyOn, [](std::uint32_t v) { return v; },
                [k](std::uint32_t v) { return (v & 0x7FFF) == k ? 0u : v; });
            break;
        default:  // R5G6B5: transparent pixels become black
            Run<Src16, Dst16>(
                r, keyOn, [](std::uint32_t v) { return (v & 0x8000) ? Word555To565(v) : 0u; },
                [k](std::uint32_t v) {
                    // The conditional operator binds more loosely than ||, so either a key match
                    // or a cleared alpha bit gives 0.
                    return (v & 0x7FFF) == k || !(v & 0x8000) ? 0u : Word555To565(v);
                });
            break;
    }
}

void FromX1R5G5B5(F to, const Region& r, bool keyOn, std::uint32_t key) {
    const std::uint32_t k = To555(key);
    switch (to) {
        case F::R5G6B5:
            // The key has no effect for this target, nor for R8G8B8 below.
            Loop<Src16, Dst16>(r, [](std::uint32_t v) { return Word555To565(v); });
            break;
        case F::A4R4G4B4: {
            const auto colour = [](std::uint32_t v) {
                // Each 5-bit channel loses its lowest bit and moves to its 4-bit place. With 20 in
                // all three channels, 0x5294 gives 0x0A00, 0x00A0 and 0x000A, together 0x0AAA.
                return ((v >> 3) & 0x0F00) | ((v >> 2) & 0x00F0) | ((v >> 1) & 0x000F);
            };
            Run<Src16, Dst16>(
                r, keyOn, [colour](std::uint32_t v) { return 0xF000 | colour(v); },
                [k, colour](std::uint32_t v) {
                    // Key pixels keep their colour under alpha 0 here, whereas the keyed 32-bit
                    // targets below clear the whole pixel.
                    return (v & 0x7FFF) == k ? colour(v) : 0xF000 | colour(v);
                });
            break;
        }
        case F::R8G8B8:
            Loop<Src16, Dst24>(r, [](std::uint32_t v) { return From555(v); });
            break;
        case F::X8R8G8B8:
            // The two cases write through different destination types, which a single Run call
            // with its one destination type cannot express, hence the explicit branch.
            if (keyOn) {
                Loop<Src16, Dst32>(r, [k](std::uint32_t v) {
                    return (v & 0x7FFF) == k ? 0u : 0xFF000000u | From555(v);
                });
            } else {
                Loop<Src16, Dst24Of32>(r, [](std::uint32_t v) { return From555(v); });
            }
            break;
        case F::A8R8G8B8:
            Run<Src16, Dst32>(
                r, keyOn, [](std::uint32_t v) { return 0xFF000000u | From555(v); },
                [k](std::uint32_t v) { return (v & 0x7FFF) == k ? 0u : 0xFF000000u | From555(v); });
            break;
        case F::A1R5G5B5:
            // Bit 15 has no meaning in the source, so both results set it explicitly: 0x1234
            // becomes 0x9234, or stays 0x1234 if it is the key. A key pixel whose unused bit was
            // set has it cleared.
            Run<Src16, Dst16>(
                r, keyOn, [](std::uint32_t v) { return v | 0x8000; },
                [k](std::uint32_t v) { return (v & 0x7FFF) == k ? v & 0x7FFF : v | 0x8000; });
            break;
        default:  // X1R5G5B5, reached with the key on
            Run<Src16, Dst16>(
                r, keyOn, [](std::uint32_t v) { return v; },
                [k](std::uint32_t v) { return (v & 0x7FFF) == k ? 0u : v; });
            break;
    }
}

void FromR5G6B5(F to, const Region& r, bool keyOn, std::uint32_t key) {
    // The key is reduced to the source's own layout, and since all 16 bits of the word carry
    // colour, it is compared without a mask. The A1R5G5B5 target turns key pixels into 0, so their
    // colour is lost along with their alpha.
    const std::uint32_t k = To565(key);
    if (to == F::X1R5G5B5) {
        Loop<Src16, Dst16>(r, [](std::uint32_t v) { return Word565To555(v); });
        return;
    }
    Run<Src16, Dst16>(  // A1R5G5B5
        r, keyOn, [](std::uint32_t v) { return Word565To555(v) | 0x8000; },
        [k](std::uint32_t v) { return v == k ? 0u : Word565To555(v) | 0x8000; });
}

// R8G8B8, X8R8G8B8 and A8R8G8B8 sources share the colour reductions; the key is compared with
// the low 24 bits.
template <class Src>
void FromTrueColour(F from, F to, const Region& r, bool keyOn, std::uint32_t key) {
    // The key's top byte is ignored, so 0xFFFF00FF and 0x00FF00FF are the same key. Unlike with
    // 16-bit sources, all 24 colour bits must match: a pixel 0xFF00FE is not hit by the key
    // 0xFF00FF.
    const std::uint32_t k = key & 0x00FFFFFF;
    switch (to) {
        case F::R5G6B5:
            Loop<Src, Dst16>(r, [](std::uint32_t v) { return To565(v); });
            break;
        case F::X1R5G5B5:
            Loop<Src, Dst16>(r, [](std::uint32_t v) { return To555(v); });
            break;
        case F::A1R5G5B5:
            // The key is compared with the full source pixel before the reduction, so a
            // neighbouring colour that ends up as the same 15-bit value still becomes opaque.
            Run<Src, Dst16>(
                r, keyOn, [](std::uint32_t v) { return To555(v) | 0x8000; },
                [k](std::uint32_t v) {
                    return (v & 0x00FFFFFF) == k ? To555(v) : To555(v) | 0x8000;
                });
            break;
        case F::R8G8B8:
            Loop<Src, Dst24>(r, [](std::uint32_t v) { return v; });
            break;
        case F::X8R8G8B8:
            // The top byte ends up as 0xFF whatever the source word held there, and the key is not
            // consulted.
            Loop<Src, Dst32>(r, [](std::uint32_t v) { return 0xFF000000u | v; });
            break;
        case F::A8R8G8B8:
            // The source format matters because both 32-bit formats arrive through the same Src.
            // From A8R8G8B8, 0x80112233 stays as it is; from X8R8G8B8 it becomes 0xFF112233. If
            // 0x112233 is the key, both give 0x00112233.
            if (from == F::A8R8G8B8) {  // reached with the key on: source alpha kept
                Run<Src, Dst32>(
                    r, keyOn, [](std::uint32_t v) { return v; },
                    [k](std::uint32_t v) { return (v & 0x00FFFFFF) == k ? v & 0x00FFFFFF : v; });
            } else {
                Run<Src, Dst32>(
                    r, keyOn, [](std::uint32_t v) { return 0xFF000000u | v; },
                    [k](std::uint32_t v) {
                        return (v & 0x00FFFFFF) == k ? v & 0x00FFFFFF : 0xFF000000u | v;
                    });
            }
            break;
        case F::Alpha8:
            // Only A8R8G8B8 has a meaningful top byte: 0x80112233 yields 0x80. The other sources
            // count as fully opaque, 255, except for key pixels, which yield 0 in both cases.
            if (from == F::A8R8G8B8) {
                Run<Src, Dst8>(
                    r, keyOn, [](std::uint32_t v) { return v >> 24; },
                    [k](std::uint32_t v) { return (v & 0x00FFFFFF) == k ? 0u : v >> 24; });
            } else {
                Run<Src, Dst8>(
                    r, keyOn, [](std::uint32_t) { return 255u; },
                    [k](std::uint32_t v) { return (v & 0x00FFFFFF) == k ? 0u : 255u; });
            }
            break;
        default:                        // A4R4G4B4
            if (from == F::A8R8G8B8) {  // the source alpha, no key
                // The shift brings the upper four alpha bits from 28-31 down to 12-15, so an alpha
                // of 0x80 contributes 0x8000 and the lower four bits are dropped.
                Loop<Src, Dst16>(r,
                                 [](std::uint32_t v) { return ((v >> 16) & 0xF000) | To444(v); });
            } else {
                Run<Src, Dst16>(
                    r, keyOn, [](std::uint32_t v) { return 0xF000 | To444(v); },
                    [k](std::uint32_t v) {
                        return (v & 0x00FFFFFF) == k ? To444(v) : 0xF000 | To444(v);
                    });
            }
            break;
    }
}

// Neither key nor palette is passed in, as the source holds no colour to compare or look up.
void FromAlpha8(F to, const Region& r) {
    switch (to) {
        case F::A8R8G8B8:
            // The colour is always white, with the source byte as alpha: 0x40 becomes 0x40FFFFFF.
            Loop<Src8, Dst32>(r, [](std::uint32_t v) { return (v << 24) | 0x00FFFFFFu; });
            break;
        case F::Alpha8:
            Loop<Src8, Dst8>(r, [](std::uint32_t v) { return v; });
            break;
        case F::X1R5G5B5:
            // A 16-bit target without alpha keeps only zero or non-zero: an alpha of 1 gives full
            // white just as 255 does, and 0 gives black.
            Loop<Src8, Dst16>(r, [](std::uint32_t v) { return v != 0 ? 0x7FFFu : 0u; });
            break;
        default:  // R5G6B5
            // Non-zero alpha sets all red and blue bits and no green ones, so the result differs
            // from the white of the X1R5G5B5 case.
            Loop<Src8, Dst16>(r, [](std::uint32_t v) { return v != 0 ? 0xF81Fu : 0u; });
            break;
    }
}

}  // namespace

bool Exists(ImageFormat from, ImageFormat to) {
    return IsPair(Pair(from, to));
}

bool Convert(ImageFormat from, ImageFormat to, const Region& region, bool keyOn, std::uint32_t key,
             const Palette& sourcePalette) {
    // An unlisted pair is refused before any pixel is written. The check must precede the
    // dispatch, because the default branches rely on seeing only listed pairs.
    if (!Exists(from, to)) {
        return false;
    }
    switch (from) {
        case F::Indexed8:
            FromIndexed8(to, region, keyOn, key, sourcePalette);
            break;
        case F::Indexed4:
            // The entry count matches the range of the packed values: 4 bits address 16 colours,
            // and the single bit of Indexed1 below addresses 2.
            FromPacked<Src4>(to, region, 16, sourcePalette);
            break;
        case F::Indexed1:
            FromPacked<Src1>(to, region, 2, sourcePalette);
            break;
        case F::A1R5G5B5:
            FromA1R5G5B5(to, region, keyOn, key);
            break;
        case F::X1R5G5B5:
            FromX1R5G5B5(to, region, keyOn, key);
            break;
        case F::R5G6B5:
            FromR5G6B5(to, region, keyOn, key);
            break;
        case F::R8G8B8:
            // The source format is passed on besides the Src type because Src32 serves both
            // X8R8G8B8 and A8R8G8B8, and only the format tells whether the top byte is alpha.
            FromTrueColour<Src24>(from, to, region, keyOn, key);
            break;
        case F::X8R8G8B8:
        case F::A8R8G8B8:
            FromTrueColour<Src32>(from, to, region, keyOn, key);
            break;
        default:  // Alpha8
            FromAlpha8(to, region);
            break;
    }
    return true;
}

}  // namespace Tamb::Graphic::Conversions
