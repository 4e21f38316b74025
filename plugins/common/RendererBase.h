// What the two renderers share: every slot of the renderer contract that does not depend on
// how pixels are made (clip record, origin, textures and their masters, fonts, shapes, assets,
// screenshots, window mode), on top of a few device operations each renderer implements.
//
// Coordinates reaching the device are screen pixels: the origin is added and the clip record,
// cut to the screen, is passed to the device as its clip rectangle. Shapes are rasterised here
// (Raster.h) so both renderers cover the same pixels. Textures and fonts are owned here, in
// sets, and only objects from these sets are drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plugins/common/Raster.h"
#include "plugins/common/RenderFont.h"
#include "plugins/common/RenderTexture.h"
#include "plugins/common/SdlSubsystem.h"
#include "plugins/common/WindowMode.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Vantor::Plugin {

class RendererAssets;

// How one texture rectangle is drawn.
struct BlitStyle {
    bool keyOn = false;
    std::uint32_t key = 0;
    std::uint32_t tint = 0xFFFFFFFFu;  // ARGB multiplier (alpha = constant alpha)
    bool flipX = false;
    bool flipY = false;
    float angle = 0.0f;  // degrees clockwise, around the target's centre
};

inline constexpr int kBlendNormal = 0;
inline constexpr int kBlendAdditive = 1;

class RendererBase : public X2dRenderer {
public:
    RendererBase();
    ~RendererBase() override;

    int GetMaxTextureSize() const override;
    void SetClearColour(std::uint32_t colour) override { clearColour_ = colour; }
    void ClearScreen() override;
    bool IsReady() const override { return deviceOpen_; }
    std::uint32_t GetFrameCount() const override { return frameCount_; }

    bool Init(int width, int height, int depth, Platform::HWND window, bool fullScreen,
              Tamb::IEnvironment* environment) override;
    void Release() override;
    void ReleaseDevice() override;
    void OnWindowSized() override {}
    bool RestoreDevice() override;
    bool BeginFrame() override;
    void EndFrame() override;
    void Present(const Platform::RECT* source, const Platform::RECT* target) override;
    bool ToggleFullScreen() override;
    bool SetFullScreen(bool on) override;
    bool IsFullScreen() const override;
    void GetOutputSize(int& width, int& height) const override;

    void SetClip(const tClipRect& clip) override;
    void GetClip(tClipRect& clip) const override { clip = clip_; }
    int GetScreenWidth() const override { return width_; }
    int GetScreenHeight() const override { return height_; }
    int GetScreenDepth() const override { return depth_; }

    bool SupportsFormat(ImageFormat format) const override;
    ImageFormat GetPreferredFormat() const override { return ImageFormat::A8R8G8B8; }
    X2dTexture* CreateTexture(int width, int height, ImageFormat format) override;
    X2dTexture* LoadTexture(const char* path, ImageFormat format, std::uint32_t colourKey) override;
    void ReleaseTexture(X2dTexture* texture) override;
    bool UpdateTexture(X2dTexture* texture, const ImageData& image, int flags) override;
    X2dTexture* CreateTextureFromImage(const ImageData& image, std::uint32_t colourKey) override;
    bool ReadTexture(X2dTexture* texture, ImageData& target) override;

    IFont* LoadFont(const char* path, int flags, std::uint32_t colourKey) override;
    IFont* CreateConsoleFont() override;
    void ReleaseFont(IFont* font) override;
    int GetTextWidth(IFont* font, const char* text) override;
    void DrawText(IFont* font, int x, int y, const char* text, std::uint32_t colour) override;
    void DrawTextCentred(IFont* font, int x, int y, const char* text,
                         std::uint32_t colour) override;
    void DrawTextRight(IFont* font, int x, int y, const char* text, std::uint32_t colour) override;

    void DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                  std::uint32_t colour) override;
    void DrawPixel(int x, int y, std::uint32_t colour) override;
    void FillRect(int x, int y, int width, int height, std::uint32_t colour) override;
    void DrawRect(int x, int y, int width, int height, std::uint32_t colour) override;
    void DrawSection(int x, int y, const ImageSection& section) override;
    void DrawImage(int x, int y, X2dTexture* image) override;
    void DrawSectionScaled(int x, int y, int width, int height,
                           const ImageSection& section) override;
    void DrawSectionAlpha(int x, int y, const ImageSection& section, int alpha) override;
    void DrawSectionRotated(int centreX, int centreY, const ImageSection& section, float angle,
                            float scale) override;
    void DrawImageScaled(int x, int y, int width, int height, X2dTexture* image) override;
    void SetBlendMode(int mode) override;
    int GetBlendMode() const override { return blendMode_; }
    void DrawSectionKeyed(int x, int y, const ImageSection& section, std::uint32_t colourKey,
                          int flags) override;
    void DrawSectionTinted(int x, int y, const ImageSection& section, std::uint32_t colourKey,
                           std::uint32_t tint, int flags) override;
    void DrawSectionFlipped(int x, int y, const ImageSection& section, std::uint32_t colourKey,
                            int flip) override;
    void FillTriangle(const Platform::POINT& a, const Platform::POINT& b, const Platform::POINT& c,
                      std::uint32_t colour) override;
    void DrawCircle(int centreX, int centreY, int radius, std::uint32_t colour) override;
    void FillCircle(int centreX, int centreY, int radius, std::uint32_t colour) override;
    void DrawPolyline(const Platform::POINT* points, int count, std::uint32_t colour) override;
    void FillGradient(int x, int y, int width, int height, std::uint32_t top,
                      std::uint32_t bottom) override;
    void SetFadeColour(std::uint32_t colour) override { fadeColour_ = colour; }
    bool CaptureScreen(ImageData& target) override;
    std::uint32_t GetPixel(int x, int y) override;
    int GetDrawCallCount() const override { return drawCalls_; }
    bool SetLogicalSize(int width, int height) override;
    bool SaveScreenshot(const char* fileName) override;
    void GetOrigin(Platform::POINT& origin) const override { origin = origin_; }
    void SetOrigin(const Platform::POINT& origin) override { origin_ = origin; }

    // A font from a letter font file (the bitmap font's packed kind); none on failure.
    IFont* LoadLetterFont(const char* path, int flags, std::uint32_t colourKey);

    Tamb::IEnvironment* Environment() const { return environment_; }
    bool OwnsTexture(const X2dTexture* texture) const;
    RenderTexture* Known(X2dTexture* texture) const;

protected:
    // Device operations. Coordinates are screen pixels; the device clips to the rectangle
    // last given to DeviceSetClip.
    virtual bool DeviceOpen(SDL_Window* window, int width, int height) = 0;
    virtual void DeviceClose() = 0;
    virtual bool DeviceBegin() = 0;
    virtual void DeviceEnd() {}
    virtual void DevicePresent() = 0;
    virtual void DeviceSetClip(const SDL_Rect& clip) = 0;
    // Fills with the blend mode: opaque colours replace, others blend (or add).
    virtual void DeviceFill(const SDL_Rect& rect, std::uint32_t colour) = 0;
    virtual void DevicePoints(const RasterPoint* points, int count, std::uint32_t colour) = 0;
    // Draws source (inside the texture) over target, stretched when the sizes differ.
    virtual void DeviceBlit(RenderTexture& texture, const SDL_Rect& source, const SDL_Rect& target,
                            const BlitStyle& style) = 0;
    // The current frame as A8R8G8B8 of the screen's size (alpha 255).
    virtual bool DeviceCapture(ImageData& target) = 0;
    virtual std::unique_ptr<RenderTexture> DeviceNewTexture(ImageFormat format) = 0;
    // The device lost every texture copy (device released); masters stay.
    virtual void DeviceDropTextures() {}

    int BlendMode() const { return blendMode_; }
    // The clip record cut to the screen; false when nothing can be drawn.
    bool ClipRect(SDL_Rect& rect) const;
    SDL_Window* Window() const { return window_; }
    void CountDraw() { ++drawCalls_; }

private:
    X2dTexture* Adopt(std::unique_ptr<RenderTexture> texture);
    IFont* AdoptFont(std::unique_ptr<RenderFont> font);
    RenderFont* KnownFont(IFont* font) const;
    void ApplyClip();
    void DrawSectionStyled(int x, int y, int width, int height, const ImageSection& section,
                           const BlitStyle& style);
    void FillSpan(int y, int x1, int x2, std::uint32_t colour);
    void Points(std::vector<RasterPoint>& points, std::uint32_t colour);
    void CloseAll();

    Tamb::IEnvironment* environment_ = nullptr;
    SDL_Window* window_ = nullptr;
    SdlSubsystem video_;
    WindowMode windowMode_;
    std::unique_ptr<RendererAssets> assets_;
    std::unordered_map<const X2dTexture*, std::unique_ptr<RenderTexture>> textures_;
    std::unordered_map<const IFont*, std::unique_ptr<RenderFont>> fonts_;
    std::vector<RasterPoint> points_;
    tClipRect clip_;
    bool clipSet_ = false;
    Platform::POINT origin_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 16;
    int blendMode_ = kBlendNormal;
    int drawCalls_ = 0;
    std::uint32_t frameCount_ = 0;
    std::uint32_t clearColour_ = 0xFF000000u;
    std::uint32_t fadeColour_ = 0;
    bool deviceOpen_ = false;
    bool inFrame_ = false;
};

}  // namespace Vantor::Plugin
