// The check image readers run on a header before they allocate its pixels: each side within
// the side bound, the buffer within the buffer bound, and the stored pixels backed by the
// bytes the input still holds (foundation/io/InputLimits.h). Refusals print one debug message
// naming the reader.
#pragma once

#include <cstdint>

#include "foundation/io/InputLimits.h"
#include "graphics/ImageFormat.h"

namespace Tamb::Graphic {

// `stored` is the number of bytes the pixels take in the input (0 when they are compressed and
// cannot be estimated); `available` the bytes left for them, -1 when unknown.
bool ImageHeaderAcceptable(const char* reader, std::int64_t width, std::int64_t height,
                           int bitsPerPixel, std::int64_t stored, std::int64_t available);

}  // namespace Tamb::Graphic
