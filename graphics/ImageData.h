// The engine's raw image: one rectangular pixel buffer in one of the ImageFormat layouts, with
// a palette (indexed formats) and an optional transparent colour.
//
// Rows run top to bottom at `pitch` distance; each holds LineSize() bytes of pixels. The buffer
// is either owned (CreateData, released with the image) or attached memory owned elsewhere
// (AttachData, never freed here). Image readers and writers produce and consume ImageData, and
// the renderer plug-ins fill their textures from it, so the virtual operations keep their order:
// destructor, ConvertSelfTo, AttachData, CreateData.
//
// Colours passed as numbers are 0xAARRGGBB. Failures are a false/0/null result and one message
// on the debug output.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ImageFormat.h"
#include "graphics/Palette.h"

namespace Tamb::Graphic {

class ImageData {
public:
    ImageData();
    ImageData(const ImageData& other);
    ImageData& operator=(const ImageData& other);
    virtual ~ImageData();

    // Converts in place into `format`; on success the image owns a new buffer and carries `key`
    // as its transparent colour. A pitch of 0 means the minimal one; w/h of 0 the whole image.
    virtual bool ConvertSelfTo(ImageFormat format, int pitch = 0, bool keyOn = false,
                               std::uint32_t key = 0, int x = 0, int y = 0, int w = 0, int h = 0);
    // Makes the image a view of memory owned elsewhere (pitch 0: the line size). The palette
    // stays as it was.
    virtual void AttachData(int width, int height, int pitch, ImageFormat format, void* buffer);
    // Allocates a new owned, zero-filled buffer (pitch 0: the line size) and gives indexed
    // formats a black palette of their size.
    virtual bool CreateData(int width, int height, ImageFormat format, int pitch = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    int LineSize() const { return lineSize_; }
    ImageFormat Format() const { return format_; }
    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    Palette& GetPalette() { return palette_; }
    const Palette& GetPalette() const { return palette_; }

    // Bits per pixel of the own format; 15 for X1R5G5B5 (its storage is still 16 bits).
    int BitsPerPixel() const;
    int BytesPerPixel() const;
    // Buffer size as pitch x height, and as line size x height (the pixels alone).
    std::int64_t ImageSize() const;
    std::int64_t LineImageSize() const;

    // Row i; rows outside 0..height-1 give row 0.
    std::uint8_t* Row(int i);
    const std::uint8_t* Row(int i) const;
    // Byte holding pixel (x, y); positions outside the image give the first pixel.
    std::uint8_t* PixelAddress(int x, int y);
    const std::uint8_t* PixelAddress(int x, int y) const;

    // The stored value, unconverted (byte, word, blue + green*256 + red*65536 for R8G8B8).
    std::uint32_t GetPixelValue(int x, int y) const;
    // The pixel as an ARGB value.
    std::uint32_t GetPixel(int x, int y) const;

    std::uint32_t TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(std::uint32_t rgb) { transparentColor_ = rgb; }
    bool IsTransparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    bool OwnsData() const { return ownsData_; }
    // Setting true hands the current buffer to the image; it must come from new std::uint8_t[].
    void SetOwnsData(bool owns) { ownsData_ = owns; }

    // Converts the region (x, y, w, h) into the top-left corner of `target`, in its format.
    // The target is never resized and its palette never written.
    bool ConvertInto(ImageData* target, bool keyOn = false, std::uint32_t key = 0, int x = 0,
                     int y = 0, int w = 0, int h = 0) const;
    // Converts the region into a new image (pitch 0: minimal); null when the pair is missing.
    std::unique_ptr<ImageData> ConvertTo(ImageFormat format, int pitch = 0, bool keyOn = false,
                                         std::uint32_t key = 0, int x = 0, int y = 0, int w = 0,
                                         int h = 0) const;

protected:
    void ReleaseData();

private:
    void SetGeometry(int width, int height, ImageFormat format, int pitch);

    std::uint8_t* data_ = nullptr;  // owned only while ownsData_ is set
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t lineSize_ = 0;
    std::uint32_t transparentColor_ = 0;
    ImageFormat format_ = ImageFormat::None;
    Palette palette_{0};
    bool ownsData_ = false;
    bool transparent_ = false;
};

}  // namespace Tamb::Graphic
