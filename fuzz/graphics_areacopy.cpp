// Fuzz target: the drawing views' area copies, stretches, rotations and run-list copies with
// geometry taken from the input, on small views; AddressSanitizer catches any access outside.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/views/ContextDescriptor.h"

namespace {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::ImageFormat;

// The input first describes a scene (formats, sizes, pixels, clips and run bytes), and what
// remains is read as a list of drawing calls on it. Reader hands out signed bytes, so coordinates
// can be negative or far outside views of at most 16 by 16 pixels. Past the end it returns 0, so a
// short input still builds a complete scene and finishes its last call.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int Next() {
        if (at >= size) {
            return 0;
        }
        return static_cast<std::int8_t>(data[at++]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const ImageFormat formats[] = {ImageFormat::R5G6B5,   ImageFormat::X8R8G8B8,
                                   ImageFormat::R8G8B8,   ImageFormat::Indexed8,
                                   ImageFormat::X1R5G5B5, ImageFormat::Indexed4};
    // The cast keeps the index in range for negative bytes: -1 becomes 4294967295, and the
    // remainder 3 selects Indexed8.
    const ImageFormat sourceFormat = formats[static_cast<unsigned>(in.Next()) % 6];
    const ImageFormat targetFormat = formats[static_cast<unsigned>(in.Next()) % 6];
    ContextDescriptor source;
    ContextDescriptor target;
    ContextDescriptor mask;
    // Masking with 15 before adding 1 keeps sizes between 1 and 16, even for negative bytes: -1
    // gives 16.
    const int sw = 1 + (in.Next() & 15), sh = 1 + (in.Next() & 15);
    const int tw = 1 + (in.Next() & 15), th = 1 + (in.Next() & 15);
    source.CreateData(sw, sh, sourceFormat);
    target.CreateData(tw, th, targetFormat);
    mask.CreateData(sw, sh, ImageFormat::Alpha8);
    // The mask has the source's size, and its middle value, 128 of 255, is neither empty nor full.
    std::memset(mask.Data(), 0x80, static_cast<std::size_t>(mask.Pitch()) * sh);
    // Counting by pitch rather than width also fills any padding at the row ends.
    for (int i = 0; i < source.Pitch() * sh; ++i) {
        source.Data()[i] = static_cast<std::uint8_t>(in.Next());
    }
    target.SetClip(in.Next(), in.Next(), in.Next(), in.Next());
    source.SetClip(in.Next(), in.Next(), in.Next(), in.Next());
    std::vector<std::uint8_t> runs;
    // The count is read once, before the run bytes; it can be 0, which leaves runs empty.
    for (int i = 0, n = in.Next() & 31; i < n; ++i) {
        runs.push_back(static_cast<std::uint8_t>(in.Next()));
    }
    // A full operation takes nine bytes, and each pass uses at least one, so the loop ends.
    while (in.at < in.size) {
        const int op = in.Next() & 31;
        const int x = in.Next(), y = in.Next(), w = in.Next(), h = in.Next();
        const int dx = in.Next(), dy = in.Next(), a = in.Next() & 0xFF;
        // The multiplier spreads one byte over four unequal ones: 2 gives 0x02060A0E. Negative
        // bytes wrap, so -1 gives 0xFEFCFAF9.
        const std::uint32_t colour = static_cast<std::uint32_t>(in.Next()) * 0x01030507u;
        // Bit 4 chooses between the target view and a null pointer, and the low four bits choose
        // the call: 0x13 is case 3 with the target.
        ContextDescriptor* to = (op & 16) != 0 ? &target : nullptr;
        switch (op & 15) {
            case 0:
                source.CopyArea(x, y, w, h, dx, dy, to);
                break;
            case 1:
                source.CopyAreaKeyed(x, y, w, h, dx, dy, colour, to);
                break;
            case 2:
                source.CopyAreaAlpha(x, y, w, h, dx, dy, a, to);
                break;
            case 3:
                source.CopyAreaAlphaKeyed(x, y, w, h, dx, dy, a, colour, to);
                break;
            case 4:
                source.CopyAreaAddKeyedModulated(x, y, w, h, dx, dy, colour, to, colour);
                break;
            case 5:
                source.CopyAreaModulated(x, y, w, h, dx, dy, colour, to);
                break;
            case 6:
                source.CopyAreaMasked(x, y, w, h, dx, dy, a, &mask, to);
                break;
            case 7:
                source.CopyAreaMaskedModulated(x, y, w, h, dx, dy, a, colour, &mask, to);
                break;
            case 8:
                source.CopyAreaMirrored(x, y, w, h, dx, dy, to);
                break;
            case 9:
                source.CopyAreaFlipped(x, y, w, h, dx, dy, to);
                break;
            case 10:
                source.StretchAreaKeyed(w, h, dx, dy, x, y, colour, to);
                break;
            case 11:
                source.StretchAreaMasked(w, h, dx, dy, x, y, a, &mask, to);
                break;
            case 12:
                // The first float runs from -896 to 889; the other two run from 0 to 3.875 in
                // steps of 0.125, so zero is tried as well.
                source.CopyAreaRotatedKeyed(dx, dy, static_cast<float>(x * 7), (w & 31) / 8.0f,
                                            (h & 31) / 8.0f, colour, to);
                break;
            case 13:
                // The run bytes are not matched to w and h, so the lengths they encode may
                // disagree with the area asked for.
                source.CopyAreaCompressed(x, y, w, h, dx, dy, runs.data(), runs.size(), &mask, to);
                break;
            case 14:
                mask.FillMasked(x, y, w, h, dx, dy, colour, to);
                break;
            default:
                // Both calls draw on target whatever bit 4 says, and they reuse x and y as the
                // start of the line and the corner of the fill.
                target.SmoothLine(x, y, dx, dy, colour);
                target.AlphaFill(x, y, w, h, colour, a);
                break;
        }
    }
    return 0;
}
