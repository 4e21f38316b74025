// Truevision targa files (*.tga): 8 (colour-mapped or grey), 15/16, 24 and 32 bits, raw or
// run-length encoded, either row order, in; uncompressed, bottom row first, out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

class CFormatTGA : public CSingleImageFormat {
public:
    CFormatTGA() : CSingleImageFormat("TGA Image", "*.tga", &Decode) {}
    bool IsFormat(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    bool SaveImage(const std::string& path, const ImageData* image,
                   const ImageData* extra) override;
    // Decodes a whole file held in memory (missing data reads as zero); none when it is not
    // an image of this format.
    static std::unique_ptr<ImageData> Decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace Tamb::Graphic
