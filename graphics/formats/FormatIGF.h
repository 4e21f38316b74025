// The engine's own raw image file (*.igf): a 14-byte header, the pixel rows top first, an
// optional run list (skipped) and an optional 768-byte palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

class CFormatIGF : public CAbstractFormat {
public:
    bool IsFormat(const std::string& path) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override;
    std::string GetFilter() override;
    std::unique_ptr<ImageList> LoadImages(const std::string& path) override;
    bool SaveImage(const std::string& path, const ImageData* image,
                   const ImageData* extra) override;
    bool QueryOption(int flag) override;
    bool SaveImages(const std::string& path, const ImageList* list) override;
    // Decodes a whole file held in memory; none when it is not an image of this format.
    // Missing data reads as zero.
    static std::unique_ptr<ImageData> Decode(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace Tamb::Graphic
