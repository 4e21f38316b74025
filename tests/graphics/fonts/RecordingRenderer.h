// A renderer that records what a font asks of it: supported formats are configurable, textures
// are plain records, and the two section drawing calls are logged.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "plugins/contracts/X2dRenderer.h"

namespace FontTest {

using Tamb::Graphic::ImageFormat;

// Holds what the renderer was told about a texture and no pixels of its own, so a test can compare
// the font's request with what it later uploaded.
class FakeTexture : public Vantor::X2dTexture {
public:
    FakeTexture(int w, int h, ImageFormat f) : width(w), height(h), format(f) {}
    ~FakeTexture() override = default;
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    ImageFormat GetFormat() const override { return format; }
    int width;
    int height;
    ImageFormat format;
    std::string path;
    // Set by LoadTexture together with path. A texture made by CreateTexture keeps 0 and an empty
    // path.
    std::uint32_t key = 0;
    // Assigned from the image passed to UpdateTexture; a later update replaces the earlier one.
    Tamb::Graphic::ImageData uploaded;
};

struct DrawCall {
    int slot;  // 60 keyed, 61 tinted
    int x;
    int y;
    // Held by value, because the drawing calls receive a reference that may not outlive the call.
    Vantor::ImageSection section;
    std::uint32_t key;
    // Keyed calls store 0 here, so a zero doesn't tell the two kinds apart; slot does.
    std::uint32_t tint;
    int flags;
};

// Answers the font's format query, hands it textures and logs its two kinds of section drawing.
// The fields are public so that a test can set the conditions first and read the results
// afterwards.
class RecordingRenderer : public Vantor::X2dRenderer {
public:
    // Tests may replace the whole set; an empty one makes SupportsFormat refuse each format.
    std::set<ImageFormat> supported{ImageFormat::Alpha8, ImageFormat::A8R8G8B8};
    // Makes both CreateTexture and LoadTexture return null without recording a texture.
    bool failTextures = false;
    // Owns the textures. The font gets raw pointers, which stay valid while the vector grows
    // because the objects sit on the heap. They end with the renderer, so it must outlive the
    // fonts that use it.
    std::vector<std::unique_ptr<FakeTexture>> textures;
    // Kept in call order and never cleared here, so a test that draws twice clears it in between
    // or counts both rounds.
    std::vector<DrawCall> calls;

    bool SupportsFormat(ImageFormat format) const override { return supported.count(format) != 0; }
    Vantor::X2dTexture* CreateTexture(int width, int height, ImageFormat format) override {
        if (failTextures) {
            return nullptr;
        }
        textures.push_back(std::make_unique<FakeTexture>(width, height, format));
        return textures.back().get();
    }
    Vantor::X2dTexture* LoadTexture(const char* path, ImageFormat format,
                                    std::uint32_t colourKey) override {
        if (failTextures) {
            return nullptr;
        }
        // No file is opened: a path succeeds whether or not it exists, and the texture reports 256
        // x 256 whatever the real image measures.
        textures.push_back(std::make_unique<FakeTexture>(256, 256, format));
        // Copies the characters, so the caller's buffer may go away afterwards. The pointer must
        // not be null, since it is assigned to a std::string.
        textures.back()->path = path;
        textures.back()->key = colourKey;
        return textures.back().get();
    }
    bool UpdateTexture(Vantor::X2dTexture* texture, const Tamb::Graphic::ImageData& image,
                       int) override {
        // The cast is unchecked, so the texture must be one that this renderer handed out, and not
        // null. The last argument is ignored.
        static_cast<FakeTexture*>(texture)->uploaded = image;
        return true;
    }
    void DrawSectionKeyed(int x, int y, const Vantor::ImageSection& section,
                          std::uint32_t colourKey, int flags) override {
        // The values are matched to DrawCall's fields by position. Several neighbouring fields are
        // integers, so reordering them there would mix up the values without an error. The 0 fills
        // the tint.
        calls.push_back({60, x, y, section, colourKey, 0, flags});
    }
    void DrawSectionTinted(int x, int y, const Vantor::ImageSection& section,
                           std::uint32_t colourKey, std::uint32_t tint, int flags) override {
        calls.push_back({61, x, y, section, colourKey, tint, flags});
    }

    // Everything else a font never calls.
    const char* GetRendererName() const override { return "recording"; }
    bool IsAccelerated() const override { return false; }
    // The same side length that LoadTexture reports.
    int GetMaxTextureSize() const override { return 256; }
    bool SetVSync(bool) override { return false; }
    void SetClearColour(std::uint32_t) override {}
    void ClearScreen() override {}
    bool IsReady() const override { return true; }
    std::uint32_t GetFrameCount() const override { return 0; }
    bool Init(int, int, int, Platform::HWND, bool, Tamb::IEnvironment*) override { return true; }
    void Release() override {}
    void ReleaseDevice() override {}
    void OnWindowSized() override {}
    bool RestoreDevice() override { return true; }
    bool BeginFrame() override { return true; }
    void EndFrame() override {}
    void Present(const Platform::RECT*, const Platform::RECT*) override {}
    bool ToggleFullScreen() override { return false; }
    bool SetFullScreen(bool) override { return false; }
    bool IsFullScreen() const override { return false; }
    void GetOutputSize(int& w, int& h) const override { w = h = 0; }
    void SetClip(const Vantor::tClipRect&) override {}
    // Leaves the argument as it was, so a caller that reads the rectangle must have filled it
    // beforehand.
    void GetClip(Vantor::tClipRect&) const override {}
    int GetScreenWidth() const override { return 640; }
    int GetScreenHeight() const override { return 480; }
    int GetScreenDepth() const override { return 16; }
    ImageFormat GetPreferredFormat() const override { return ImageFormat::A8R8G8B8; }
    // The texture stays in textures, so a test can still inspect it after the font has let it go.
    void ReleaseTexture(Vantor::X2dTexture*) override {}
    Vantor::X2dTexture* CreateTextureFromImage(const Tamb::Graphic::ImageData&,
                                               std::uint32_t) override {
        // Null whatever failTextures says, unlike CreateTexture.
        return nullptr;
    }
    bool ReadTexture(Vantor::X2dTexture*, Tamb::Graphic::ImageData&) override { return false; }
    Vantor::IFont* LoadFont(const char*, int, std::uint32_t) override { return nullptr; }
    Vantor::IFont* CreateConsoleFont() override { return nullptr; }
    void ReleaseFont(Vantor::IFont*) override {}
    int GetTextWidth(Vantor::IFont*, const char*) override { return 0; }
    void DrawText(Vantor::IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawTextCentred(Vantor::IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawTextRight(Vantor::IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawLine(const Platform::POINT&, const Platform::POINT&, std::uint32_t) override {}
    void DrawPixel(int, int, std::uint32_t) override {}
    void FillRect(int, int, int, int, std::uint32_t) override {}
    void DrawRect(int, int, int, int, std::uint32_t) override {}
    // Nothing is logged here or in the drawing calls below, so a font that switched to one of them
    // would leave calls short and fail a test that counts its entries.
    void DrawSection(int, int, const Vantor::ImageSection&) override {}
    void DrawImage(int, int, Vantor::X2dTexture*) override {}
    void DrawSectionScaled(int, int, int, int, const Vantor::ImageSection&) override {}
    void DrawSectionAlpha(int, int, const Vantor::ImageSection&, int) override {}
    void DrawSectionRotated(int, int, const Vantor::ImageSection&, float, float) override {}
    void DrawImageScaled(int, int, int, int, Vantor::X2dTexture*) override {}
    void SetBlendMode(int) override {}
    int GetBlendMode() const override { return 0; }
    void DrawSectionFlipped(int, int, const Vantor::ImageSection&, std::uint32_t, int) override {}
    void FillTriangle(const Platform::POINT&, const Platform::POINT&, const Platform::POINT&,
                      std::uint32_t) override {}
    void DrawCircle(int, int, int, std::uint32_t) override {}
    void FillCircle(int, int, int, std::uint32_t) override {}
    void DrawPolyline(const Platform::POINT*, int, std::uint32_t) override {}
    void FillGradient(int, int, int, int, std::uint32_t, std::uint32_t) override {}
    void SetFadeColour(std::uint32_t) override {}
    bool CaptureScreen(Tamb::Graphic::ImageData&) override { return false; }
    std::uint32_t GetPixel(int, int) override { return 0; }
    int GetDrawCallCount() const override { return 0; }
    bool SetLogicalSize(int, int) override { return false; }
    bool SaveScreenshot(const char*) override { return false; }
    // Writes a zeroed point, so the caller gets a defined origin even without setting one.
    void GetOrigin(Platform::POINT& origin) const override { origin = {}; }
    void SetOrigin(const Platform::POINT&) override {}
};

}  // namespace FontTest
