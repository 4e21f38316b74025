// A renderer for tests that records what is drawn: the section, text, line and rectangle calls
// in order, and the textures it was asked to make (plain records; which formats it supports and
// whether making one fails are up to the test). Everything else is the null renderer's.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "plugins/contracts/XNullRenderer.h"

namespace VantorTest {

using Tamb::Graphic::ImageFormat;

// Holds no real pixels: it gives back the size and format it was made with, and its public fields
// show a test what the renderer was told.
class FakeTexture final : public Vantor::X2dTexture {
public:
    FakeTexture(int w, int h, ImageFormat f) : width(w), height(h), format(f) {}
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    ImageFormat GetFormat() const override { return format; }

    int width;
    int height;
    ImageFormat format;
    std::string path;       // for LoadTexture
    std::uint32_t key = 0;  // for LoadTexture
    // Copy of the last image given to UpdateTexture; a later upload replaces it.
    Tamb::Graphic::ImageData uploaded;
};

// One record serves all the kinds of call. The kind in what tells which fields count; the others
// keep their defaults, so a line has an empty text and a null font.
struct DrawCall {
    std::string what;  // "keyed", "tinted", "text", "line", "fill"
    int x = 0;
    int y = 0;
    // For a line these are absolute coordinates, for a fill a size: FillRect(10, 20, 30, 5) stores
    // x2 = 30, not 40.
    int x2 = 0;  // line end, or fill width and height
    int y2 = 0;
    std::uint32_t colour = 0;  // of text, line or fill
    std::uint32_t key = 0;
    std::uint32_t tint = 0;
    int flags = 0;
    std::string text;
    Vantor::ImageSection section;
    const void* font = nullptr;
};

class RecordingRenderer final : public Vantor::XNullRenderer {
public:
    std::vector<DrawCall> calls;
    // Answers SupportsFormat only; CreateTexture and LoadTexture do not consult it and make a
    // texture in whatever format they are given.
    std::set<ImageFormat> supported{ImageFormat::Alpha8, ImageFormat::A8R8G8B8};
    bool failTextures = false;
    // Owns the textures handed out as raw pointers. The unique_ptr keeps each at a fixed address
    // while the vector grows, so those pointers hold until the entry is removed or the renderer is
    // destroyed.
    std::vector<std::unique_ptr<FakeTexture>> textures;

    const char* GetRendererName() const override { return "recording"; }
    int GetMaxTextureSize() const override { return 256; }
    int GetDrawCallCount() const override { return static_cast<int>(calls.size()); }

    bool SupportsFormat(ImageFormat format) const override { return supported.count(format) != 0; }
    ImageFormat GetPreferredFormat() const override { return ImageFormat::A8R8G8B8; }
    Vantor::X2dTexture* CreateTexture(int width, int height, ImageFormat format) override {
        return failTextures ? nullptr : Add(width, height, format);
    }
    Vantor::X2dTexture* LoadTexture(const char* path, ImageFormat format,
                                    std::uint32_t colourKey) override {
        if (failTextures) {
            return nullptr;
        }
        // The file is never opened, so a path that does not exist loads too; the size is fixed at
        // 256 x 256, the limit GetMaxTextureSize reports.
        FakeTexture* texture = Add(256, 256, format);
        texture->path = path;
        texture->key = colourKey;
        return texture;
    }
    bool UpdateTexture(Vantor::X2dTexture* texture, const Tamb::Graphic::ImageData& image,
                       int) override {
        // The cast is unchecked: texture must be one that this renderer made. failTextures has no
        // effect here.
        static_cast<FakeTexture*>(texture)->uploaded = image;
        return true;
    }

    void DrawSectionKeyed(int x, int y, const Vantor::ImageSection& section,
                          std::uint32_t colourKey, int flags) override {
        DrawCall& call = Record("keyed", x, y);
        call.section = section;
        call.key = colourKey;
        call.flags = flags;
    }
    void DrawSectionTinted(int x, int y, const Vantor::ImageSection& section,
                           std::uint32_t colourKey, std::uint32_t tint, int flags) override {
        DrawCall& call = Record("tinted", x, y);
        call.section = section;
        call.key = colourKey;
        call.tint = tint;
        call.flags = flags;
    }
    void DrawTextCentred(Vantor::IFont* font, int x, int y, const char* text,
                         std::uint32_t colour) override {
        DrawCall& call = Record("text", x, y);
        call.colour = colour;
        // Copied, so the caller may reuse its buffer afterwards; text must not be null.
        call.text = text;
        call.font = font;
    }
    void DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                  std::uint32_t colour) override {
        DrawCall& call = Record("line", from.x, from.y);
        call.x2 = to.x;
        call.y2 = to.y;
        call.colour = colour;
    }
    void FillRect(int x, int y, int width, int height, std::uint32_t colour) override {
        DrawCall& call = Record("fill", x, y);
        call.x2 = width;
        call.y2 = height;
        call.colour = colour;
    }

private:
    // Appends a call with all but its kind and position at the defaults, for the caller to fill
    // in. The reference is valid only until the next Record, which may move the vector's elements.
    DrawCall& Record(const char* what, int x, int y) {
        calls.emplace_back();
        calls.back().what = what;
        calls.back().x = x;
        calls.back().y = y;
        return calls.back();
    }
    FakeTexture* Add(int width, int height, ImageFormat format) {
        textures.push_back(std::make_unique<FakeTexture>(width, height, format));
        return textures.back().get();
    }
};

}  // namespace VantorTest
