// Coordinate arithmetic of the GUI: sums of positions along deep trees or of hostile values
// from documents saturate at the 32-bit limits instead of overflowing.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gui/ComponentEvent.h"

namespace Tamb::Gui {

inline std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

inline Point Offset(Point point, std::int64_t dx, std::int64_t dy) {
    return {Saturate(point.x + dx), Saturate(point.y + dy)};
}

// Positions and sizes a component stores are kept within this range, so drawing and hit
// testing never overflow however a document or a caller sets them.
inline constexpr std::int32_t kMaxCoordinate = 1 << 24;

inline std::int32_t ClampCoordinate(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace Tamb::Gui
