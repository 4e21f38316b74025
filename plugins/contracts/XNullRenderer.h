// XNullRenderer: a renderer that draws nothing, beside the silent sound and music. Every
// operation does nothing and gives a neutral answer (no textures, no fonts, no pixels); Init
// always succeeds and sets the screen size it reports. It is not final: test doubles derive
// from it and override only the operations they watch.
#pragma once

#include "plugins/contracts/X2dRenderer.h"

namespace Vantor {

// Keeps nothing between calls except the size and depth handed to Init, so what SetClip, SetOrigin
// or SetBlendMode receives cannot be read back. Ignored parameters are left unnamed, and no
// pointer is ever dereferenced, so null textures, fonts and windows are accepted. Because each
// function is marked override, a signature changed in X2dRenderer stops the build here instead of
// leaving a stray function that nobody calls.
class XNullRenderer : public X2dRenderer {
public:
    const char* GetRendererName() const override { return "null"; }
    bool IsAccelerated() const override { return false; }
    int GetMaxTextureSize() const override { return 0; }
    bool SetVSync(bool) override { return false; }
    void SetClearColour(std::uint32_t) override {}
    void ClearScreen() override {}
    // True even before Init and after Release, since there is no device to wait for or lose.
    bool IsReady() const override { return true; }
    // Stays 0 however many frames are begun and ended, so a loop waiting for this count to advance
    // would not finish.
    std::uint32_t GetFrameCount() const override { return 0; }
    // Stores the three numbers unchecked, so a zero or negative size is reported back as given. A
    // later call overwrites the earlier one: after Init with 800, 600 and 32, GetOutputSize yields
    // 800 and 600 and GetScreenDepth returns 32.
    bool Init(int width, int height, int depth, Platform::HWND, bool,
              Tamb::IEnvironment*) override {
        width_ = width;
        height_ = height;
        depth_ = depth;
        return true;
    }
    // Leaves the stored size alone, so the getters still report the last Init values afterwards.
    void Release() override {}
    void ReleaseDevice() override {}
    void OnWindowSized() override {}
    bool RestoreDevice() override { return true; }
    // True lets callers that draw only after a successful start carry on, so a derived class that
    // watches drawing calls still receives them.
    bool BeginFrame() override { return true; }
    void EndFrame() override {}
    void Present(const Platform::RECT*, const Platform::RECT*) override {}
    bool ToggleFullScreen() override { return false; }
    bool SetFullScreen(bool) override { return false; }
    bool IsFullScreen() const override { return false; }
    void GetOutputSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    void SetClip(const tClipRect&) override {}
    // Overwrites the whole rectangle with a value-initialised one, whatever SetClip was given;
    // code that saves and restores the clip gets this fixed value, not the one it set.
    void GetClip(tClipRect& clip) const override { clip = tClipRect{}; }
    int GetScreenWidth() const override { return width_; }
    int GetScreenHeight() const override { return height_; }
    int GetScreenDepth() const override { return depth_; }
    bool SupportsFormat(ImageFormat) const override { return false; }
    ImageFormat GetPreferredFormat() const override { return ImageFormat{}; }
    // Null is the answer of each texture and font factory here, so callers must cope with having
    // no handle; handing that null back to the drawing or release functions has no effect.
    X2dTexture* CreateTexture(int, int, ImageFormat) override { return nullptr; }
    X2dTexture* LoadTexture(const char*, ImageFormat, std::uint32_t) override { return nullptr; }
    void ReleaseTexture(X2dTexture*) override {}
    bool UpdateTexture(X2dTexture*, const Tamb::Graphic::ImageData&, int) override { return false; }
    X2dTexture* CreateTextureFromImage(const Tamb::Graphic::ImageData&, std::uint32_t) override {
        return nullptr;
    }
    // The image is left untouched, so its earlier contents remain and the false result has to be
    // tested before the pixels are used. CaptureScreen behaves alike.
    bool ReadTexture(X2dTexture*, Tamb::Graphic::ImageData&) override { return false; }
    IFont* LoadFont(const char*, int, std::uint32_t) override { return nullptr; }
    IFont* CreateConsoleFont() override { return nullptr; }
    void ReleaseFont(IFont*) override {}
    // Text takes no room in layout: centring by hand on a 640 wide screen gives (640 - 0) / 2 =
    // 320 as the left edge.
    int GetTextWidth(IFont*, const char*) override { return 0; }
    void DrawText(IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawTextCentred(IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawTextRight(IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawLine(const Platform::POINT&, const Platform::POINT&, std::uint32_t) override {}
    void DrawPixel(int, int, std::uint32_t) override {}
    void FillRect(int, int, int, int, std::uint32_t) override {}
    void DrawRect(int, int, int, int, std::uint32_t) override {}
    void DrawSection(int, int, const ImageSection&) override {}
    void DrawImage(int, int, X2dTexture*) override {}
    void DrawSectionScaled(int, int, int, int, const ImageSection&) override {}
    void DrawSectionAlpha(int, int, const ImageSection&, int) override {}
    void DrawSectionRotated(int, int, const ImageSection&, float, float) override {}
    void DrawImageScaled(int, int, int, int, X2dTexture*) override {}
    void SetBlendMode(int) override {}
    int GetBlendMode() const override { return 0; }
    void DrawSectionKeyed(int, int, const ImageSection&, std::uint32_t, int) override {}
    void DrawSectionTinted(int, int, const ImageSection&, std::uint32_t, std::uint32_t,
                           int) override {}
    void DrawSectionFlipped(int, int, const ImageSection&, std::uint32_t, int) override {}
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
    // Refuses the size and leaves width_ and height_ as Init set them.
    bool SetLogicalSize(int, int) override { return false; }
    bool SaveScreenshot(const char*) override { return false; }
    void GetOrigin(Platform::POINT& origin) const override { origin = Platform::POINT(); }
    void SetOrigin(const Platform::POINT&) override {}

private:
    // Reported until Init is called, so the size getters never return indeterminate values.
    int width_ = 640;
    int height_ = 480;
    int depth_ = 16;
};

}  // namespace Vantor
