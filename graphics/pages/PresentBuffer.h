// Turns a page's pixels into something the platform layer can show: 15/16/32-bit rows are
// shown as they are, the other depths are expanded into a 32-bit staging buffer first.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Palette.h"
#include "platform/Gdi.h"

namespace Tamb::Graphic::Detail {

// Fills `view` for the page memory; `staging` holds converted pixels when needed. False for a
// depth that cannot be shown.
bool PresentableView(const std::uint8_t* data, int width, int height, int pitch, int depth,
                     const Palette& palette, std::vector<std::uint32_t>& staging,
                     Platform::PixelView& view);

}  // namespace Tamb::Graphic::Detail
