// Hostile image headers: the time the readers take to refuse tiny files that declare huge
// images. Before the readers bounded their headers these cost seconds and gigabytes each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "graphics/formats/FormatBMP.h"
#include "graphics/formats/FormatTGA.h"

namespace {

// The 29-byte bitmap a fuzzer found: 77 x 5,054,464 pixels at one bit.
const std::string kBmp(
    "\x42\x4D\x00\x00\x00\x00\x20\x00\x3E\x00\x00\x00\x00\x00\x00\x00\x0D\x00\x4D\x00"
    "\x00\x00\x00\x20\x4D\x00\x00\x00\x01",
    29);

// An 18-byte targa header asking for 65,535 x 65,535 pixels at 32 bits, plus a few bytes.
std::string HugeTga() {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = tga[13] = tga[14] = tga[15] = '\xFF';
    tga[16] = 32;
    return tga + "pixels";
}

void BM_HostileBmp(benchmark::State& state) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kBmp.data());
    for (auto _ : state) {
        auto image = Tamb::Graphic::CFormatBMP::Decode(bytes, kBmp.size());
        if (image) {
            benchmark::DoNotOptimize(image->ConvertTo(Tamb::Graphic::ImageFormat::X8R8G8B8));
        }
    }
}
BENCHMARK(BM_HostileBmp)->Unit(benchmark::kMicrosecond);

void BM_HostileTga(benchmark::State& state) {
    const std::string tga = HugeTga();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(tga.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tamb::Graphic::CFormatTGA::Decode(bytes, tga.size()));
    }
}
BENCHMARK(BM_HostileTga)->Unit(benchmark::kMicrosecond);

}  // namespace
