// The engine's raw image file.
//
// Reading takes the pixel block as it is (no row padding, top row first) and gives every image
// a 256-entry palette: the file's for kinds 6 and 7, black otherwise. A 32-bit file always
// loads as X8R8G8B8; the fourth bytes stay as stored.
#include "graphics/formats/FormatIGF.h"

#include <algorithm>
#include <cstring>

#include "foundation/io/FileStream.h"
#include "graphics/Common/Grafik/Image/Animation.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/ImageLimits.h"
#include "graphics/formats/FormatSupport.h"

namespace Tamb::Graphic {

namespace {

using FormatSupport::ByteCursor;

constexpr std::uint8_t kPlain = 1;
constexpr std::uint8_t kWithRuns = 5;
constexpr std::uint8_t kWithPalette = 6;
constexpr std::uint8_t kWithRunsAndPalette = 7;

bool IsKind(std::uint8_t kind) {
    return kind == kPlain || kind == kWithRuns || kind == kWithPalette ||
           kind == kWithRunsAndPalette;
}

// The file holds 8-bit indexed and the 15-, 16-, 24- and 32-bit direct formats only.
ImageFormat FormatOfBits(std::uint8_t bits) {
    return bits >= 8 ? FormatFromDepth(bits) : ImageFormat::None;
}

// Bits stored for a pixel format; 0 for formats the file cannot hold.
std::uint8_t BitsOfFormat(ImageFormat format) {
    switch (format) {
        case ImageFormat::Indexed8:
            return 8;
        case ImageFormat::X1R5G5B5:
            return 15;
        case ImageFormat::R5G6B5:
            return 16;
        case ImageFormat::R8G8B8:
            return 24;
        case ImageFormat::X8R8G8B8:
        case ImageFormat::A8R8G8B8:
            return 32;
        default:
            return 0;
    }
}

}  // namespace

bool CFormatIGF::IsFormat(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        return false;
    }
    std::uint8_t kind = 0;
    const bool read = file.ReadBlock(&kind, 1) == 1;
    file.Close();
    return read && IsKind(kind);
}

bool CFormatIGF::QueryOption(int flag) {
    return flag != 0;
}

bool CFormatIGF::CanSave(const ImageData* image) {
    return image != nullptr && BitsOfFormat(image->Format()) != 0;
}

std::unique_ptr<ImageData> CFormatIGF::Decode(const std::uint8_t* bytes, std::size_t size) {
    ByteCursor in(bytes, size);
    const std::uint8_t kind = in.U8();
    if (!IsKind(kind)) {
        return std::make_unique<ImageData>();
    }
    const std::uint8_t bits = in.U8();
    in.U32();  // image count
    const std::uint16_t width = in.U16();
    const std::uint16_t height = in.U16();
    in.U32();  // transparent colour, the sprite object's business

    const ImageFormat format = FormatOfBits(bits);
    const int depth = BitsPerPixel(format);
    if (!ImageHeaderAcceptable("CFormatIGF::Load", width, height, depth,
                               LineSizeOf(format, width) * height,
                               static_cast<std::int64_t>(in.Remaining()))) {
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, height, format, 0)) {
        return nullptr;
    }
    in.Read(image->Data(), static_cast<std::size_t>(image->ImageSize()));
    if (kind == kWithRuns || kind == kWithRunsAndPalette) {
        in.Skip(in.U32());
    }
    Palette& palette = image->GetPalette();
    palette.Resize(256);
    if (kind == kWithPalette || kind == kWithRunsAndPalette) {
        in.Skip(1);
        in.Read(palette.Entries(), 768);
    }
    return image;
}

std::unique_ptr<ImageList> CFormatIGF::LoadImages(const std::string& path) {
    if (!FormatSupport::EndsWithNoCase(path, "IGF")) {
        return nullptr;
    }
    return CSingleImageFormat::LoadImages(path);
}

bool CFormatIGF::SaveImage(const std::string& path, const ImageData* image,
                           const ImageData* /*extra*/) {
    if (image == nullptr) {
        return false;
    }
    // Checked before the file is created, so a refused image leaves an existing file intact;
    // sizes are 16-bit in the header.
    const std::uint8_t bits = BitsOfFormat(image->Format());
    if (bits == 0 || image->Width() > 0xFFFF || image->Height() > 0xFFFF) {
        return false;
    }
    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        return false;
    }
    const Palette& palette = image->GetPalette();
    const std::uint8_t kind = palette.Count() > 0 ? kWithPalette : kPlain;
    FormatSupport::CheckedWriter out(file);
    out.U8(kind);
    out.U8(bits);
    out.U32(1);
    out.U16(static_cast<std::uint16_t>(image->Width()));
    out.U16(static_cast<std::uint16_t>(image->Height()));
    out.U32(0);
    const auto line = static_cast<std::size_t>(std::max(image->LineSize(), 0));
    for (int y = 0; y < image->Height() && image->Data() != nullptr; ++y) {
        out.Block(image->Row(y), line);
    }
    if (kind == kWithPalette) {
        out.U8(0);
        std::uint8_t entries[768];
        for (std::uint32_t i = 0; i < 256; ++i) {
            entries[i * 3] = palette.Red(i);
            entries[i * 3 + 1] = palette.Green(i);
            entries[i * 3 + 2] = palette.Blue(i);
        }
        out.Block(entries, sizeof entries);
    }
    file.Close();
    return out.Ok();
}

bool CFormatIGF::SaveImages(const std::string& path, const ImageList* list) {
    if (path.empty() || list == nullptr) {
        return false;
    }
    if (list->frames.size() == 1) {
        const ImageFrame& frame = list->frames.front();
        return !frame.entries.empty() &&
               SaveImage(path, frame.entries.front().image.get(), nullptr);
    }
    // Any other list becomes an animation file of sprite images, display times in seconds.
    Animation animation;
    for (const ImageFrame& frame : list->frames) {
        if (frame.entries.empty() || !frame.entries.front().image) {
            continue;
        }
        animation.Add(std::make_unique<Image>(*frame.entries.front().image),
                      static_cast<float>(frame.displayTime * 0.001));
    }
    return animation.Save(path) != 0;
}

}  // namespace Tamb::Graphic
