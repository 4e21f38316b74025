// The engine's own raw image file (*.igf): a 14-byte header, the pixel rows top first, an
// optional run list (skipped) and an optional 768-byte palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

class CFormatIGF : public CSingleImageFormat {
public:
    CFormatIGF() : CSingleImageFormat("IGF Image", "*.igf", &Decode) {}
    bool IsFormat(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::unique_ptr<ImageList> LoadImages(const std::string& path) override;
    bool SaveImage(const std::string& path, const ImageData* image,
                   const ImageData* extra) override;
    bool QueryOption(int flag) override;
    bool SaveImages(const std::string& path, const ImageList* list) override;
    // Decodes a whole file held in memory (missing data reads as zero); none when it is not
    // an image of this format.
    static std::unique_ptr<ImageData> Decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace Tamb::Graphic
