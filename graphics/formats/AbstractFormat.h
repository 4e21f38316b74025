// The interface of an image file format and its base implementation. One object per file type
// (BMP, IGF, TGA) is registered with the image format manager, which asks each in turn; formats
// hold no state between calls and open and close their own files.
//
// The virtual operations keep their order (plug-ins call through it): IsFormat, QueryOption,
// CanSave, GetName, GetFilter, LoadImage, LoadImages, SaveImages, SaveImage, destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageData.h"
#include "graphics/formats/ImageList.h"

namespace Tamb::Graphic {

class CAbstractFormatInterface {
public:
    // Does the file look like this format? False when it cannot be opened.
    virtual bool IsFormat(const std::string& path) = 0;
    virtual bool QueryOption(int flag) = 0;
    // Can this format store an image of this pixel format? False for no image.
    virtual bool CanSave(const ImageData* image) = 0;
    // Display name, also the manager's key.
    virtual std::string GetName() = 0;
    // File-name pattern such as "*.bmp".
    virtual std::string GetFilter() = 0;
    virtual std::unique_ptr<ImageData> LoadImage(const std::string& path) = 0;
    virtual std::unique_ptr<ImageList> LoadImages(const std::string& path) = 0;
    virtual bool SaveImages(const std::string& path, const ImageList* list) = 0;
    // `extra` is an optional second image (the TGA writer takes an alpha plane from it).
    virtual bool SaveImage(const std::string& path, const ImageData* image,
                           const ImageData* extra) = 0;
    virtual ~CAbstractFormatInterface() = default;
};

class CAbstractFormat : public CAbstractFormatInterface {
public:
    bool QueryOption(int flag) override;
    std::string GetName() override;
    // The first image of the first frame of LoadImages.
    std::unique_ptr<ImageData> LoadImage(const std::string& path) override;
    bool SaveImages(const std::string& path, const ImageList* list) override;
};

// The base of the engine's own formats (BMP, TGA, IGF): one image per file, decoded whole from
// memory by the format's Decode; the name and the file pattern are fixed at construction.
class CSingleImageFormat : public CAbstractFormat {
public:
    // Decodes a whole file held in memory; none when it is not an image of this format.
    using Decoder = std::unique_ptr<ImageData> (*)(const std::uint8_t* bytes, std::size_t size);

    CSingleImageFormat(const char* name, const char* filter, Decoder decode)
        : name_(name), filter_(filter), decode_(decode) {}
    std::string GetName() override { return name_; }
    std::string GetFilter() override { return filter_; }
    // The file's one image; none when the file cannot be read or decoded.
    std::unique_ptr<ImageList> LoadImages(const std::string& path) override;

private:
    const char* name_;
    const char* filter_;
    Decoder decode_;
};

}  // namespace Tamb::Graphic
