// Pixel-format conversions of a 1024 x 1024 image into a new image, against SDL's surface
// conversion of the same pixels.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>

#include "graphics/ImageData.h"

namespace {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

// Each pair of benchmarks converts the same generated pixels once per iteration, one through
// ImageData::ConvertTo and the other through SDL_ConvertSurfaceFormat. Picture builds the source
// image before the timed loop, so the measured time covers the conversion and the creation and
// release of its result. Both sides report pixels per second, so the two figures of a pair compare
// directly.
constexpr int kSize = 1024;

ImageData Picture(ImageFormat format) {
    ImageData image;
    image.CreateData(kSize, kSize, format, 0);
    for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
        // The product is computed in 64 bits and the cast keeps its bits 13 to 20, which gives a
        // repeatable, noise-like pattern: byte 0 is 0 and byte 1 is 187.
        image.Data()[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    return image;
}

void Ours(benchmark::State& state, ImageFormat from, ImageFormat to) {
    const ImageData source = Picture(from);
    for (auto _ : state) {
        auto converted = source.ConvertTo(to);
        benchmark::DoNotOptimize(converted->Data());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void Sdl(benchmark::State& state, ImageFormat from, std::uint32_t sdlFrom, std::uint32_t sdlTo) {
    ImageData source = Picture(from);
    // The surface borrows the pixels of source, which must therefore outlive it; SDL_FreeSurface
    // leaves borrowed pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        source.Data(), kSize, kSize, SDL_BITSPERPIXEL(sdlFrom), source.Pitch(), sdlFrom);
    for (auto _ : state) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, sdlTo, 0);
        benchmark::DoNotOptimize(converted->pixels);
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(surface);
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_565To8888_Ours(benchmark::State& s) {
    Ours(s, ImageFormat::R5G6B5, ImageFormat::A8R8G8B8);
}
void BM_565To8888_Sdl(benchmark::State& s) {
    Sdl(s, ImageFormat::R5G6B5, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB8888);
}
void BM_888To565_Ours(benchmark::State& s) {
    Ours(s, ImageFormat::R8G8B8, ImageFormat::R5G6B5);
}
void BM_888To565_Sdl(benchmark::State& s) {
    // SDL names 24-bit formats by byte order in memory, so BGR24 has blue first, while packed
    // formats such as RGB565 are named from the highest bits down.
    Sdl(s, ImageFormat::R8G8B8, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565);
}
void BM_X888To555_Ours(benchmark::State& s) {
    Ours(s, ImageFormat::X8R8G8B8, ImageFormat::X1R5G5B5);
}
void BM_X888To555_Sdl(benchmark::State& s) {
    Sdl(s, ImageFormat::X8R8G8B8, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB555);
}

BENCHMARK(BM_565To8888_Ours);
BENCHMARK(BM_565To8888_Sdl);
BENCHMARK(BM_888To565_Ours);
BENCHMARK(BM_888To565_Sdl);
BENCHMARK(BM_X888To555_Ours);
BENCHMARK(BM_X888To555_Sdl);

}  // namespace
