// Defaults of CAbstractFormat, and the file reading of CSingleImageFormat.
#include "graphics/formats/AbstractFormat.h"

#include "graphics/formats/FormatSupport.h"

namespace Tamb::Graphic {

bool CAbstractFormat::QueryOption(int /*flag*/) {
    return false;
}

std::string CAbstractFormat::GetName() {
    return "Abstract Plugin Base";
}

// Goes through the virtual LoadImages, so a format that overrides only that one, as CFormatIGF
// does with its file-name check, gets the same behaviour here.
std::unique_ptr<ImageData> CAbstractFormat::LoadImage(const std::string& path) {
    std::unique_ptr<ImageList> list = LoadImages(path);
    if (!list) {
        return nullptr;
    }
    return list->TakeFirstImage();
}

bool CAbstractFormat::SaveImages(const std::string& /*path*/, const ImageList* /*list*/) {
    return false;
}

std::unique_ptr<ImageList> CSingleImageFormat::LoadImages(const std::string& path) {
    FormatSupport::FileBytes file;
    if (!FormatSupport::ReadWholeFile(path, file)) {
        return nullptr;
    }
    // The decoder works directly on the buffer in file, which is released on return, so the image
    // it hands back must hold its own copy of the pixels.
    std::unique_ptr<ImageData> image = decode_(file.data.get(), file.size);
    if (!image) {
        return nullptr;
    }
    return ImageList::Single(std::move(image));
}

}  // namespace Tamb::Graphic
