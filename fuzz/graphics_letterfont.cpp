// Fuzz target: letter font files (read, packed into the atlas, uploaded) and measuring and
// wrapping text with the letters that came out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/fonts/X2dFont.h"
#include "tests/support/RecordingRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz_letterfont_" + std::to_string(getpid()) + ".fnt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    VantorTest::RecordingRenderer renderer;
    Vantor::X2dFont font(&renderer, nullptr);
    font.LoadFont(path, 0, 0xFF00FF);
    const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    font.TextWidth(text);
    font.TextHeight(text);
    Vantor::X2dFont::Box box{static_cast<int>(size % 40), 0};
    std::vector<std::string> lines;
    font.WrapText(text, box, lines);
    font.DrawText(0, 0, text, 0xFFFFFFFF);
    return 0;
}
