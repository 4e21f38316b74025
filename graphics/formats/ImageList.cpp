// ImageList helpers.
#include "graphics/formats/ImageList.h"

namespace Tamb::Graphic {

// Wraps one image in the frame and entry nesting and takes it out again, moving ownership both
// ways.
std::unique_ptr<ImageList> ImageList::Single(std::unique_ptr<ImageData> image) {
    auto list = std::make_unique<ImageList>();
    list->frames.emplace_back();
    list->frames.back().entries.emplace_back();
    list->frames.back().entries.back().image = std::move(image);
    return list;
}

std::unique_ptr<ImageData> ImageList::TakeFirstImage() {
    if (frames.empty() || frames.front().entries.empty()) {
        return nullptr;
    }
    // The entry stays behind with a null image, so a second call returns null.
    return std::move(frames.front().entries.front().image);
}

}  // namespace Tamb::Graphic
