// Fuzz target: letter font files (read, packed into the atlas, uploaded) and measuring and
// wrapping text with the letters that came out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ScratchFolder.h"
#include "graphics/fonts/X2dFont.h"
#include "tests/support/RecordingRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzSupport::WriteScratchFile("letters.fnt", data, size);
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
