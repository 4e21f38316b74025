// The 2D renderer contract ("gfxmain.so", "gfxbasic.so"). The renderer is a service published as
// "Renderer"; the engine and the renderer library are built separately from this header, so the
// virtual operations are declared in their fixed slot order (the number before each; slot 0 is
// the destructor, 1-7 the service operations). Never reorder, insert or remove an operation:
// add new ones at the end and raise kContractVersion in PluginAbi.h.
//
// Rules for both sides:
// - Colours are 0xAARRGGBB; an alpha below 0xFF blends. Coordinates are in the logical screen
//   (the size given to Init, 640 x 480 in the game) and are moved by the drawing origin and
//   clipped by the clip record.
// - Texts are ISO-8859-1; a null text draws nothing.
// - Textures and fonts belong to the renderer that made them: the engine releases them through
//   ReleaseTexture / ReleaseFont or lets Release free them all; it never deletes them.
// - The renderer object itself belongs to its library: the engine calls Release, withdraws the
//   service and frees the library, and never deletes it.
// - A plug-in reaches the engine only through the environment it is given (Init,
//   SetEnvironment) and through interfaces: it links its own copies of the engine's libraries,
//   so their process-wide singletons (GlobalEnvironment, GetGlobalQueue, ...) are not the
//   engine's.
#pragma once

#include <cstdint>

#include "core/Service.h"
#include "platform/Types.h"
#include "plugins/contracts/IFont.h"
#include "plugins/contracts/RenderRecords.h"

namespace Tamb::Graphic {
class ImageData;
}

namespace Vantor {

using Tamb::Graphic::ImageFormat;
using Tamb::Interface::IFont;

class X2dRenderer : public Tamb::Service::Service {
public:
    // 8: a short description of the renderer ("accelerated", "software").
    virtual const char* GetRendererName() const = 0;
    // 9: true when drawing is done by graphics hardware.
    virtual bool IsAccelerated() const = 0;
    // 10: the largest texture side the device accepts.
    virtual int GetMaxTextureSize() const = 0;
    // 11: waits for the display's refresh when presenting; false when it cannot be changed.
    virtual bool SetVSync(bool on) = 0;
    // 12, 13: ClearScreen fills the whole screen with the clear colour, ignoring the clip.
    virtual void SetClearColour(std::uint32_t colour) = 0;
    virtual void ClearScreen() = 0;
    // 14: true while the device can draw.
    virtual bool IsReady() const = 0;
    // 15: frames presented since Init.
    virtual std::uint32_t GetFrameCount() const = 0;

    // 16: opens the device for the window; false when it cannot (the engine then drops the
    // renderer).
    virtual bool Init(int width, int height, int depth, Platform::HWND window, bool fullScreen,
                      Tamb::IEnvironment* environment) = 0;
    // 17: releases everything (textures, fonts, device); called before the library is freed.
    virtual void Release() = 0;
    // 18: releases the device at shutdown, before the plug-ins are unloaded.
    virtual void ReleaseDevice() = 0;
    // 19: the window's size changed.
    virtual void OnWindowSized() = 0;
    // 20: opens the device again after ReleaseDevice; textures are rebuilt by their owners.
    virtual bool RestoreDevice() = 0;
    // 21: begins a frame; false means nothing may be drawn this time.
    virtual bool BeginFrame() = 0;
    // 22
    virtual void EndFrame() = 0;
    // 23: shows the frame; null rectangles mean the whole screen / window.
    virtual void Present(const Platform::RECT* source, const Platform::RECT* target) = 0;
    // 24: toggles between window and full screen; false when the switch failed.
    virtual bool ToggleFullScreen() = 0;
    // 25
    virtual bool SetFullScreen(bool on) = 0;
    // 26
    virtual bool IsFullScreen() const = 0;
    // 27: the size of the window's drawing area in pixels.
    virtual void GetOutputSize(int& width, int& height) const = 0;

    // 28, 29: the clip record.
    virtual void SetClip(const tClipRect& clip) = 0;
    virtual void GetClip(tClipRect& clip) const = 0;
    // 30-32: the logical screen.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual int GetScreenDepth() const = 0;

    // 33: true when textures of the format can be made.
    virtual bool SupportsFormat(ImageFormat format) const = 0;
    // 34: the format textures are best made in.
    virtual ImageFormat GetPreferredFormat() const = 0;
    // 35: a new empty (transparent) texture, or none.
    virtual X2dTexture* CreateTexture(int width, int height, ImageFormat format) = 0;
    // 36: a new texture holding the picture of an image file; pixels of the colour key become
    // transparent. None when the file cannot be read.
    virtual X2dTexture* LoadTexture(const char* path, ImageFormat format,
                                    std::uint32_t colourKey) = 0;
    // 37
    virtual void ReleaseTexture(X2dTexture* texture) = 0;
    // 38: copies the image's pixels into the texture (at its top-left); flags are 0.
    virtual bool UpdateTexture(X2dTexture* texture, const Tamb::Graphic::ImageData& image,
                               int flags) = 0;
    // 39: a new texture holding the image.
    virtual X2dTexture* CreateTextureFromImage(const Tamb::Graphic::ImageData& image,
                                               std::uint32_t colourKey) = 0;
    // 40: copies the texture's pixels into the image (A8R8G8B8).
    virtual bool ReadTexture(X2dTexture* texture, Tamb::Graphic::ImageData& target) = 0;

    // 41: a bitmap font from a square letter sheet (flags as the bitmap font's); none on failure.
    virtual IFont* LoadFont(const char* path, int flags, std::uint32_t colourKey) = 0;
    // 42: the font for the console text; none when it cannot be made.
    virtual IFont* CreateConsoleFont() = 0;
    // 43
    virtual void ReleaseFont(IFont* font) = 0;
    // 44: width of the text in the font, in pixels.
    virtual int GetTextWidth(IFont* font, const char* text) = 0;
    // 45: a text line starting at (x, y).
    virtual void DrawText(IFont* font, int x, int y, const char* text, std::uint32_t colour) = 0;
    // 46: a text line horizontally centred on x.
    virtual void DrawTextCentred(IFont* font, int x, int y, const char* text,
                                 std::uint32_t colour) = 0;
    // 47: a text line ending at x.
    virtual void DrawTextRight(IFont* font, int x, int y, const char* text,
                               std::uint32_t colour) = 0;

    // 48: both end points included.
    virtual void DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                          std::uint32_t colour) = 0;
    // 49
    virtual void DrawPixel(int x, int y, std::uint32_t colour) = 0;
    // 50
    virtual void FillRect(int x, int y, int width, int height, std::uint32_t colour) = 0;
    // 51: the outline of the rectangle.
    virtual void DrawRect(int x, int y, int width, int height, std::uint32_t colour) = 0;
    // 52: the section with its top-left at (x, y).
    virtual void DrawSection(int x, int y, const ImageSection& section) = 0;
    // 53: the whole texture with its top-left at (x, y).
    virtual void DrawImage(int x, int y, X2dTexture* image) = 0;
    // 54: the section stretched over (x, y, width, height).
    virtual void DrawSectionScaled(int x, int y, int width, int height,
                                   const ImageSection& section) = 0;
    // 55: the section with a constant alpha (0 invisible, 255 opaque).
    virtual void DrawSectionAlpha(int x, int y, const ImageSection& section, int alpha) = 0;
    // 56: the section rotated by angle degrees (clockwise) and scaled around its centre, which
    // lands on (centreX, centreY).
    virtual void DrawSectionRotated(int centreX, int centreY, const ImageSection& section,
                                    float angle, float scale) = 0;
    // 57: the whole texture stretched over (x, y, width, height).
    virtual void DrawImageScaled(int x, int y, int width, int height, X2dTexture* image) = 0;
    // 58, 59: 0 normal blending, 1 additive.
    virtual void SetBlendMode(int mode) = 0;
    virtual int GetBlendMode() const = 0;
    // 60: as DrawSection; with flags bit 1 the pixels of the colour key are not drawn.
    virtual void DrawSectionKeyed(int x, int y, const ImageSection& section,
                                  std::uint32_t colourKey, int flags) = 0;
    // 61: as DrawSectionKeyed, the pixels multiplied by the tint colour.
    virtual void DrawSectionTinted(int x, int y, const ImageSection& section,
                                   std::uint32_t colourKey, std::uint32_t tint, int flags) = 0;
    // 62: as DrawSectionKeyed (key always used), mirrored: flip bit 1 horizontally, 2 vertically.
    virtual void DrawSectionFlipped(int x, int y, const ImageSection& section,
                                    std::uint32_t colourKey, int flip) = 0;
    // 63
    virtual void FillTriangle(const Platform::POINT& a, const Platform::POINT& b,
                              const Platform::POINT& c, std::uint32_t colour) = 0;
    // 64, 65
    virtual void DrawCircle(int centreX, int centreY, int radius, std::uint32_t colour) = 0;
    virtual void FillCircle(int centreX, int centreY, int radius, std::uint32_t colour) = 0;
    // 66: lines through count points.
    virtual void DrawPolyline(const Platform::POINT* points, int count, std::uint32_t colour) = 0;
    // 67: the rectangle shaded from the top colour to the bottom colour.
    virtual void FillGradient(int x, int y, int width, int height, std::uint32_t top,
                              std::uint32_t bottom) = 0;
    // 68: a colour laid over each whole frame when it ends (its alpha is the strength; 0 none).
    virtual void SetFadeColour(std::uint32_t colour) = 0;
    // 69: the current screen (logical size) into the image as A8R8G8B8.
    virtual bool CaptureScreen(Tamb::Graphic::ImageData& target) = 0;
    // 70: the screen pixel at (x, y) as 0xAARRGGBB; 0 outside.
    virtual std::uint32_t GetPixel(int x, int y) = 0;
    // 71: drawing operations since BeginFrame.
    virtual int GetDrawCallCount() const = 0;
    // 72: changes the logical screen size.
    virtual bool SetLogicalSize(int width, int height) = 0;
    // 73: saves the current screen to the file (TGA).
    virtual bool SaveScreenshot(const char* fileName) = 0;
    // 74, 75: the drawing origin added to every drawing position.
    virtual void GetOrigin(Platform::POINT& origin) const = 0;
    virtual void SetOrigin(const Platform::POINT& origin) = 0;
};

}  // namespace Vantor
