// Packed bitmaps and bitmap regions.
#include "graphics/pages/PackedBitmap.h"

#include <algorithm>
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/ImageData.h"
#include "graphics/formats/BitmapInfo.h"

namespace Tamb::Graphic {

namespace {

using BitmapInfo::kBitFields;
// Converts images to packed bitmap blocks and back, and turns the pixels that differ from a key
// colour into row rectangles. Writing sizes the whole block first, then appends bottom-up rows to
// the header and colour table. Reading goes through the block in order: header, optional masks,
// colours, rows, with one offset moving past each part once its size has been checked. Both
// directions report failure by an empty or false result.
constexpr std::uint32_t kInfoHeaderSize = BitmapInfo::kHeaderSize;
constexpr std::uint32_t kCoreHeaderSize = 12;

// Does no bounds check of its own: callers must first make sure the block holds the bytes from at
// onwards. Bytes are joined low first.
std::uint32_t GetU16(const PackedBitmap& in, std::size_t at) {
    return in[at] | (in[at + 1] << 8);
}
std::uint32_t GetU32(const PackedBitmap& in, std::size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) |
           (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4
// = 16 bytes.
std::uint64_t StrideOf(std::uint64_t bits, std::uint64_t width) {
    return (bits * width + 31) / 32 * 4;
}

}  // namespace

PackedBitmap CreateHDIBFromImage(const ImageData& image) {
    int depth = image.BitsPerPixel();
    switch (depth) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            DebugPrint("CreateHDIBFromImage unsupported depth %d\n", depth);
            return {};
    }
    if (image.Data() == nullptr || image.Width() <= 0 || image.Height() <= 0) {
        return {};
    }
    const bool masks = image.Format() == ImageFormat::R5G6B5;
    const std::uint64_t stride = BitmapInfo::Stride(image);
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(image.Height());
    const std::uint32_t colours = depth <= 8 ? (1u << depth) : 0;
    // Summed in 64 bits so the limits below see the true size. A 10 by 10 image at 8 bits needs 40
    // + 1024 + 120 = 1184 bytes.
    const std::uint64_t total =
        BitmapInfo::kHeaderSize + (masks ? BitmapInfo::kMasksSize : 0) + 4ull * colours + imageSize;
    if (imageSize > 0xFFFFFFFFull || total > 0x7FFFFFFFull) {
        return {};
    }
    PackedBitmap out =
        BitmapInfo::Header(image, masks, static_cast<std::uint32_t>(imageSize), colours);
    // The rows start where the header block ends. The pointer is taken after the resize, since
    // growing the vector may move its storage.
    const std::size_t at = out.size();
    out.resize(static_cast<std::size_t>(total), 0);
    BitmapInfo::CopyRowsBottomUp(image, out.data() + at);
    return out;
}

// Builds the image in a local result and assigns it at the very end, so the target is unchanged
// whenever false is returned.
bool ImageFromHDIB(ImageData& target, const PackedBitmap& bitmap) {
    if (bitmap.size() < 4) {
        return false;
    }
    const std::uint32_t headerSize = GetU32(bitmap, 0);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t used = 0;
    std::uint32_t entrySize = 4;
    if (headerSize == kInfoHeaderSize && bitmap.size() >= kInfoHeaderSize) {
        // Both sizes are signed 32-bit fields; a negative height means the rows are stored top
        // first.
        width = static_cast<std::int32_t>(GetU32(bitmap, 4));
        height = static_cast<std::int32_t>(GetU32(bitmap, 8));
        bits = GetU16(bitmap, 14);
        compression = GetU32(bitmap, 16);
        used = GetU32(bitmap, 32);
    } else if (headerSize == kCoreHeaderSize && bitmap.size() >= kCoreHeaderSize) {
        width = GetU16(bitmap, 4);
        height = static_cast<std::int16_t>(GetU16(bitmap, 6));
        bits = GetU16(bitmap, 10);
        // The 12-byte header has 16-bit sizes and three-byte colour entries without the padding
        // byte.
        entrySize = 3;
    } else {
        return false;
    }
    ImageFormat format = ImageFormat::None;
    switch (bits) {
        case 1:
            format = ImageFormat::Indexed1;
            break;
        case 4:
            format = ImageFormat::Indexed4;
            break;
        case 8:
            format = ImageFormat::Indexed8;
            break;
        case 16:
            format = ImageFormat::X1R5G5B5;
            break;
        case 24:
            format = ImageFormat::R8G8B8;
            break;
        case 32:
            format = ImageFormat::X8R8G8B8;
            break;
        default:
            DebugPrint("HDIB unsupported %d", static_cast<int>(bits));
            return false;
    }
    // The negation is done in 64 bits, so even the lowest 32-bit height has a positive
    // counterpart.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows <= 0 || width > 0xFFFFFF || rows > 0xFFFFFF) {
        return false;
    }
    std::size_t at = headerSize;
    std::uint32_t redMask = 0;
    if (compression == kBitFields) {
        if (bitmap.size() < at + 12) {
            return false;
        }
        redMask = GetU32(bitmap, at);
        // The three masks sit between header and colour table, so the offset must pass them before
        // colours are read. Only the red one is examined, to tell 565 from 555.
        at += 12;
    }
    // A count of 0 stands for the full table, so 4 bits gives 16 entries.
    const std::uint32_t colours = bits <= 8 ? (used != 0 ? used : (1u << bits)) : 0;
    if (colours > 256 || bitmap.size() < at + static_cast<std::size_t>(colours) * entrySize) {
        return false;
    }
    const std::uint64_t stride = StrideOf(bits, static_cast<std::uint64_t>(width));
    // The check above ensures this subtraction cannot wrap below zero. With sides limited to
    // 0xFFFFFF, the product fits easily in 64 bits.
    if (bitmap.size() - at - colours * entrySize < stride * static_cast<std::uint64_t>(rows)) {
        return false;
    }
    const bool is565 = bits == 16 && compression == kBitFields && redMask == 0xF800;
    ImageData result;
    if (!result.CreateData(static_cast<int>(width), static_cast<int>(rows),
                           is565 ? ImageFormat::R5G6B5 : format)) {
        return false;
    }
    if (colours != 0) {
        // Sized for at least the indexes the depth can express, so a pixel beyond a short stored
        // table still has an entry.
        result.GetPalette().Resize(std::max<std::uint32_t>(colours, 1u << bits));
        for (std::uint32_t i = 0; i < colours; ++i, at += entrySize) {
            // Entries are stored blue, green, red, hence the reversed order.
            result.GetPalette().SetColor(i, bitmap[at + 2], bitmap[at + 1], bitmap[at]);
        }
    }
    // The image's row length and the stored stride may differ; the smaller keeps the copy inside
    // both.
    const std::size_t line = std::min<std::size_t>(static_cast<std::size_t>(result.LineSize()),
                                                   static_cast<std::size_t>(stride));
    for (std::int64_t y = 0; y < rows; ++y) {
        // With three bottom-first rows, image row 0 comes from stored row 2.
        const std::int64_t stored = height > 0 ? rows - 1 - y : y;
        std::memcpy(result.Row(static_cast<int>(y)),
                    bitmap.data() + at + static_cast<std::size_t>(stored * stride), line);
    }
    // The rows were copied as 565 and are converted only now, so 16-bit blocks come out as
    // X1R5G5B5 whichever masks they carried.
    if (is565 && !result.ConvertSelfTo(ImageFormat::X1R5G5B5)) {
        return false;
    }
    target = result;
    return true;
}

// Scans each row for runs that differ from the key. For key K and a row K A A K B, the rectangles
// span x 1 to 3 and 4 to 5. A bitmap of nothing but the key gives a region without rectangles, its
// bounds still at their inverted start values; null means there was no bitmap or no data.
std::unique_ptr<BitmapRegion> RegionFromBitmap(const ImageData* bitmap, std::uint32_t rgb) {
    if (bitmap == nullptr || bitmap->Data() == nullptr) {
        return nullptr;
    }
    auto region = std::make_unique<BitmapRegion>();
    // The top byte is masked off here and on each pixel, so alpha does not affect the match.
    const std::uint32_t key = rgb & 0xFFFFFF;
    for (int y = 0; y < bitmap->Height(); ++y) {
        int x = 0;
        while (x < bitmap->Width()) {
            if ((bitmap->GetPixel(x, y) & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < bitmap->Width() && (bitmap->GetPixel(x, y) & 0xFFFFFF) != key) {
                ++x;
            }
            region->rects.push_back({start, y, x, y + 1});
            Platform::RECT& b = region->bounds;
            b.left = std::min(b.left, start);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y + 1);
        }
    }
    return region;
}

}  // namespace Tamb::Graphic
