// Header checks shared by the image, sprite and letter-font readers.
#include "graphics/ImageLimits.h"

#include "core/DebugOutput.h"

namespace Tamb::Graphic {

bool ImageHeaderAcceptable(const char* reader, std::int64_t width, std::int64_t height,
                           int bitsPerPixel, std::int64_t stored, std::int64_t available) {
    using namespace IO::Limits;
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) {
        DebugPrint("%s: refused %lld x %lld pixels (at most %lld a side)", reader,
                   static_cast<long long>(width), static_cast<long long>(height),
                   static_cast<long long>(kMaxImageSide));
        return false;
    }
    // Rows rounded up to whole 32-bit words, as the widest padding any reader uses.
    const std::int64_t row = (width * (bitsPerPixel > 0 ? bitsPerPixel : 32) + 31) / 32 * 4;
    if (row * height > kMaxBufferBytes) {
        DebugPrint("%s: refused a buffer of %lld bytes (at most %lld)", reader,
                   static_cast<long long>(row * height), static_cast<long long>(kMaxBufferBytes));
        return false;
    }
    if (available >= 0 && !Backed(stored, available)) {
        DebugPrint("%s: refused %lld bytes of pixels in %lld bytes of data", reader,
                   static_cast<long long>(stored), static_cast<long long>(available));
        return false;
    }
    return true;
}

}  // namespace Tamb::Graphic
