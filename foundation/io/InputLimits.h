// Bounds for sizes that files from outside declare in their headers. Readers check a header
// against these before they allocate, so a few hostile bytes cannot make the engine reserve
// and clear gigabytes; every reader refuses such a header with its usual failure result.
//
// A declared size counts as backed by the input when the input holds a fair share of it:
// files cut short still load (their missing part stays zero), files that claim far more than
// they could ever hold do not.
#pragma once

#include <cstdint>

namespace Tamb::IO::Limits {

// Images, sprites and letters: pixels a side and bytes of one pixel buffer.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxBufferBytes = std::int64_t{256} << 20;

// A declared size may exceed the input by this factor plus this many bytes.
inline constexpr std::int64_t kBackingFactor = 16;
inline constexpr std::int64_t kBackingSlack = 64 * 1024;

// True when `declared` bytes could come from `available` bytes of input.
constexpr bool Backed(std::int64_t declared, std::int64_t available) {
    if (declared <= kBackingSlack) {
        return true;
    }
    return available >= 0 && (declared - kBackingSlack) / kBackingFactor <= available;
}

}  // namespace Tamb::IO::Limits
