// RendererBase's textures and fonts: creating, loading, updating and releasing them, and text
// drawn with a font. The renderer owns every texture and font it hands out.
#include <algorithm>

#include "core/DebugOutput.h"
#include "graphics/formats/ImageFormatManager.h"
#include "plugins/common/ConsoleFont.h"
#include "plugins/common/RendererBase.h"
#include "plugins/common/SheetFont.h"

namespace Vantor::Plugin {
namespace {

// The cast is unchecked, so it relies on the "ImageLoader" service really being an
// IImageFormatManager. A null environment gives null, which LoadTexture then reports like a
// missing service.
Tamb::Graphic::IImageFormatManager* ImageLoaderOf(Tamb::IEnvironment* environment) {
    if (environment == nullptr) {
        return nullptr;
    }
    return static_cast<Tamb::Graphic::IImageFormatManager*>(environment->GetService("ImageLoader"));
}

}  // namespace

// Numbers 1 and 9 pass while 0 and 10 are refused. CreateTexture and LoadTexture give up on a
// refused format, but CreateTextureFromImage picks another one.
bool RendererBase::SupportsFormat(ImageFormat format) const {
    const auto number = static_cast<std::uint32_t>(format);
    return number >= 1 && number <= 9;
}

// The raw pointer is read before the move empties the unique_ptr. It is both the map key and the
// caller's handle, and stays valid until ReleaseTexture or the renderer drops the entry.
X2dTexture* RendererBase::Adopt(std::unique_ptr<RenderTexture> texture) {
    X2dTexture* handle = texture.get();
    textures_.emplace(handle, std::move(texture));
    return handle;
}

bool RendererBase::OwnsTexture(const X2dTexture* texture) const {
    return texture != nullptr && textures_.count(texture) != 0;
}

// Looks the handle up by address without dereferencing it, so a pointer that is not in the map
// yields null. UpdateTexture and ReadTexture depend on this to turn a contract pointer back into a
// RenderTexture.
RenderTexture* RendererBase::Known(X2dTexture* texture) const {
    if (texture == nullptr) {
        return nullptr;
    }
    const auto found = textures_.find(texture);
    return found != textures_.end() ? found->second.get() : nullptr;
}

X2dTexture* RendererBase::CreateTexture(int width, int height, ImageFormat format) {
    // A side equal to the maximum is still accepted; zero and negative sides are not.
    if (!SupportsFormat(format) || width <= 0 || height <= 0 || width > GetMaxTextureSize() ||
        height > GetMaxTextureSize()) {
        return nullptr;
    }
    std::unique_ptr<RenderTexture> texture = DeviceNewTexture(format);
    // Only a texture with its storage allocated is adopted. If this step fails, the unique_ptr
    // frees the object and no handle enters the map.
    if (!texture || !texture->Allocate(width, height)) {
        return nullptr;
    }
    return Adopt(std::move(texture));
}

X2dTexture* RendererBase::LoadTexture(const char* path, ImageFormat format,
                                      std::uint32_t colourKey) {
    if (path == nullptr || !SupportsFormat(format)) {
        return nullptr;
    }
    Tamb::Graphic::IImageFormatManager* loader = ImageLoaderOf(environment_);
    if (loader == nullptr) {
        DebugPrint("%s: no ImageLoader service for %s", GetRendererName(), path);
        return nullptr;
    }
    const std::unique_ptr<ImageData> image = loader->LoadImage(path);
    if (!image) {
        DebugPrint("%s: cannot load image %s", GetRendererName(), path);
        return nullptr;
    }
    // Checked before a device texture is made, so an oversized file costs only the decoded image,
    // which is freed on return.
    if (image->Width() > GetMaxTextureSize() || image->Height() > GetMaxTextureSize()) {
        DebugPrint("%s: image %s is too large (%dx%d)", GetRendererName(), path, image->Width(),
                   image->Height());
        return nullptr;
    }
    std::unique_ptr<RenderTexture> texture = DeviceNewTexture(format);
    // A colour key of 0 switches keying off through the second argument, so the value 0x00000000
    // cannot itself be used as a key.
    if (!texture || !texture->Assign(*image, colourKey != 0, colourKey)) {
        DebugPrint("%s: image %s has an unreadable pixel format", GetRendererName(), path);
        return nullptr;
    }
    return Adopt(std::move(texture));
}

// Erasing the entry destroys the texture, and every copy of the handle dangles from then on,
// including those in image sections. A handle not in the map changes nothing.
void RendererBase::ReleaseTexture(X2dTexture* texture) {
    if (texture != nullptr) {
        textures_.erase(texture);
    }
}

bool RendererBase::UpdateTexture(X2dTexture* texture, const ImageData& image, int /*flags*/) {
    RenderTexture* known = Known(texture);
    // The flags play no part. An unknown texture gives false before the image is looked at.
    return known != nullptr && known->CopyIn(image);
}

X2dTexture* RendererBase::CreateTextureFromImage(const ImageData& image, std::uint32_t colourKey) {
    if (image.Width() > GetMaxTextureSize() || image.Height() > GetMaxTextureSize()) {
        return nullptr;
    }
    // An image whose own format is refused still gets a texture: A8R8G8B8 is used instead, and
    // Assign has to fit the pixels to it. Failures here return null without the debug output
    // LoadTexture writes.
    const ImageFormat format =
        SupportsFormat(image.Format()) ? image.Format() : ImageFormat::A8R8G8B8;
    std::unique_ptr<RenderTexture> texture = DeviceNewTexture(format);
    if (!texture || !texture->Assign(image, colourKey != 0, colourKey)) {
        return nullptr;
    }
    return Adopt(std::move(texture));
}

bool RendererBase::ReadTexture(X2dTexture* texture, ImageData& target) {
    RenderTexture* known = Known(texture);
    if (known == nullptr) {
        return false;
    }
    // The assignment replaces the target's previous content. With an unknown texture the target is
    // left as it was.
    target = known->Master();
    return true;
}

// Same ownership scheme as Adopt, with fonts_ as the map: the handle is the key, and ReleaseFont
// ends its life.
IFont* RendererBase::AdoptFont(std::unique_ptr<RenderFont> font) {
    IFont* handle = font.get();
    fonts_.emplace(handle, std::move(font));
    return handle;
}

RenderFont* RendererBase::KnownFont(IFont* font) const {
    if (font == nullptr) {
        return nullptr;
    }
    const auto found = fonts_.find(font);
    return found != fonts_.end() ? found->second.get() : nullptr;
}

IFont* RendererBase::LoadFont(const char* path, int flags, std::uint32_t colourKey) {
    // Fonts need an open device, a condition the texture functions do not test themselves.
    if (path == nullptr || !deviceOpen_) {
        return nullptr;
    }
    auto font = std::make_unique<SheetFont>(*this, environment_);
    if (!font->Load(path, flags, colourKey)) {
        return nullptr;
    }
    return AdoptFont(std::move(font));
}

// Differs from LoadFont only in calling LoadLetters, so both kinds end up as SheetFont objects and
// are measured, drawn and released alike.
IFont* RendererBase::LoadLetterFont(const char* path, int flags, std::uint32_t colourKey) {
    if (path == nullptr || !deviceOpen_) {
        return nullptr;
    }
    auto font = std::make_unique<SheetFont>(*this, environment_);
    if (!font->LoadLetters(path, flags, colourKey)) {
        return nullptr;
    }
    return AdoptFont(std::move(font));
}

IFont* RendererBase::CreateConsoleFont() {
    if (!deviceOpen_) {
        return nullptr;
    }
    auto font = std::make_unique<ConsoleFont>();
    // Build receives the renderer as an argument, and a font that fails to build is destroyed here
    // without being registered.
    if (!font->Build(*this)) {
        return nullptr;
    }
    return AdoptFont(std::move(font));
}

void RendererBase::ReleaseFont(IFont* font) {
    if (font != nullptr) {
        fonts_.erase(font);
    }
}

// Measuring does not require an open device, unlike drawing. The null test on text must come first
// because TextWidth takes a std::string, which cannot be built from a null pointer.
int RendererBase::GetTextWidth(IFont* font, const char* text) {
    RenderFont* known = KnownFont(font);
    return (known != nullptr && text != nullptr) ? known->TextWidth(text) : 0;
}

void RendererBase::DrawText(IFont* font, int x, int y, const char* text, std::uint32_t colour) {
    RenderFont* known = KnownFont(font);
    if (known != nullptr && text != nullptr && deviceOpen_) {
        known->Draw(*this, x, y, text, colour);
    }
}

void RendererBase::DrawTextCentred(IFont* font, int x, int y, const char* text,
                                   std::uint32_t colour) {
    RenderFont* known = KnownFont(font);
    if (known != nullptr && text != nullptr && deviceOpen_) {
        // The division rounds down: a text 101 pixels wide centred on 320 starts at 320 - 50 =
        // 270, leaving the odd pixel on the right.
        known->Draw(*this, x - known->TextWidth(text) / 2, y, text, colour);
    }
}

void RendererBase::DrawTextRight(IFont* font, int x, int y, const char* text,
                                 std::uint32_t colour) {
    RenderFont* known = KnownFont(font);
    if (known != nullptr && text != nullptr && deviceOpen_) {
        // The x position is the column just after the text: with x = 600 and a width of 80,
        // drawing starts at 520 and the text covers 520 to 599.
        known->Draw(*this, x - known->TextWidth(text), y, text, colour);
    }
}

}  // namespace Vantor::Plugin
