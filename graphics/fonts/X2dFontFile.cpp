// X2dFont::LoadFont: letter font files. The letters are read into images, packed into one
// 256 x 256 atlas, and the atlas is uploaded into a renderer texture.
//
// File: version byte 3, format byte (ImageFormat), 32-bit letters per block, then blocks that
// start with a 32-bit kind (0 end, 1 a block of letters, anything else skipped). A letter is a
// 32-bit code, width, height and its rows. Sizes are checked against what the file still holds,
// so a broken file ends the load instead of asking for huge buffers.
#include <algorithm>
#include <cstring>
#include <map>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/ImageData.h"
#include "graphics/ImageLimits.h"
#include "graphics/fonts/FontPacker.h"
#include "graphics/fonts/X2dFont.h"
#include "graphics/views/ContextDescriptor.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Vantor {

using Tamb::Graphic::ContextDescriptor;
using Tamb::Graphic::Image;
using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

namespace {

constexpr std::uint8_t kVersion = 3;

// Reads the letters of the file; false when the file is unusable.
bool ReadLetters(Tamb::IO::IIOStream& file, ImageFormat& format,
                 std::map<int, std::unique_ptr<Image>>& letters) {
    if (file.ReadU8() != kVersion || file.IsEOF()) {
        return false;
    }
    format = static_cast<ImageFormat>(file.ReadU8());
    const int depth = Tamb::Graphic::BitsPerPixel(format);
    if (depth == 0) {
        return false;
    }
    const std::uint32_t perBlock = file.ReadU32();
    const std::int64_t size = file.GetSize();
    for (;;) {
        const std::uint32_t kind = file.ReadU32();
        if (file.IsEOF() || kind == 0) {
            return true;
        }
        if (kind != 1) {
            continue;
        }
        for (std::uint32_t i = 0; i < perBlock; ++i) {
            const auto code = static_cast<int>(file.ReadU32());
            const std::uint32_t width = file.ReadU32();
            const std::uint32_t height = file.ReadU32();
            if (file.IsEOF() || width > 0xFFFF || height > 0xFFFF) {
                return true;
            }
            const std::size_t bytes =
                Image::LineSizeOf(static_cast<unsigned>(depth), width) * height;
            if ((size > 0 && static_cast<std::int64_t>(bytes) > size - file.Tell()) ||
                !Tamb::Graphic::ImageHeaderAcceptable("X2dFont::LoadFont", width, height, depth, 0,
                                                      -1)) {
                return true;
            }
            auto image = std::make_unique<Image>();
            if (!image->Create(static_cast<int>(width), static_cast<int>(height), depth)) {
                return true;
            }
            if (bytes != 0) {
                file.ReadBlock(image->GetData(), bytes);
            }
            letters[code] = std::move(image);
        }
    }
}

ImageFormat TextureFormat(X2dRenderer& renderer) {
    for (ImageFormat f : {ImageFormat::Alpha8, ImageFormat::A8R8G8B8, ImageFormat::A4R4G4B4}) {
        if (renderer.SupportsFormat(f)) {
            return f;
        }
    }
    return ImageFormat::Alpha8;
}

}  // namespace

bool X2dFont::LoadFont(const std::string& path, int flags, std::uint32_t key) {
    if (renderer_ == nullptr) {
        return false;
    }
    Tamb::IO::FileStream file;
    if (!file.Open(path, Tamb::IO::kModeRead)) {
        return false;
    }
    ImageFormat format = ImageFormat::None;
    std::map<int, std::unique_ptr<Image>> images;
    const bool read = ReadLetters(file, format, images);
    file.Close();
    if (!read) {
        return false;
    }
    path_ = path;

    FontPacker packer(kAtlasSize, kAtlasSize);
    for (const auto& [code, image] : images) {
        if (!packer.Insert(static_cast<int>(image->Width()), static_cast<int>(image->Height()),
                           code)) {
            DebugPrint("Failed to insert section (Letter %d), Section full!", code);
            return false;
        }
    }

    flags_ = flags;
    key_ = key;
    const ImageFormat textureFormat = TextureFormat(*renderer_);
    X2dTexture* texture = renderer_->CreateTexture(kAtlasSize, kAtlasSize, textureFormat);
    if (texture == nullptr) {
        return false;
    }

    // Indexed letters hold coverage values, so their atlas is an alpha image.
    const ImageFormat atlasFormat = format == ImageFormat::Indexed8 ? ImageFormat::Alpha8 : format;
    ContextDescriptor atlas;
    if (!atlas.CreateData(kAtlasSize, kAtlasSize, atlasFormat)) {
        return false;
    }
    for (const FontPacker::Placement& place : packer.Placements()) {
        Image& image = *images.at(place.id);
        if (image.GetData() != nullptr && place.width > 0 && place.height > 0) {
            ContextDescriptor letterView;
            letterView.AttachData(place.width, place.height, static_cast<int>(image.LineSize()),
                                  atlasFormat, image.GetData());
            letterView.CopyArea(0, 0, place.width, place.height, place.x, place.y, &atlas);
        }
        auto letter = std::make_unique<XLetter>();
        letter->section = ImageSection::Make(texture, place.x, place.y, place.width, place.height);
        letter->advance = place.width;
        letter->leftOffset = 0;
        letters_[place.id] = std::move(letter);
    }

    if (atlas.Format() == ImageFormat::X8R8G8B8 && textureFormat == ImageFormat::Alpha8) {
        ImageData alpha;
        if (!alpha.CreateData(kAtlasSize, kAtlasSize, ImageFormat::Alpha8)) {
            return false;
        }
        for (int y = 0; y < kAtlasSize; ++y) {
            const std::uint8_t* src = atlas.Row(y);
            std::uint8_t* dst = alpha.Row(y);
            for (int x = 0; x < kAtlasSize; ++x) {
                dst[x] = src[4 * x + 3];
            }
        }
        return renderer_->UpdateTexture(texture, alpha, 0);
    }
    if (!atlas.ConvertSelfTo(textureFormat, 0, true, key)) {
        return false;
    }
    return renderer_->UpdateTexture(texture, atlas, 0);
}

}  // namespace Vantor
