#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace VantorTest {

std::string MakeScratchDir(const std::string& hint) {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::path(VANTOR_TEST_SCRATCH) /
        (std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + hint);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

std::string SourcePath(const std::string& relative) {
    return std::string(VANTOR_SOURCE_DIR) + "/" + relative;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace VantorTest
