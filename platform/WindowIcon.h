// The icon the desktop shows for a top-level window (title bar, task switcher), from 32-bit
// pixels. A child window's icon is its top-level window's.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace Platform {

// pixels: width * height values 0xAARRGGBB, rows top to bottom. False for a bad window or
// image, or when the system refuses.
bool SetWindowIcon(HWND window, int width, int height, const std::uint32_t* pixels);

}  // namespace Platform
