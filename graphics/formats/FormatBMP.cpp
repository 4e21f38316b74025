// Windows bitmap reading and writing.
//
// Reading follows the info header rather than assuming its 40-byte form: the palette follows
// the whole info header and the pixels start at the file header's data offset when that offset
// points into the file, so bitmaps with the newer, longer headers load too.
// Run-length encoded rows are clipped to the image; nothing a header says can move a write
// outside the buffer.
#include "graphics/formats/FormatBMP.h"

#include "graphics/formats/BitmapInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "graphics/ImageLimits.h"
#include "graphics/formats/FormatSupport.h"

namespace Tamb::Graphic {

namespace {

using FormatSupport::ByteCursor;

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
using BitmapInfo::kBitFields;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = BitmapInfo::kHeaderSize;

// Maps stored rows (in file order) to image rows.
struct RowOrder {
    ImageData& image;
    bool topDown;
    std::uint8_t* Stored(std::int64_t stored) const {
        const int rows = image.Height();
        return image.Row(topDown ? static_cast<int>(stored) : rows - 1 - static_cast<int>(stored));
    }
};

void PutNibble(std::uint8_t* row, std::int64_t x, std::uint8_t value) {
    std::uint8_t& b = row[x >> 1];
    b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (value & 0x0F))
                : static_cast<std::uint8_t>((b & 0x0F) | (value << 4));
}

// Run-length encoded 8-bit (four = false) or 4-bit pixels; x and y may run past the image,
// only the pixels inside it are written.
void DecodeRle(ByteCursor& in, const RowOrder& order, bool four) {
    const std::int64_t width = order.image.Width();
    const std::int64_t rows = order.image.Height();
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto put = [&](std::int64_t px, std::uint8_t value) {
        if (px < width && y < rows) {
            std::uint8_t* row = order.Stored(y);
            if (four) {
                PutNibble(row, px, value);
            } else {
                row[px] = value;
            }
        }
    };
    while (!in.AtEnd() && y < rows) {
        const std::uint8_t count = in.U8();
        const std::uint8_t value = in.U8();
        if (count > 0) {
            const std::int64_t n =
                std::min<std::int64_t>(count, std::max<std::int64_t>(width - x, 0));
            if (!four && n > 0 && y < rows) {
                std::memset(order.Stored(y) + x, value, static_cast<std::size_t>(n));
            } else {
                for (std::int64_t k = 0; k < n; ++k) {
                    put(x + k, (k & 1) ? (value & 0x0F) : (value >> 4));
                }
            }
            x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return;
            case 2:  // move right and down
                x += in.U8();
                y += in.U8();
                break;
            default: {  // literal pixels, padded to an even byte count
                const std::size_t bytes = four ? (value + 1u) / 2 : value;
                const std::uint8_t* run = in.Here();
                const std::size_t have = std::min(bytes, in.Remaining());
                for (int k = 0; k < value; ++k) {
                    const std::size_t at = four ? static_cast<std::size_t>(k) / 2 : k;
                    if (at >= have) {
                        break;
                    }
                    const std::uint8_t b = run[at];
                    put(x + k, four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
                }
                in.Skip(bytes + (bytes & 1));
                x += value;
                break;
            }
        }
    }
}

}  // namespace

bool CFormatBMP::IsFormat(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        return false;
    }
    char magic[2] = {0, 0};
    const bool read = file.ReadBlock(magic, 2) == 2;
    file.Close();
    return read && magic[0] == 'B' && magic[1] == 'M';
}

bool CFormatBMP::CanSave(const ImageData* image) {
    if (image == nullptr) {
        return false;
    }
    switch (image->Format()) {
        case ImageFormat::Indexed8:
        case ImageFormat::Indexed1:
        case ImageFormat::Indexed4:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::R8G8B8:
        case ImageFormat::X8R8G8B8:
            return true;
        default:
            return false;
    }
}

std::unique_ptr<ImageData> CFormatBMP::Decode(const std::uint8_t* bytes, std::size_t size) {
    ByteCursor in(bytes, size);
    in.Skip(10);
    const std::uint32_t dataOffset = in.U32();
    const std::uint32_t infoSize = in.U32();
    const std::int32_t width = in.I32();
    const std::int32_t height = in.I32();
    in.U16();  // planes
    const std::uint16_t bitCount = in.U16();
    const std::uint32_t compression = in.U32();
    in.Skip(12);  // image size, resolutions
    const std::uint32_t colorsUsed = in.U32();

    ImageFormat format;
    switch (bitCount) {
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
            DebugPrint("CFormatBMP::Load  biBitCount %d not supported yet.\n", bitCount);
            return nullptr;
    }

    // The palette (or the bit-field masks) follows the whole info header; the pixels start at
    // the data offset whenever that points into the file behind the 40-byte header.
    const bool offsetValid = dataOffset >= kFileHeaderSize + kInfoHeaderSize && dataOffset < size;
    std::size_t behindHeader = kFileHeaderSize + kInfoHeaderSize;
    if (infoSize > kInfoHeaderSize && infoSize <= size) {
        behindHeader = kFileHeaderSize + infoSize;
    }
    bool packed565 = false;
    if (bitCount == 16 && compression == kBitFields) {
        // The masks sit right behind the 40-byte part: inside a longer header, or appended to a
        // short one unless the pixels start right there (some writers leave them out).
        constexpr std::size_t kMasksEnd =
            kFileHeaderSize + kInfoHeaderSize + BitmapInfo::kMasksSize;
        const bool inHeader = behindHeader >= kMasksEnd;
        const bool appended = !inHeader && (!offsetValid || dataOffset >= kMasksEnd);
        if (inHeader || appended) {
            in.Seek(kFileHeaderSize + kInfoHeaderSize);
            packed565 = in.U32() == 0xF800;
        }
        if (appended) {
            behindHeader = kMasksEnd;
        }
    }
    in.Seek(behindHeader);

    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    const bool rle =
        (bitCount == 8 && compression == kRle8) || (bitCount == 4 && compression == kRle4);
    // A two-byte run stands for at most 255 pixels, so run-length data is counted at 1/256 of
    // the rows it fills. Sides beyond the bound are refused anyway; clamped, they cannot
    // overflow the estimate.
    constexpr std::int64_t kSide = IO::Limits::kMaxImageSide + 1;
    const std::int64_t storedRows = (std::clamp<std::int64_t>(width, 0, kSide) * bitCount + 31) /
                                    32 * 4 * std::min(rows, kSide);
    const std::size_t pixelsAt = offsetValid ? dataOffset : std::min(behindHeader, size);
    if (!ImageHeaderAcceptable("CFormatBMP::Load", width, rows, bitCount,
                               rle ? storedRows / 256 : storedRows,
                               static_cast<std::int64_t>(size - pixelsAt))) {
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, static_cast<int>(rows), packed565 ? ImageFormat::R5G6B5 : format,
                           0)) {
        return nullptr;
    }

    if (bitCount <= 8) {
        Palette& palette = image->GetPalette();
        const std::uint32_t count = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        for (std::uint32_t i = 0; i < count && !in.AtEnd(); ++i) {
            const std::uint8_t blue = in.U8();
            const std::uint8_t green = in.U8();
            const std::uint8_t red = in.U8();
            in.U8();
            if (i < palette.Count()) {
                palette.SetColor(i, red, green, blue);
            }
        }
    }
    if (offsetValid) {
        in.Seek(dataOffset);
    }

    const RowOrder order{*image, height < 0};
    if (rle) {
        DecodeRle(in, order, bitCount == 4);
    } else if (image->LineSize() > 0) {
        const auto line = static_cast<std::size_t>(image->LineSize());
        const std::size_t padding = (4 - line % 4) % 4;
        for (std::int64_t r = 0; r < rows && !in.AtEnd(); ++r) {
            in.Read(order.Stored(r), line);
            in.Skip(padding);
        }
    }
    if (packed565) {
        image->ConvertSelfTo(ImageFormat::X1R5G5B5);
    }
    return image;
}

bool CFormatBMP::SaveImage(const std::string& path, const ImageData* image,
                           const ImageData* /*extra*/) {
    if (!CanSave(image)) {
        return false;
    }
    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        return false;
    }
    FormatSupport::CheckedWriter out(file);
    const std::uint32_t paletteEntries =
        image->BitsPerPixel() <= 8 ? image->GetPalette().Count() : 0;
    const std::vector<std::uint8_t> info = BitmapInfo::Header(*image, false, 0, paletteEntries);
    std::vector<std::uint8_t> rows(
        BitmapInfo::Stride(*image) *
        static_cast<std::size_t>(image->Data() != nullptr ? image->Height() : 0));
    BitmapInfo::CopyRowsBottomUp(*image, rows.data());
    out.Block("BM", 2);
    out.U32(static_cast<std::uint32_t>(kFileHeaderSize + info.size() + rows.size()));
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(kFileHeaderSize + info.size()));
    out.Block(info.data(), info.size());
    out.Block(rows.data(), rows.size());
    file.Close();
    return out.Ok();
}

}  // namespace Tamb::Graphic
