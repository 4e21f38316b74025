// GFXPage: a block of pixel memory the software drawing code writes to directly (sprites,
// drawing views), with a size, a depth, a pitch, an inclusive clip rectangle and a drawing
// origin added to the coordinates of the relative calls.
//
// The page never owns its memory: derived pages (WinGPage, DirectXPage) or the caller
// (SetData) provide it. Pixel values are raw page values; the colour helpers make them.
// A negative mode (bit 31) marks memory that is valid only between BeginDraw and EndDraw.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace Tamb::Graphic {

class Palette;

class GFXPage {
public:
    static constexpr std::int32_t kModeNeedsLock = static_cast<std::int32_t>(0x80000000u);
    static constexpr std::int32_t kMode565 = 0x20000000;
    static constexpr std::int32_t kMode555 = 0x40000000;

    GFXPage() = default;
    GFXPage(const GFXPage&) = delete;
    GFXPage& operator=(const GFXPage&) = delete;
    virtual ~GFXPage();

    virtual Platform::HDC GetDC() const { return dc_; }
    virtual void Reserved() {}
    virtual Platform::HWND GetWindow() const { return window_; }
    virtual void SetPalette(const Palette& palette);
    virtual void GetPalette(Palette& palette) const;
    // Make the memory valid around direct access (pages whose mode is negative); true when the
    // memory may be used. Plain pages are always accessible.
    virtual bool BeginDraw() { return true; }
    virtual void EndDraw() {}

    // Stores the geometry; pitch is the depth's line bytes rounded up to 4; clip = whole page.
    void Init(Platform::HWND window, int width, int height, int depth);
    // Points the page at memory owned elsewhere (pitch 0: the pitch Init computed).
    void SetData(std::uint8_t* data, int pitch = 0);

    // All four -1: the whole page; pairs ordered and clamped into the page.
    void SetClip(int left, int top, int right, int bottom);
    // 0x40000000 also forces the depth to 15.
    void SetMode(std::int32_t mode);
    void SetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }

    void PutPixel(int x, int y, std::uint32_t value, bool absolute = false);
    std::uint32_t GetPixel(int x, int y) const;
    void HLine(int x1, int x2, int y, std::uint32_t value, bool absolute = false);
    void Line(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute = false);
    void ClipLine(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute = false);
    void FillRect(int x1, int y1, int x2, int y2, std::uint32_t value, bool absolute = false);
    void Rect(int x1, int y1, int x2, int y2, std::uint32_t value);
    void Ellipse(int cx, int cy, int rx, int ry, std::uint32_t value);
    void FilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t value);
    // 15/16 bits: the pixel becomes (value >> 1) AND 0x3DEF.
    void Shade(int x, int y);
    // 15/16 bits: one pixel a step darker or brighter, `steps` times (at most 64).
    void Darken(int x, int y, int steps);
    void Brighten(int x, int y, int steps);

    // Colours in the page's depth.
    std::uint32_t MakeColor(int r, int g, int b, int a = 0) const;
    std::uint32_t MakeColor8(int r, int g, int b, int a = 0) const;
    std::uint32_t ColorFromBGR(std::uint32_t bgr) const;
    std::uint32_t ColorFromRGB(std::uint32_t rgb) const;

    std::uint8_t* Data() const { return data_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    int Depth() const { return depth_; }
    std::int32_t Mode() const { return mode_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    int ClipLeft() const { return clipLeft_; }
    int ClipTop() const { return clipTop_; }
    int ClipRight() const { return clipRight_; }
    int ClipBottom() const { return clipBottom_; }

protected:
    // The row address of an absolute y inside the page.
    std::uint8_t* RowAt(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
    void SetDepth(int depth) { depth_ = depth; }
    void SetPitch(int pitch) { pitch_ = pitch; }
    void SetDataPointer(std::uint8_t* data) { data_ = data; }
    void SetDC(Platform::HDC dc) { dc_ = dc; }

private:
    int OutCode(int x, int y) const;
    void EllipseOutline(int cx, int cy, int rx, int ry, std::uint32_t value);

    std::uint8_t* data_ = nullptr;
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    std::uint8_t depth_ = 0;
    std::int32_t mode_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t clipLeft_ = 0;
    std::int32_t clipTop_ = 0;
    std::int32_t clipRight_ = -1;
    std::int32_t clipBottom_ = -1;
    Platform::HWND window_ = nullptr;
    Platform::HDC dc_ = nullptr;
};

}  // namespace Tamb::Graphic
