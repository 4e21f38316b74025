/*
 * Converts pictures of the readable formats into the 32-bit ARGB master of a texture. Allocate,
 * Assign and CopyIn each change the master and then call Finish, which recomputes the opaque flag
 * and tells the derived class. The format given at construction does not change how pixels are
 * stored, only whether they are forced opaque.
 */
#include "plugins/common/RenderTexture.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Plugin {
namespace {

bool Readable(ImageFormat format) {
    const auto number = static_cast<std::uint32_t>(format);
    return number >= 1 && number <= 9;
}

}  // namespace

bool ToArgbPixels(const ImageData& image, std::uint32_t* out, int outPitchPixels, int width,
                  int height) {
    if (!Readable(image.Format()) || image.Data() == nullptr) {
        return false;
    }
    // Clipping to the image means a larger destination keeps its remaining pixels as they were.
    // outPitchPixels counts pixels, not bytes.
    width = std::min(width, image.Width());
    height = std::min(height, image.Height());
    if (image.Format() == ImageFormat::A8R8G8B8 || image.Format() == ImageFormat::X8R8G8B8) {
        // The top byte of X8R8G8B8 carries no alpha, so whatever it holds is replaced by 0xFF
        // after the row copy.
        const bool forceOpaque = image.Format() == ImageFormat::X8R8G8B8;
        for (int y = 0; y < height; ++y) {
            std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * outPitchPixels;
            std::memcpy(dst, image.Row(y), static_cast<std::size_t>(width) * 4);
            if (forceOpaque) {
                for (int x = 0; x < width; ++x) {
                    dst[x] |= 0xFF000000u;
                }
            }
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * outPitchPixels;
        for (int x = 0; x < width; ++x) {
            dst[x] = image.GetPixel(x, y);
        }
    }
    return true;
}

bool RenderTexture::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || !master_.CreateData(width, height, ImageFormat::A8R8G8B8, 0)) {
        return false;
    }
    Finish();
    return true;
}

bool RenderTexture::Assign(const ImageData& image, bool keyOn, std::uint32_t key) {
    // Checked before CreateData, so an image rejected here leaves the current picture in place.
    if (image.Width() <= 0 || image.Height() <= 0 || !Readable(image.Format())) {
        return false;
    }
    if (!master_.CreateData(image.Width(), image.Height(), ImageFormat::A8R8G8B8, 0)) {
        return false;
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(master_.Data());
    const int pitch = master_.Pitch() / 4;
    ToArgbPixels(image, pixels, pitch, image.Width(), image.Height());
    // Forcing opacity comes before the key test, so a keyed pixel ends transparent even in a
    // format without alpha. The key's own top byte is ignored: with key 0x00FF00FF the pixel
    // 0xFFFF00FF becomes 0x00FF00FF.
    const bool solid = !Tamb::Graphic::HasAlpha(format_);
    const std::uint32_t keyRgb = key & 0x00FFFFFFu;
    for (int y = 0; y < master_.Height(); ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < master_.Width(); ++x) {
            if (solid) {
                row[x] |= 0xFF000000u;
            }
            if (keyOn && (row[x] & 0x00FFFFFFu) == keyRgb) {
                row[x] &= 0x00FFFFFFu;
            }
        }
    }
    Finish();
    return true;
}

// Overwrites colour and alpha without blending and applies no colour key. Pixels outside the
// copied area stay as they were.
bool RenderTexture::CopyIn(const ImageData& image) {
    if (master_.Data() == nullptr || !Readable(image.Format())) {
        return false;
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(master_.Data());
    const int pitch = master_.Pitch() / 4;
    const int width = std::min(image.Width(), master_.Width());
    const int height = std::min(image.Height(), master_.Height());
    ToArgbPixels(image, pixels, pitch, width, height);
    if (!Tamb::Graphic::HasAlpha(format_)) {
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < width; ++x) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    Finish();
    return true;
}

void RenderTexture::Finish() {
    // The flag is settled before OnMasterChanged, so an override can already ask IsOpaque. One
    // pixel with alpha below 0xFF decides it and ends both loops.
    opaque_ = true;
    for (int y = 0; y < master_.Height() && opaque_; ++y) {
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < master_.Width(); ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque_ = false;
                break;
            }
        }
    }
    OnMasterChanged();
}

}  // namespace Vantor::Plugin
