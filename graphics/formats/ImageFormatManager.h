// The image format manager: one program-wide registry of file formats, published by the
// application as the service "ImageLoader". Code that needs a picture from a file asks it and
// never names a format.
//
// Formats are tried in the order of their display names ("BMP Image", "IGF Image",
// "TGA Image"): loading takes the first format that recognises the file and loads it; saving
// takes the first format that can store the image's pixel format (so the file type follows the
// pixel format, not the path's extension). The manager does not own the format objects.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Service.h"
#include "graphics/ImageData.h"
#include "graphics/formats/AbstractFormat.h"
#include "graphics/formats/ImageList.h"

namespace Tamb::Graphic {

// The service interface; its operations follow the eight of the service base.
class IImageFormatManager : public Tamb::Service::Service {
public:
    // Name of the first format that recognises the file; "Unknown" when none does.
    virtual std::string FormatName(const std::string& path) = 0;
    // outFormat, when given, receives the format that did the loading.
    virtual std::unique_ptr<ImageData> LoadImage(
        const std::string& path, CAbstractFormatInterface** outFormat = nullptr) = 0;
    virtual std::unique_ptr<ImageList> LoadImages(
        const std::string& path, CAbstractFormatInterface** outFormat = nullptr) = 0;
    virtual bool SaveImage(const std::string& path, const ImageData* image) = 0;
};

class ImageFormatManager : public IImageFormatManager {
public:
    ImageFormatManager() = default;
    ImageFormatManager(const ImageFormatManager&) = delete;
    ImageFormatManager& operator=(const ImageFormatManager&) = delete;
    ~ImageFormatManager() override;

    // The program-wide manager, created on first use with BMP, IGF and TGA registered.
    static ImageFormatManager& Instance();

    std::string FormatName(const std::string& path) override;
    std::unique_ptr<ImageData> LoadImage(const std::string& path,
                                         CAbstractFormatInterface** outFormat = nullptr) override;
    std::unique_ptr<ImageList> LoadImages(const std::string& path,
                                          CAbstractFormatInterface** outFormat = nullptr) override;
    bool SaveImage(const std::string& path, const ImageData* image) override;

    // Stores or replaces the entry for `name`; the format stays the caller's.
    void RegisterFormat(const std::string& name, CAbstractFormatInterface* format);
    const std::map<std::string, CAbstractFormatInterface*>& Formats() const { return formats_; }

private:
    std::map<std::string, CAbstractFormatInterface*> formats_;
};

}  // namespace Tamb::Graphic
