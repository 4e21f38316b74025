// Byte-at-a-time reading of a 50 MB file: FileStream::ReadU8 (served from the read-ahead
// buffer) next to one fread call per byte.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"

namespace {

// 50 * 1,048,576 = 52,428,800 bytes.
constexpr std::size_t kFileSize = 50u << 20;

// The static's initialiser writes the file on the first call only; later calls just return the
// path. The path comes back even when the file could not be created.
const std::string& BenchFile() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "vantor_bench_filestream.bin").string();
        std::vector<unsigned char> bytes(kFileSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The cast keeps the low byte: index 0 gives 7, 8 gives 255, and 9 gives 286 - 256 =
            // 30.
            bytes[i] = static_cast<unsigned char>(i * 31 + 7);
        }
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

void BM_FileStreamReadU8(benchmark::State& state) {
    const std::string& path = BenchFile();
    for (auto _ : state) {
        // Opened anew in each iteration to start at byte 0, so opening and closing are part of the
        // time, as in the fread benchmark.
        Tamb::IO::FileStream stream(path, Tamb::IO::kModeRead);
        unsigned sum = 0;
        for (std::size_t i = 0; i < kFileSize; ++i) {
            sum += stream.ReadU8();
        }
        // Using the sum keeps the reads from being optimised away; its unsigned overflow is well
        // defined.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_FileStreamReadU8)->Unit(benchmark::kMillisecond);

void BM_FreadByte(benchmark::State& state) {
    const std::string& path = BenchFile();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) {
            state.SkipWithError("cannot open the bench file");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        unsigned sum = 0;
        unsigned char c = 0;
        for (std::size_t i = 0; i < kFileSize; ++i) {
            if (std::fread(&c, 1, 1, f) == 1) {
                sum += c;
            }
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_FreadByte)->Unit(benchmark::kMillisecond);

}  // namespace
