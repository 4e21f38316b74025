// The software blitter against SDL's software blits and memcpy, on 640 x 480 targets in 16 and
// 32 bits: plain copies, colour-keyed sprite copies (SDL with RLE acceleration), run-list
// sprites, constant-alpha copies and filled rectangles. Each pair draws the same pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/ImageData.h"
#include "graphics/pages/GFXPage.h"
#include "graphics/views/ContextDescriptor.h"

namespace {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::GFXPage;
using Tamb::Graphic::Image;
using Tamb::Graphic::ImageFormat;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Both keys are full red and blue without green: 0xF800 | 0x001F in 5-6-5, and the same colour
// with a zero top byte in 32 bits.
constexpr std::uint32_t kKey565 = 0xF81F;
constexpr std::uint32_t kKey8888 = 0x00FF00FF;
constexpr int kSprites = 64;  // sprites drawn per iteration

// Any depth other than 16 is treated as 32 bits, here and in the two helpers below.
ImageFormat FormatOf(int bits) {
    return bits == 16 ? ImageFormat::R5G6B5 : ImageFormat::X8R8G8B8;
}
std::uint32_t KeyOf(int bits) {
    return bits == 16 ? kKey565 : kKey8888;
}

// The caller owns the surface and must free it with SDL_FreeSurface.
SDL_Surface* MakeSurface(int w, int h, int bits) {
    return SDL_CreateRGBSurfaceWithFormat(
        0, w, h, bits, bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888);
}

// A round sprite: the corners are the colour key, the rest a pattern.
void PaintSprite(std::uint8_t* pixels, int pitch, int size, int bits) {
    // For size 16 the limit is 64. Pixel (0,0) has distance 64 + 64 = 128 and gets the key; (8,1)
    // has 0 + 49 and gets the pattern; (8,0) has exactly 64 and stays outside.
    const int r2 = (size / 2) * (size / 2);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = x - size / 2, dy = y - size / 2;
            const bool inside = dx * dx + dy * dy < r2;
            const std::uint32_t v =
                inside ? static_cast<std::uint32_t>(0x1234 + 77 * x + 131 * y) : KeyOf(bits);
            if (bits == 16) {
                // The mask clears the lowest bit of each channel. The key has the lowest red and
                // blue bits set, so a masked pattern pixel can never equal it and turn
                // transparent. Pixel (8,1) gives 0x151F, stored as 0x151E.
                const auto w = static_cast<std::uint16_t>(v == KeyOf(bits) ? v : (v & 0xF7DE));
                std::memcpy(pixels + y * pitch + 2 * x, &w, 2);
            } else {
                // The same idea for 8-bit channels; the mask also zeroes the unused top byte.
                const std::uint32_t d = v == KeyOf(bits) ? v : (v & 0x00FEFEFE);
                std::memcpy(pixels + y * pitch + 4 * x, &d, 4);
            }
        }
    }
}

struct Position {
    int x;
    int y;
};

// The modulo keeps each sprite wholly on the target, so no blit is clipped: for size 64, x stays
// in 0..575 and y in 0..415. Sprite 6 lands at (582 % 576, 318) = (6, 318). The list depends only
// on the size, so competing benchmarks draw at the same places.
std::vector<Position> Positions(int size) {
    std::vector<Position> out;
    for (int i = 0; i < kSprites; ++i) {
        out.push_back({(i * 97) % (kWidth - size), (i * 53) % (kHeight - size)});
    }
    return out;
}

// ---- plain copies of the whole screen ----

void BM_CopyArea(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ContextDescriptor source;
    ContextDescriptor target;
    source.CreateData(kWidth, kHeight, FormatOf(bits));
    target.CreateData(kWidth, kHeight, FormatOf(bits));
    for (auto _ : state) {
        source.CopyArea(0, 0, kWidth, kHeight, 0, 0, &target);
        benchmark::DoNotOptimize(target.Data());
    }
    // One iteration counts 614,400 bytes at 16 bits and 1,228,800 at 32.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * (bits / 8));
}
BENCHMARK(BM_CopyArea)->Arg(16)->Arg(32);

void BM_SDL_BlitSurface(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    SDL_Surface* source = MakeSurface(kWidth, kHeight, bits);
    SDL_Surface* target = MakeSurface(kWidth, kHeight, bits);
    // Without blending the blit is a plain copy, as CopyArea's counterpart has to be.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(target->pixels);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * (bits / 8));
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL_BlitSurface)->Arg(16)->Arg(32);

void BM_Memcpy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    // A single block without rows or pitch, which makes this the reference for the two copies
    // above.
    const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * (bits / 8);
    std::vector<std::uint8_t> source(bytes, 1);
    std::vector<std::uint8_t> target(bytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume the target is read, so the copy cannot be dropped as a dead
        // store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(16)->Arg(32);

// ---- colour-keyed sprites ----

void BM_CopyAreaKeyed(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    ContextDescriptor sprite;
    ContextDescriptor target;
    sprite.CreateData(size, size, FormatOf(bits));
    target.CreateData(kWidth, kHeight, FormatOf(bits));
    PaintSprite(sprite.Data(), sprite.Pitch(), size, bits);
    const std::uint32_t key = 0xFF00FF;
    // Worked out before the loop, so the placement arithmetic is not timed.
    const auto positions = Positions(size);
    for (auto _ : state) {
        for (const Position& p : positions) {
            sprite.CopyAreaKeyed(0, 0, size, size, p.x, p.y, key, &target);
        }
        benchmark::DoNotOptimize(target.Data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_CopyAreaKeyed)->Args({16, 16})->Args({16, 64})->Args({32, 16})->Args({32, 64});

void BM_PutImageRunList(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    Image sprite(size, size, bits);
    PaintSprite(sprite.GetData(), static_cast<int>(sprite.LineSize()), size, bits);
    // Pixels and transparent value are both in place before Compress is called, and the
    // compression itself stays outside the timed loop.
    sprite.SetTransparentValue(KeyOf(bits));
    sprite.Compress(true);
    GFXPage page;
    page.Init(nullptr, kWidth, kHeight, bits);
    // Sized from the page's own pitch, which is asked for after Init. The page is given only a
    // pointer, so the vector has to live as long as the drawing.
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(page.Pitch()) * kHeight);
    page.SetData(memory.data());
    const auto positions = Positions(size);
    for (auto _ : state) {
        for (const Position& p : positions) {
            sprite.PutImage(&page, p.x, p.y, Image::kCompressed);
        }
        benchmark::DoNotOptimize(memory.data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_PutImageRunList)->Args({16, 16})->Args({16, 64})->Args({32, 16})->Args({32, 64});

// SDL's colour-keyed sprite blits, with RLE acceleration (the counterpart of the run-list
// sprites) or from an ordinary surface (the counterpart of CopyAreaKeyed, which reads its
// source as it is).
void SdlKeyedBlits(benchmark::State& state, bool rle) {
    const int bits = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    SDL_Surface* sprite = MakeSurface(size, size, bits);
    SDL_Surface* target = MakeSurface(kWidth, kHeight, bits);
    // Painted before RLE is switched on, since an RLE surface must be locked before its pixels are
    // touched directly.
    PaintSprite(static_cast<std::uint8_t*>(sprite->pixels), sprite->pitch, size, bits);
    // Cuts the key to the pixel's width; both key constants already fit, so their values pass
    // unchanged.
    SDL_SetColorKey(sprite, SDL_TRUE, KeyOf(bits) & (bits == 16 ? 0xFFFF : 0xFFFFFF));
    SDL_SetSurfaceRLE(sprite, rle ? 1 : 0);
    const auto positions = Positions(size);
    for (auto _ : state) {
        for (const Position& p : positions) {
            // Built afresh for each blit because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect dest{p.x, p.y, size, size};
            SDL_BlitSurface(sprite, nullptr, target, &dest);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
    // Counts sprites, not pixels, so rates for sizes 16 and 64 are not comparable per pixel.
    state.SetItemsProcessed(state.iterations() * kSprites);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
}

void BM_SDL_BlitKeyedRLE(benchmark::State& state) {
    SdlKeyedBlits(state, true);
}
BENCHMARK(BM_SDL_BlitKeyedRLE)->Args({16, 16})->Args({16, 64})->Args({32, 16})->Args({32, 64});

void BM_SDL_BlitKeyed(benchmark::State& state) {
    SdlKeyedBlits(state, false);
}
BENCHMARK(BM_SDL_BlitKeyed)->Args({16, 16})->Args({16, 64})->Args({32, 16})->Args({32, 64});

// ---- constant alpha over the whole screen ----

void BM_CopyAreaAlpha(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ContextDescriptor source;
    ContextDescriptor target;
    source.CreateData(kWidth, kHeight, FormatOf(bits));
    target.CreateData(kWidth, kHeight, FormatOf(bits));
    // Paints only the top left 256 x 256 pixels, which fit within the 480 rows, while the copy
    // below covers the whole screen.
    PaintSprite(source.Data(), source.Pitch(), 256, bits);
    for (auto _ : state) {
        source.CopyAreaAlpha(0, 0, kWidth, kHeight, 0, 0, 128, &target);
        benchmark::DoNotOptimize(target.Data());
    }
    // Items are pixels here: 640 * 480 = 307,200 per iteration.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CopyAreaAlpha)->Arg(16)->Arg(32);

void BM_SDL_BlitAlphaMod(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    SDL_Surface* source = MakeSurface(kWidth, kHeight, bits);
    SDL_Surface* target = MakeSurface(kWidth, kHeight, bits);
    PaintSprite(static_cast<std::uint8_t*>(source->pixels), source->pitch, 256, bits);
    // The alpha modifier only takes effect in a blending mode. The surface has no alpha channel of
    // its own, so 128 of 255, about half, applies to every pixel.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(source, 128);
    for (auto _ : state) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(target->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL_BlitAlphaMod)->Arg(16)->Arg(32);

// ---- filled rectangles ----

void BM_FillRect(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ContextDescriptor target;
    target.CreateData(kWidth, kHeight, FormatOf(bits));
    std::uint32_t colour = 0x102030;
    for (auto _ : state) {
        target.FillRect(0, 0, kWidth, kHeight, colour);
        // Switches between 0x102030 and 0x1F2F3F, so each fill writes a different colour from the
        // one before.
        colour ^= 0x0F0F0F;
        benchmark::DoNotOptimize(target.Data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRect)->Arg(16)->Arg(32);

void BM_SDL_FillRect(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    SDL_Surface* target = MakeSurface(kWidth, kHeight, bits);
    std::uint32_t colour = 0x102030;
    for (auto _ : state) {
        SDL_FillRect(
            target, nullptr,
            SDL_MapRGB(target->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        colour ^= 0x0F0F0F;
        benchmark::DoNotOptimize(target->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL_FillRect)->Arg(16)->Arg(32);

}  // namespace
