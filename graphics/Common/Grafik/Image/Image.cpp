// Image: construction, pixel access, run lists, depth conversion and the image files.
// Drawing onto pages is in ImagePut.cpp.
//
// Files are read through the stream interface; a stream that is missing or not open is the
// "invalid handle" of the old interface. Sizes read from files are checked against what the
// stream still holds before anything is allocated, so a broken file never asks for gigabytes.
#include "graphics/Common/Grafik/Image/Image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "graphics/ImageData.h"
#include "graphics/ImageLimits.h"
#include "graphics/Palette.h"
#include "graphics/views/ColourMath.h"

namespace Tamb::Graphic {

namespace {

// The null test comes first, so a missing stream is turned away before IsOpen is called on it.
bool StreamUsable(IO::IIOStream* file) {
    return file != nullptr && file->IsOpen();
}

// Bytes the stream can still deliver; -1 when it cannot tell.
std::int64_t Remaining(IO::IIOStream* file) {
    // A size of 100 read at position 40 gives 60, and a position past the end gives 0. The load
    // methods compare sizes only when the result is not negative, so -1 means "do not judge by
    // length", not "nothing left".
    const std::int64_t size = file->GetSize();
    const std::int64_t at = file->Tell();
    if (size <= 0 || at < 0) {
        return -1;
    }
    return std::max<std::int64_t>(size - at, 0);
}

// Create lets any depth from 0 to 32 through, so LoadAt, LoadBTNAt and LoadTGA ask here first to
// keep out a value such as 12. A negative int cast to unsigned becomes a huge number and ends in
// the default case.
bool KnownDepth(unsigned depth) {
    switch (depth) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

std::unique_ptr<std::uint8_t[]> ZeroedBlock(std::size_t size) {
    // The trailing () zero-fills the block; without it the bytes would be indeterminate. With
    // nothrow a failed allocation gives null instead of an exception, so callers must test the
    // pointer.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]());
}

}  // namespace

Image::Image() = default;

// The result of Load is dropped here. If the file cannot be opened, the object stays in its
// default state and GetData() gives null, which is what a caller can test.
Image::Image(const std::string& path) {
    Load(path);
}

Image::Image(IO::IIOStream* stream) {
    Load(stream);
}

Image::Image(int width, int height, int depth, std::uint32_t spare, std::uint32_t transparent) {
    Create(width, height, depth, spare, transparent);
}

Image::Image(const ImageData& data) {
    int depth = 0;
    switch (data.Format()) {
        case ImageFormat::X1R5G5B5:
            // 15 is set by hand to keep this layout apart from 16 bits: both take two bytes per
            // pixel, but the depth later decides between the 555 and 565 colour rules.
            depth = 15;
            break;
        case ImageFormat::R5G6B5:
        case ImageFormat::Alpha8:
        case ImageFormat::A1R5G5B5:
        case ImageFormat::Indexed8:
        case ImageFormat::Indexed1:
        case ImageFormat::Indexed2:
        case ImageFormat::Indexed4:
        case ImageFormat::R8G8B8:
        case ImageFormat::A8R8G8B8:
        case ImageFormat::X8R8G8B8:
            depth = Graphic::BitsPerPixel(data.Format());
            break;
        default:
            DebugPrint("Cannot create image from ImageData Format %d\n",
                       static_cast<int>(FormatNumber(data.Format())));
            return;
    }
    // Create has to run before the copy, because LineSize() and height_ below describe the new
    // image. If the source has no data or Create fails, the image stays empty.
    if (data.Data() == nullptr || !Create(data.Width(), data.Height(), depth)) {
        return;
    }
    // Row by row: the source pitch may be wider than the image's rows.
    const std::size_t line =
        std::min<std::size_t>(LineSize(), static_cast<std::size_t>(data.LineSize()));
    for (unsigned y = 0; y < height_; ++y) {
        std::memcpy(data_.get() + y * LineSize(), data.Row(static_cast<int>(y)), line);
    }
}

Image::Image(const Image& other) {
    *this = other;
}

// Copies the pixels and the run list into blocks of its own, so the two images share nothing
// afterwards. The copy constructor relies on this too; its members already hold their defaults
// when it gets here.
Image& Image::operator=(const Image& other) {
    // Without this test, Reset would wipe the source of a self-assignment before it is copied.
    if (this == &other) {
        return *this;
    }
    Reset();
    if (other.data_ == nullptr) {
        DebugPrint("Fehler: Image::Image( const Image& image ): image.GetData()==NULL!");
        // A source without pixels still passes on its measures and colours. The copy then has a
        // width and height but null data, so code must test the data pointer and not rely on the
        // size.
        depth_ = other.depth_;
        width_ = other.width_;
        height_ = other.height_;
        spare_ = other.spare_;
        transparent_ = other.transparent_;
        return *this;
    }
    if (!Create(other.width_, other.height_, other.depth_, other.spare_, other.transparent_)) {
        return *this;
    }
    std::memcpy(data_.get(), other.data_.get(), DataSize());
    // This must follow Create, which drops any list, and which sets the width and height that
    // decoding the list into spans depends on.
    if (other.list_ != nullptr && other.listSize_ != 0) {
        SetCompressList(other.list_.get(), other.listSize_);
    }
    return *this;
}

Image::~Image() = default;

// The list and its decoded spans are cleared together, since drawing from spans of a list that is
// gone would use stale runs.
void Image::Reset() {
    data_.reset();
    list_.reset();
    spans_.clear();
    spanRows_.clear();
    depth_ = 0;
    width_ = 0;
    height_ = 0;
    listSize_ = 0;
    spare_ = 0;
    transparent_ = 0;
}

bool Image::Create(int width, int height, int depth, std::uint32_t spare,
                   std::uint32_t transparent) {
    // The old content goes before the arguments are checked, so a failed Create leaves an empty
    // image, not the previous one.
    Reset();
    // Width and height are kept in 16-bit members and written to files as 16-bit values, hence the
    // limit of 65535; a larger number would be cut by the casts below.
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || depth < 0 || depth > 32) {
        return false;
    }
    const std::size_t size =
        LineSizeOf(static_cast<unsigned>(depth), static_cast<unsigned>(width)) *
        static_cast<std::size_t>(height);
    // At least one byte is allocated, so an image of zero width or height still has a non-null
    // data_. The other methods read null as "no image".
    data_ = ZeroedBlock(std::max<std::size_t>(size, 1));
    if (data_ == nullptr) {
        return false;
    }
    depth_ = static_cast<std::uint8_t>(depth);
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    spare_ = spare;
    transparent_ = transparent;
    return true;
}

std::size_t Image::LineSizeOf(unsigned depth, unsigned width) {
    // 15 bits are stored in two whole bytes. The general formula at the end would give 18 bytes
    // for 10 pixels instead of 20.
    if (depth == 15) {
        return 2 * static_cast<std::size_t>(width);
    }
    if (depth < 8) {
        // The subtraction below is unsigned, so a width of 0 would wrap round to a huge number.
        if (width == 0) {
            return 0;
        }
        // Rounds up to whole bytes: 5 pixels at 4 bits are 20 bits, (20 - 1) / 8 + 1 = 3 bytes.
        return (static_cast<std::size_t>(width) * depth - 1) / 8 + 1;
    }
    return static_cast<std::size_t>(depth) * width / 8;
}

// The 0 for other depths also serves Compress as a test, because the depths listed here are the
// ones GetPixel can read.
unsigned Image::GetFaktor(unsigned depth) {
    switch (depth) {
        case 8:
            return 1;
        case 15:
        case 16:
            return 2;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            DebugPrint("Fehler: Image.GetFaktor Unsupported Format %u.", depth);
            return 0;
    }
}

// Null bytes or a size of 0 simply remove the list. The bytes must not point into this image's own
// list, which is freed before the copy is made.
void Image::SetCompressList(const std::uint8_t* bytes, std::uint32_t size) {
    list_.reset();
    listSize_ = 0;
    // With list_ null this empties the spans, so the early returns below leave no spans behind
    // without a list.
    DecodeSpans();
    if (bytes == nullptr || size == 0) {
        return;
    }
    list_ = ZeroedBlock(size);
    if (list_ == nullptr) {
        return;
    }
    std::memcpy(list_.get(), bytes, size);
    listSize_ = size;
    DecodeSpans();
}

// Turns the run bytes into opaque spans for drawing. At width 10 the row 03 00 83 04 83 means
// three runs: 3 transparent, 4 opaque, 3 transparent. It yields one span with column 3 and length
// 4. width_ and height_ must be set before the call.
void Image::DecodeSpans() {
    spans_.clear();
    spanRows_.clear();
    if (list_ == nullptr) {
        return;
    }
    // The same reading as the list's format: a row's count may run past the list (the row
    // ends there), runs past the width are cut, and rows after the list's end stay empty.
    const std::uint8_t* const list = list_.get();
    const std::size_t size = listSize_;
    const int width = width_;
    // The extra entry closes the last row: the spans of row r run from spanRows_[r] up to, but not
    // including, spanRows_[r + 1]. A row without opaque pixels has two equal values.
    spanRows_.resize(static_cast<std::size_t>(height_) + 1);
    std::size_t pos = 0;
    for (int row = 0; row < height_; ++row) {
        spanRows_[row] = static_cast<std::uint32_t>(spans_.size());
        // The row's index is already stored, so skipping a row that has no count left still leaves
        // a valid, empty entry.
        if (pos + 2 > size) {
            continue;
        }
        const std::size_t end =
            std::min<std::size_t>(pos + 2 + (list[pos] | (list[pos + 1] << 8)), size);
        int col = 0;
        for (std::size_t i = pos + 2; i < end && col < width; ++i) {
            const unsigned run = list[i];
            // A length of 0 stands for the whole width, so the single byte 00 is a fully opaque
            // row and 80 a fully transparent one.
            const int len = (run & 0x7F) != 0 ? static_cast<int>(run & 0x7F) : width;
            const int to = std::min(col + len, width);
            if ((run & 0x80) == 0) {
                spans_.push_back({static_cast<std::uint16_t>(col),
                                  static_cast<std::uint16_t>(to - col),
                                  static_cast<std::uint16_t>(row)});
            }
            // Advances by the uncut length; once col reaches the width, the loop stops and the
            // row's remaining run bytes are ignored.
            col += len;
        }
        // The next row starts where this row's count says, even if the loop stopped early because
        // the width was filled.
        pos = end;
    }
    spanRows_[height_] = static_cast<std::uint32_t>(spans_.size());
}

// ---- pixels ----

std::uint32_t Image::GetPixel(int x, int y) const {
    // Outside the image the result is 0, which cannot be told from a pixel whose value is 0. The
    // value is raw, in the image's own depth: a palette index at 8 bits, a 555 or 565 word at 15
    // or 16.
    if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const std::uint8_t* row = data_.get() + static_cast<std::size_t>(y) * LineSize();
    switch (depth_) {
        case 8:
            return row[x];
        case 15:
        case 16:
            return row[2 * x] | (row[2 * x + 1] << 8);
        case 24:
            return row[3 * x] | (row[3 * x + 1] << 8) |
                   (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            return v;
        }
        default:
            DebugPrint("Fehler: Image.GetPixel Unsupported Format %lu.",
                       static_cast<unsigned long>(depth_));
            return 0;
    }
}

// Takes a raw value in the image's own depth and drops the bits that do not fit. The run list is
// not touched, so after changing pixels between transparent and opaque, Compress(true) has to be
// called again.
void Image::PutPixel(int x, int y, std::uint32_t value) {
    if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* row = data_.get() + static_cast<std::size_t>(y) * LineSize();
    switch (depth_) {
        case 8:
            row[x] = static_cast<std::uint8_t>(value);
            break;
        case 15:
        case 16:
            row[2 * x] = static_cast<std::uint8_t>(value);
            row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            break;
        case 24:
            row[3 * x] = static_cast<std::uint8_t>(value);
            row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            break;
        case 32:
            std::memcpy(row + 4 * x, &value, 4);
            break;
        default:
            DebugPrint("Fehler: Image.GetPixel Unsupported Format %lu.",
                       static_cast<unsigned long>(depth_));
            break;
    }
}

// Stores the colour in the form GetPixel returns, because Compress compares the two directly. The
// depth must therefore be set first. At 8 bits the value is kept as it is and so acts as a palette
// index.
void Image::SetTransparentColour(std::uint32_t rgb) {
    if (depth_ == 15) {
        transparent_ = Colour::To555(rgb);
    } else if (depth_ == 16) {
        transparent_ = Colour::To565(rgb);
    } else {
        transparent_ = rgb;
    }
}

std::uint32_t Image::TransparentRGB(const Palette* palette) const {
    // Up to 8 bits the stored value is an index that needs the palette. Without one the code falls
    // through and returns the raw index.
    if (depth_ <= 8 && palette != nullptr) {
        return Colour::Argb(0, palette->Red(transparent_), palette->Green(transparent_),
                            palette->Blue(transparent_));
    }
    if (depth_ == 15) {
        return Colour::From555(transparent_);
    }
    if (depth_ == 16) {
        return Colour::From565(transparent_);
    }
    return transparent_;
}

// ---- run list ----

std::uint32_t Image::Compress(bool store) {
    if (data_ == nullptr || GetFaktor(depth_) == 0) {
        return 0;
    }
    std::vector<std::uint8_t> list;
    std::vector<std::uint8_t> row;
    for (int y = 0; y < height_; ++y) {
        row.clear();
        int x = 0;
        while (x < width_) {
            const bool clear = GetPixel(x, y) == transparent_;
            int end = x + 1;
            // Extends the run while the pixels stay on the same side, transparent or opaque.
            // Opaque pixels of different colours therefore share one run.
            while (end < width_ && (GetPixel(end, y) == transparent_) == clear) {
                ++end;
            }
            const std::uint8_t kind = clear ? 0x80 : 0x00;
            int length = end - x;
            // A full-width run is one byte with length 0, whatever the width. A blank row 300
            // pixels wide takes 80 instead of three run bytes.
            if (length == width_) {
                row.push_back(kind);
            } else {
                // Longer runs are split. At width 300, 200 transparent and 100 opaque pixels
                // become FF (127), C9 (73) and 64 (100). Stopping at 127 leaves a remainder of at
                // least 1, which matters because a written 0 would mean the whole width.
                for (; length > 127; length -= 127) {
                    row.push_back(static_cast<std::uint8_t>(kind | 127));
                }
                if (length > 0) {
                    row.push_back(static_cast<std::uint8_t>(kind | length));
                }
            }
            x = end;
        }
        // The count goes low byte first. It fits 16 bits because a run byte covers at least one
        // pixel and the width is at most 65535.
        list.push_back(static_cast<std::uint8_t>(row.size()));
        list.push_back(static_cast<std::uint8_t>(row.size() >> 8));
        list.insert(list.end(), row.begin(), row.end());
    }
    const auto size = static_cast<std::uint32_t>(list.size());
    if (!store) {
        return size;
    }
    // The old list and its spans go before the allocation, so if that fails the image has no list
    // at all.
    list_.reset();
    listSize_ = 0;
    DecodeSpans();
    list_ = ZeroedBlock(std::max<std::size_t>(size, 1));
    if (list_ == nullptr) {
        DebugPrint("Fehler: Image.Compress Could'nt allocate memory for List.");
        return 0;
    }
    if (size != 0) {
        std::memcpy(list_.get(), list.data(), size);
    }
    listSize_ = size;
    DecodeSpans();
    return size;
}

// ---- sub images ----

std::unique_ptr<Image> Image::SubImage(int x, int y, int width, int height) const {
    if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    if (!image->Create(width, height, depth_, spare_, transparent_)) {
        return nullptr;
    }
    const int w = std::min(width, width_ - x);
    const int h = std::min(height, height_ - y);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = data_.get() + static_cast<std::size_t>(y + row) * LineSize();
        std::uint8_t* dst = image->data_.get() + static_cast<std::size_t>(row) * image->LineSize();
        if (depth_ >= 8) {
            // 15 / 8 would give 1 in integer arithmetic, so the two bytes of a 15-bit pixel are
            // stated explicitly.
            const std::size_t bpp = depth_ == 15 ? 2 : depth_ / 8u;
            std::memcpy(dst, src + x * bpp, w * bpp);
            continue;
        }
        // Packed depths bit by bit, the left pixel in the high bits.
        const int perByte = 8 / depth_;
        const unsigned mask = (1u << depth_) - 1;
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            // At 4 bits a byte holds two pixels: pixel 4 gives shift 8 - 4 * 1 = 4, the high half,
            // and pixel 5 gives 8 - 4 * 2 = 0. Source and target shifts are worked out separately
            // because x need not start on a byte boundary.
            const int sShift = 8 - depth_ * (sx % perByte + 1);
            const unsigned v = (src[sx / perByte] >> sShift) & mask;
            const int dShift = 8 - depth_ * (i % perByte + 1);
            dst[i / perByte] =
                static_cast<std::uint8_t>((dst[i / perByte] & ~(mask << dShift)) | (v << dShift));
        }
    }
    return image;
}

// Hands over the pixels alone; the transparent colour and the run list do not go along. Null comes
// back when the depth has no matching format or there is no data.
std::unique_ptr<ImageData> Image::ToImageData() const {
    const ImageFormat format = FormatFromDepth(depth_);
    if (format == ImageFormat::None || data_ == nullptr) {
        return nullptr;
    }
    auto data = std::make_unique<ImageData>();
    if (!data->CreateData(width_, height_, format, 0)) {
        return nullptr;
    }
    // The two row sizes may differ, and the smaller one keeps the copy inside both buffers.
    const std::size_t line =
        std::min<std::size_t>(LineSize(), static_cast<std::size_t>(data->LineSize()));
    for (int y = 0; y < height_; ++y) {
        std::memcpy(data->Row(y), data_.get() + static_cast<std::size_t>(y) * LineSize(), line);
    }
    return data;
}

// ---- files ----

int Image::Load(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Image.Load Could'nt load %s.", path.c_str());
        return 0;
    }
    const int result = ReadImageFile(&file);
    file.Close();
    return result;
}

int Image::Load(IO::IIOStream* stream) {
    if (!StreamUsable(stream)) {
        DebugPrint("Fehler: Image.LoadAt Could'nt load Image.");
        return 0;
    }
    return ReadImageFile(stream);
}

// Reads what Save writes: kind, depth and count, then the block of LoadAt, then for kinds 5 and 7
// the run list. A palette written after that for kinds 6 and 7 is left unread in the stream.
int Image::ReadImageFile(IO::IIOStream* file) {
    const std::uint8_t kind = file->ReadU8();
    const std::uint8_t depth = file->ReadU8();
    file->ReadU32();  // image count, always 1
    if (LoadAt(file, depth) == 0) {
        return 0;
    }
    if (kind == 5 || kind == 7) {
        const std::uint32_t size = file->ReadU32();
        const std::int64_t left = Remaining(file);
        // If the list is cut short the result is 0, although the pixels LoadAt has read stay in
        // the image.
        if (file->IsEOF() || (left >= 0 && size > left)) {
            DebugPrint("Fehler: Image.LoadAt Could'nt load Image.");
            return 0;
        }
        if (size > 0) {
            auto list = ZeroedBlock(size);
            if (list == nullptr || file->ReadBlock(list.get(), size) != size) {
                DebugPrint("Fehler: Image.LoadAt Could'nt load Image.");
                return 0;
            }
            // The buffer is taken over instead of being copied through SetCompressList, so the
            // spans have to be rebuilt here by hand.
            list_ = std::move(list);
            listSize_ = size;
            DecodeSpans();
        }
    }
    return 1;
}

// The stream holds no depth at this point, so the caller must know it; ReadImageFile takes it from
// the file header. The transparent value is read raw, in that depth.
int Image::LoadAt(IO::IIOStream* file, int depth) {
    if (!StreamUsable(file)) {
        DebugPrint("Fehler: Image.LoadAt Could'nt load Image.");
        return 0;
    }
    const std::uint16_t width = file->ReadU16();
    const std::uint16_t height = file->ReadU16();
    const std::uint32_t transparent = file->ReadU32();
    const std::size_t size = LineSizeOf(static_cast<unsigned>(depth), width) * height;
    const std::int64_t left = Remaining(file);
    // Create stands last so that nothing is allocated until the other tests have passed. The
    // length test is skipped when the stream cannot tell its size.
    if (file->IsEOF() || !KnownDepth(static_cast<unsigned>(depth)) ||
        (left >= 0 && static_cast<std::int64_t>(size) > left) ||
        !ImageHeaderAcceptable("Image.LoadAt", width, height, depth, 0, -1) ||
        !Create(width, height, depth, 0, transparent)) {
        Reset();
        DebugPrint("Fehler: Image.LoadAt Could'nt load Image.");
        return 0;
    }
    file->ReadBlock(data_.get(), size);
    return 1;
}

int Image::LoadBTN(const std::string& path, int depth) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Image.LoadBTN Could'nt load %s.", path.c_str());
        return 0;
    }
    const int result = LoadBTNAt(&file, depth);
    file.Close();
    return result;
}

int Image::LoadBTNAt(IO::IIOStream* file, int depth) {
    if (!StreamUsable(file)) {
        DebugPrint("Fehler: Image.LoadBTNAt No Filehandle.");
        return 0;
    }
    // BTN pixels of two bytes are taken as 555 words, so 16 is read as 15. The row size is the
    // same for both; what changes is how colours are interpreted.
    if (depth == 16) {
        depth = 15;
    }
    // This header is just width and height. There is no transparent colour in it, so Create sets
    // that to 0.
    const std::uint16_t width = file->ReadU16();
    const std::uint16_t height = file->ReadU16();
    const std::size_t size = LineSizeOf(static_cast<unsigned>(depth), width) * height;
    const std::int64_t left = Remaining(file);
    if (file->IsEOF() || !KnownDepth(static_cast<unsigned>(depth)) ||
        (left >= 0 && static_cast<std::int64_t>(size) > left) ||
        !ImageHeaderAcceptable("Image.LoadBTNAt", width, height, depth, 0, -1) ||
        !Create(width, height, depth)) {
        Reset();
        DebugPrint("Fehler: Image.LoadBTNAt No Filehandle.");
        return 0;
    }
    file->ReadBlock(data_.get(), size);
    return 1;
}

int Image::LoadTGA(const std::string& path) {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeRead)) {
        DebugPrint("Fehler: Image.LoadTGA Could'nt load %s.", path.c_str());
        return 0;
    }
    std::uint8_t header[18] = {};
    if (file.ReadBlock(header, sizeof(header)) != sizeof(header)) {
        DebugPrint("Fehler: Image.LoadTGA Could'nt load %s.", path.c_str());
        return 0;
    }
    // The 16-bit header fields are stored low byte first and are put together by hand, independent
    // of the machine's byte order.
    const unsigned width = header[12] | (header[13] << 8);
    const unsigned height = header[14] | (header[15] << 8);
    const unsigned depth = header[16];
    const auto stored = static_cast<std::int64_t>(LineSizeOf(depth, width) * height);
    if (!KnownDepth(depth) ||
        !ImageHeaderAcceptable("Image.LoadTGA", width, height, static_cast<int>(depth), stored,
                               Remaining(&file)) ||
        !Create(static_cast<int>(width), static_cast<int>(height), static_cast<int>(depth))) {
        Reset();
        DebugPrint("Fehler: Image.LoadTGA Could'nt load %s.", path.c_str());
        return 0;
    }
    // The pixels follow an optional identification field, whose length is header byte 0, and an
    // optional colour map. Both are skipped, not read.
    file.Seek(header[0], IO::kSeekCurrent);
    if (header[1] != 0) {
        const unsigned length = header[5] | (header[6] << 8);
        // 15-bit map entries take two bytes in the file. 256 of them are 512 bytes, while counting
        // 15 bits would give 480 and start the pixels too early.
        const unsigned entryBits = header[7] == 15 ? 16 : header[7];
        file.Seek(static_cast<std::int64_t>(length) * entryBits / 8, IO::kSeekCurrent);
    }
    const std::size_t rowBytes =
        std::min<std::size_t>(static_cast<std::size_t>(width) * GetFaktor(depth), LineSize());
    for (unsigned row = 0; row < height; ++row) {
        // The rows are taken as stored bottom-up: at height 4, file row 0 lands in image row 3.
        file.ReadBlock(data_.get() + (height - 1 - row) * LineSize(), rowBytes);
    }
    return 1;
}

int Image::Save(const std::string& path, bool withList, const Palette* palette) const {
    IO::FileStream file;
    if (!file.Open(path, IO::kModeWrite)) {
        DebugPrint("Fehler: Image.Save Could'nt save %s.", path.c_str());
        return 0;
    }
    // The kind tells a reader what follows the pixels: 1 nothing, 5 a run list, 6 a palette, 7
    // both.
    std::uint8_t kind = 1;
    if (withList) {
        kind = palette != nullptr ? 7 : 5;
    } else if (palette != nullptr) {
        kind = 6;
    }
    file.WriteU8(kind);
    file.WriteU8(depth_);
    file.WriteU32(1);
    SaveAt(&file);
    if (withList) {
        // The size is written even when it is 0, because ReadImageFile expects it for kinds 5 and
        // 7. The list is not built here; Compress(true) must have run earlier.
        file.WriteU32(listSize_);
        if (listSize_ != 0) {
            file.WriteBlock(list_.get(), listSize_);
        }
    }
    if (palette != nullptr) {
        // The palette part is one zero byte and 256 entries of three bytes, 769 bytes in total.
        file.WriteU8(0);
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint8_t entry[3] = {palette->Red(i), palette->Green(i), palette->Blue(i)};
            file.WriteBlock(entry, 3);
        }
    }
    file.Close();
    return 1;
}

// Writes the counterpart of LoadAt: 8 bytes of header, then the pixels. Depth and run list are not
// included, so whoever embeds images this way has to store the depth elsewhere.
int Image::SaveAt(IO::IIOStream* file) const {
    if (!StreamUsable(file)) {
        DebugPrint("Fehler: Image.SaveAt Could'nt save Image.");
        return 0;
    }
    file->WriteU16(width_);
    file->WriteU16(height_);
    file->WriteU32(transparent_);
    if (data_ != nullptr && DataSize() != 0) {
        file->WriteBlock(data_.get(), DataSize());
    }
    return 1;
}

}  // namespace Tamb::Graphic
