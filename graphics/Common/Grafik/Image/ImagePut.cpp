// Image onto page: PutImage with its flags (opaque, transparent with mirroring, shadow, 50 %
// blend, run copies with and without alpha), PutImageReplaceColor, PutImageScale and the
// reverse direction GetImage / GetNewImage.
//
// Everything is cut to the page's clip rectangle (which the page keeps inside its memory) and
// to the image itself; run lists are read with their stored size, so a damaged list ends a
// row early instead of reading past it. Pages whose memory must be locked (negative mode) are
// locked around the drawing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/Palette.h"
#include "graphics/pages/GFXPage.h"

namespace Tamb::Graphic {

// Drawing helpers with access to the image's fields.
class ImagePainter {
public:
    // The part of an image visible on a page: sprite columns x0..x1-1 and rows y0..y1-1, drawn
    // with the sprite's top-left at the absolute page position (px, py).
    struct Visible {
        int x0, y0, x1, y1;
        // 64-bit, because x plus the page origin may not fit an int. Both may be negative when the
        // sprite hangs over the left or top edge.
        std::int64_t px, py;
    };

    // Moves the clip rectangle into sprite coordinates by subtracting (px, py), then intersects it
    // with the image. The clip edges are inclusive, hence the + 1 that makes x1 and y1 exclusive.
    // With ClipLeft 0, ClipRight 319, px -10 and a width of 50, x0 becomes 10 and x1 becomes
    // min(50, 330) = 50. On false, only px and py of v have been set.
    static bool VisibleArea(const Image& image, const GFXPage& page, int x, int y, Visible& v) {
        v.px = static_cast<std::int64_t>(x) + page.OriginX();
        v.py = static_cast<std::int64_t>(y) + page.OriginY();
        const std::int64_t x0 = std::max<std::int64_t>(0, page.ClipLeft() - v.px);
        const std::int64_t y0 = std::max<std::int64_t>(0, page.ClipTop() - v.py);
        const std::int64_t x1 = std::min<std::int64_t>(image.width_, page.ClipRight() + 1 - v.px);
        const std::int64_t y1 = std::min<std::int64_t>(image.height_, page.ClipBottom() + 1 - v.py);
        if (x0 >= x1 || y0 >= y1 || page.Data() == nullptr) {
            return false;
        }
        // Narrowing is lossless here: the values lie between 0 and the image's width or height.
        v.x0 = static_cast<int>(x0);
        v.y0 = static_cast<int>(y0);
        v.x1 = static_cast<int>(x1);
        v.y1 = static_cast<int>(y1);
        return true;
    }

    // y is an absolute page row, origin included, and is not checked. Callers pass rows that were
    // already cut to the page.
    static std::uint8_t* PageRow(const GFXPage& page, std::int64_t y) {
        return page.Data() + y * page.Pitch();
    }

    // y is not checked either. It must be below the image's height.
    static const std::uint8_t* ImageRow(const Image& image, int y) {
        return image.data_.get() + static_cast<std::size_t>(y) * image.LineSize();
    }

    // Calls fn(row, from, to) for each visible piece of an opaque run of the rows y0..y1-1.
    template <typename RunFn>
    static void WalkRuns(const Image& image, const Visible& v, RunFn&& fn) {
        // Without a row index there are no runs, so nothing is drawn, and rowStart is not read.
        if (image.spanRows_.empty()) {
            return;
        }
        // Locals: fn writes through byte pointers, which could otherwise alias the fields.
        const std::uint32_t* const rowStart = image.spanRows_.data();
        const Detail::PixelSpan* const spans = image.spans_.data();
        const int x0 = v.x0;
        const int x1 = v.x1;
        // Row r owns the runs rowStart[r] to rowStart[r + 1] - 1, so the index holds one entry
        // more than there are rows. v.y1 must therefore not exceed the height of the image whose
        // runs are walked.
        for (int row = v.y0; row < v.y1; ++row) {
            for (std::uint32_t i = rowStart[row], end = rowStart[row + 1]; i < end; ++i) {
                // Cuts the run to the visible columns. A run at 10 with length 20 and a visible
                // range of 15 to 25 gives from = 15, to = 25, with to exclusive.
                const int from = std::max<int>(spans[i].x, x0);
                const int to = std::min<int>(spans[i].x + spans[i].length, x1);
                if (from < to) {
                    fn(row, from, to);
                }
            }
        }
    }

    static void Opaque(const Image& image, const GFXPage& page, const Visible& v);
    static void Transparent(const Image& image, const GFXPage& page, const Visible& v, int flags,
                            const Image* mask);
    static void Compressed(const Image& image, const GFXPage& page, const Visible& v);
    static void CompressedAlphaMask(const Image& image, const GFXPage& page, const Visible& v,
                                    const Image& alpha);
    static void CompressedAlpha(const Image& image, const GFXPage& page, const Visible& v,
                                std::uint32_t colour);
    static void AlphaOnto24(const Image& image, const GFXPage& page, const Visible& v);
};

namespace {

// Reads the raw value low byte first; with one to three bytes the upper bits come back as 0. Any
// other bpp is read as four bytes, so a 0 from BytesOf must not get here. memcpy avoids an
// unaligned 32-bit access.
std::uint32_t ReadPixel(const std::uint8_t* row, int x, int bpp) {
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
    switch (bpp) {
        case 1:
            return p[0];
        case 2:
            return p[0] | (p[1] << 8);
        case 3:
            return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// Counterpart of ReadPixel: bits above the pixel size are dropped. With four bytes the top byte is
// overwritten as well, so callers that want to keep it must put it into v.
void WritePixel(std::uint8_t* row, int x, int bpp, std::uint32_t v) {
    std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
    switch (bpp) {
        case 1:
            p[0] = static_cast<std::uint8_t>(v);
            break;
        case 2:
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            break;
        case 3:
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            break;
        default:
            std::memcpy(p, &v, 4);
            break;
    }
}

// 15 and 16 bit share a size and differ only in where the channels sit. 0 stands for packed or
// unknown depths, which cannot be addressed by byte.
int BytesOf(unsigned depth) {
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
            return 0;
    }
}

// Per channel (s x k + p x (32 - k)) / 32 on a 15/16-bit word.
std::uint32_t Blend32Word(std::uint32_t s, std::uint32_t p, std::uint32_t k, bool is565) {
    // In 5-6-5 green has six bits and red starts at bit 11; in 5-5-5 green has five and red starts
    // at bit 10.
    const int gBits = is565 ? 6 : 5;
    const int rShift = 5 + gBits;
    const std::uint32_t gMax = (1u << gBits) - 1;
    // k must be 0 to 32, or nk would wrap around. Since the two weights add up to 32, no channel
    // can exceed its maximum and spill into its neighbour. Example: s = 31, p = 0, k = 16 gives 31
    // * 16 / 32 = 15.
    const std::uint32_t nk = 32 - k;
    const std::uint32_t r = (((s >> rShift) & 31) * k + ((p >> rShift) & 31) * nk) / 32;
    const std::uint32_t g = (((s >> 5) & gMax) * k + ((p >> 5) & gMax) * nk) / 32;
    const std::uint32_t b = ((s & 31) * k + (p & 31) * nk) / 32;
    // A 15-bit result has bit 15 clear, whatever the inputs held there.
    return (r << rShift) | (g << 5) | b;
}

// Locks a page whose memory is only valid while locked.
class DrawLock {
public:
    // Pages with a mode of 0 or more need no lock and count as Ok at once. When BeginDraw fails,
    // locked_ stays false, so the destructor does not end a drawing that never began.
    explicit DrawLock(GFXPage* page) : page_(page) {
        if (page_->Mode() < 0) {
            locked_ = page_->BeginDraw();
            ok_ = locked_;
        }
    }
    // Ending the drawing here covers each early return of the drawing methods.
    ~DrawLock() {
        if (locked_) {
            page_->EndDraw();
        }
    }
    // A copy would call EndDraw a second time for the same BeginDraw.
    DrawLock(const DrawLock&) = delete;
    DrawLock& operator=(const DrawLock&) = delete;
    bool Ok() const { return ok_; }

private:
    GFXPage* page_;
    bool locked_ = false;
    bool ok_ = true;
};

// Packs 0xRRGGBB into the page's pixel layout by keeping the upper bits of each channel. 0xFF8040
// becomes 31, 32, 8 = 0xFC08 for 16 bit and 31, 16, 8 = 0x7E08 for 15 bit. Other depths keep the
// 24 bits as they are.
std::uint32_t NativeForDepth(std::uint32_t rgb, int depth) {
    switch (depth) {
        case 15:
            return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
        case 16:
            return (((rgb >> 19) & 31) << 11) | (((rgb >> 10) & 63) << 5) | ((rgb >> 3) & 31);
        default:
            return rgb & 0xFFFFFF;
    }
}

}  // namespace

void ImagePainter::Opaque(const Image& image, const GFXPage& page, const Visible& v) {
    const unsigned depth = image.depth_;
    // From 8 bits on, pixels fill whole bytes and a visible row is one block. px + x0 is never
    // negative, because VisibleArea moved x0 to the clip edge.
    if (depth >= 8) {
        const int bpp = BytesOf(depth);
        for (int y = v.y0; y < v.y1; ++y) {
            std::memcpy(PageRow(page, v.py + y) + (v.px + v.x0) * bpp,
                        ImageRow(image, y) + v.x0 * bpp,
                        static_cast<std::size_t>(v.x1 - v.x0) * bpp);
        }
        return;
    }
    // Packed depths, pixel by pixel; the left pixel sits in the high bits of a byte.
    const int perByte = 8 / static_cast<int>(depth);
    const unsigned mask = (1u << depth) - 1;
    for (int y = v.y0; y < v.y1; ++y) {
        const std::uint8_t* src = ImageRow(image, y);
        std::uint8_t* dst = PageRow(page, v.py + y);
        for (int x = v.x0; x < v.x1; ++x) {
            // Example for 4 bit: x = 5 lies in byte 2, and 8 - 4 * (1 + 1) = 0 selects the low
            // half of that byte.
            const int sShift = 8 - static_cast<int>(depth) * (x % perByte + 1);
            const unsigned value = (src[x / perByte] >> sShift) & mask;
            const std::int64_t tx = v.px + x;
            // The target needs its own shift: at an odd px, a 4-bit pixel changes from one half of
            // the byte to the other.
            const int dShift = 8 - static_cast<int>(depth) * static_cast<int>(tx % perByte + 1);
            std::uint8_t& b = dst[tx / perByte];
            // Clears just this pixel's bits, so its neighbours in the same page byte survive.
            b = static_cast<std::uint8_t>((b & ~(mask << dShift)) | (value << dShift));
        }
    }
}

// The visible area is counted in page order. Mirroring only changes which source pixel is fetched,
// so the clipping holds for mirrored sprites too.
void ImagePainter::Transparent(const Image& image, const GFXPage& page, const Visible& v, int flags,
                               const Image* mask) {
    const int bpp = BytesOf(image.depth_);
    const bool mirrorX = (flags & Image::kMirrorX) != 0;
    const bool mirrorY = (flags & Image::kMirrorY) != 0;
    const bool wordDepth = image.depth_ == 15 || image.depth_ == 16;
    // Shadow needs a mask and a 15/16-bit image, and it takes precedence over the half blend.
    const bool shadow = wordDepth && mask != nullptr && (flags & Image::kShadow) != 0;
    const bool half = wordDepth && !shadow && (flags & Image::kHalfBlend) != 0;
    // Clears the lowest bit of each channel before a shift by one, so that no bit slides into the
    // channel below. For 15 bit, 0x7BDE removes bits 0, 5 and 10, and the unused bit 15.
    const std::uint32_t m = image.depth_ == 15 ? 0x7BDE : 0xF79E;
    for (int y = v.y0; y < v.y1; ++y) {
        const int sy = mirrorY ? image.height_ - 1 - y : y;
        const std::uint8_t* src = ImageRow(image, sy);
        std::uint8_t* dst = PageRow(page, v.py + y);
        for (int x = v.x0; x < v.x1; ++x) {
            // In a sprite 10 wide, column 0 on the page takes source column 9 when mirrored.
            const int sx = mirrorX ? image.width_ - 1 - x : x;
            const std::uint32_t s = ReadPixel(src, sx, bpp);
            // Compares the raw stored value, so with 32 bit the top byte must match as well.
            if (s == image.transparent_) {
                continue;
            }
            const int tx = static_cast<int>(v.px + x);
            std::uint32_t out = s;
            if (shadow) {
                // The mask is sampled at the unmirrored position. Where it ends or shows its own
                // transparent colour, the sprite pixel keeps full brightness; elsewhere each
                // channel is halved.
                const bool lit = x >= mask->width_ || y >= mask->height_ ||
                                 mask->GetPixel(x, y) == mask->transparent_;
                out = lit ? s : (s & m) >> 1;
            } else if (half) {
                // Average of sprite and page. In 15 bit, white 0x7FFF over black gives 0x7BDE >> 1
                // = 0x3DEF. The sum of two words fits easily into 32 bits.
                out = ((s & m) + (ReadPixel(dst, tx, bpp) & m)) >> 1;
            }
            WritePixel(dst, tx, bpp, out);
        }
    }
}

// Hands the stored runs, the cut and both memory layouts to copySpans in one go. The last value
// tells it whether the whole sprite is visible.
void ImagePainter::Compressed(const Image& image, const GFXPage& page, const Visible& v) {
    if (image.spanRows_.empty()) {
        return;
    }
    // Signed on purpose: v.px and v.py can be negative, and so can the offset built from them.
    const std::ptrdiff_t bpp = BytesOf(image.depth_);
    const std::ptrdiff_t pitch = page.Pitch();
    // An offset: the sprite's origin may lie outside the page's memory.
    Detail::Vectors().copySpans(
        {page.Data(), v.py * pitch + v.px * bpp, pitch, image.data_.get(),
         static_cast<std::ptrdiff_t>(image.LineSize()), image.spanRows_.data(), image.spans_.data(),
         static_cast<int>(bpp), v.x0, v.y0, v.x1, v.y1,
         v.x0 == 0 && v.y0 == 0 && v.x1 == image.width_ && v.y1 == image.height_});
}

void ImagePainter::CompressedAlphaMask(const Image& image, const GFXPage& page, const Visible& v,
                                       const Image& alpha) {
    // Both word depths take two bytes per pixel; only the channel layout for the blend differs.
    const bool is565 = page.Depth() == 16;
    // The alpha image's runs select the pixels; it may be smaller than the sprite.
    Visible inner = v;
    // Only the right and bottom need cutting, since sprite and alpha image share the top-left
    // corner. Without this, WalkRuns would read past the alpha image's row index.
    inner.x1 = std::min<int>(v.x1, alpha.width_);
    inner.y1 = std::min<int>(v.y1, alpha.height_);
    if (inner.x0 >= inner.x1 || inner.y0 >= inner.y1) {
        return;
    }
    WalkRuns(alpha, inner, [&](int row, int from, int to) {
        const std::uint8_t* src = ImageRow(image, row);
        const std::uint8_t* weights = ImageRow(alpha, row);
        std::uint8_t* dst = PageRow(page, v.py + row);
        for (int x = from; x < to; ++x) {
            // Weights 0 to 255 become 0 to 31, so even 255 leaves 1/32 of the page visible.
            const std::uint32_t k = weights[x] / 8u;
            const int tx = static_cast<int>(v.px + x);
            WritePixel(dst, tx, 2,
                       Blend32Word(ReadPixel(src, x, 2), ReadPixel(dst, tx, 2), k, is565));
        }
    });
}

// The image holds no colours here: each byte is the weight with which the single colour covers the
// page. colour must already be in the page's own pixel layout.
void ImagePainter::CompressedAlpha(const Image& image, const GFXPage& page, const Visible& v,
                                   std::uint32_t colour) {
    const int depth = page.Depth();
    const int bpp = BytesOf(static_cast<unsigned>(depth));
    WalkRuns(image, v, [&](int row, int from, int to) {
        const std::uint8_t* weights = ImageRow(image, row);
        std::uint8_t* dst = PageRow(page, v.py + row);
        for (int x = from; x < to; ++x) {
            const std::uint32_t a = weights[x];
            // Weights up to 7 give k = 0, which would leave the page pixel unchanged.
            if (a <= 7) {
                continue;
            }
            const std::uint32_t k = a / 8;
            const int tx = static_cast<int>(v.px + x);
            const std::uint32_t p = ReadPixel(dst, tx, bpp);
            std::uint32_t out;
            if (bpp == 2) {
                out = Blend32Word(colour, p, k, depth == 16);
            } else {
                // Keeps the fourth byte of a 32-bit page pixel. With 24 bit it is 0 anyway.
                out = p & 0xFF000000u;
                // Blends the three colour bytes one at a time. For 200 over 100 with weight 128, k
                // is 16 and the result (3200 + 1600) >> 5 = 150.
                for (int shift = 0; shift < 24; shift += 8) {
                    out |=
                        ((((colour >> shift) & 0xFF) * k + ((p >> shift) & 0xFF) * (32 - k)) >> 5)
                        << shift;
                }
            }
            WritePixel(dst, tx, bpp, out);
        }
    });
}

// Reads four bytes per sprite pixel and writes three. The sprite's top byte is the weight and
// never reaches the page.
void ImagePainter::AlphaOnto24(const Image& image, const GFXPage& page, const Visible& v) {
    for (int y = v.y0; y < v.y1; ++y) {
        const std::uint8_t* src = ImageRow(image, y);
        std::uint8_t* dst = PageRow(page, v.py + y);
        for (int x = v.x0; x < v.x1; ++x) {
            const std::uint32_t s = ReadPixel(src, x, 4);
            const std::uint32_t a = s >> 24;
            if (a == 0) {
                continue;
            }
            const int tx = static_cast<int>(v.px + x);
            // Full cover needs no look at the page pixel, which saves the read and the division.
            if (a == 255) {
                WritePixel(dst, tx, 3, s);
                continue;
            }
            const std::uint32_t p = ReadPixel(dst, tx, 3);
            std::uint32_t out = 0;
            // Dividing by 255 gives exact end points. For 200 over 100 with a = 51: (200 * 51 +
            // 100 * 204) / 255 = 120.
            for (int shift = 0; shift < 24; shift += 8) {
                out |= ((((s >> shift) & 0xFF) * a + ((p >> shift) & 0xFF) * (255 - a)) / 255)
                       << shift;
            }
            WritePixel(dst, tx, 3, out);
        }
    }
}

// Works in a fixed order: match the depth, settle the flags, cut, lock, then pass the visible part
// to one ImagePainter method. Returns 0 on errors and 1 otherwise, also when nothing was visible
// or the combination is only reported as unsupported.
int Image::PutImage(GFXPage* page, int x, int y, int flags, Image* other) {
    if (data_ == nullptr) {
        return 0;
    }
    if (page == nullptr) {
        DebugPrint("Image.PutImage: pPage = NULL");
        return 0;
    }
    const int pageDepth = page->Depth();
    // These two cases keep their own depth. A conversion would lose the alpha byte of the 32-bit
    // sprite or the weights of the 8-bit one.
    const bool alphaOnto24 = depth_ == 32 && pageDepth == 24 && (flags & kTransparent) != 0;
    // Tests for equality, not for a bit: with further flags set, an 8-bit image takes the ordinary
    // path.
    const bool alphaSprite = flags == kCompressedAlpha && depth_ == 8;
    if (depth_ != pageDepth && !alphaSprite && !alphaOnto24) {
        Palette pagePalette;
        // The grey palette is the default; only an 8-bit page supplies its own colours.
        const Palette* palette = &Palette::GreyPalette(256);
        if (pageDepth == 8) {
            page->GetPalette(pagePalette);
            palette = &pagePalette;
        }
        // Converts the image itself, not a copy, since the drawing below works on data_ and
        // depth_.
        if (!Convert(pageDepth, palette)) {
            DebugPrint("Image.PutImage: Depth %u is not equal to actual screen %d.", depth_,
                       pageDepth);
            return 0;
        }
    }
    // Replaces all other flags: runs if the image has them, a plain opaque copy if not.
    // alphaSprite and alphaOnto24 were settled before this and are not affected.
    if ((flags & kAutomatic) != 0) {
        flags = list_ != nullptr ? kCompressed : 0;
    }
    ImagePainter::Visible v;
    if (!ImagePainter::VisibleArea(*this, *page, x, y, v)) {
        return 1;
    }
    // Held until the method returns, so the drawing calls below run while the memory is valid.
    DrawLock lock(page);
    if (!lock.Ok() || page->Data() == nullptr) {
        return 0;
    }
    // Locking may have moved the memory; recompute against it.
    if (page->Mode() < 0 && !ImagePainter::VisibleArea(*this, *page, x, y, v)) {
        return 1;
    }

    if (alphaOnto24) {
        ImagePainter::AlphaOnto24(*this, *page, v);
        return 1;
    }
    if (alphaSprite) {
        if (list_ == nullptr) {
            DebugPrint("Fehler: Image.PutCompressedAlpha No CompressList found.");
            return 0;
        }
        if (pageDepth != 15 && pageDepth != 16 && pageDepth != 24 && pageDepth != 32) {
            DebugPrint("Fehler: Image.PutAlphaSector Unsupported Imageformat for Operation.");
            return 0;
        }
        // Here other only lends its transparent colour as the colour to paint with. Without it the
        // sprite is painted in 0, which is black.
        const std::uint32_t colour =
            other != nullptr ? NativeForDepth(other->TransparentRGB(), pageDepth) : 0;
        ImagePainter::CompressedAlpha(*this, *page, v, colour);
        return 1;
    }

    // Packed depths only have the opaque copy; the remaining known depths go on to the flag checks
    // below.
    switch (depth_) {
        case 1:
        case 4: {
            const char* bits = depth_ == 1 ? "1" : "4";
            if ((flags & kCompressed) != 0) {
                DebugPrint("%s-bit-Compressed not supported yet\n", bits);
            } else if ((flags & kTransparent) != 0) {
                DebugPrint("%s-bit transparent not supported yet\n", bits);
            } else {
                ImagePainter::Opaque(*this, *page, v);
            }
            return 1;
        }
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            DebugPrint("Fehler: Image.PutImage Unsupported Format %lu.",
                       static_cast<unsigned long>(depth_));
            return 0;
    }

    const bool wordDepth = depth_ == 15 || depth_ == 16;
    // Tested before kCompressed and kTransparent, so it wins when flags are combined. At other
    // depths the flag is ignored and the next checks decide.
    if ((flags & kAlphaMask) != 0 && wordDepth) {
        if (other == nullptr) {
            DebugPrint("Fehler: Image.PutCompressedAlphaMask No MaskImage found.");
            return 0;
        }
        // The mask supplies both the runs and the 8-bit weights, so it needs a run list and must
        // not have been converted to another depth.
        if (other->list_ == nullptr || other->depth_ != 8) {
            DebugPrint("Fehler: Image.PutCompressedAlphaMask No CompressList found.");
            return 0;
        }
        ImagePainter::CompressedAlphaMask(*this, *page, v, *other);
        return 1;
    }
    if ((flags & kCompressed) != 0) {
        if (list_ == nullptr) {
            DebugPrint("Fehler: Image.PutCompressed No CompressList found.");
            return 0;
        }
        ImagePainter::Compressed(*this, *page, v);
        return 1;
    }
    if ((flags & kTransparent) != 0) {
        const Image* mask = nullptr;
        if ((flags & kShadow) != 0) {
            if (!wordDepth) {
                DebugPrint("Status: Image.PutImage Baustelle.");
                return 1;
            }
            if (other == nullptr) {
                DebugPrint("Fehler: Image.PutImage No MaskImage found for Mask Operation.");
                return 0;
            }
            // The mask is converted in place to the page's depth, so a mask image passed here may
            // come back changed.
            if (other->depth_ != pageDepth &&
                !other->Convert(pageDepth, &Palette::GreyPalette(256))) {
                DebugPrint("Fehler: Image.PutImage MaskImage depth does not match");
                return 0;
            }
            mask = other;
        }
        ImagePainter::Transparent(*this, *page, v, flags, mask);
        return 1;
    }
    // Reached when neither runs nor transparency were asked for.
    ImagePainter::Opaque(*this, *page, v);
    return 1;
}

// Unlike PutImage this never converts: a different depth returns 0. Equal depths other than 8 bit
// return 1 without drawing.
int Image::PutImageReplaceColor(GFXPage* page, int x, int y, std::uint32_t from, std::uint32_t to) {
    if (page == nullptr) {
        DebugPrint("Image.PutImageReplaceColor: pPage = NULL");
        return 0;
    }
    if (data_ == nullptr || depth_ != page->Depth()) {
        return 0;
    }
    if (depth_ != 8) {
        return 1;
    }
    ImagePainter::Visible v;
    if (!ImagePainter::VisibleArea(*this, *page, x, y, v)) {
        return 1;
    }
    DrawLock lock(page);
    // The area is worked out again under the lock, because the first result may rest on memory
    // that has since moved.
    if (!lock.Ok() || !ImagePainter::VisibleArea(*this, *page, x, y, v)) {
        return 0;
    }
    for (int row = v.y0; row < v.y1; ++row) {
        const std::uint8_t* src = ImagePainter::ImageRow(*this, row);
        // Based on sprite column 0, so that col indexes source and target alike.
        std::uint8_t* dst = ImagePainter::PageRow(*page, v.py + row) + v.px;
        for (int col = v.x0; col < v.x1; ++col) {
            // Tested before the replacement, so passing the transparent colour as from has no
            // effect.
            if (src[col] == transparent_) {
                continue;
            }
            dst[col] = src[col] == from ? static_cast<std::uint8_t>(to) : src[col];
        }
    }
    return 1;
}

// Draws each row with its own width, centred on the sprite's middle. The rows are spread over
// count positions in factors, beginning at start, and each takes the interpolated factor there.
// Only 15 and 16 bit are drawn, and the transparent colour is not tested.
int Image::PutImageScale(GFXPage* page, int x, int y, const std::vector<float>& factors,
                         float start, int count) {
    if (page == nullptr) {
        DebugPrint("Image.PutImageScale pPage = NULL.");
        return 0;
    }
    if (depth_ != page->Depth()) {
        DebugPrint("Image.PutImageScale Wrong Depth.");
        return 0;
    }
    switch (depth_) {
        case 8:
            DebugPrint("Status: Image.PutImageScale 8 Bit gibt's noch nicht.");
            return 1;
        case 24:
            DebugPrint("Status: Image.PutImageScale 24 Bit gibt's noch nicht.");
            return 1;
        case 32:
            DebugPrint("Status: Image.PutImageScale 32 Bit gibt's noch nicht.");
            return 1;
        case 15:
        case 16:
            break;
        default:
            return 1;
    }
    if (data_ == nullptr || count <= 0 || factors.empty() || width_ == 0) {
        return 1;
    }
    DrawLock lock(page);
    if (!lock.Ok() || page->Data() == nullptr) {
        return 0;
    }
    // Clamps the index, so n + 1 behind the last entry repeats that entry. factors must not be
    // empty, which was checked above.
    const auto factorAt = [&](std::int64_t n) {
        return factors[static_cast<std::size_t>(
            std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(factors.size()) - 1))];
    };
    const std::int64_t px = static_cast<std::int64_t>(x) + page->OriginX();
    const std::int64_t py = static_cast<std::int64_t>(y) + page->OriginY();
    for (int i = 0; i < height_; ++i) {
        const std::int64_t ty = py + i;
        if (ty < page->ClipTop() || ty > page->ClipBottom()) {
            continue;
        }
        double t = start;
        // A single row stays at start, which also avoids dividing by zero. With count 5 and height
        // 9, row 4 lies at 4 * 4 / 8 = 2 behind start.
        if (height_ > 1) {
            t += static_cast<double>(count - 1) * i / (height_ - 1);
        }
        // Wraps once around the end: with start 1 and count 4 the last row reaches 4 and continues
        // at 0.
        if (t >= count) {
            t -= count;
        }
        // Must come before the cast, which is undefined for NaN and infinity.
        if (!std::isfinite(t) || t < 0) {
            continue;
        }
        const auto n = static_cast<std::int64_t>(t);
        const double f0 = factorAt(n);
        const double f1 = factorAt(n + 1);
        // Linear between two neighbouring factors. With 0.5 and 1.0 at t = 2.25 the factor is
        // 0.625, and a width of 80 gives 50 pixels.
        const double drawn = width_ * (f0 + (f1 - f0) * (t - static_cast<double>(n)));
        if (!std::isfinite(drawn) || drawn < 1.0) {
            continue;
        }
        // The cap keeps the cast valid and the product in the pixel loop within 64 bits.
        const auto rowWidth = static_cast<std::int64_t>(std::min(drawn, 1e9));
        // Half the difference on each side: 50 of 80 pixels start 15 further right. A row wider
        // than the sprite starts left of px.
        const std::int64_t left = px + (static_cast<std::int64_t>(width_) - rowWidth) / 2;
        const std::int64_t from = std::max<std::int64_t>(left, page->ClipLeft());
        // Both ends are inclusive here, unlike the ranges in Visible.
        const std::int64_t to = std::min<std::int64_t>(left + rowWidth - 1, page->ClipRight());
        const std::uint8_t* src = ImagePainter::ImageRow(*this, i);
        std::uint8_t* dst = ImagePainter::PageRow(*page, ty);
        for (std::int64_t tx = from; tx <= to; ++tx) {
            // tx - left stays below rowWidth, so sx stays below width_. Shrinking 80 to 50, the
            // last pixel takes column 49 * 80 / 50 = 78.
            const std::int64_t sx = (tx - left) * width_ / rowWidth;
            std::memcpy(dst + tx * 2, src + sx * 2, 2);
        }
    }
    return 1;
}

// Reads from the page into the existing buffer. Parts of the image that lie outside the page keep
// their old pixels.
int Image::GetImage(GFXPage* page, int x, int y) {
    if (page == nullptr || data_ == nullptr) {
        return 0;
    }
    const int pageDepth = page->Depth();
    // Both depths use two bytes, so the image just takes over the page's depth; the pixels are
    // about to be overwritten.
    if ((depth_ == 15 && pageDepth == 16) || (depth_ == 16 && pageDepth == 15)) {
        depth_ = static_cast<std::uint8_t>(pageDepth);
    }
    if (depth_ != pageDepth) {
        DebugPrint("Image::GetImage Depth %u is not equal to actual screen.", depth_);
        return 0;
    }
    const int bpp = BytesOf(depth_);
    if (bpp == 0) {
        return 0;
    }
    DrawLock lock(page);
    if (!lock.Ok() || page->Data() == nullptr) {
        return 0;
    }
    const std::int64_t px = static_cast<std::int64_t>(x) + page->OriginX();
    const std::int64_t py = static_cast<std::int64_t>(y) + page->OriginY();
    // Cut to the whole page, not to the clip rectangle, so a read also reaches areas where drawing
    // is clipped off.
    const std::int64_t x0 = std::max<std::int64_t>(0, -px);
    const std::int64_t y0 = std::max<std::int64_t>(0, -py);
    const std::int64_t x1 = std::min<std::int64_t>(width_, page->Width() - px);
    const std::int64_t y1 = std::min<std::int64_t>(height_, page->Height() - py);
    // x0 < x1 belongs to the condition because a negative width would turn into a huge size_t.
    for (std::int64_t row = y0; row < y1 && x0 < x1; ++row) {
        std::memcpy(data_.get() + row * LineSize() + x0 * bpp,
                    ImagePainter::PageRow(*page, py + row) + (px + x0) * bpp,
                    static_cast<std::size_t>((x1 - x0) * bpp));
    }
    return 1;
}

int Image::GetNewImage(GFXPage* page, int x, int y, int width, int height) {
    if (page == nullptr) {
        DebugPrint("Fehler: Image.GetNewImage No ActualPage.");
        return 0;
    }
    // Creating the image at the page's depth makes the depth check in GetImage pass. If the read
    // then fails, the image stays created but unfilled.
    if (!Create(width, height, page->Depth())) {
        return 0;
    }
    return GetImage(page, x, y);
}

}  // namespace Tamb::Graphic
