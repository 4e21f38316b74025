// Decoding 1024 x 1024 bitmaps and targa files from memory, against stb_image on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "foundation/io/FileStream.h"
#include "graphics/formats/FormatBMP.h"
#include "graphics/formats/FormatTGA.h"

namespace {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

// Decodes the same encoded bytes with the Tamb readers and with stb_image. The inputs are built
// once, on first use: Picture draws the image, a Tamb writer stores it under /tmp, and ReadBack
// loads the file into memory. Tga32Rle borrows the header of Tga32 and encodes the pixels itself.
// Ours and Stb then decode from memory, while the two file benchmarks open the stored bitmap by
// its path and so depend on Bmp24 having run first.
constexpr int kSize = 1024;

// A picture with both gradients and flat stretches, so run-length coding has runs to find.
ImageData Picture(ImageFormat format) {
    ImageData image;
    image.CreateData(kSize, kSize, format, 0);
    const int bytes = image.BytesPerPixel();
    for (int y = 0; y < kSize; ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < kSize; ++x) {
            // The picture is a grid of 64 x 64 blocks in which every third one along a row is
            // flat. In the top row of blocks, x from 0 to 63 is flat, 64 to 191 is gradient, and
            // 192 starts the next flat block.
            const bool flat = ((x / 64) + (y / 64)) % 3 == 0;
            for (int b = 0; b < bytes; ++b) {
                // Flat pixels hold the bytes 7, 47, 87 and 127. In a 32-bit gradient the fourth
                // byte works out as the low eight bits of x, so two neighbouring gradient pixels
                // always differ and cannot form a run.
                row[x * bytes + b] =
                    static_cast<std::uint8_t>(flat ? 40 * b + 7 : (x * (b + 1) + y * (3 - b)) >> 2);
            }
        }
    }
    return image;
}

std::vector<std::uint8_t> ReadBack(const std::string& path) {
    Tamb::IO::FileStream file(path, Tamb::IO::kModeRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetSize()));
    file.ReadBlock(bytes.data(), bytes.size());
    return bytes;
}

// Written by our own writers: bitmaps and targa files as any other program stores them.
const std::vector<std::uint8_t>& Bmp24() {
    // The lambda runs only on the first call, which the benchmarks make before their timed loops,
    // so drawing, encoding and disk access stay out of the measurement.
    static const std::vector<std::uint8_t> bytes = [] {
        const ImageData image = Picture(ImageFormat::R8G8B8);
        const std::string path = "/tmp/vantor-bench-decode.bmp";
        Tamb::Graphic::CFormatBMP().SaveImage(path, &image, nullptr);
        return ReadBack(path);
    }();
    return bytes;
}

const std::vector<std::uint8_t>& Tga32() {
    static const std::vector<std::uint8_t> bytes = [] {
        const ImageData image = Picture(ImageFormat::A8R8G8B8);
        const std::string path = "/tmp/vantor-bench-decode.tga";
        Tamb::Graphic::CFormatTGA().SaveImage(path, &image, nullptr);
        return ReadBack(path);
    }();
    return bytes;
}

// The same 32-bit picture run-length encoded (packets never cross a row).
const std::vector<std::uint8_t>& Tga32Rle() {
    static const std::vector<std::uint8_t> bytes = [] {
        const ImageData image = Picture(ImageFormat::A8R8G8B8);
        // The 18-byte header keeps the size, depth and row order the writer chose. Only byte 2,
        // the image type, changes: 10 means run-length coded true colour.
        std::vector<std::uint8_t> out(Tga32().begin(), Tga32().begin() + 18);
        out[2] = 10;
        // Rows go out from the bottom up, the usual order of a targa file. It has to agree with
        // the row order declared in the copied header.
        for (int y = kSize - 1; y >= 0; --y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.Row(y));
            int x = 0;
            while (x < kSize) {
                int run = 1;
                // A packet's count byte has seven bits for the length minus one, hence the limit
                // of 128 pixels. A run of 64 becomes 0x80 | 63 = 0xBF and one pixel, 5 bytes
                // instead of 256.
                while (x + run < kSize && run < 128 && row[x + run] == row[x]) {
                    ++run;
                }
                if (run > 1) {
                    out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                    const auto* p = reinterpret_cast<const std::uint8_t*>(row + x);
                    out.insert(out.end(), p, p + 4);
                    x += run;
                    continue;
                }
                // A raw packet grows until the next pixel equals the one after it, leaving that
                // pair for a run packet. For A B C C it takes A and B, then stops. The last pixel
                // of a row has no successor and is always accepted.
                int raw = 1;
                while (x + raw < kSize && raw < 128 &&
                       (x + raw + 1 >= kSize || row[x + raw] != row[x + raw + 1])) {
                    ++raw;
                }
                out.push_back(static_cast<std::uint8_t>(raw - 1));
                const auto* p = reinterpret_cast<const std::uint8_t*>(row + x);
                out.insert(out.end(), p, p + 4 * raw);
                x += raw;
            }
        }
        return out;
    }();
    return bytes;
}

template <class Format>
void Ours(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        auto image = Format::Decode(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(image->Data());
    }
    // The rate counts four bytes per pixel whatever the depth of the file. Stb uses the same
    // formula, so the two stay comparable.
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
}

void Stb(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int channels = 0;
        // The final 0 asks for the channel count stored in the file, so no extra channel
        // conversion is timed.
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                &h, &channels, 0);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
}

void BM_Bmp24_Ours(benchmark::State& s) {
    Ours<Tamb::Graphic::CFormatBMP>(s, Bmp24());
}
void BM_Bmp24_Stb(benchmark::State& s) {
    Stb(s, Bmp24());
}
void BM_Tga32_Ours(benchmark::State& s) {
    Ours<Tamb::Graphic::CFormatTGA>(s, Tga32());
}
void BM_Tga32_Stb(benchmark::State& s) {
    Stb(s, Tga32());
}
void BM_Tga32Rle_Ours(benchmark::State& s) {
    Ours<Tamb::Graphic::CFormatTGA>(s, Tga32Rle());
}
void BM_Tga32Rle_Stb(benchmark::State& s) {
    Stb(s, Tga32Rle());
}

// Whole loads from a file, as the game does them.
void BM_Bmp24File_Ours(benchmark::State& state) {
    // Called for its side effect: the first call writes the file that the loop loads.
    Bmp24();
    Tamb::Graphic::CFormatBMP bmp;
    for (auto _ : state) {
        auto image = bmp.LoadImage("/tmp/vantor-bench-decode.bmp");
        benchmark::DoNotOptimize(image->Data());
    }
}
void BM_Bmp24File_Stb(benchmark::State& state) {
    Bmp24();
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load("/tmp/vantor-bench-decode.bmp", &w, &h, &channels, 0);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

BENCHMARK(BM_Bmp24_Ours);
BENCHMARK(BM_Bmp24_Stb);
BENCHMARK(BM_Tga32_Ours);
BENCHMARK(BM_Tga32_Stb);
BENCHMARK(BM_Tga32Rle_Ours);
BENCHMARK(BM_Tga32Rle_Stb);
BENCHMARK(BM_Bmp24File_Ours);
BENCHMARK(BM_Bmp24File_Stb);

}  // namespace
