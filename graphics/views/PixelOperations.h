// The per-depth pixel operations of a drawing view (thirteen slots, chosen by bit depth).
//
// Every operation works on raw rows: the caller has clipped the coordinates and passes row
// addresses plus pixel positions, so the packed depths (1 and 4 bits) fit the same shape.
// Values are native pixel values of the depth. A null slot means the depth lacks that
// operation; the callers then draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tamb::Graphic::Detail {

// An area of equal size in two buffers; dst and src point at the first pixel (depths 8+).
struct BlitRect {
    std::uint8_t* dst;
    std::ptrdiff_t dstPitch;
    const std::uint8_t* src;
    std::ptrdiff_t srcPitch;
    int w;
    int h;
};

struct PixelOperations {
    // 1: write one pixel.
    void (*putPixel)(std::uint8_t* row, int x, std::uint32_t value);
    // 2: fill the pixels x1..x2 (inclusive) of a row.
    void (*fillSpan)(std::uint8_t* row, int x1, int x2, std::uint32_t value);
    // 3: read one pixel as 0x00RRGGBB (32 bits: the whole word); indexed depths give the index.
    std::uint32_t (*getRgb)(const std::uint8_t* row, int x);
    // 4: copy one pixel.
    void (*copyPixel)(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx);
    // 5: blend a native value onto one pixel, per channel (a x s + (255 - a) x t) / 255.
    void (*blendPixel)(std::uint8_t* row, int x, std::uint32_t value, int alpha);
    // 6: copy one pixel where the mask byte is non-zero.
    void (*copyPixelMasked)(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx,
                            std::uint8_t mask);
    // 7: blend an area with a constant alpha (null: the generic path through slots 1 and 3).
    void (*blendArea)(const BlitRect& area, int alpha);
    // 8: blend an area through an 8-bit mask of the source's geometry.
    void (*blendAreaMasked)(const BlitRect& area, const std::uint8_t* mask,
                            std::ptrdiff_t maskPitch, int alpha);
    // 9: one pixel of a masked stretch, weight alpha x mask / 255 on 5-bit arithmetic.
    void (*stretchPixelMasked)(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx,
                               std::uint8_t mask, int alpha);
    // 10: blend an area with a constant alpha, skipping source pixels equal to key.
    void (*blendAreaKeyed)(const BlitRect& area, int alpha, std::uint32_t key);
    // 11: blend every pixel of an area with one value.
    void (*alphaFill)(std::uint8_t* dst, std::ptrdiff_t pitch, int w, int h, std::uint32_t value,
                      int alpha);
    // 12: copy w pixels of a row.
    void (*copyRow)(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w);
    // 13: copy w pixels of a row, skipping source pixels equal to key.
    void (*copyRowKeyed)(std::uint8_t* dstRow, int dx, const std::uint8_t* srcRow, int sx, int w,
                         std::uint32_t key);
};

// The table for a bit depth (1, 4, 8, 15, 16, 24, 32); null for any other depth.
const PixelOperations* OperationsForDepth(unsigned depth);

// Minimal bytes of one row of w pixels at a depth; 0 for unknown depths.
int MinimalLineSize(unsigned depth, int w);

}  // namespace Tamb::Graphic::Detail
