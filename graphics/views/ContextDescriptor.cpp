// ContextDescriptor: construction, attaching to images and pages, the pixel and shape
// operations and the conversions. The area copies live in ContextAreaCopy.cpp, the stretched
// and rotated copies in ContextTransform.cpp, the run-list copies in ContextCompressed.cpp.
#include "graphics/views/ContextDescriptor.h"

#include <algorithm>
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"
#include "graphics/pages/ShapeWalk.h"
#include "graphics/views/ColourMath.h"

namespace Tamb::Graphic {

namespace {

// An index past the palette gives black instead of a read beyond the entries. Entries are three
// bytes apart, so index 5 reads bytes 15 to 17.
std::uint32_t PaletteRgb(const Palette& palette, std::uint32_t index) {
    if (index >= palette.Count() || palette.Entries() == nullptr) {
        return 0;
    }
    const std::uint8_t* e = palette.Entries() + 3 * index;
    return Colour::Argb(0, e[0], e[1], e[2]);
}

}  // namespace

ContextDescriptor::ContextDescriptor() = default;

ContextDescriptor::ContextDescriptor(const ContextDescriptor& other) : ImageData() {
    *this = other;
}

// Makes a deep copy: the new view gets its own pixel memory even when other merely looks into an
// image or page, so the copy can outlive them.
ContextDescriptor& ContextDescriptor::operator=(const ContextDescriptor& other) {
    // Without this test ResetView would detach the very pixels about to be copied.
    if (this == &other) {
        return *this;
    }
    ResetView();
    if (other.Data() != nullptr && other.Width() > 0 && other.Height() > 0) {
        if (CreateData(other.Width(), other.Height(), other.Format(), other.Pitch())) {
            // Only the line bytes of each row: a view's pitch may reach past its own pixels.
            for (int y = 0; y < other.Height(); ++y) {
                std::memcpy(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(),
                            other.Data() + static_cast<std::ptrdiff_t>(y) * other.Pitch(),
                            static_cast<std::size_t>(other.LineSize()));
            }
        }
    }
    GetPalette() = other.GetPalette();
    SetTransparentColor(other.TransparentColor());
    SetTransparent(other.IsTransparent());
    // Copied after CreateData, which sets empty_ and a full-size clip of its own.
    empty_ = other.empty_;
    clipLeft_ = other.clipLeft_;
    clipTop_ = other.clipTop_;
    clipRight_ = other.clipRight_;
    clipBottom_ = other.clipBottom_;
    return *this;
}

ContextDescriptor::ContextDescriptor(const ImageData& data) : ImageData(data) {
    depth_ = static_cast<unsigned>(BitsPerPixel());
    SelectOperations();
    empty_ = Data() == nullptr;
    SetClip(0, 0, Width() - 1, Height() - 1);
}

ContextDescriptor::ContextDescriptor(Image* image, const Palette* palette) {
    AttachToImage(image, palette);
}

ContextDescriptor::ContextDescriptor(GFXPage* page, const Palette* palette) {
    AttachToPage(page, palette);
}

ContextDescriptor::ContextDescriptor(Image* image, int x, int y, int w, int h) {
    if (image == nullptr || image->GetData() == nullptr) {
        return;
    }
    const int iw = static_cast<int>(image->Width());
    const int ih = static_cast<int>(image->Height());
    // 0 is replaced by the full size before the clamping trims it to what remains: in an image 100
    // wide, x 90 and w 0 first give w 100, then 10.
    if (w == 0) {
        w = iw;
    }
    if (h == 0) {
        h = ih;
    }
    // The rectangle is kept inside the image so no access can leave its pixels.
    x = std::clamp(x, 0, iw);
    y = std::clamp(y, 0, ih);
    w = std::clamp(w, 0, iw - x);
    h = std::clamp(h, 0, ih - y);
    const ImageFormat format = FormatFromDepth(static_cast<int>(image->Depth()));
    const auto lineSize = static_cast<int>(image->LineSize());
    // The image's line size stays the pitch, so stepping down one row from start passes over the
    // pixels beside the rectangle.
    std::uint8_t* start = image->GetData() + static_cast<std::ptrdiff_t>(y) * lineSize +
                          static_cast<std::ptrdiff_t>(x) * ::Tamb::Graphic::BytesPerPixel(format);
    AttachData(w, h, lineSize, format, start);
    if (image->Depth() <= 8) {
        // The image keeps no palette of its own; the view starts with an empty one.
        GetPalette().Clear();
    }
    if (image->CompressList() != nullptr) {
        SetTransparentColor(image->TransparentRGB());
        SetTransparent(true);
    }
}

ContextDescriptor::~ContextDescriptor() = default;

// The qualified call goes past this class's override, so the fields that the override would set
// are cleared by hand below.
void ContextDescriptor::ResetView() {
    ImageData::AttachData(0, 0, 0, ImageFormat::None, nullptr);
    empty_ = true;
    depth_ = 0;
    ops_ = nullptr;
    // A right edge below the left one makes InClip false for any point.
    clipLeft_ = clipTop_ = 0;
    clipRight_ = clipBottom_ = -1;
}

// Must follow any change of format: depth_ and ops_ belong together, and a stale table would
// address pixels at the wrong size. A null table makes Writable false, so drawing is ignored.
void ContextDescriptor::SelectOperations() {
    depth_ = static_cast<unsigned>(BitsPerPixel());
    ops_ = Detail::OperationsForDepth(depth_);
}

bool ContextDescriptor::ConvertSelfTo(ImageFormat format, int pitch, bool keyOn, std::uint32_t key,
                                      int x, int y, int w, int h) {
    // Keyed or partial conversions from 565 still go to the base class; the shortcut handles whole
    // views without a key.
    if (Format() == ImageFormat::R5G6B5 && !keyOn && x == 0 && y == 0 && w == 0 && h == 0 &&
        (format == ImageFormat::R8G8B8 || format == ImageFormat::X8R8G8B8)) {
        // The image conversions lack these two pairs, which views meet whenever a 16-bit
        // sprite is copied onto a true-colour view.
        return ExpandFrom565(format, pitch);
    }
    if (!ImageData::ConvertSelfTo(format, pitch, keyOn, key, x, y, w, h)) {
        return false;
    }
    SelectOperations();
    return true;
}

// Builds the new pixels in a separate buffer and assigns them at the end, so a failed allocation
// leaves the view as it was.
bool ContextDescriptor::ExpandFrom565(ImageFormat format, int pitch) {
    ImageData converted;
    if (Data() == nullptr || !converted.CreateData(Width(), Height(), format, pitch)) {
        return false;
    }
    const int bpp = ::Tamb::Graphic::BytesPerPixel(format);
    for (int y = 0; y < Height(); ++y) {
        const std::uint8_t* src = Data() + static_cast<std::ptrdiff_t>(y) * Pitch();
        std::uint8_t* dst = converted.Row(y);
        for (int x = 0; x < Width(); ++x) {
            // The pixel is joined low byte first: 0x00, 0xF8 make 0xF800.
            const std::uint32_t rgb = Colour::From565(src[2 * x] | (src[2 * x + 1] << 8));
            // Copies the low bpp bytes of the word, so three-byte pixels lose the top byte. This
            // relies on a little-endian machine, where the low byte is stored first.
            std::memcpy(dst + x * bpp, &rgb, static_cast<std::size_t>(bpp));
        }
    }
    // Saved before the assignment, whose source is a fresh buffer that knows nothing of this
    // view's key, flag or palette.
    const std::uint32_t key = TransparentColor();
    const bool transparent = IsTransparent();
    const Palette palette = GetPalette();
    // Naming the base operator leaves the clip and empty_ alone. The size is unchanged, so they
    // still hold.
    ImageData::operator=(converted);
    GetPalette() = palette;
    SetTransparentColor(key);
    SetTransparent(transparent);
    SelectOperations();
    return true;
}

// The base call comes first since SetClip reads Width and Height. Any clip set earlier is lost; a
// caller wanting a narrower one sets it afterwards, as AttachToPage does.
void ContextDescriptor::AttachData(int width, int height, int pitch, ImageFormat format,
                                   void* buffer) {
    ImageData::AttachData(width, height, pitch, format, buffer);
    SelectOperations();
    empty_ = buffer == nullptr || width <= 0 || height <= 0;
    // With width 0 the clip becomes 0 to -1, which holds no column.
    SetClip(0, 0, width - 1, height - 1);
}

bool ContextDescriptor::CreateData(int width, int height, ImageFormat format, int pitch) {
    const bool ok = ImageData::CreateData(width, height, format, pitch);
    SelectOperations();
    // A failed creation also counts as empty, so later drawing on the view is ignored.
    empty_ = !ok || Data() == nullptr || width <= 0 || height <= 0;
    SetClip(0, 0, Width() - 1, Height() - 1);
    return ok;
}

// Fails just for a null image. An image without pixel data still gives true, with an empty view.
bool ContextDescriptor::AttachToImage(Image* image, const Palette* palette) {
    if (image == nullptr) {
        return false;
    }
    const int depth = static_cast<int>(image->Depth());
    AttachData(static_cast<int>(image->Width()), static_cast<int>(image->Height()),
               static_cast<int>(image->LineSize()), FormatFromDepth(depth), image->GetData());
    // Clearing first keeps the palette of an earlier attachment from lingering when none is given
    // or the depth is above 8.
    GetPalette().Clear();
    if (depth <= 8 && palette != nullptr) {
        GetPalette() = *palette;
    }
    if (image->CompressList() != nullptr) {
        SetTransparentColor(image->TransparentRGB(palette));
        SetTransparent(true);
    }
    return true;
}

bool ContextDescriptor::AttachToPage(GFXPage* page, const Palette* palette) {
    if (page == nullptr) {
        return false;
    }
    const int depth = page->Depth();
    AttachData(page->Width(), page->Height(), page->Pitch(), FormatFromDepth(depth), page->Data());
    GetPalette().Clear();
    if (depth <= 8 && palette != nullptr) {
        GetPalette() = *palette;
    }
    // AttachData has just set a full-size clip; the page's own limits replace it, written directly
    // and not through SetClip with its fallbacks.
    clipLeft_ = page->ClipLeft();
    clipTop_ = page->ClipTop();
    clipRight_ = page->ClipRight();
    clipBottom_ = page->ClipBottom();
    const int ox = page->OriginX();
    const int oy = page->OriginY();
    if (ox == 0 && oy == 0) {
        return true;
    }
    // A view cannot start before the page's memory: a negative origin gives an empty view.
    if (ox < 0 || oy < 0 || clipRight_ < ox || clipBottom_ < oy || ox >= page->Width() ||
        oy >= page->Height() || page->Data() == nullptr) {
        empty_ = true;
        return true;
    }
    // The page's clip is in page coordinates, while the view starts at the origin. On a page 640
    // wide with origin 100 and clip 50 to 500, the view is 540 wide and its clip runs from 0 to
    // 400. The values wait in locals because the second AttachData resets the clip.
    const int left = std::max(clipLeft_ - ox, 0);
    const int top = std::max(clipTop_ - oy, 0);
    const int right = clipRight_ - ox;
    const int bottom = clipBottom_ - oy;
    std::uint8_t* start = page->Data() + static_cast<std::ptrdiff_t>(oy) * page->Pitch() +
                          static_cast<std::ptrdiff_t>(Detail::MinimalLineSize(depth, ox));
    AttachData(page->Width() - ox, page->Height() - oy, page->Pitch(), FormatFromDepth(depth),
               start);
    clipLeft_ = left;
    clipTop_ = top;
    clipRight_ = right;
    clipBottom_ = bottom;
    return true;
}

// Edges are inclusive and judged one by one; an unusable one falls back to the view's own edge,
// not to the nearest valid value. In a view 100 wide, -5 to 150 gives 0 to 99, and 80 to 20 gives
// 0 to 20. In a non-empty view the left edge thus stays at or below the right one.
void ContextDescriptor::SetClip(int x1, int y1, int x2, int y2) {
    const int w = Width();
    const int h = Height();
    clipLeft_ = (x1 >= 0 && x1 < w && x1 <= x2) ? x1 : 0;
    clipTop_ = (y1 >= 0 && y1 < h && y1 <= y2) ? y1 : 0;
    clipRight_ = (x2 >= 0 && x2 < w) ? x2 : w - 1;
    clipBottom_ = (y2 >= 0 && y2 < h) ? y2 : h - 1;
}

std::uint32_t ContextDescriptor::NativeColour(std::uint32_t rgb) const {
    switch (depth_) {
        case 1:
        case 2:
        case 4:
        case 8:
            return GetPalette().Count() == 0 ? 0 : GetPalette().NearestIndex(rgb & 0xFFFFFF);
        case 15:
            return Colour::To555(rgb);
        case 16:
            return Colour::To565(rgb);
        case 24:
            return rgb & 0xFFFFFF;
        // The 32-bit case keeps the top byte, so alpha given in rgb reaches the pixel.
        default:
            return rgb;
    }
}

// The checks come before the address is formed: ops_ may be null, and an unchecked x or y could
// point outside the view's rows.
void ContextDescriptor::PutPixel(int x, int y, std::uint32_t rgb) {
    if (!Writable() || !InClip(x, y)) {
        return;
    }
    ops_->putPixel(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(), x, NativeColour(rgb));
}

void ContextDescriptor::PutPixelUnclipped(int x, int y, std::uint32_t rgb) {
    // Unclipped means "not against the clip rectangle"; the view's memory still bounds it.
    if (!Writable() || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    ops_->putPixel(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(), x, NativeColour(rgb));
}

// Reading obeys the clip too, unlike GetDirectPixel. A result of 0 may be a black pixel or a
// refused read; the caller cannot tell them apart.
std::uint32_t ContextDescriptor::GetPixel(int x, int y) const {
    if (!Writable() || !InClip(x, y)) {
        return 0;
    }
    const std::uint32_t v = ops_->getRgb(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(), x);
    return depth_ <= 8 ? PaletteRgb(GetPalette(), v) : v;
}

// Stores the raw value without NativeColour, bounded by the view's size instead of the clip.
// Depths below 8 are refused with a debug message.
void ContextDescriptor::PutDirectPixel(int x, int y, std::uint32_t value) {
    if (!Writable() || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    switch (depth_) {
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            ops_->putPixel(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(), x, value);
            break;
        default:
            DebugPrint("ContextDescriptor::PutDirectPixel unsupported depth %d\n", depth_);
            break;
    }
}

std::uint32_t ContextDescriptor::GetDirectPixel(int x, int y) const {
    if (!Writable() || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return 0;
    }
    const std::uint8_t* row = Data() + static_cast<std::ptrdiff_t>(y) * Pitch();
    switch (depth_) {
        case 8:
            return row[x];
        case 15:
        case 16: {
            std::uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            return v;
        }
        case 24:
            // The bytes are joined low first: 0x11, 0x22, 0x33 give 0x332211.
            return row[3 * x] | (row[3 * x + 1] << 8) |
                   (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
        case 32: {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            return v;
        }
        default:
            DebugPrint("ContextDescriptor::GetDirectPixel unsupported depth %d\n", depth_);
            return 0;
    }
}

void ContextDescriptor::BlendPixel(int x, int y, std::uint32_t rgb, int alpha) {
    // Full alpha has to skip the mix, since a division by 256 falls short: going from 0 to 255 at
    // alpha 255, the formula gives 255 * 255 >> 8 = 254.
    if (alpha >= 255) {
        PutPixel(x, y, rgb);
        return;
    }
    if (alpha <= 0 || !Writable() || !InClip(x, y)) {
        return;
    }
    // GetPixel gives RGB for palette views too, so the mix works on colours and PutPixel then
    // finds the nearest index.
    const std::uint32_t old = GetPixel(x, y);
    const auto channel = [&](int shift) {
        const int o = static_cast<int>((old >> shift) & 0xFF);
        const int n = static_cast<int>((rgb >> shift) & 0xFF);
        // Moves the old channel towards the new one by alpha / 256: from 100 to 200 at alpha 128
        // adds 50, and from 200 to 100 takes 50 away. The result stays between the two values, so
        // it cannot spill into the neighbouring channel.
        return static_cast<std::uint32_t>(o + (((n - o) * alpha) >> 8)) << shift;
    };
    PutPixel(x, y, channel(16) | channel(8) | channel(0));
}

void ContextDescriptor::HLine(int x1, int x2, int y, std::uint32_t rgb) {
    if (!Writable()) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    // Lines wholly outside must leave before the ends are clipped, or the clipping below could
    // turn them into a reversed span.
    if (y < clipTop_ || y > clipBottom_ || x2 < clipLeft_ || x1 > clipRight_) {
        return;
    }
    x1 = std::max(x1, clipLeft_);
    x2 = std::min(x2, clipRight_);
    ops_->fillSpan(Data() + static_cast<std::ptrdiff_t>(y) * Pitch(), x1, x2, NativeColour(rgb));
}

void ContextDescriptor::Line(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    if (!Writable()) {
        return;
    }
    Detail::WalkLine(x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) {
        // The test uses the 64-bit values, as narrowing to int first could bring a far-off point
        // back into the clip.
        if (x >= clipLeft_ && x <= clipRight_ && y >= clipTop_ && y <= clipBottom_) {
            PutPixel(static_cast<int>(x), static_cast<int>(y), rgb);
        }
    });
}

void ContextDescriptor::SmoothLine(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    if (!Writable()) {
        return;
    }
    // Straight lines need no blending. This also catches two equal end points, which would make
    // steps 0 and the gradient a division by zero.
    if (x1 == x2 || y1 == y2) {
        Line(x1, y1, x2, y2, rgb);
        return;
    }
    PutPixel(x1, y1, rgb);
    PutPixel(x2, y2, rgb);
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    const std::int64_t steps = major < 0 ? -major : major;
    const int dir = major < 0 ? -1 : 1;
    const std::int64_t start = xMajor ? x1 : y1;
    const std::int64_t minorStart = xMajor ? y1 : x1;
    // Only the steps whose major coordinate lies inside the clip are walked.
    const std::int64_t lo = xMajor ? clipLeft_ : clipTop_;
    const std::int64_t hi = xMajor ? clipRight_ : clipBottom_;
    // Turns the clip edges into step numbers. Going up from 10 with a clip of 20 to 100, steps 10
    // to 90 are walked, so a line reaching far outside costs no more than the clip's extent.
    std::int64_t first = dir > 0 ? lo - start : start - hi;
    std::int64_t last = dir > 0 ? hi - start : start - lo;
    first = std::max<std::int64_t>(first, 1);
    last = std::min<std::int64_t>(last, steps - 1);
    // The minor movement per step in units of 1/65536. From (0, 0) to (4, 2) it is 32768: at step
    // 1 row 0 gets alpha 127 and row 1 gets 128, at step 2 row 1 gets 255 and row 2 gets 0.
    const std::int64_t gradient = minor * 65536 / steps;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t acc = minorStart * 65536 + gradient * i;
        // The shift rounds down for negative values as well, so whole and f still describe the
        // pixel below and the distance from it when the line runs through negative coordinates.
        const std::int64_t whole = acc >> 16;
        const int f = static_cast<int>((acc >> 8) & 0xFF);
        const std::int64_t m = start + dir * i;
        if (xMajor) {
            BlendPixel(static_cast<int>(m), static_cast<int>(whole), rgb, 255 - f);
            BlendPixel(static_cast<int>(m), static_cast<int>(whole + 1), rgb, f);
        } else {
            BlendPixel(static_cast<int>(whole), static_cast<int>(m), rgb, 255 - f);
            BlendPixel(static_cast<int>(whole + 1), static_cast<int>(m), rgb, f);
        }
    }
}

void ContextDescriptor::FillRect(int x, int y, int w, int h, std::uint32_t rgb) {
    if (!Writable() || w <= 0 || h <= 0) {
        return;
    }
    // Worked out in 64 bits, since x + w can pass the int range.
    const std::int64_t x2 = static_cast<std::int64_t>(x) + w - 1;
    const std::int64_t y2 = static_cast<std::int64_t>(y) + h - 1;
    // Limiting the rows first keeps the loop within the clip's height however large h is. An area
    // above or below the clip gives top > bottom, and no row is drawn.
    const int top = std::max(y, clipTop_);
    const int bottom = static_cast<int>(std::min<std::int64_t>(y2, clipBottom_));
    const int right = static_cast<int>(std::min<std::int64_t>(x2, clipRight_));
    for (int row = top; row <= bottom; ++row) {
        HLine(x, right, row, rgb);
    }
}

void ContextDescriptor::Rect(int x, int y, int w, int h, std::uint32_t rgb) {
    if (!Writable() || w <= 0 || h <= 0) {
        return;
    }
    // Capped at the largest int, which lies beyond any clip edge, so an overflowing sum cannot
    // wrap round to a visible column.
    const int x2 =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w - 1, INT32_MAX));
    const int y2 =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h - 1, INT32_MAX));
    HLine(x, x2, y, rgb);
    HLine(x, x2, y2, rgb);
    Line(x, y, x, y2, rgb);
    Line(x2, y, x2, y2, rgb);
}

void ContextDescriptor::Ellipse(int cx, int cy, int rx, int ry, std::uint32_t rgb) {
    if (!Writable()) {
        return;
    }
    Detail::WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y) {
        // One offset is mirrored into four quadrants. On an axis some of the points coincide,
        // which does no harm because PutPixel overwrites and does not blend.
        for (std::int64_t px : {cx + x, cx - x}) {
            for (std::int64_t py : {cy + y, cy - y}) {
                if (px >= clipLeft_ && px <= clipRight_ && py >= clipTop_ && py <= clipBottom_) {
                    PutPixel(static_cast<int>(px), static_cast<int>(py), rgb);
                }
            }
        }
    });
}

void ContextDescriptor::FilledEllipse(int cx, int cy, int rx, int ry, std::uint32_t rgb) {
    if (!Writable()) {
        return;
    }
    Detail::WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y) {
        // The limits lie one pixel outside the clip, so the ends fit an int and a span beside the
        // clip either fails left <= right or is rejected by HLine. With a clip of 0 to 99, a span
        // from 200 to 220 becomes 200 to 100 and is dropped.
        const std::int64_t left = std::max<std::int64_t>(cx - x, clipLeft_ - 1);
        const std::int64_t right = std::min<std::int64_t>(cx + x, clipRight_ + 1);
        for (std::int64_t py : {cy - y, cy + y}) {
            if (py >= clipTop_ && py <= clipBottom_ && left <= right) {
                HLine(static_cast<int>(left), static_cast<int>(right), static_cast<int>(py), rgb);
            }
        }
    });
}

void ContextDescriptor::Circle(int cx, int cy, int r, std::uint32_t rgb) {
    Ellipse(cx, cy, r, r, rgb);
}

void ContextDescriptor::FilledCircle(int cx, int cy, int r, std::uint32_t rgb) {
    FilledEllipse(cx, cy, r, r, rgb);
}

bool ContextDescriptor::ReplaceColor(std::uint32_t argb, std::uint32_t rgb) {
    if (!Writable()) {
        return false;
    }
    bool any = false;
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // The comparison includes alpha: black in a 16-bit view reads as 0xFF000000, so an
            // argb of 0 does not match it.
            if (GetArgb(x, y) == argb) {
                PutPixel(x, y, rgb);
                any = true;
            }
        }
    }
    return any;
}

// A view without a size gives null, since SubImage refuses a width or height of 0.
std::unique_ptr<Image> ContextDescriptor::ToImage() const {
    return SubImage(0, 0, Width(), Height());
}

// The image takes the view's depth and its raw pixel values; the palette is not passed on and the
// clip is not consulted. Parts of the rectangle outside the view stay as Create left them.
std::unique_ptr<Image> ContextDescriptor::SubImage(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) {
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    if (!image->Create(w, h, static_cast<int>(depth_))) {
        return nullptr;
    }
    if (Data() == nullptr || empty_) {
        return image;
    }
    const int bpp = BytesPerPixel();
    const std::size_t line = image->LineSize();
    for (int row = 0; row < h; ++row) {
        const std::int64_t sy = static_cast<std::int64_t>(y) + row;
        if (sy < 0 || sy >= Height()) {
            continue;
        }
        if (bpp == 0) {
            // Packed depths: whole rows only (the rectangle starts at a byte boundary).
            if (x == 0) {
                std::memcpy(image->GetData() + row * line, Data() + sy * Pitch(),
                            std::min<std::size_t>(line, static_cast<std::size_t>(LineSize())));
            }
            continue;
        }
        // Columns outside the view are left out, but the others keep their place: with x -3 and w
        // 10 in a view 100 wide, from is 0 and to is 7, so 7 pixels go to image columns 3 to 9.
        const std::int64_t from = std::max<std::int64_t>(x, 0);
        const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, Width());
        if (from >= to) {
            continue;
        }
        std::memcpy(image->GetData() + row * line + (from - x) * bpp,
                    Data() + sy * Pitch() + from * bpp,
                    static_cast<std::size_t>((to - from) * bpp));
    }
    return image;
}

// Leaves this view unchanged and hands the caller a new one that owns its pixels, or null when
// creation or conversion fails.
std::unique_ptr<ContextDescriptor> ContextDescriptor::ConvertTo(ImageFormat format, int pitch,
                                                                bool keyOn, std::uint32_t key,
                                                                int x, int y, int w, int h) const {
    // 0 means the full width, not the rest after x. In a view 100 wide, x 10 with w 0 asks for
    // columns up to 110 and fails the region test below, so an offset needs an explicit size.
    if (w == 0) {
        w = Width();
    }
    if (h == 0) {
        h = Height();
    }
    auto view = std::make_unique<ContextDescriptor>();
    if (!view->CreateData(w, h, format, pitch)) {
        DebugPrint("ContextDescriptor::ConvertTo: CreateData failed");
        return nullptr;
    }
    // The source region must lie inside this view.
    if (x < 0 || y < 0 || static_cast<std::int64_t>(x) + w > Width() ||
        static_cast<std::int64_t>(y) + h > Height() ||
        !ConvertInto(view.get(), keyOn, key, x, y, w, h)) {
        DebugPrint("ContextDescriptor::ConvertTo: ConvertInto failed");
        return nullptr;
    }
    return view;
}

std::unique_ptr<ContextDescriptor> ContextDescriptor::ConvertTo(int depth, int pitch, bool keyOn,
                                                                std::uint32_t key, int x, int y,
                                                                int w, int h) const {
    return ConvertTo(FormatFromDepth(depth), pitch, keyOn, key, x, y, w, h);
}

}  // namespace Tamb::Graphic
