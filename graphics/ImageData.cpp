// ImageData: buffer management, pixel access and the conversion entry points. The per-pair
// conversion loops live in graphics/conversions/.
#include "graphics/ImageData.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "core/DebugOutput.h"
#include "graphics/conversions/PixelConversions.h"

namespace Tamb::Graphic {

namespace {

// Pitch and height are 32-bit numbers, so no buffer may exceed what they can address.
constexpr std::int64_t kMaxBufferBytes = INT32_MAX;

// Scales 0..max to 0..255, so the largest value becomes exactly 255. A 5-bit 16 gives 16 * 255 /
// 31 = 131. max must not be 0.
std::uint32_t Expand(std::uint32_t value, std::uint32_t max) {
    return value * 255 / max;
}

// Copies w pixels of each of h rows, starting at pixel (x, y), to the target's top-left corner.
// The region has been clipped to both images.
void CopyRegion(const ImageData& source, ImageData& target, int x, int y, int w, int h) {
    const int bits = BitsPerPixel(source.Format());
    const auto bitOffset = static_cast<std::int64_t>(x) * bits;
    // Decides whether the region starts on a byte boundary. At 4 bits per pixel x = 4 starts at
    // bit 16 and is copied by rows, while x = 3 starts at bit 12 and needs the shifting loop.
    // Formats with whole bytes per pixel always take the first way.
    if (bitOffset % 8 == 0) {
        const auto bytes = static_cast<std::size_t>(LineSizeOf(source.Format(), w));
        for (int i = 0; i < h; ++i) {
            std::memmove(target.Row(i), source.PixelAddress(x, y + i), bytes);
        }
        return;
    }
    // A packed region that starts inside a byte: shift pixel by pixel.
    const unsigned mask = (1u << bits) - 1;
    const int perByte = 8 / bits;
    for (int i = 0; i < h; ++i) {
        const std::uint8_t* from = source.Row(y + i);
        std::uint8_t* to = target.Row(i);
        for (int j = 0; j < w; ++j) {
            const int sx = x + j;
            // The left pixel sits in the high bits. At 4 bits, sx = 3 gives shift 0 in byte 1, the
            // low half.
            const int sShift = (perByte - 1 - sx % perByte) * bits;
            const int tShift = (perByte - 1 - j % perByte) * bits;
            const unsigned v = (from[sx / perByte] >> sShift) & mask;
            std::uint8_t& out = to[j / perByte];
            // Replaces only this pixel's bits and leaves the rest of the target byte alone.
            out = static_cast<std::uint8_t>((out & ~(mask << tShift)) | (v << tShift));
        }
    }
}

}  // namespace

ImageData::ImageData() = default;

// Goes through the assignment, so the copy gets pixels of its own even when other merely has an
// attached buffer.
ImageData::ImageData(const ImageData& other) {
    *this = other;
}

// Makes a deep copy with tightly packed rows, so the pitch may differ from the source's. If the
// memory cannot be had, the image ends up empty with format None, and the caller is not told
// otherwise.
ImageData& ImageData::operator=(const ImageData& other) {
    if (this == &other) {
        return *this;
    }
    if (!CreateData(other.width_, other.height_, other.format_, 0)) {
        return *this;
    }
    // Has to follow CreateData, which clears the palette.
    palette_ = other.palette_;
    transparent_ = other.transparent_;
    transparentColor_ = other.transparentColor_;
    if (other.data_ != nullptr && lineSize_ > 0) {
        // Row by row, since the two pitches may differ. Only the pixel bytes are taken, not the
        // padding.
        for (int i = 0; i < height_; ++i) {
            std::memcpy(Row(i), other.Row(i), static_cast<std::size_t>(lineSize_));
        }
    }
    return *this;
}

ImageData::~ImageData() {
    ReleaseData();
}

// Frees the buffer only if it was allocated here; an attached one stays with its owner. Width,
// height and format are left as they were, so callers set them afterwards.
void ImageData::ReleaseData() {
    if (ownsData_) {
        delete[] data_;
    }
    data_ = nullptr;
    ownsData_ = false;
}

// Changes only the description, never the buffer. Callers must make sure that the two fit
// together.
void ImageData::SetGeometry(int width, int height, ImageFormat format, int pitch) {
    format_ = format;
    width_ = width;
    height_ = height;
    const std::int64_t line = LineSizeOf(format, width);
    lineSize_ = static_cast<std::int32_t>(std::min<std::int64_t>(line, INT32_MAX));
    // A pitch of 0 means rows without padding.
    pitch_ = pitch == 0 ? lineSize_ : pitch;
}

bool ImageData::CreateData(int width, int height, ImageFormat format, int pitch) {
    // The old pixels go first, so they are lost even when the new allocation fails.
    ReleaseData();
    const std::int64_t line = LineSizeOf(format, width);
    // A pitch too small for a line is raised: a line of 30 bytes with a pitch of 16 gets 30.
    std::int64_t rowBytes = pitch == 0 ? line : std::max<std::int64_t>(pitch, line);
    const std::int64_t bytes = rowBytes * std::max(height, 0);
    // Checked before allocating, because the byte count is cast to size_t and the pitch to int
    // below.
    if (width < 0 || height < 0 || line > INT32_MAX || bytes > kMaxBufferBytes) {
        DebugPrint("ImageData::CreateData new failed to alloc %lld bytes",
                   static_cast<long long>(width < 0 || height < 0 ? -1 : bytes));
        // Resets the geometry too, so that no later call expects pixels that do not exist.
        SetGeometry(0, 0, ImageFormat::None, 0);
        palette_.Clear();
        return false;
    }
    // The trailing () zeroes the pixels, and nothrow turns a lack of memory into a null pointer
    // that can be reported.
    data_ = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]();
    if (data_ == nullptr) {
        DebugPrint("ImageData::CreateData new failed to alloc %lld bytes",
                   static_cast<long long>(bytes));
        SetGeometry(0, 0, ImageFormat::None, 0);
        palette_.Clear();
        return false;
    }
    ownsData_ = true;
    SetGeometry(width, height, format, static_cast<int>(rowBytes));
    palette_.Clear();
    // Only formats that use a palette get entries; for the others it stays empty.
    if (const int entries = PaletteEntriesOf(format); entries > 0) {
        palette_.Resize(static_cast<std::uint32_t>(entries));
    }
    return true;
}

// Uses the caller's memory without taking ownership: ReleaseData has reset ownsData_, so the
// buffer is never deleted here. It must outlive its use by this image. The palette is kept, unlike
// in CreateData.
void ImageData::AttachData(int width, int height, int pitch, ImageFormat format, void* buffer) {
    ReleaseData();
    SetGeometry(width, height, format, pitch);
    data_ = static_cast<std::uint8_t*>(buffer);
}

// X1R5G5B5 is reported as 15 to tell it from the other 16-bit layouts. Offsets have to be computed
// with the free function of the same name, as PixelAddress does.
int ImageData::BitsPerPixel() const {
    return format_ == ImageFormat::X1R5G5B5 ? 15 : Graphic::BitsPerPixel(format_);
}

int ImageData::BytesPerPixel() const {
    return Graphic::BytesPerPixel(format_);
}

// Counts the padding at the end of each row, while LineImageSize counts pixel bytes only.
std::int64_t ImageData::ImageSize() const {
    return std::int64_t{pitch_} * height_;
}

std::int64_t ImageData::LineImageSize() const {
    return std::int64_t{lineSize_} * height_;
}

std::uint8_t* ImageData::Row(int i) {
    // Adding const selects the const overload; casting it away again is legal because this object
    // is not const.
    return const_cast<std::uint8_t*>(std::as_const(*this).Row(i));
}

const std::uint8_t* ImageData::Row(int i) const {
    // A row outside the image yields the first row, not null. Null only means that there is no
    // buffer.
    if (data_ == nullptr || i < 0 || i >= height_) {
        return data_;
    }
    return data_ + std::int64_t{i} * pitch_;
}

std::uint8_t* ImageData::PixelAddress(int x, int y) {
    return const_cast<std::uint8_t*>(std::as_const(*this).PixelAddress(x, y));
}

const std::uint8_t* ImageData::PixelAddress(int x, int y) const {
    // Coordinates outside the image yield the address of the first pixel.
    if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return data_;
    }
    const std::uint8_t* row = data_ + std::int64_t{y} * pitch_;
    const int bytes = Graphic::BytesPerPixel(format_);
    if (bytes > 0) {
        return row + std::int64_t{x} * bytes;
    }
    // For pixels smaller than a byte this is the byte that contains the pixel: at 4 bits x = 5
    // gives 20 / 8 = 2. The caller has to pick out the bits.
    return row + std::int64_t{x} * Graphic::BitsPerPixel(format_) / 8;
}

// Returns the stored value without interpreting it, low byte first. Coordinates outside the image
// read pixel (0, 0), which follows from PixelAddress.
std::uint32_t ImageData::GetPixelValue(int x, int y) const {
    const int number = static_cast<int>(format_);
    if (number < 1 || number > 9) {
        DebugPrint("ImageData::GetPixel unsupported format %d\n", number);
        return 0;
    }
    // An image without pixels has no first pixel to fall back on.
    const std::uint8_t* p = PixelAddress(x, y);
    if (p == nullptr || width_ <= 0 || height_ <= 0) {
        return 0;
    }
    switch (format_) {
        case ImageFormat::Indexed8:
        case ImageFormat::Alpha8:
            return p[0];
        case ImageFormat::A1R5G5B5:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::R5G6B5:
        case ImageFormat::A4R4G4B4:
            return p[0] | (std::uint32_t{p[1]} << 8);
        case ImageFormat::R8G8B8:
            return p[0] + p[1] * 256u + p[2] * 65536u;
        default:
            return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                   (std::uint32_t{p[3]} << 24);
    }
}

// Turns the raw value into 0xAARRGGBB, with each channel widened to 8 bits. Formats without alpha
// come out fully opaque.
std::uint32_t ImageData::GetPixel(int x, int y) const {
    // Tested here as well, because the default branch below would treat an unknown format as
    // A4R4G4B4.
    const int number = static_cast<int>(format_);
    if (number < 1 || number > 9) {
        DebugPrint("ImageData::GetPixel unsupported format %d\n", number);
        return 0;
    }
    const std::uint32_t v = GetPixelValue(x, y);
    switch (format_) {
        case ImageFormat::Indexed8:
            return 0xFF000000u | (std::uint32_t{palette_.Red(v)} << 16) |
                   (std::uint32_t{palette_.Green(v)} << 8) | palette_.Blue(v);
        case ImageFormat::Alpha8:
            // Only alpha is stored, so the colour is reported as white.
            return (v << 24) | 0x00FFFFFFu;
        case ImageFormat::A1R5G5B5:
        case ImageFormat::X1R5G5B5: {
            // The top bit is the whole alpha, either 0 or 255. The X format ignores that bit.
            const std::uint32_t alpha =
                format_ == ImageFormat::X1R5G5B5 ? 255u : ((v >> 15) & 1u) * 255u;
            return (alpha << 24) | (Expand((v >> 10) & 31, 31) << 16) |
                   (Expand((v >> 5) & 31, 31) << 8) | Expand(v & 31, 31);
        }
        case ImageFormat::R5G6B5:
            // Green has 63 steps, red and blue 31. 0x07E0 becomes 0xFF00FF00.
            return 0xFF000000u | (Expand((v >> 11) & 31, 31) << 16) |
                   (Expand((v >> 5) & 63, 63) << 8) | Expand(v & 31, 31);
        case ImageFormat::R8G8B8:
            return 0xFF000000u | v;
        case ImageFormat::X8R8G8B8:
            return 0xFF000000u | v;
        case ImageFormat::A8R8G8B8:
            return v;
        default:  // A4R4G4B4
            // Four-bit channels: 8 becomes 8 * 255 / 15 = 136.
            return (Expand((v >> 12) & 15, 15) << 24) | (Expand((v >> 8) & 15, 15) << 16) |
                   (Expand((v >> 4) & 15, 15) << 8) | Expand(v & 15, 15);
    }
}

bool ImageData::ConvertInto(ImageData* target, bool keyOn, std::uint32_t key, int x, int y, int w,
                            int h) const {
    if (target == nullptr) {
        DebugPrint("ImageData::ConvertInto no targetdata");
        return false;
    }
    // 0 stands for the full width or height of the source.
    if (w == 0) {
        w = width_;
    }
    if (h == 0) {
        h = height_;
    }
    // A key rules out the plain copy even between equal formats, since the pixels then have to be
    // changed.
    const bool copy = target->format_ == format_ && !keyOn;
    // Tested before clipping, so a missing conversion is reported even if the region turns out
    // empty.
    if (!copy && !Conversions::Exists(format_, target->format_)) {
        DebugPrint("ImageData::ConvertInto missing conversion code from %d to %d",
                   static_cast<int>(format_), static_cast<int>(target->format_));
        return false;
    }
    // Never read or write outside either buffer: clip the region to the source image and to
    // the target's size.
    if (x < 0) {
        // Cuts off the part left of the image: x = -3 with w = 10 leaves 7 pixels from column 0.
        // They still land at the target's left edge.
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min({w, width_ - x, target->width_});
    h = std::min({h, height_ - y, target->height_});
    // An empty region counts as success and leaves the target untouched.
    if (w <= 0 || h <= 0 || data_ == nullptr || target->data_ == nullptr) {
        return true;
    }
    if (copy) {
        CopyRegion(*this, *target, x, y, w, h);
        return true;
    }
    Conversions::Region region;
    // Points at the start of the row; the column goes separately in sourceX, since a packed pixel
    // need not start on a byte.
    region.source = Row(y);
    region.sourcePitch = pitch_;
    region.sourceX = x;
    region.target = target->data_;
    region.targetPitch = target->pitch_;
    region.width = w;
    region.height = h;
    return Conversions::Convert(format_, target->format_, region, keyOn, key, palette_);
}

std::unique_ptr<ImageData> ImageData::ConvertTo(ImageFormat format, int pitch, bool keyOn,
                                                std::uint32_t key, int x, int y, int w,
                                                int h) const {
    if (w == 0) {
        w = width_;
    }
    if (h == 0) {
        h = height_;
    }
    if (pitch == 0) {
        // Derived from the full width of the source, not from w, so a narrow region gets padded
        // rows.
        pitch = static_cast<int>(std::min<std::int64_t>(LineSizeOf(format, width_), INT32_MAX));
    }
    auto result = std::make_unique<ImageData>();
    // Gives the target its format and size, which ConvertInto reads to choose the conversion and
    // to clip.
    if (!result->CreateData(w, h, format, pitch)) {
        return nullptr;
    }
    if (format == format_ && (!keyOn || !HasAlpha(format))) {
        // The same copy as ConvertInto without a key, also when a key is asked for a format
        // that has no alpha to put it in.
        if (ConvertInto(result.get(), false, 0, x, y, w, h)) {
            return result;
        }
    } else if (ConvertInto(result.get(), keyOn, key, x, y, w, h)) {
        return result;
    }
    DebugPrint("ImageData::ConvertTo Unsupported Conversion %d to %d.\n", static_cast<int>(format_),
               static_cast<int>(format));
    return nullptr;
}

bool ImageData::ConvertSelfTo(ImageFormat format, int pitch, bool keyOn, std::uint32_t key, int x,
                              int y, int w, int h) {
    if (format == format_ && !(keyOn && HasAlpha(format))) {
        return true;
    }
    if (pitch == 0) {
        pitch = static_cast<int>(std::min<std::int64_t>(LineSizeOf(format, width_), INT32_MAX));
    }
    if (w == 0) {
        w = width_;
    }
    if (h == 0) {
        h = height_;
    }
    // Converts into a temporary, so a failure on the way leaves this image as it was.
    ImageData converted;
    if (!converted.CreateData(w, h, format, pitch)) {
        DebugPrint("ImageData::ConvertSelfTo new failed to alloc %lld bytes",
                   static_cast<long long>(std::int64_t{pitch} * h));
        return false;
    }
    if (!ConvertInto(&converted, keyOn, key, x, y, w, h)) {
        DebugPrint("ImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n",
                   static_cast<int>(format_), static_cast<int>(format), keyOn ? 1 : 0, key);
        return false;
    }
    // Take the converted buffer; the old one leaves with the temporary (freed only if owned).
    std::swap(data_, converted.data_);
    // Pointer and ownership must change hands together, or the wrong buffer would be freed.
    std::swap(ownsData_, converted.ownsData_);
    // A region converts into an image of the region's size, so geometry and buffer agree.
    SetGeometry(converted.width_, converted.height_, format, converted.pitch_);
    // The key is remembered even if keyOn is false.
    transparentColor_ = key;
    // Brings the palette to 256 entries, so that every 8-bit index has one. Up to 256 existing
    // colours are kept, at three bytes each.
    if (format == ImageFormat::Indexed8) {
        Palette indexed(256);
        const std::uint32_t keep = std::min<std::uint32_t>(palette_.Count(), 256);
        if (keep > 0) {
            std::memcpy(indexed.Entries(), palette_.Entries(), std::size_t{keep} * 3);
        }
        palette_ = indexed;
    }
    return true;
}

}  // namespace Tamb::Graphic
