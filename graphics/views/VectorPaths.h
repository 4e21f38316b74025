// The blitter's vector kernels, chosen once for the processor: plain C++, SSE2 (the x86-64
// baseline) or AVX2. Callers fetch the table once per drawing operation and run whole rows or
// areas through it, so the choice costs one load per operation, never one per pixel.
//
// Every level gives exactly the pixels of the plain one. Row kernels that return a count did
// that many pixels and leave the rest of the row to the caller's scalar loop; the others do
// the whole job. Source and target ranges must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tamb::Graphic::Detail {

enum class VectorLevel { Plain, Sse2, Avx2 };

// Opaque pieces of a run list: per row the pixel spans to copy, already cut to the width.
struct PixelSpan {
    std::uint16_t x;
    std::uint16_t length;
    std::uint16_t y;
};

// One run-list copy: rows y0..y1-1, columns x0..x1-1 of the source onto the target, where
// target + targetOrigin is where the source's top-left pixel goes (an offset, since that
// pixel may lie outside the target's memory). Spans of row y are
// spans[rowStart[y]] .. spans[rowStart[y + 1] - 1].
struct SpanCopy {
    std::uint8_t* target;
    std::ptrdiff_t targetOrigin;
    std::ptrdiff_t targetPitch;
    const std::uint8_t* source;
    std::ptrdiff_t sourcePitch;
    const std::uint32_t* rowStart;
    const PixelSpan* spans;
    int bytesPerPixel;
    int x0, y0, x1, y1;
    bool whole;  // the whole source is visible: no span needs cutting
};

struct VectorPaths {
    VectorLevel level;
    // Constant-alpha rows: (a x s + (255 - a) x t) / 255 per channel (32 bits keep the
    // target's fourth byte). Return the count of pixels done.
    int (*blendRow32)(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a);
    int (*blendRow565)(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a);
    int (*blendRow555)(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a);
    // Keyed areas: source words equal to key leave the target as it is (whole area).
    void (*keyedArea16)(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                        std::ptrdiff_t sPitch, int w, int h, std::uint16_t key);
    void (*keyedArea32)(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                        std::ptrdiff_t sPitch, int w, int h, std::uint32_t key);
    // Fills of n words with one value; return the count done.
    int (*fill16)(std::uint8_t* d, int n, std::uint16_t v);
    int (*fill32)(std::uint8_t* d, int n, std::uint32_t v);
    // Byte copies and run-list copies.
    void (*copyBytes)(std::uint8_t* d, const std::uint8_t* s, std::size_t n);
    void (*copySpans)(const SpanCopy& copy);
};

// The table in force (the widest level the processor has, unless a test chose another).
const VectorPaths& Vectors();

// Puts the table of `wanted` in force, or of the widest level below it that the processor
// has; returns the level in force. For tests that compare the levels.
VectorLevel UseVectorLevel(VectorLevel wanted);

// The widest level the processor has.
VectorLevel WidestVectorLevel();

}  // namespace Tamb::Graphic::Detail
