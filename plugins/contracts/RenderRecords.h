// Records the renderer contract shares with the engine: textures (the renderer's images), image
// sections (a rectangle of a texture, the run-time value of an image-section asset) and the clip
// record. Textures belong to the renderer that made them; the engine only holds pointers.
#pragma once

#include <cstdint>

namespace Tamb::Graphic {
enum class ImageFormat : std::uint32_t;
}

namespace Vantor {

// A picture held by the renderer (texture memory or a software surface).
class X2dTexture {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual Tamb::Graphic::ImageFormat GetFormat() const = 0;

protected:
    // Textures are released through the renderer, never deleted by the engine.
    virtual ~X2dTexture() = default;
};

// A rectangle of a texture. An empty section has no image and is never drawn.
struct ImageSection {
    X2dTexture* image = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // x / W, (x + width) / W, y / H, (y + height) / H for the image's size W x H; 0 without one.
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    std::int32_t flags = 0;

    bool IsEmpty() const { return image == nullptr; }

    // Width and height both -1 take the image's whole size; any other -1 becomes 0.
    static ImageSection Make(X2dTexture* image, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t flags = 0) {
        ImageSection section;
        section.image = image;
        section.x = x;
        section.y = y;
        section.flags = flags;
        const int imageWidth = image != nullptr ? image->GetWidth() : 0;
        const int imageHeight = image != nullptr ? image->GetHeight() : 0;
        if (image != nullptr && width == -1 && height == -1) {
            width = imageWidth;
            height = imageHeight;
        }
        section.width = width == -1 ? 0 : width;
        section.height = height == -1 ? 0 : height;
        if (imageWidth > 0) {
            section.left = static_cast<float>(x) / static_cast<float>(imageWidth);
            section.right = static_cast<float>(x + section.width) / static_cast<float>(imageWidth);
        }
        if (imageHeight > 0) {
            section.top = static_cast<float>(y) / static_cast<float>(imageHeight);
            section.bottom =
                static_cast<float>(y + section.height) / static_cast<float>(imageHeight);
        }
        return section;
    }
};

// The renderer's clip record: drawing is clipped to (x, y, width, height). The GUI sets mode 0
// and scale 1.
struct tClipRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t mode = 0;
    float scale = 1.0f;
};

}  // namespace Vantor
