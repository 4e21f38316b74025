// The result of a multi-image load: frames of entries, each entry an image and an optional
// second image. The list owns everything in it; the readers of single-picture files return one
// frame holding one entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/ImageData.h"

namespace Tamb::Graphic {

struct ImageEntry {
    std::unique_ptr<ImageData> image;
    std::unique_ptr<ImageData> secondImage;  // none from the file readers
};

struct ImageFrame {
    std::vector<ImageEntry> entries;
    std::uint32_t displayTime = 0;  // milliseconds
};

struct ImageList {
    std::vector<ImageFrame> frames;

    // A list of one frame holding one entry with `image`.
    static std::unique_ptr<ImageList> Single(std::unique_ptr<ImageData> image);
    // Takes the first entry's image out of the list; none when there is none.
    std::unique_ptr<ImageData> TakeFirstImage();
};

}  // namespace Tamb::Graphic
