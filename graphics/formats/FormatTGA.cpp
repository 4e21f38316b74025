// Truevision targa reading and writing.
//
// The colour map is read by its declared entry size (15/16, 24 or 32 bits) and skipped in
// true-colour files, so the pixels that follow it are found. Run-length packets are decoded
// for every depth, 16 bits included, and stop at the image's last pixel or the file's end.
#include "graphics/formats/FormatTGA.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/io/FileStream.h"
#include "graphics/ImageLimits.h"
#include "graphics/formats/FormatSupport.h"

namespace Tamb::Graphic {

namespace {

using FormatSupport::ByteCursor;

// Recognises, decodes and writes targa images. Decode walks header, ID field, colour map and
// pixels strictly in file order through one ByteCursor, so each part must be consumed or skipped
// in full before the next is found. PixelSink receives the pixels and hides row order and row ends
// from both the raw and the run-length loop. SaveImage goes the other way: it settles the pixel
// source first, then writes header, map and rows through a CheckedWriter whose result is the
// return value.
constexpr char kSignature[] = "TRUEVISION-XFILE";
constexpr std::size_t kFooterSize = 26;

// Colour-map entry of `bytes` bytes (2: 555 word, 3: blue green red, 4: plus alpha) as RGB.
void ReadMapEntry(ByteCursor& in, std::size_t bytes, std::uint8_t rgb[3]) {
    // Red sits in the high five bits. Scaling by 255 / 31 spreads a channel over the full byte: 31
    // becomes 255 and 16 becomes 131.
    if (bytes == 2) {
        const std::uint32_t v = in.U16();
        rgb[0] = static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31);
        rgb[1] = static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31);
        rgb[2] = static_cast<std::uint8_t>((v & 31) * 255 / 31);
        return;
    }
    rgb[2] = in.U8();
    rgb[1] = in.U8();
    rgb[0] = in.U8();
    // Steps over the alpha byte of a four-byte entry. The subtraction is unsigned, so sizes below
    // 2 must be kept out by the caller.
    in.Skip(bytes - 3);
}

// Fills the image pixel by pixel in stored order: rows left to right, the rows bottom up unless
// the file says top first.
class PixelSink {
public:
    // A zero width counts as no rows at all, so the sink starts full and no row is fetched.
    PixelSink(ImageData& image, bool topFirst, std::size_t pixelBytes)
        : image_(image),
          topFirst_(topFirst),
          bytes_(pixelBytes),
          width_(image.Width()),
          rowsLeft_(image.Width() > 0 ? image.Height() : 0) {
        StartRow();
    }
    bool Full() const { return rowsLeft_ <= 0; }

    // Copies up to `count` pixels from `pixels`; returns how many were taken.
    std::size_t Copy(const std::uint8_t* pixels, std::size_t count) {
        std::size_t taken = 0;
        while (taken < count && !Full()) {
            // Each pass is cut at the row end, because packets may cross rows. With width 10, x_
            // at 7 and 5 pixels to place, 3 finish this row and 2 start the next.
            const std::size_t n = std::min<std::size_t>(count - taken, width_ - x_);
            std::memcpy(row_ + x_ * bytes_, pixels + taken * bytes_, n * bytes_);
            Advance(n);
            taken += n;
        }
        return taken;
    }
    void Repeat(const std::uint8_t* pixel, std::size_t count) {
        // Pixels left over once the last row is filled are dropped, so an overlong run cannot
        // write past the image.
        while (count > 0 && !Full()) {
            const std::size_t n = std::min<std::size_t>(count, width_ - x_);
            std::uint8_t* p = row_ + x_ * bytes_;
            for (std::size_t k = 0; k < n; ++k, p += bytes_) {
                std::memcpy(p, pixel, bytes_);
            }
            Advance(n);
            count -= n;
        }
    }

private:
    void StartRow() {
        if (!Full()) {
            // For a height of 4, the first call picks row 0 when top first and row 3 otherwise;
            // the last picks row 3 or row 0.
            const int done = image_.Height() - rowsLeft_;
            row_ = image_.Row(topFirst_ ? done : rowsLeft_ - 1);
            x_ = 0;
        }
    }
    void Advance(std::size_t n) {
        x_ += n;
        // The equality test is enough because callers limit n to width_ - x_. After the last row
        // StartRow does nothing, and callers must check Full() before using row_ again.
        if (x_ == width_) {
            --rowsLeft_;
            StartRow();
        }
    }

    ImageData& image_;
    bool topFirst_;
    std::size_t bytes_;
    std::size_t width_;
    int rowsLeft_;
    std::uint8_t* row_ = nullptr;
    std::size_t x_ = 0;
};

}  // namespace

bool CFormatTGA::IsFormat(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        return false;
    }
    const std::int64_t size = file.GetSize();
    char footer[kFooterSize] = {};
    bool signed_ = false;
    // The signature is 16 characters at offset 8 of the last 26 bytes. A file shorter than that,
    // or a failed seek or read, just counts as unsigned.
    if (size >= static_cast<std::int64_t>(kFooterSize) &&
        file.Seek(size - static_cast<std::int64_t>(kFooterSize), IO::kSeekSet) >= 0 &&
        file.ReadBlock(footer, kFooterSize) == kFooterSize) {
        signed_ = std::memcmp(footer + 8, kSignature, 16) == 0;
    }
    file.Close();
    // The footer is optional in targa files, so the path's ending is accepted in its place; Decode
    // then judges the content.
    return signed_ || FormatSupport::EndsWithNoCase(path, "TGA");
}

bool CFormatTGA::CanSave(const ImageData* image) {
    if (image == nullptr) {
        return false;
    }
    // SaveImage writes every accepted format without a case of its own as 32 bits, so a format
    // added here may need a case there too.
    switch (image->Format()) {
        case ImageFormat::Indexed8:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::R8G8B8:
        case ImageFormat::X8R8G8B8:
        case ImageFormat::A8R8G8B8:
            return true;
        default:
            return false;
    }
}

std::unique_ptr<ImageData> CFormatTGA::Decode(const std::uint8_t* bytes, std::size_t size) {
    ByteCursor in(bytes, size);
    // The reads follow the header's byte order and must not be rearranged. A truncated header
    // reads as zeros, so its depth becomes 0 and is refused below.
    const std::uint8_t idLength = in.U8();
    const std::uint8_t mapType = in.U8();
    const std::uint8_t imageType = in.U8();
    const std::uint16_t mapFirst = in.U16();
    const std::uint16_t mapLength = in.U16();
    const std::uint8_t mapEntryBits = in.U8();
    in.Skip(4);  // origin
    const std::uint16_t width = in.U16();
    const std::uint16_t height = in.U16();
    std::uint8_t depth = in.U8();
    const std::uint8_t descriptor = in.U8();

    // Both depths take two bytes per pixel; left at 15, the later depth / 8 would give 1.
    if (depth == 15) {
        depth = 16;
    }
    ImageFormat format;
    switch (depth) {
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
            format = ImageFormat::A8R8G8B8;
            break;
        default:
            return nullptr;
    }
    // A run packet of one header byte and one pixel stands for at most 128 pixels.
    const std::int64_t pixels = std::int64_t{width} * height;
    const bool runs = imageType >= 9 && imageType <= 11;
    // This is the least data the image could occupy. For 100 x 100 pixels at 24 bits, runs need at
    // least 79 packets of 4 bytes, 316 in all, against 30000 raw.
    const std::int64_t stored =
        runs ? (pixels + 127) / 128 * (1 + depth / 8) : pixels * (depth / 8);
    // The header is judged before CreateData, so refused dimensions never lead to an allocation.
    if (!ImageHeaderAcceptable("CFormatTGA::Load", width, height, depth, stored,
                               static_cast<std::int64_t>(in.Remaining()))) {
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, height, format, 0)) {
        return nullptr;
    }
    in.Skip(idLength);

    Palette& palette = image->GetPalette();
    if (mapType == 1) {
        // An entry size the file does not give is taken as blue, green, red.
        const std::size_t entryBytes = mapEntryBits == 0 ? 3 : (mapEntryBits + 7u) / 8;
        // The rounding above turns 15 bits into 2 bytes. A map that is not needed, or whose
        // entries ReadMapEntry cannot take, is skipped whole so that the cursor still lands on the
        // first pixel.
        if (format != ImageFormat::Indexed8 || entryBytes < 2 || entryBytes > 4) {
            in.Skip(std::size_t{mapLength} * entryBytes);
        } else {
            for (std::uint32_t i = 0; i < mapLength; ++i) {
                std::uint8_t rgb[3];
                ReadMapEntry(in, entryBytes, rgb);
                // Entries past the palette are read but not stored, which keeps the cursor in
                // step. With 256 colours, a map of 10 starting at 250 sets 250 to 255 and drops
                // the last four.
                const std::uint32_t index = mapFirst + i;
                if (index < palette.Count()) {
                    palette.SetColor(index, rgb[0], rgb[1], rgb[2]);
                }
            }
        }
    } else if (format == ImageFormat::Indexed8) {
        // Without a map the pixel values are grey levels, so index 200 must show as (200, 200,
        // 200).
        for (std::uint32_t i = 0; i < 256; ++i) {
            const auto level = static_cast<std::uint8_t>(i);
            palette.SetColor(i, level, level, level);
        }
    }

    const std::size_t pixelBytes = static_cast<std::size_t>(depth) / 8;
    // Bit 0x20 of the descriptor marks files that store the top row first.
    PixelSink sink(*image, (descriptor & 0x20) != 0, pixelBytes);
    if (runs) {
        while (!sink.Full() && !in.AtEnd()) {
            const std::uint8_t header = in.U8();
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, while
            // 0x02 is followed by 3 separate pixels.
            const std::size_t count = (header & 0x7Fu) + 1;
            if (header & 0x80) {
                // Zeroed first because Read leaves missing bytes untouched when the file ends
                // inside the pixel.
                std::uint8_t pixel[4] = {};
                in.Read(pixel, pixelBytes);
                sink.Repeat(pixel, count);
            } else {
                // Only whole pixels present in the file are offered, since Here() gives direct
                // access without the cursor's zero filling.
                const std::size_t available = std::min(count, in.Remaining() / pixelBytes);
                in.Skip(sink.Copy(in.Here(), available) * pixelBytes);
                if (available < count) {
                    break;  // the file ends inside the packet
                }
            }
        }
    } else {
        while (!sink.Full() && in.Remaining() >= pixelBytes) {
            // Rounds down, so a partial pixel at the end of the file is ignored. Each pass offers
            // at most one row's worth and takes at least one pixel, so the loop ends.
            const std::size_t available = in.Remaining() / pixelBytes;
            const std::size_t taken = sink.Copy(in.Here(), std::min<std::size_t>(available, width));
            in.Skip(taken * pixelBytes);
        }
    }
    return image;
}

bool CFormatTGA::SaveImage(const std::string& path, const ImageData* image,
                           const ImageData* extra) {
    // Every check on the image and the alpha plane comes before Open, so a refused save leaves the
    // path untouched.
    if (!CanSave(image)) {
        return false;
    }
    const ImageFormat format = image->Format();
    // The header's sizes are 16-bit; a larger image cannot be stored.
    if (image->Width() > 0xFFFF || image->Height() > 0xFFFF) {
        return false;
    }
    // An alpha plane must match the picture byte for byte.
    const bool withAlpha = extra != nullptr && format == ImageFormat::R8G8B8;
    // The plane may be larger than the picture, in which case its top left part is used. For
    // formats other than R8G8B8 the extra image is ignored.
    if (withAlpha && (extra->BytesPerPixel() != 1 || extra->Width() < image->Width() ||
                      extra->Height() < image->Height() || extra->Data() == nullptr)) {
        return false;
    }
    std::unique_ptr<ImageData> merged;
    const ImageData* source = image;
    if (withAlpha) {
        // Widening to four bytes per pixel makes room for the alpha value in byte 3; the caller's
        // image stays unchanged.
        merged = image->ConvertTo(ImageFormat::X8R8G8B8);
        if (!merged) {
            return false;
        }
        for (int y = 0; y < merged->Height(); ++y) {
            std::uint8_t* row = merged->Row(y);
            const std::uint8_t* alpha = extra->Row(y);
            for (int x = 0; x < merged->Width(); ++x) {
                row[x * 4 + 3] = alpha[x];
            }
        }
        source = merged.get();
    }

    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        return false;
    }
    // Byte 17 stays 0, meaning bottom row first, and must agree with the row loop at the end. Type
    // 2 is true colour; the indexed case replaces it with 1.
    std::uint8_t header[18] = {};
    header[2] = 2;
    header[9] = 1;
    // Sizes are stored low byte first: a width of 640 (0x0280) becomes 0x80, 0x02.
    header[12] = static_cast<std::uint8_t>(image->Width());
    header[13] = static_cast<std::uint8_t>(image->Width() >> 8);
    header[14] = static_cast<std::uint8_t>(image->Height());
    header[15] = static_cast<std::uint8_t>(image->Height() >> 8);
    const Palette& palette = image->GetPalette();
    const bool withMap = format == ImageFormat::Indexed8 && palette.Count() > 0;
    switch (format) {
        case ImageFormat::Indexed8:
            header[16] = 8;
            header[2] = 1;
            if (withMap) {
                header[1] = 1;
                header[5] = 0;  // 256 entries
                header[6] = 1;
                header[7] = 24;
            }
            break;
        case ImageFormat::X1R5G5B5:
            header[16] = 16;
            break;
        case ImageFormat::R8G8B8:
            header[16] = withAlpha ? 32 : 24;
            break;
        default:
            header[16] = 32;
            break;
    }
    FormatSupport::CheckedWriter out(file);
    out.Block(header, sizeof header);
    if (withMap) {
        std::uint8_t map[256 * 3];
        for (std::uint32_t i = 0; i < 256; ++i) {
            // Blue, green, red is the order ReadMapEntry expects for the 24-bit entries declared
            // in the header.
            map[i * 3] = palette.Blue(i);
            map[i * 3 + 1] = palette.Green(i);
            map[i * 3 + 2] = palette.Red(i);
        }
        out.Block(map, sizeof map);
    }
    // Taken from source, not image, because a merged picture has four bytes per pixel instead of
    // three. Rows are written one by one at exactly this length.
    const auto rowBytes = static_cast<std::size_t>(source->Width()) *
                          static_cast<std::size_t>(source->BytesPerPixel());
    for (int y = source->Height() - 1; y >= 0 && source->Data() != nullptr; --y) {
        out.Block(source->Row(y), rowBytes);
    }
    file.Close();
    return out.Ok();
}

}  // namespace Tamb::Graphic
