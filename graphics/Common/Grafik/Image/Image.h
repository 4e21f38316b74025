// Image: the engine's sprite. A block of pixels in one of the screen depths (1, 2, 4, 8, 15,
// 16, 24, 32 bits), an optional transparent colour and an optional run list marking
// transparent and opaque runs per row, so that sprites with holes are copied run by run.
//
// It draws itself onto a drawing page (PutImage and friends, always clipped to the page's clip
// rectangle), converts itself between depths, and reads and writes the engine's raw image file
// plus the older BTN layout and uncompressed TGA files. Results follow the old convention:
// 1 success, 0 failure, plus one debug message.
//
// Run list: per row a 16-bit count n, then n run bytes; bit 7 set marks a transparent run,
// bits 0-6 the length (1 to 127; 0 = the whole width).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/views/VectorPaths.h"

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb::Graphic {

class GFXPage;
class ImageData;
class Palette;

class Image {
public:
    // PutImage flags.
    static constexpr int kTransparent = 0x0001;
    static constexpr int kMirrorX = 0x0002;
    static constexpr int kMirrorY = 0x0004;
    static constexpr int kShadow = 0x0040;
    static constexpr int kAlphaMask = 0x0100;
    static constexpr int kHalfBlend = 0x0200;
    static constexpr int kCompressed = 0x0400;
    static constexpr int kCompressedAlpha = 0x0800;
    static constexpr int kAutomatic = 0x1000;

    Image();
    explicit Image(const std::string& path);
    explicit Image(IO::IIOStream* stream);
    Image(int width, int height, int depth, std::uint32_t spare = 0, std::uint32_t transparent = 0);
    explicit Image(const ImageData& data);
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image();

    void Reset();
    // (Re)creates a zero-filled image; false when the size cannot be held.
    bool Create(int width, int height, int depth, std::uint32_t spare = 0,
                std::uint32_t transparent = 0);

    int Load(const std::string& path);
    int Load(IO::IIOStream* stream);
    int LoadAt(IO::IIOStream* file, int depth);
    int LoadBTN(const std::string& path, int depth);
    int LoadBTNAt(IO::IIOStream* file, int depth);
    int LoadTGA(const std::string& path);
    int Save(const std::string& path, bool withList = false,
             const Palette* palette = nullptr) const;
    int SaveAt(IO::IIOStream* file) const;

    std::uint32_t GetPixel(int x, int y) const;
    void PutPixel(int x, int y, std::uint32_t value);

    void SetTransparentColour(std::uint32_t rgb);
    std::uint32_t TransparentRGB(const Palette* palette = nullptr) const;

    std::uint32_t Compress(bool store);
    bool Convert(int depth, const Palette* palette = nullptr);
    std::unique_ptr<Image> SubImage(int x, int y, int width, int height) const;
    std::unique_ptr<ImageData> ToImageData() const;

    int GetImage(GFXPage* page, int x, int y);
    int GetNewImage(GFXPage* page, int x, int y, int width, int height);
    int PutImage(GFXPage* page, int x, int y, int flags, Image* other = nullptr);
    int PutImageReplaceColor(GFXPage* page, int x, int y, std::uint32_t from, std::uint32_t to);
    // Row widths follow `factors` (count + 1 values; missing ones repeat the last).
    int PutImageScale(GFXPage* page, int x, int y, const std::vector<float>& factors, float start,
                      int count);

    // Bytes per pixel of a depth (8: 1, 15/16: 2, 24: 3, 32: 4); 0 and a message otherwise.
    static unsigned GetFaktor(unsigned depth);
    // Bytes of one row of `width` pixels at `depth`.
    static std::size_t LineSizeOf(unsigned depth, unsigned width);

    unsigned Depth() const { return depth_; }
    unsigned Width() const { return width_; }
    unsigned Height() const { return height_; }
    std::size_t LineSize() const { return LineSizeOf(depth_, width_); }
    std::size_t DataSize() const { return LineSize() * height_; }
    std::uint8_t* GetData() { return data_.get(); }
    const std::uint8_t* GetData() const { return data_.get(); }
    const std::uint8_t* CompressList() const { return list_.get(); }
    std::uint32_t CompressListSize() const { return listSize_; }
    std::uint32_t Spare() const { return spare_; }
    std::uint32_t TransparentColour() const { return transparent_; }
    // Sets the raw transparent value in the image's own depth.
    void SetTransparentValue(std::uint32_t value) { transparent_ = value; }
    // Replaces the run list with a copy of the bytes.
    void SetCompressList(const std::uint8_t* bytes, std::uint32_t size);

private:
    friend class ImagePainter;

    int ReadImageFile(IO::IIOStream* file);
    // Rebuilds the opaque spans from the run list; called whenever the list changes.
    void DecodeSpans();
    bool ConvertTo(int depth, const Palette* palette);

    std::uint8_t depth_ = 0;
    std::unique_ptr<std::uint8_t[]> list_;
    std::unique_ptr<std::uint8_t[]> data_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    std::uint32_t listSize_ = 0;
    std::uint32_t spare_ = 0;
    std::uint32_t transparent_ = 0;
    // The run list decoded for drawing: opaque spans cut to the width, and per row the index
    // of its first span (height + 1 entries; empty without a list).
    std::vector<Detail::PixelSpan> spans_;
    std::vector<std::uint32_t> spanRows_;
};

}  // namespace Tamb::Graphic
