// Drawing views: the area copy family, pixel-exact against expected buffers, and the rule that
// no copy writes outside its target whatever geometry it gets.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/views/ColourMath.h"
#include "graphics/views/ContextDescriptor.h"

namespace {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::ImageFormat;
namespace Colour = Tamb::Graphic::Colour;

// Checks copies between drawing views by building small sources and targets, running one operation
// and comparing the target pixel by pixel with a value worked out in the test. Expected values
// come from simple per-pixel rules or hand-computed constants, so they don't depend on the copy
// code under test. A copy may convert the view it is called on, so tests that need the source
// afterwards keep it const and copy from a temporary clone. The closing tests drop exact pixels
// and ask that bytes around the target stay intact and that extreme rotation arguments return.
ContextDescriptor MakeView(int w, int h, ImageFormat format) {
    ContextDescriptor view;
    EXPECT_TRUE(view.CreateData(w, h, format));
    return view;
}

// A source whose raw pixel at (x, y) is a distinct non-zero value.
ContextDescriptor Numbered(int w, int h, ImageFormat format) {
    ContextDescriptor view = MakeView(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Numbering starts at 1 because zero stands for an untouched pixel in the checks. In a
            // view 6 wide, pixel (2, 1) holds 0x0101 * 9 = 0x0909. The values fit in 16 bits up to
            // 255 pixels, so a larger 16-bit grid would lose its distinct numbers.
            view.PutDirectPixel(x, y, static_cast<std::uint32_t>(0x0101 * (1 + y * w + x)));
        }
    }
    return view;
}

TEST(AreaCopyTest, CopyAreaConvertsSourceToTargetFormat) {
    ContextDescriptor source = MakeView(2, 2, ImageFormat::R5G6B5);
    // 0xF800 is 31 << 11, full red in the 5-6-5 layout, so the conversion has a channel to move as
    // well as widen.
    source.PutDirectPixel(1, 1, 0xF800);
    ContextDescriptor target = MakeView(4, 4, ImageFormat::X8R8G8B8);
    // The copied rectangle starts at (0, 0) and lands at (1, 1), which puts source pixel (1, 1) on
    // target pixel (2, 2).
    source.CopyArea(0, 0, 2, 2, 1, 1, &target);
    // The conversion happens in the source itself and outlasts the call: the view that began as
    // R5G6B5 now reports the target's format.
    EXPECT_EQ(source.Format(), ImageFormat::X8R8G8B8);
    EXPECT_EQ(static_cast<int>(source.Format()), 6);
    // The mask leaves the fourth byte out of the comparison. Five-bit red 31 has to widen to the
    // full 255, not to 31 * 8 = 248.
    EXPECT_EQ(target.GetPixel(2, 2) & 0xFFFFFF, 0xFF0000u);
}

TEST(AreaCopyTest, CopyAreaClipsAgainstBothViews) {
    struct Case {
        int x, y, w, h, dx, dy;
    };
    // A start outside the source must shift the landing point too, not slide the picture. For the
    // case starting at (-3, -1), source pixel (0, 0) belongs on target pixel (3, 1), and the
    // columns and rows before it stay empty.
    const Case cases[] = {
        {0, 0, 6, 4, -2, 1},                         // partly left of the target
        {0, 0, 6, 4, 5, -3},                         // partly above and right
        {-3, -1, 6, 4, 0, 0},                        // partly outside the source
        {2, 1, 100, 100, 1, 1}, {0, 0, 6, 4, 8, 0},  // entirely right of the target
    };
    const ContextDescriptor source = Numbered(6, 4, ImageFormat::R5G6B5);
    for (const Case& c : cases) {
        ContextDescriptor from(source);
        ContextDescriptor target = MakeView(8, 5, ImageFormat::R5G6B5);
        // The clip corners are inclusive: columns 1 to 6 and rows 0 to 4 are open, so columns 0
        // and 7 of the 8-wide target must stay zero even where the copy covers them.
        target.SetClip(1, 0, 6, 4);
        from.CopyArea(c.x, c.y, c.w, c.h, c.dx, c.dy, &target);
        for (int ty = 0; ty < 5; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                // Works backwards from the target pixel to the source pixel that should have
                // landed there. With dx = -2 and x = 0, target column 1 comes from source column 1
                // + 2 + 0 = 3.
                const int sx = tx - c.dx + c.x;
                const int sy = ty - c.dy + c.y;
                const bool inRect = sx >= c.x && sx < c.x + c.w && sy >= c.y && sy < c.y + c.h;
                const bool inSource = sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
                // The rows need no test here, since the clip spans all five rows of the target.
                const bool inClip = tx >= 1 && tx <= 6;
                // All three limits must hold at once; elsewhere the target keeps the zero it had
                // when it was created.
                const std::uint32_t expected =
                    inRect && inSource && inClip ? source.GetDirectPixel(sx, sy) : 0;
                EXPECT_EQ(target.GetDirectPixel(tx, ty), expected)
                    << c.x << "," << c.y << " -> " << c.dx << "," << c.dy << " at " << tx << ","
                    << ty;
            }
        }
    }
}

TEST(AreaCopyTest, WholeRowsOfEqualViews) {
    const ContextDescriptor source = Numbered(7, 5, ImageFormat::R5G6B5);
    ContextDescriptor target = MakeView(7, 5, ImageFormat::R5G6B5);
    // Ten rows are asked for, but the source has four left from row 1 and the target has three
    // left from row 2, so the smaller count decides. The full width of two equal views also lets a
    // copy treat the rows as one block, which must not disturb this limit.
    ContextDescriptor(source).CopyArea(0, 1, 7, 10, 0, 2, &target);  // rows 1-3 onto 2-4
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(target.GetDirectPixel(x, y), y >= 2 ? source.GetDirectPixel(x, y - 1) : 0u);
        }
    }
}

TEST(AreaCopyTest, CopyWithinOneViewHandlesOverlap) {
    ContextDescriptor view = Numbered(4, 6, ImageFormat::X8R8G8B8);
    // The snapshot has to be taken before the copy, because the view is both source and target and
    // its old pixels are gone afterwards.
    const ContextDescriptor before(view);
    // Without a target argument the view copies onto itself. Row 0 goes to row 2, which is itself
    // still to be copied to row 4, so working plainly from the top down would spread row 0 into
    // row 4. The width is cut from 4 to 3 by the right edge.
    view.CopyArea(0, 0, 4, 4, 1, 2);
    for (int y = 2; y < 6; ++y) {
        for (int x = 1; x < 4; ++x) {
            EXPECT_EQ(view.GetDirectPixel(x, y), before.GetDirectPixel(x - 1, y - 2));
        }
    }
}

TEST(AreaCopyTest, KeyedCopySkipsKeyPixels) {
    for (ImageFormat format :
         {ImageFormat::R5G6B5, ImageFormat::X1R5G5B5, ImageFormat::R8G8B8, ImageFormat::X8R8G8B8}) {
        ContextDescriptor source = MakeView(3, 1, format);
        // The colours use just 0 and 255 per channel, which survive the trip through 5 or 6 bits
        // unchanged. That lets one set of expected values serve all four formats.
        source.PutPixel(0, 0, 0xFF00FF);
        source.PutPixel(1, 0, 0x00FF00);
        source.PutPixel(2, 0, 0xFF00FF);
        ContextDescriptor target = MakeView(3, 1, format);
        // A blue background differs both from the key and from zero, so a skipped pixel can be
        // told apart from a copied key and from a cleared one.
        target.FillRect(0, 0, 3, 1, 0x0000FF);
        source.CopyAreaKeyed(0, 0, 3, 1, 0, 0, 0xFF00FF, &target);
        EXPECT_EQ(target.GetPixel(0, 0) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(target.GetPixel(1, 0) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(target.GetPixel(2, 0) & 0xFFFFFF, 0x0000FFu);
    }
}

// Sprites of runs of key pixels and colours (whole blocks of either, mixed blocks, ragged row
// ends) copied at every width from 1 to 40 and from clipped starts, against the pixel rule.
TEST(AreaCopyTest, KeyedCopyOfRunsAtEveryWidthAndOffset) {
    // The fixed seed makes a failure repeatable with the same standard library; the sequence of
    // the distribution may differ between libraries.
    std::mt19937 random(7);
    for (ImageFormat format : {ImageFormat::R5G6B5, ImageFormat::X8R8G8B8}) {
        const int w = 40, h = 6;
        ContextDescriptor source = MakeView(w, h, format);
        // The background is three columns wider than the source. A full-width copy landing at x =
        // 2 covers columns 2 to 41, so columns 0, 1 and 42 remain as margins that reveal a block
        // written too far.
        ContextDescriptor background = MakeView(w + 3, h, format);
        // The sprite is written as raw pixels, so the key is needed in native form: 0xFF00FF
        // becomes 0xF81F in R5G6B5.
        const std::uint32_t key = source.NativeColour(0xFF00FF);
        for (int y = 0; y < h; ++y) {
            int x = 0;
            // Even rows open with a run of key pixels and odd rows with colours, so both kinds
            // meet the left edge of the copy.
            bool hole = y % 2 == 0;
            while (x < w) {
                const int run = std::uniform_int_distribution<int>(1, 12)(random);
                for (int i = 0; i < run && x < w; ++i, ++x) {
                    // A random colour may happen to equal the 16-bit key. That does no harm,
                    // because the expected value is decided by comparing the stored pixel with the
                    // key, not by which run it came from.
                    source.PutDirectPixel(x, y, hole ? key : (random() & 0xFFFF) | 1);
                }
                hole = !hole;
            }
            for (int x2 = 0; x2 < w + 3; ++x2) {
                background.PutDirectPixel(x2, y, static_cast<std::uint32_t>(random()));
            }
        }
        for (int cw = 1; cw <= w; ++cw) {
            for (int sx : {0, 1, 3}) {
                // Each copy starts from an unchanged background; reusing the target would let
                // pixels of an earlier, wider copy hide a missing one.
                ContextDescriptor target(background);
                ContextDescriptor(source).CopyAreaKeyed(sx, 0, cw, h, 2, 0, 0xFF00FF, &target);
                // The source's right edge is the one limit that applies: from column 3 a width of
                // 40 shrinks to 37. The target has 41 columns from x = 2 on, so it cuts nothing.
                const int copied = std::min(cw, w - sx);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w + 3; ++x) {
                        const bool inside = x >= 2 && x < 2 + copied;
                        const std::uint32_t sv = inside ? source.GetDirectPixel(sx + x - 2, y) : 0;
                        const std::uint32_t expected =
                            inside && sv != key ? sv : background.GetDirectPixel(x, y);
                        // The assertion stops at the first mismatch, which keeps one broken block
                        // from printing thousands of lines: each format compares 40 * 3 * 6 * 43 =
                        // 30960 pixels.
                        ASSERT_EQ(target.GetDirectPixel(x, y), expected)
                            << static_cast<int>(format) << " width " << cw << " from " << sx
                            << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(AreaCopyTest, AlphaCopyEdgesAndArithmetic) {
    const ContextDescriptor source = Numbered(5, 3, ImageFormat::R5G6B5);
    ContextDescriptor background = MakeView(5, 3, ImageFormat::R5G6B5);
    // Mid grey becomes 16, 32 and 16 in the native 5-6-5 channels, so blending has something to
    // mix with in each of them.
    background.FillRect(0, 0, 5, 3, 0x808080);

    ContextDescriptor none(background);
    ContextDescriptor(source).CopyAreaAlpha(0, 0, 5, 3, 0, 0, 0, &none);
    ContextDescriptor full(background);
    // Full alpha is held against a plain copy made on the same background, so the two operations
    // must agree bit for bit.
    ContextDescriptor(source).CopyAreaAlpha(0, 0, 5, 3, 0, 0, 255, &full);
    ContextDescriptor plain(background);
    ContextDescriptor(source).CopyArea(0, 0, 5, 3, 0, 0, &plain);
    ContextDescriptor half(background);
    ContextDescriptor(source).CopyAreaAlpha(0, 0, 5, 3, 0, 0, 100, &half);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(none.GetDirectPixel(x, y), background.GetDirectPixel(x, y));
            EXPECT_EQ(full.GetDirectPixel(x, y), plain.GetDirectPixel(x, y));
            // Per channel in the native width: (a x s + (255 - a) x t) / 255.
            const std::uint32_t s = source.GetDirectPixel(x, y);
            const std::uint32_t t = background.GetDirectPixel(x, y);
            // The weights add up to 255 and the division rounds down. Pixel (0, 0) mixes source
            // channels 0, 8, 1 with 16, 32, 16: 2480 / 255 = 9, 5760 / 255 = 22 and 2580 / 255 =
            // 10, giving 0x4ACA. Blending in eight bits and reducing afterwards could round
            // differently.
            const auto mix = [](std::uint32_t a, std::uint32_t b) {
                return (100 * a + 155 * b) / 255;
            };
            const std::uint32_t expected = (mix(s >> 11, t >> 11) << 11) |
                                           (mix((s >> 5) & 63, (t >> 5) & 63) << 5) |
                                           mix(s & 31, t & 31);
            EXPECT_EQ(half.GetDirectPixel(x, y), expected);
        }
    }
}

// Rows wide enough for the vector paths, with a ragged end, against the per-channel rule.
TEST(AreaCopyTest, WideRowsMatchThePixelRules) {
    std::mt19937 random(99);
    for (ImageFormat format : {ImageFormat::R5G6B5, ImageFormat::X1R5G5B5, ImageFormat::X8R8G8B8}) {
        // 37 leaves a remainder when divided by 4, 8 or 16, so a row handled in blocks of such a
        // size must also finish its last pixels one by one.
        const int w = 37, h = 3;
        ContextDescriptor source = MakeView(w, h, format);
        ContextDescriptor background = MakeView(w, h, format);
        // Filling raw bytes over pitch times height also sets the bits that carry no colour, such
        // as bit 15 of X1R5G5B5 and the fourth byte of X8R8G8B8, so the rules for those bits are
        // exercised too.
        for (int i = 0; i < source.Pitch() * h; ++i) {
            source.Data()[i] = static_cast<std::uint8_t>(random());
            background.Data()[i] = static_cast<std::uint8_t>(random());
        }
        const bool words = format != ImageFormat::X8R8G8B8;
        const int greenBits = format == ImageFormat::R5G6B5 ? 6 : 5;
        // 1 and 254 lie next to the two ends, where a shortcut for no change or a plain copy must
        // not yet apply.
        for (int alpha : {1, 100, 254}) {
            ContextDescriptor target(background);
            ContextDescriptor(source).CopyAreaAlpha(0, 0, w, h, 0, 0, alpha, &target);
            const auto a = static_cast<std::uint32_t>(alpha);
            const auto mix = [a](std::uint32_t x, std::uint32_t y) {
                return (a * x + (255 - a) * y) / 255;
            };
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t sv = source.GetDirectPixel(x, y);
                    const std::uint32_t tv = background.GetDirectPixel(x, y);
                    std::uint32_t expected = 0;
                    if (words) {
                        // Red sits above five blue bits and the green bits: shift 11 for R5G6B5,
                        // 10 for X1R5G5B5. Just three fields are packed, so bit 15 of a blended
                        // X1R5G5B5 pixel is expected to be clear whatever the inputs held there.
                        const int rs = 5 + greenBits;
                        const std::uint32_t gm = (1u << greenBits) - 1;
                        expected = (mix((sv >> rs) & 31, (tv >> rs) & 31) << rs) |
                                   (mix((sv >> 5) & gm, (tv >> 5) & gm) << 5) |
                                   mix(sv & 31, tv & 31);
                    } else {
                        // The fourth byte comes from the target unblended; the loop then mixes the
                        // three colour bytes at shifts 0, 8 and 16.
                        expected = tv & 0xFF000000u;
                        for (int shift = 0; shift < 24; shift += 8) {
                            expected |= mix((sv >> shift) & 0xFF, (tv >> shift) & 0xFF) << shift;
                        }
                    }
                    ASSERT_EQ(target.GetDirectPixel(x, y), expected)
                        << static_cast<int>(format) << " alpha " << alpha << " at " << x;
                }
            }
        }
        ContextDescriptor keyed(background);
        // The key is taken from the random data, since a fixed colour would hardly ever turn up
        // among so few random pixels.
        const std::uint32_t key = source.GetPixel(9, 1);
        ContextDescriptor(source).CopyAreaKeyed(0, 0, w, h, 0, 0, key, &keyed);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t sv = source.GetDirectPixel(x, y);
                // The key test is on the whole raw pixel. A pixel with the key's colour but
                // different unused bits doesn't match and is copied.
                const bool hole = sv == source.NativeColour(key);
                ASSERT_EQ(keyed.GetDirectPixel(x, y), hole ? background.GetDirectPixel(x, y) : sv);
            }
        }
    }
}

TEST(AreaCopyTest, AlphaCopyKeepsFourthByteOn32Bits) {
    ContextDescriptor source = MakeView(1, 1, ImageFormat::X8R8G8B8);
    source.PutDirectPixel(0, 0, 0x00FF0000);
    ContextDescriptor target = MakeView(1, 1, ImageFormat::X8R8G8B8);
    target.PutDirectPixel(0, 0, 0x7F0000FF);
    // Alpha 51 is exactly a fifth of 255. Red becomes 255 / 5 = 51 (0x33), blue 255 * 4 / 5 = 204
    // (0xCC), and 0x7F is the target's own fourth byte, not the source's zero.
    source.CopyAreaAlpha(0, 0, 1, 1, 0, 0, 51, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0x7F3300CCu);
}

TEST(AreaCopyTest, KeyedAlphaUsesFiveBitWeightOn32Bits) {
    ContextDescriptor source = MakeView(2, 1, ImageFormat::X8R8G8B8);
    source.PutDirectPixel(0, 0, 0x00FF00FF);  // key
    source.PutDirectPixel(1, 0, 0x00FFFFFF);
    ContextDescriptor target = MakeView(2, 1, ImageFormat::X8R8G8B8);
    // Alpha 128 over black separates the two blend rules: dividing by 255 would give 128 per
    // channel, while the coarser weight used here gives 127. Callers can't expect the keyed and
    // unkeyed alpha copies to match exactly.
    source.CopyAreaAlphaKeyed(0, 0, 2, 1, 0, 0, 128, 0xFF00FF, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
    // weight (128 + 4) >> 3 = 16: (16 x 255) >> 5 = 127 per colour byte.
    EXPECT_EQ(target.GetDirectPixel(1, 0), 0x007F7F7Fu);
}

TEST(AreaCopyTest, AdditiveCopySaturates) {
    ContextDescriptor source = MakeView(1, 1, ImageFormat::X8R8G8B8);
    source.PutPixel(0, 0, 0x00C86432);  // (200, 100, 50)
    ContextDescriptor target = MakeView(1, 1, ImageFormat::X8R8G8B8);
    target.PutPixel(0, 0, 0x0064C8FA);  // (100, 200, 250)
    // Each channel adds up to 300: 200 + 100, 100 + 200 and 50 + 250. Without a limit at 255 the
    // sums would wrap to 44 or carry into the neighbouring channel.
    source.CopyAreaAdd(0, 0, 1, 1, 0, 0, &target);
    EXPECT_EQ(target.GetPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);

    ContextDescriptor small = MakeView(1, 1, ImageFormat::X8R8G8B8);
    small.PutPixel(0, 0, 0x00102030);
    ContextDescriptor onto = MakeView(1, 1, ImageFormat::X8R8G8B8);
    onto.PutPixel(0, 0, 0x00010203);
    // These sums stay below 255 and must come out exact: 0x10 + 0x01, 0x20 + 0x02 and 0x30 + 0x03.
    small.CopyAreaAdd(0, 0, 1, 1, 0, 0, &onto);
    EXPECT_EQ(onto.GetPixel(0, 0) & 0xFFFFFF, 0x112233u);
}

TEST(AreaCopyTest, ModulatedCopiesMatchTheGeneralRule) {
    // The 15/16-bit tinted paths use tables; they must equal NativeColour(Modulate(ARGB)).
    const std::uint32_t colours[] = {0xFF808080, 0x80FF0000, 0xFF00FF7F, 0xFFFFFFFE, 0};
    for (ImageFormat format : {ImageFormat::R5G6B5, ImageFormat::X1R5G5B5, ImageFormat::X8R8G8B8}) {
        const ContextDescriptor source = Numbered(16, 8, format);
        for (std::uint32_t colour : colours) {
            ContextDescriptor target = MakeView(16, 8, format);
            ContextDescriptor(source).CopyAreaModulated(0, 0, 16, 8, 0, 0, colour, &target);
            ContextDescriptor keyed = MakeView(16, 8, format);
            // The raw value at (3, 0) is 0x0404 and occurs once in the numbered source, so exactly
            // one pixel should be left out of the keyed copy.
            const std::uint32_t key = source.GetPixel(3, 0);
            ContextDescriptor(source).CopyAreaKeyedModulated(0, 0, 16, 8, 0, 0, key, colour,
                                                             &keyed);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const std::uint32_t expected =
                        target.NativeColour(Colour::Modulate(source.GetArgb(x, y), colour));
                    EXPECT_EQ(target.GetDirectPixel(x, y), expected)
                        << static_cast<int>(format) << " " << std::hex << colour;
                    const bool isKey = x == 3 && y == 0;
                    // The key is compared with the source pixel before tinting. The skipped pixel
                    // keeps the fresh target's zero, and the others must equal the unkeyed result.
                    EXPECT_EQ(keyed.GetDirectPixel(x, y), isKey ? 0u : expected);
                }
            }
        }
    }
}

TEST(AreaCopyTest, MaskedCopies) {
    ContextDescriptor source = MakeView(3, 1, ImageFormat::X8R8G8B8);
    source.FillRect(0, 0, 3, 1, 0x00FFFFFF);
    ContextDescriptor mask = MakeView(3, 1, ImageFormat::Alpha8);
    mask.PutDirectPixel(0, 0, 0);
    mask.PutDirectPixel(1, 0, 255);
    mask.PutDirectPixel(2, 0, 102);
    ContextDescriptor target = MakeView(3, 1, ImageFormat::X8R8G8B8);
    // The overall alpha of 255 leaves the mask as the sole weight: 0 draws nothing, 255 copies in
    // full, and 102 over black gives 255 * 102 / 255 = 102, or 0x66.
    source.CopyAreaMasked(0, 0, 3, 1, 0, 0, 255, &mask, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
    EXPECT_EQ(target.GetDirectPixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(target.GetDirectPixel(2, 0), 0x00666666u);

    // A mask of another size draws nothing.
    ContextDescriptor wrong = MakeView(2, 1, ImageFormat::Alpha8);
    ContextDescriptor untouched = MakeView(3, 1, ImageFormat::X8R8G8B8);
    source.CopyAreaMasked(0, 0, 3, 1, 0, 0, 255, &wrong, &untouched);
    EXPECT_EQ(untouched.GetDirectPixel(1, 0), 0u);
}

TEST(AreaCopyTest, MirroredAndFlipped) {
    const ContextDescriptor source = Numbered(4, 3, ImageFormat::R5G6B5);
    ContextDescriptor mirrored = MakeView(4, 3, ImageFormat::R5G6B5);
    ContextDescriptor(source).CopyAreaMirrored(0, 0, 4, 3, 0, 0, &mirrored);
    ContextDescriptor flipped = MakeView(4, 3, ImageFormat::R5G6B5);
    ContextDescriptor(source).CopyAreaFlipped(0, 0, 4, 3, 0, 0, &flipped);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Mirroring reverses columns within the copied rectangle, x taking 3 - x, while
            // flipping reverses the rows, y taking 2 - y.
            EXPECT_EQ(mirrored.GetDirectPixel(x, y), source.GetDirectPixel(3 - x, y));
            EXPECT_EQ(flipped.GetDirectPixel(x, y), source.GetDirectPixel(x, 2 - y));
        }
    }
    ContextDescriptor self(source);
    // Mirroring a view onto itself needs the old pixels kept aside: once column 0 has received
    // column 3, its own value is still wanted at column 3. Checking both ends catches a row that
    // was overwritten too early.
    self.CopyAreaMirrored(0, 0, 4, 3, 0, 0);
    EXPECT_EQ(self.GetDirectPixel(0, 0), source.GetDirectPixel(3, 0));
    EXPECT_EQ(self.GetDirectPixel(3, 0), source.GetDirectPixel(0, 0));
}

TEST(AreaCopyTest, FillMaskedAndAlphaFill) {
    ContextDescriptor mask = MakeView(2, 1, ImageFormat::Alpha8);
    mask.PutDirectPixel(0, 0, 255);
    mask.PutDirectPixel(1, 0, 51);
    ContextDescriptor target = MakeView(2, 1, ImageFormat::X8R8G8B8);
    target.FillRect(0, 0, 2, 1, 0x000000FF);
    // The call is made on the mask, and the colour goes to the target. Mask value 51 is a fifth of
    // 255, so red over blue gives 0x33 red and 0xCC blue.
    mask.FillMasked(0, 0, 2, 1, 0, 0, 0x00FF0000, &target);
    EXPECT_EQ(target.GetPixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(target.GetPixel(1, 0), 0x003300CCu);

    ContextDescriptor page = MakeView(4, 2, ImageFormat::R5G6B5);
    page.SetClip(1, 0, 2, 1);
    // The rectangle reaches past all four edges, so the inclusive clip from (1, 0) to (2, 1) alone
    // decides what is painted. Alpha 255 has to give pure white, 0xFFFF.
    page.AlphaFill(-5, -5, 50, 50, 0xFFFFFF, 255);
    EXPECT_EQ(page.GetDirectPixel(0, 0), 0u);
    EXPECT_EQ(page.GetDirectPixel(1, 0), 0xFFFFu);
    EXPECT_EQ(page.GetDirectPixel(3, 1), 0u);
}

TEST(AreaCopyTest, StretchDoublesByNearestNeighbour) {
    const ContextDescriptor source = Numbered(2, 2, ImageFormat::R5G6B5);
    ContextDescriptor target = MakeView(5, 5, ImageFormat::R5G6B5);
    // The first pair is the source size and the last pair the target size. Twice the size means
    // target column x shows source column x / 2, so columns 2 and 3 both show column 1.
    ContextDescriptor(source).StretchArea(2, 2, 0, 0, 4, 4, &target);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(target.GetDirectPixel(x, y), source.GetDirectPixel(x / 2, y / 2));
        }
    }
    EXPECT_EQ(target.GetDirectPixel(4, 4), 0u);
    // A clipped start samples from the first visible pixel's source position.
    ContextDescriptor clipped = MakeView(5, 5, ImageFormat::R5G6B5);
    clipped.SetClip(1, 1, 4, 4);
    // Target pixel (1, 1) lies two pixels into a picture that starts at -1, so it samples 2 * 2 /
    // 4 = 1 in each direction. Restarting the sampling at the clip edge would wrongly show source
    // pixel (0, 0).
    ContextDescriptor(source).StretchArea(2, 2, -1, -1, 4, 4, &clipped);
    EXPECT_EQ(clipped.GetDirectPixel(1, 1), source.GetDirectPixel(1, 1));
    EXPECT_EQ(clipped.GetDirectPixel(0, 0), 0u);
}

TEST(AreaCopyTest, RotationByZeroAndByRightAngle) {
    const ContextDescriptor source = Numbered(4, 4, ImageFormat::X8R8G8B8);
    ContextDescriptor straight = MakeView(8, 8, ImageFormat::X8R8G8B8);
    // The position is the centre of the drawn picture, not its corner: a 4 by 4 source centred on
    // (4, 4) fills columns and rows 2 to 5.
    ContextDescriptor(source).CopyAreaRotated(4, 4, 0.0f, 1.0f, 1.0f, &straight);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(straight.GetDirectPixel(2 + x, 2 + y), source.GetDirectPixel(x, y));
        }
    }
    ContextDescriptor turned = MakeView(8, 8, ImageFormat::X8R8G8B8);
    ContextDescriptor(source).CopyAreaRotated(4, 4, 90.0f, 1.0f, 1.0f, &turned);
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The numbered source holds no zero, so a non-zero pixel is one that the rotation has
            // drawn.
            if (turned.GetDirectPixel(x, y) != 0) {
                seen.push_back(turned.GetDirectPixel(x, y));
            }
        }
    }
    EXPECT_EQ(seen.size(), 16u);  // a quarter turn moves every pixel, none lost or doubled
    // Sorting brings equal values side by side, so adjacent_find returns the end just when no
    // source pixel was drawn twice.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(AreaCopyTest, CompressedRunListCopy) {
    // Row 0: 1 opaque, 1 partly transparent, 2 transparent; row 1: the whole width opaque.
    const std::uint8_t runs[] = {3, 0, 0x01, 0x41, 0x82, 1, 0, 0x00};
    const ContextDescriptor source = Numbered(4, 2, ImageFormat::X8R8G8B8);
    ContextDescriptor mask = MakeView(4, 2, ImageFormat::Alpha8);
    // The mask is 255 at this one pixel and zero elsewhere. The partly transparent pixel needs it
    // to show the source colour, while opaque pixels are expected in full despite a mask of zero.
    mask.PutDirectPixel(1, 0, 255);
    ContextDescriptor target = MakeView(4, 2, ImageFormat::X8R8G8B8);
    ContextDescriptor(source).CopyAreaCompressed(0, 0, 4, 2, 0, 0, runs, sizeof(runs), &mask,
                                                 &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), source.GetDirectPixel(0, 0));
    EXPECT_EQ(target.GetDirectPixel(1, 0) & 0xFFFFFF, source.GetDirectPixel(1, 0) & 0xFFFFFF);
    EXPECT_EQ(target.GetDirectPixel(2, 0), 0u);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.GetDirectPixel(x, 1), source.GetDirectPixel(x, 1));
    }
    // Clipped to the second row and the right half.
    ContextDescriptor part = MakeView(4, 2, ImageFormat::X8R8G8B8);
    // The list describes the whole source, so a start at (2, 1) must step over row 0 and the first
    // two pixels of row 1 before drawing. The mask may be null here because the row used is opaque
    // throughout.
    ContextDescriptor(source).CopyAreaCompressed(2, 1, 2, 1, 0, 0, runs, sizeof(runs), nullptr,
                                                 &part);
    EXPECT_EQ(part.GetDirectPixel(0, 0), source.GetDirectPixel(2, 1));
    EXPECT_EQ(part.GetDirectPixel(1, 0), source.GetDirectPixel(3, 1));
    EXPECT_EQ(part.GetDirectPixel(2, 0), 0u);
    // A list cut short stops instead of reading past its end.
    ContextDescriptor cut = MakeView(4, 2, ImageFormat::X8R8G8B8);
    // Just 4 of the 8 bytes are offered. What was described before the cut is still drawn, and the
    // second row must stay untouched.
    ContextDescriptor(source).CopyAreaCompressed(0, 0, 4, 2, 0, 0, runs, 4, nullptr, &cut);
    EXPECT_EQ(cut.GetDirectPixel(0, 0), source.GetDirectPixel(0, 0));
    EXPECT_EQ(cut.GetDirectPixel(0, 1), 0u);
}

// Every area operation on random geometry: nothing is written outside the target's pixels
// (guard bytes around the buffer stay intact).
TEST(AreaCopyTest, RandomGeometryNeverLeavesTheTarget) {
    std::mt19937 random(1234);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (ImageFormat format :
         {ImageFormat::R5G6B5, ImageFormat::X8R8G8B8, ImageFormat::R8G8B8, ImageFormat::Indexed8}) {
        for (int round = 0; round < 200; ++round) {
            const int w = pick(1, 9), h = pick(1, 9);
            // The probe serves to learn the pitch for this width and format, which the hand-made
            // buffer has to match.
            ContextDescriptor probe = MakeView(w, h, format);
            const int pitch = probe.Pitch();
            // One extra row before and one after the pixels act as guards, and the view is
            // attached one pitch into the buffer. The vector is declared before the view, so the
            // memory outlives the view that points into it.
            std::vector<std::uint8_t> memory(static_cast<std::size_t>(pitch) * (h + 2), 0xCD);
            ContextDescriptor target;
            target.AttachData(w, h, pitch, format, memory.data() + pitch);
            // The clip may start left of the view, end beyond it or have its ends crossed. The
            // order in which arguments are evaluated is up to the compiler, so one seed can give
            // other geometry elsewhere.
            target.SetClip(pick(-2, w), pick(-2, h), pick(-2, w + 2), pick(-2, h + 2));
            ContextDescriptor source = Numbered(pick(1, 12), pick(1, 12), format);
            // The mask takes the source's size, since one of another size would end the masked
            // copy before its geometry was tried.
            ContextDescriptor mask = MakeView(source.Width(), source.Height(), ImageFormat::Alpha8);
            mask.FillRect(0, 0, 100, 100, 0x808080);
            // Starts may lie outside either view and sizes may be zero or negative, so clipping
            // must cope with empty rectangles as well as oversized ones.
            const int x = pick(-20, 20), y = pick(-20, 20), cw = pick(-3, 30), ch = pick(-3, 30);
            const int dx = pick(-20, 20), dy = pick(-20, 20);
            const std::uint8_t runs[] = {2, 0, 0x03, 0x7F, 1, 0, 0x40, 5, 0, 1, 2, 3, 4, 5};
            // The round number picks the operation. With 200 rounds each of the 14 cases runs at
            // least 14 times per format.
            switch (round % 14) {
                case 0:
                    source.CopyArea(x, y, cw, ch, dx, dy, &target);
                    break;
                case 1:
                    source.CopyAreaKeyed(x, y, cw, ch, dx, dy, 0x0101, &target);
                    break;
                case 2:
                    source.CopyAreaAlpha(x, y, cw, ch, dx, dy, pick(1, 254), &target);
                    break;
                case 3:
                    source.CopyAreaAlphaKeyed(x, y, cw, ch, dx, dy, 99, 0, &target);
                    break;
                case 4:
                    source.CopyAreaAdd(x, y, cw, ch, dx, dy, &target);
                    break;
                case 5:
                    source.CopyAreaModulated(x, y, cw, ch, dx, dy, 0xFF7F3F1F, &target);
                    break;
                case 6:
                    source.CopyAreaMasked(x, y, cw, ch, dx, dy, 200, &mask, &target);
                    break;
                case 7:
                    source.CopyAreaMirrored(x, y, cw, ch, dx, dy, &target);
                    break;
                case 8:
                    source.CopyAreaFlipped(x, y, cw, ch, dx, dy, &target);
                    break;
                case 9:
                    // The source size may be zero or negative here, which the scaling must reject
                    // before dividing by it.
                    source.StretchArea(pick(-2, 30), pick(-2, 30), dx, dy, cw, ch, &target);
                    break;
                case 10:
                    // The angle covers two full turns either way, and the factors run from 1/8 to
                    // 5, so the drawn picture is often far larger than the target.
                    source.CopyAreaRotated(dx, dy, static_cast<float>(pick(-720, 720)),
                                           pick(1, 40) / 8.0f, pick(1, 40) / 8.0f, &target);
                    break;
                case 11:
                    source.CopyAreaCompressed(x, y, cw, ch, dx, dy, runs, sizeof(runs), &mask,
                                              &target);
                    break;
                case 12:
                    source.CopyAreaKeyedModulated(x, y, cw, ch, dx, dy, 0, 0x80FFFFFF, &target);
                    break;
                default:
                    target.AlphaFill(x, y, cw, ch, 0xFFFFFF, 128);
                    break;
            }
            // Checks the guard row in front from its start and the one behind from its end. Writes
            // inside the view are allowed here, as exact pixels are the concern of the other
            // tests.
            for (int i = 0; i < pitch; ++i) {
                ASSERT_EQ(memory[i], 0xCD) << "round " << round;
                ASSERT_EQ(memory[memory.size() - 1 - i], 0xCD) << "round " << round;
            }
        }
    }
}

TEST(AreaCopyTest, RotationWithExtremeFactorsDrawsInsideOrNothing) {
    ContextDescriptor source = Numbered(3, 3, ImageFormat::R5G6B5);
    ContextDescriptor target = MakeView(6, 6, ImageFormat::R5G6B5);
    // Each value is used once as a scale factor and once as the angle. Zero and 1e-30 threaten a
    // division, the huge ones a conversion to int, and NaN makes ordinary comparisons false, so a
    // range check has to be worded to reject it.
    const float factors[] = {0.0f, 1e-30f, 1e30f, -1e30f, NAN, INFINITY};
    for (float f : factors) {
        source.CopyAreaRotated(3, 3, 33.0f, f, 1.0f, &target);
        source.CopyAreaRotated(3, 3, f, 1.0f, 1.0f, &target);
    }
    // The centre fits in an int, but doubling it would not, so bounds worked out around it need
    // wider arithmetic.
    source.CopyAreaRotated(2000000000, -2000000000, 45.0f, 1e6f, 1e6f, &target);
    // No pixels are compared; the test passes when the calls return without a crash.
    SUCCEED();
}

}  // namespace
