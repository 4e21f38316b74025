// Fuzz target: the sprite image file reader, then drawing the result onto a small page with
// every flag combination (the run list read from the file is walked by the run copies).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/io/MemoryStream.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamb::IO::MemoryStream stream(data, size, Tamb::IO::kModeRead);
    Tamb::Graphic::Image image;
    if (image.Load(&stream) == 0 || image.Width() > 512 || image.Height() > 512) {
        return 0;
    }
    const int depth = static_cast<int>(image.Depth());
    Tamb::Graphic::GFXPage page;
    page.Init(nullptr, 24, 16, depth == 15 ? 15 : depth);
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(page.Pitch()) * 16);
    page.SetData(memory.data());
    page.SetClip(2, 1, 20, 13);
    const int flags[] = {0, 0x1, 0x3, 0x7, 0x400, 0x1000, 0x201, 0x800, 0x100};
    int at = 0;
    for (int f : flags) {
        Tamb::Graphic::Image copy(image);
        copy.PutImage(&page, (at * 7) % 30 - 10, (at * 5) % 20 - 8, f, &image);
        ++at;
    }
    image.Compress(true);
    image.PutImage(&page, -3, -2, 0x400);
    return 0;
}
