// ContextDescriptor: an ImageData that can be drawn on, the engine's software blitter.
//
// A view either owns its pixels (CreateData) or looks into memory owned elsewhere: an Image
// sprite, a drawing page, or any buffer (AttachData). Views into images or pages must not
// outlive them. Every operation is clipped to the view's clip rectangle (and, for area copies,
// to the source's clip too), so no coordinates, sizes, angles or factors write outside a view.
// Colours are 0x00RRGGBB (ARGB where alpha matters) and become native values through
// NativeColour. An empty view ignores every drawing operation. Problems are debug messages.
//
// Area copies read from this view and write to `target` (this view when none is given). When
// the two formats differ, the source converts itself in place to the target's format first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/ImageData.h"
#include "graphics/views/PixelOperations.h"

namespace Tamb::Graphic {

class GFXPage;
class Image;

class ContextDescriptor : public ImageData {
public:
    ContextDescriptor();
    ContextDescriptor(const ContextDescriptor& other);
    ContextDescriptor& operator=(const ContextDescriptor& other);
    explicit ContextDescriptor(const ImageData& data);
    explicit ContextDescriptor(Image* image, const Palette* palette = nullptr);
    explicit ContextDescriptor(GFXPage* page, const Palette* palette = nullptr);
    // A view of the rectangle (x, y, w, h) of an image; w or h 0 mean the image's size.
    ContextDescriptor(Image* image, int x, int y, int w, int h);
    ~ContextDescriptor() override;

    bool ConvertSelfTo(ImageFormat format, int pitch = 0, bool keyOn = false, std::uint32_t key = 0,
                       int x = 0, int y = 0, int w = 0, int h = 0) override;
    void AttachData(int width, int height, int pitch, ImageFormat format, void* buffer) override;
    bool CreateData(int width, int height, ImageFormat format, int pitch = 0) override;
    virtual bool AttachToImage(Image* image, const Palette* palette = nullptr);
    virtual bool AttachToPage(GFXPage* page, const Palette* palette = nullptr);

    bool IsEmpty() const { return empty_; }
    unsigned Depth() const { return depth_; }
    int ClipLeft() const { return clipLeft_; }
    int ClipTop() const { return clipTop_; }
    int ClipRight() const { return clipRight_; }
    int ClipBottom() const { return clipBottom_; }
    void SetClip(int x1, int y1, int x2, int y2);

    // ---- pixels and shapes ----
    std::uint32_t NativeColour(std::uint32_t rgb) const;
    void PutPixel(int x, int y, std::uint32_t rgb);
    void PutPixelUnclipped(int x, int y, std::uint32_t rgb);
    // RGB (32 bits: the whole word); 0 outside the clip or on an empty view.
    std::uint32_t GetPixel(int x, int y) const;
    void PutDirectPixel(int x, int y, std::uint32_t value);
    std::uint32_t GetDirectPixel(int x, int y) const;
    void BlendPixel(int x, int y, std::uint32_t rgb, int alpha);
    void HLine(int x1, int x2, int y, std::uint32_t rgb);
    void Line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    void SmoothLine(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    void FillRect(int x, int y, int w, int h, std::uint32_t rgb);
    void Rect(int x, int y, int w, int h, std::uint32_t rgb);
    void Ellipse(int cx, int cy, int rx, int ry, std::uint32_t rgb);
    void FilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t rgb);
    void Circle(int cx, int cy, int r, std::uint32_t rgb);
    void FilledCircle(int cx, int cy, int r, std::uint32_t rgb);
    bool ReplaceColor(std::uint32_t argb, std::uint32_t rgb);

    std::unique_ptr<Image> ToImage() const;
    std::unique_ptr<Image> SubImage(int x, int y, int w, int h) const;
    std::unique_ptr<ContextDescriptor> ConvertTo(ImageFormat format, int pitch, bool keyOn,
                                                 std::uint32_t key, int x = 0, int y = 0, int w = 0,
                                                 int h = 0) const;
    std::unique_ptr<ContextDescriptor> ConvertTo(int depth, int pitch, bool keyOn,
                                                 std::uint32_t key, int x = 0, int y = 0, int w = 0,
                                                 int h = 0) const;

    // ---- area copies (x, y, w, h in this view; dx, dy in the target) ----
    void CopyArea(int x, int y, int w, int h, int dx, int dy, ContextDescriptor* target = nullptr);
    void CopyAreaBlended(int x, int y, int w, int h, int dx, int dy,
                         ContextDescriptor* target = nullptr);
    void CopyAreaKeyed(int x, int y, int w, int h, int dx, int dy, std::uint32_t key,
                       ContextDescriptor* target = nullptr);
    void CopyAreaAdd(int x, int y, int w, int h, int dx, int dy,
                     ContextDescriptor* target = nullptr);
    void CopyAreaAddKeyed(int x, int y, int w, int h, int dx, int dy, std::uint32_t key,
                          ContextDescriptor* target = nullptr);
    void CopyAreaAddKeyedModulated(int x, int y, int w, int h, int dx, int dy, std::uint32_t key,
                                   ContextDescriptor* target, std::uint32_t colour);
    void CopyAreaModulated(int x, int y, int w, int h, int dx, int dy, std::uint32_t colour,
                           ContextDescriptor* target = nullptr);
    // Colour-keyed and tinted in one pass (what a renderer needs for tinted sprites).
    void CopyAreaKeyedModulated(int x, int y, int w, int h, int dx, int dy, std::uint32_t key,
                                std::uint32_t colour, ContextDescriptor* target = nullptr);
    void CopyAreaAlpha(int x, int y, int w, int h, int dx, int dy, int alpha,
                       ContextDescriptor* target = nullptr);
    void CopyAreaAlphaKeyed(int x, int y, int w, int h, int dx, int dy, int alpha,
                            std::uint32_t key, ContextDescriptor* target = nullptr);
    void CopyAreaMasked(int x, int y, int w, int h, int dx, int dy, int alpha,
                        const ContextDescriptor* mask, ContextDescriptor* target = nullptr);
    void CopyAreaMaskedModulated(int x, int y, int w, int h, int dx, int dy, int alpha,
                                 std::uint32_t colour, const ContextDescriptor* mask,
                                 ContextDescriptor* target = nullptr);
    void CopyAreaMirrored(int x, int y, int w, int h, int dx, int dy,
                          ContextDescriptor* target = nullptr);
    void CopyAreaFlipped(int x, int y, int w, int h, int dx, int dy,
                         ContextDescriptor* target = nullptr);
    void FillMasked(int x, int y, int w, int h, int dx, int dy, std::uint32_t rgb,
                    ContextDescriptor* target = nullptr);
    void AlphaFill(int x, int y, int w, int h, std::uint32_t rgb, int alpha);
    void StretchArea(int srcW, int srcH, int dx, int dy, int dstW, int dstH,
                     ContextDescriptor* target = nullptr);
    void StretchAreaKeyed(int srcW, int srcH, int dx, int dy, int dstW, int dstH, std::uint32_t key,
                          ContextDescriptor* target = nullptr);
    void StretchAreaMasked(int srcW, int srcH, int dx, int dy, int dstW, int dstH, int alpha,
                           const ContextDescriptor* mask, ContextDescriptor* target = nullptr);

    // Rotated copies of the whole view: (x, y) is the centre in the target, the angle is in
    // degrees, the factors scale the view; nearest neighbour.
    void CopyAreaRotated(int x, int y, float angle, float scaleX, float scaleY,
                         ContextDescriptor* target = nullptr);
    void CopyAreaRotatedKeyed(int x, int y, float angle, float scaleX, float scaleY,
                              std::uint32_t key, ContextDescriptor* target = nullptr);
    void CopyAreaRotatedAlpha(int x, int y, float angle, float scaleX, float scaleY, int alpha,
                              ContextDescriptor* target = nullptr);
    void CopyAreaRotatedMasked(int x, int y, float angle, float scaleX, float scaleY,
                               const ContextDescriptor* mask, ContextDescriptor* target = nullptr);
    void CopyAreaRotatedMaskedModulated(int x, int y, float angle, float scaleX, float scaleY,
                                        std::uint32_t colour, const ContextDescriptor* mask,
                                        ContextDescriptor* target = nullptr);
    void CopyAreaRotatedAddKeyed(int x, int y, float angle, float scaleX, float scaleY,
                                 std::uint32_t key, ContextDescriptor* target = nullptr);
    void CopyAreaRotatedAddKeyedModulated(int x, int y, float angle, float scaleX, float scaleY,
                                          std::uint32_t key, std::uint32_t colour,
                                          ContextDescriptor* target = nullptr);

    // Copies through a run list of runsSize bytes describing the whole view (per row a 16-bit
    // count n, then n run bytes: bits 0-5 length, 0 = the view's width; bits 6-7 the kind,
    // 00 opaque, 01 partly transparent (blended through the mask's raw values), 1x skipped).
    // A list shorter than the rows it should describe ends the copy there.
    void CopyAreaCompressed(int x, int y, int w, int h, int dx, int dy, const std::uint8_t* runs,
                            std::size_t runsSize, const ContextDescriptor* mask,
                            ContextDescriptor* target = nullptr);
    void CopyAreaCompressedModulated(int x, int y, int w, int h, int dx, int dy,
                                     const std::uint8_t* runs, std::size_t runsSize,
                                     const ContextDescriptor* mask, std::uint32_t colour,
                                     ContextDescriptor* target = nullptr);

    // The ARGB value of a pixel by the image-data rules (alpha 255 for formats without it).
    std::uint32_t GetArgb(int x, int y) const { return ImageData::GetPixel(x, y); }

private:
    friend struct AreaCopy;

    void SelectOperations();
    bool ExpandFrom565(ImageFormat format, int pitch);
    void ResetView();
    bool Writable() const { return !empty_ && ops_ != nullptr && Data() != nullptr; }
    // Byte offset of pixel x in a row (depths of 8 bits and more).
    std::ptrdiff_t MinimalOffset(int x) const { return Detail::MinimalLineSize(depth_, x); }
    bool InClip(int x, int y) const {
        return x >= clipLeft_ && x <= clipRight_ && y >= clipTop_ && y <= clipBottom_;
    }

    bool empty_ = true;
    unsigned depth_ = 0;
    std::int32_t clipLeft_ = 0;
    std::int32_t clipTop_ = 0;
    std::int32_t clipRight_ = -1;
    std::int32_t clipBottom_ = -1;
    const Detail::PixelOperations* ops_ = nullptr;
};

}  // namespace Tamb::Graphic
