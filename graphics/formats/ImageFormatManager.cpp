// The program-wide image format manager and the registration of the built-in formats.
#include "graphics/formats/ImageFormatManager.h"

#include "graphics/formats/FormatBMP.h"
#include "graphics/formats/FormatIGF.h"
#include "graphics/formats/FormatTGA.h"

namespace Tamb::Graphic {

// Keeps a name-ordered table of format objects and answers each request by walking it until one
// format succeeds. Loading asks IsFormat before trying a format, and saving asks CanSave. A format
// that accepts but then fails does not end the search. The table holds plain pointers, so
// registered formats must stay alive while requests can reach them.
ImageFormatManager::~ImageFormatManager() = default;

ImageFormatManager& ImageFormatManager::Instance() {
    // The formats live as long as the program; registering them here, on first use, keeps
    // them from being dropped by the linker as unreferenced objects of a static library.
    static ImageFormatManager manager;
    // Built after the manager, these are destroyed before it, so the manager's destructor must not
    // touch its formats.
    static CFormatBMP bmp;
    static CFormatIGF igf;
    static CFormatTGA tga;
    // The static's initialiser runs the lambda once, even when first calls coincide on several
    // threads; later calls go straight to the return.
    static const bool registered = [] {
        for (CAbstractFormatInterface* format : {static_cast<CAbstractFormatInterface*>(&bmp),
                                                 static_cast<CAbstractFormatInterface*>(&igf),
                                                 static_cast<CAbstractFormatInterface*>(&tga)}) {
            manager.RegisterFormat(format->GetName(), format);
        }
        return true;
    }();
    (void)registered;
    return manager;
}

void ImageFormatManager::RegisterFormat(const std::string& name, CAbstractFormatInterface* format) {
    formats_[name] = format;
}

std::string ImageFormatManager::FormatName(const std::string& path) {
    for (const auto& [name, format] : formats_) {
        if (format->IsFormat(path)) {
            return name;
        }
    }
    return "Unknown";
}

std::unique_ptr<ImageData> ImageFormatManager::LoadImage(const std::string& path,
                                                         CAbstractFormatInterface** outFormat) {
    for (const auto& [name, format] : formats_) {
        if (!format->IsFormat(path)) {
            continue;
        }
        if (std::unique_ptr<ImageData> image = format->LoadImage(path)) {
            // Written only on success; after a failed load the caller's variable keeps its old
            // value.
            if (outFormat != nullptr) {
                *outFormat = format;
            }
            return image;
        }
    }
    return nullptr;
}

std::unique_ptr<ImageList> ImageFormatManager::LoadImages(const std::string& path,
                                                          CAbstractFormatInterface** outFormat) {
    for (const auto& [name, format] : formats_) {
        if (!format->IsFormat(path)) {
            continue;
        }
        // A null list moves on to the next format that recognises the file.
        if (std::unique_ptr<ImageList> list = format->LoadImages(path)) {
            if (outFormat != nullptr) {
                *outFormat = format;
            }
            return list;
        }
    }
    return nullptr;
}

bool ImageFormatManager::SaveImage(const std::string& path, const ImageData* image) {
    if (image == nullptr) {
        return false;
    }
    for (const auto& [name, format] : formats_) {
        // If SaveImage fails, the next capable format tries the same path. No alpha plane is
        // passed from here.
        if (format->CanSave(image) && format->SaveImage(path, image, nullptr)) {
            return true;
        }
    }
    return false;
}

}  // namespace Tamb::Graphic
