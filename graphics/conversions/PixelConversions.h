// The conversion matrix behind ImageData::ConvertInto: one tight loop per supported pair of
// pixel formats, with the colour-key rules of each pair.
//
// Callers have clipped the region to both buffers; the loops trust it. Indexed sources look
// their colours up in a copy of the palette taken once per conversion.
#pragma once

#include <cstdint>

#include "graphics/ImageFormat.h"
#include "graphics/Palette.h"

namespace Tamb::Graphic::Conversions {

struct Region {
    const std::uint8_t* source = nullptr;  // first source row of the region
    int sourcePitch = 0;
    int sourceX = 0;                 // first pixel within each source row
    std::uint8_t* target = nullptr;  // target's first row; the region lands at its left edge
    int targetPitch = 0;
    int width = 0;
    int height = 0;
};

// True when the matrix has a loop from `from` into `to`.
bool Exists(ImageFormat from, ImageFormat to);

// Runs the loop for the pair; false (and nothing written) when the pair is missing.
bool Convert(ImageFormat from, ImageFormat to, const Region& region, bool keyOn, std::uint32_t key,
             const Palette& sourcePalette);

}  // namespace Tamb::Graphic::Conversions
