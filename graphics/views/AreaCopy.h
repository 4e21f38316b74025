// Shared steps of the drawing views' area copies: matching the source's format to the
// target's and cutting a rectangle to both clip rectangles. Internal to graphics/views.
#pragma once

#include <cstdint>

#include "graphics/views/ContextDescriptor.h"

namespace Tamb::Graphic {

// A rectangle that lies inside the source clip (sx, sy) and the target clip (dx, dy).
struct ClippedArea {
    int sx;
    int sy;
    int dx;
    int dy;
    int w;
    int h;
};

struct AreaCopy {
    enum class Log { Silent, Plain, Blended };

    // Converts the source in place to the target's format when they differ; false when that
    // fails (nothing may be drawn then).
    static bool MatchFormat(ContextDescriptor& source, const ContextDescriptor& target, Log log);
    // Cuts (x, y, w, h) to the source clip and the moved rectangle to the target clip.
    static bool Clip(const ContextDescriptor& source, const ContextDescriptor& target, int x, int y,
                     int w, int h, int dx, int dy, ClippedArea& out);

    static bool Writable(const ContextDescriptor& view) { return view.Writable(); }
    static const Detail::PixelOperations* Ops(const ContextDescriptor& view) { return view.ops_; }
    static std::uint8_t* Row(ContextDescriptor& view, int y) {
        return view.Data() + static_cast<std::ptrdiff_t>(y) * view.Pitch();
    }
    static const std::uint8_t* Row(const ContextDescriptor& view, int y) {
        return view.Data() + static_cast<std::ptrdiff_t>(y) * view.Pitch();
    }
    // The raw stored value (the index for indexed depths).
    static std::uint32_t Raw(const ContextDescriptor& view, int x, int y);
    static bool InClip(const ContextDescriptor& view, int x, int y) { return view.InClip(x, y); }
};

}  // namespace Tamb::Graphic
