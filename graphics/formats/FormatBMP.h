// Windows bitmaps (*.bmp): 1, 4, 8 (also run-length encoded), 16, 24 and 32 bits in; 1, 4, 8,
// 15, 24 and 32 bits out, always bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

class CFormatBMP : public CAbstractFormat {
public:
    bool IsFormat(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override;
    std::string GetFilter() override;
    std::unique_ptr<ImageList> LoadImages(const std::string& path) override;
    bool SaveImage(const std::string& path, const ImageData* image,
                   const ImageData* extra) override;
    // Decodes a whole file held in memory; none when it is not an image of this format.
    // Missing data reads as zero.
    static std::unique_ptr<ImageData> Decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace Tamb::Graphic
