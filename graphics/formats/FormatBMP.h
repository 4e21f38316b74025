// Windows bitmaps (*.bmp): 1, 4, 8 (also run-length encoded), 16, 24 and 32 bits in; 1, 4, 8,
// 15, 24 and 32 bits out, always bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

class CFormatBMP : public CSingleImageFormat {
public:
    CFormatBMP() : CSingleImageFormat("BMP Image", "*.bmp", &Decode) {}
    bool IsFormat(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    bool SaveImage(const std::string& path, const ImageData* image,
                   const ImageData* extra) override;
    // Decodes a whole file held in memory (missing data reads as zero); none when it is not
    // an image of this format.
    static std::unique_ptr<ImageData> Decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace Tamb::Graphic
