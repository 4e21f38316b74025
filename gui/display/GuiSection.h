// A piece of a drawable component's look: an image section with a colour key. An empty
// section (no image) is never drawn.
#pragma once

#include <cstdint>

#include "plugins/contracts/RenderRecords.h"

namespace Tamb::Gui {

struct tGuiSection {
    Vantor::ImageSection section;
    std::uint32_t colourKey = 0;  // 0: no colour key

    bool IsEmpty() const { return section.IsEmpty(); }
    int Width() const { return IsEmpty() ? 0 : section.width; }
    int Height() const { return IsEmpty() ? 0 : section.height; }
};

}  // namespace Tamb::Gui
