// The bit values of a component's "Flags", "Edge" and "TextAlignment" fields.
#pragma once

#include <cstdint>

namespace Tamb::Gui {

namespace Flags {
inline constexpr std::uint32_t kHidden = 0x0001;
inline constexpr std::uint32_t kDisabled = 0x0002;
inline constexpr std::uint32_t kFocused = 0x0004;
inline constexpr std::uint32_t kMouseInside = 0x0008;
inline constexpr std::uint32_t kMovable = 0x0010;
inline constexpr std::uint32_t kDragged = 0x0020;
// Set only by DeleteComponent: ModifyFlags and "Flags" attributes leave it alone, because a
// component marked deleted must sit in its parent's pending-deletion list.
inline constexpr std::uint32_t kDeleted = 0x0040;
inline constexpr std::uint32_t kTabStop = 0x0080;
inline constexpr std::uint32_t kNoFocusRect = 0x0100;
inline constexpr std::uint32_t kNoFocusOnClick = 0x0400;
inline constexpr std::uint32_t kMouseTransparent = 0x0800;
inline constexpr std::uint32_t kCaptionFromTable = 0x1000;
}  // namespace Flags

namespace Edge {
inline constexpr std::uint32_t kSunken = 0x01;
inline constexpr std::uint32_t kThin = 0x02;
inline constexpr std::uint32_t kRaised = 0x04;
inline constexpr std::uint32_t kNoBackground = 0x08;
inline constexpr std::uint32_t kTiled = 0x10;
}  // namespace Edge

namespace Align {
inline constexpr std::uint32_t kHorizontalMask = 0x03;
inline constexpr std::uint32_t kRight = 0x02;
inline constexpr std::uint32_t kCentre = 0x03;
inline constexpr std::uint32_t kVerticalMask = 0x0C;
inline constexpr std::uint32_t kBottom = 0x08;
inline constexpr std::uint32_t kMiddle = 0x0C;
inline constexpr std::uint32_t kMultiLine = 0x10;
inline constexpr std::uint32_t kShadow = 0x40;
inline constexpr std::uint32_t kCentred = kCentre | kMiddle;
}  // namespace Align

// Border sides (the 17-piece layout of a drawable component's frame).
namespace Side {
inline constexpr int kTopLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kTopRight = 2;
inline constexpr int kLeft = 3;
inline constexpr int kRight = 4;
inline constexpr int kBottomLeft = 5;
inline constexpr int kBottom = 6;
inline constexpr int kBottomRight = 7;
inline constexpr int kSunkenOffset = 8;
inline constexpr int kBackground = 16;
inline constexpr int kCount = 17;
}  // namespace Side

}  // namespace Tamb::Gui
