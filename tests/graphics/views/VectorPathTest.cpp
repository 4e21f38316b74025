// The blitter's vector kernels against the plain ones: every copy, keyed copy, alpha copy,
// fill and run-list sprite on random geometry (odd widths, clipped edges, padded rows) must
// give the same bytes at every vector level the processor has.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"
#include "graphics/views/ContextDescriptor.h"
#include "graphics/views/VectorPaths.h"

namespace {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::GFXPage;
using Tamb::Graphic::Image;
using Tamb::Graphic::ImageFormat;
using Tamb::Graphic::Detail::UseVectorLevel;
using Tamb::Graphic::Detail::VectorLevel;
using Tamb::Graphic::Detail::WidestVectorLevel;

constexpr std::uint32_t kKeyRgb = 0xFF00FF;

// Puts the widest level back in force when a test ends.
struct LevelGuard {
    ~LevelGuard() { UseVectorLevel(WidestVectorLevel()); }
};

// The vector levels this processor has.
std::vector<VectorLevel> VectorLevels() {
    std::vector<VectorLevel> out;
    for (VectorLevel level : {VectorLevel::Sse2, VectorLevel::Avx2}) {
        if (level <= WidestVectorLevel()) {
            out.push_back(level);
        }
    }
    return out;
}

std::string Name(VectorLevel level) {
    return level == VectorLevel::Avx2 ? "AVX2" : "SSE2";
}

int Bytes(ImageFormat format) {
    return format == ImageFormat::X8R8G8B8 ? 4 : 2;
}

// A view with padded rows, filled with random raw values of which about a third are `key`.
ContextDescriptor RandomView(std::mt19937& rng, int w, int h, ImageFormat format,
                             std::uint32_t key) {
    ContextDescriptor view;
    const int pitch = w * Bytes(format) + 4 * static_cast<int>(rng() % 3);
    EXPECT_TRUE(view.CreateData(w, h, format, pitch));
    std::memset(view.Data(), 0xA5, static_cast<std::size_t>(pitch) * h);
    const std::uint32_t mask = Bytes(format) == 2 ? 0xFFFF : 0xFFFFFFFF;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            view.PutDirectPixel(x, y, rng() % 3 == 0 ? key : rng() & mask);
        }
    }
    return view;
}

struct Geometry {
    int x, y, w, h, dx, dy;
};

// A rectangle that usually overlaps both views and often sticks out of them.
Geometry RandomGeometry(std::mt19937& rng, int sw, int sh, int tw, int th) {
    const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
    return {pick(-4, sw - 1), pick(-4, sh - 1), pick(1, sw + 8),
            pick(1, sh + 8),  pick(-8, tw - 1), pick(-8, th - 1)};
}

using ViewOperation =
    std::function<void(ContextDescriptor& source, ContextDescriptor& target, const Geometry& g)>;

// Runs `operation` on random views under the plain kernels and under each vector level and
// compares the targets byte for byte.
void ExpectSameOnEveryLevel(const std::string& name, const ViewOperation& operation) {
    LevelGuard guard;
    const ImageFormat formats[] = {ImageFormat::R5G6B5, ImageFormat::X1R5G5B5,
                                   ImageFormat::X8R8G8B8};
    for (VectorLevel level : VectorLevels()) {
        std::mt19937 rng(20);
        for (int round = 0; round < 300; ++round) {
            const ImageFormat format = formats[round % 3];
            // Up to ten 32-byte blocks a row in either depth: every unrolled row width and
            // the general loop beyond them.
            const int sw = 1 + static_cast<int>(rng() % 160);
            const int sh = 1 + static_cast<int>(rng() % 12);
            const int tw = 1 + static_cast<int>(rng() % 170);
            const int th = 1 + static_cast<int>(rng() % 12);
            ContextDescriptor probe;
            probe.CreateData(1, 1, format);
            const std::uint32_t key = probe.NativeColour(kKeyRgb);
            const ContextDescriptor source = RandomView(rng, sw, sh, format, key);
            const ContextDescriptor target = RandomView(rng, tw, th, format, key);
            const Geometry g = RandomGeometry(rng, sw, sh, tw, th);
            const int left = static_cast<int>(rng() % 3);
            const int top = static_cast<int>(rng() % 2);

            const auto run = [&](VectorLevel at) {
                UseVectorLevel(at);
                ContextDescriptor s(source);
                ContextDescriptor t(target);
                t.SetClip(left, top, tw - 1, th - 1);
                operation(s, t, g);
                return std::vector<std::uint8_t>(t.Data(), t.Data() + t.Pitch() * th);
            };
            const auto expected = run(VectorLevel::Plain);
            ASSERT_EQ(run(level), expected)
                << name << " at " << Name(level) << ", round " << round << ": " << sw << "x" << sh
                << " -> " << tw << "x" << th << ", rect " << g.x << "," << g.y << " " << g.w << "x"
                << g.h << " to " << g.dx << "," << g.dy;
        }
    }
}

TEST(VectorPathTest, AreaOperationsMatchThePlainKernels) {
    const struct {
        const char* name;
        ViewOperation operation;
    } cases[] = {
        {"CopyArea", [](ContextDescriptor& s, ContextDescriptor& t,
                        const Geometry& g) { s.CopyArea(g.x, g.y, g.w, g.h, g.dx, g.dy, &t); }},
        {"CopyAreaKeyed",
         [](ContextDescriptor& s, ContextDescriptor& t, const Geometry& g) {
             s.CopyAreaKeyed(g.x, g.y, g.w, g.h, g.dx, g.dy, kKeyRgb, &t);
         }},
        {"CopyAreaAlpha",
         [](ContextDescriptor& s, ContextDescriptor& t, const Geometry& g) {
             // Alpha from the geometry, so it varies from round to round.
             s.CopyAreaAlpha(g.x, g.y, g.w, g.h, g.dx, g.dy, 1 + (g.w * 37 + g.h) % 254, &t);
         }},
        {"FillRect",
         [](ContextDescriptor&, ContextDescriptor& t, const Geometry& g) {
             t.FillRect(g.dx, g.dy, g.w, g.h, 0x123456u * static_cast<std::uint32_t>(g.w));
         }},
    };
    for (const auto& c : cases) {
        ExpectSameOnEveryLevel(c.name, c.operation);
    }
}

// Sprites with random opaque and transparent runs (rows wider than one run byte holds, whole
// rows of one kind), drawn by their run list at positions partly off the page.
TEST(VectorPathTest, RunListSpritesMatchThePlainKernels) {
    LevelGuard guard;
    for (VectorLevel level : VectorLevels()) {
        std::mt19937 rng(7);
        for (int round = 0; round < 200; ++round) {
            const int bits = round % 2 == 0 ? 16 : 32;
            const int w = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 1200 : 90));
            const int h = 1 + static_cast<int>(rng() % 20);
            const std::uint32_t key = bits == 16 ? 0xF81F : 0xFF00FF;
            Image sprite(w, h, bits);
            sprite.SetTransparentValue(key);
            for (int y = 0; y < h; ++y) {
                bool clear = rng() % 2 == 0;
                for (int x = 0; x < w;) {
                    const int run = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 200 : 12));
                    for (int i = 0; i < run && x < w; ++i, ++x) {
                        sprite.PutPixel(x, y, clear ? key : (rng() & 0xFFFF) | 1);
                    }
                    clear = !clear;
                }
            }
            ASSERT_GT(sprite.Compress(true), 0u);
            const int pw = 64 + static_cast<int>(rng() % 40);
            const int ph = 16 + static_cast<int>(rng() % 8);
            const int px = static_cast<int>(rng() % (pw + w)) - w / 2;
            const int py = static_cast<int>(rng() % (ph + h)) - h / 2;

            const auto run = [&](VectorLevel at) {
                UseVectorLevel(at);
                GFXPage page;
                page.Init(nullptr, pw, ph, bits);
                std::vector<std::uint8_t> memory(static_cast<std::size_t>(page.Pitch()) * ph, 0x5A);
                page.SetData(memory.data());
                page.SetClip(1, 1, pw - 2, ph - 2);
                EXPECT_EQ(sprite.PutImage(&page, px, py, Image::kCompressed), 1);
                return memory;
            };
            const auto expected = run(VectorLevel::Plain);
            ASSERT_EQ(run(level), expected) << Name(level) << ", round " << round << ": " << w
                                            << "x" << h << " at " << px << "," << py;
        }
    }
}

}  // namespace
