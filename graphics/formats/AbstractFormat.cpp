// Defaults of CAbstractFormat.
#include "graphics/formats/AbstractFormat.h"

namespace Tamb::Graphic {

bool CAbstractFormat::QueryOption(int /*flag*/) {
    return false;
}

std::string CAbstractFormat::GetName() {
    return "Abstract Plugin Base";
}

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

}  // namespace Tamb::Graphic
