// Area copies of the drawing views: plain, keyed, additive, modulated, alpha, masked,
// mirrored and flipped copies, the masked fill and the alpha fill.
//
// Every copy follows the same steps: match the source's format to the target's, cut the
// rectangle to the source clip and then to the target clip, and walk the remaining rows with
// the variant's pixel rule. The 15/16-bit tinted copies use per-channel tables that give
// exactly the result of the general rule.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/DebugOutput.h"
#include "graphics/views/AreaCopy.h"
#include "graphics/views/ColourMath.h"
#include "graphics/views/ContextDescriptor.h"
#include "graphics/views/VectorPaths.h"

namespace Tamb::Graphic {

// The conversion lasts: the source keeps the new format after the copy, so a second copy to the
// same target returns at the first test. Plain reports failures only, Blended also announces the
// mismatch and the success, and Silent prints nothing here.
bool AreaCopy::MatchFormat(ContextDescriptor& source, const ContextDescriptor& target, Log log) {
    if (source.Format() == target.Format()) {
        return true;
    }
    // Both numbers are taken now because ConvertSelfTo changes the source's format, and the
    // failure message still has to name the original pair.
    const auto from = static_cast<int>(FormatNumber(source.Format()));
    const auto to = static_cast<int>(FormatNumber(target.Format()));
    if (log == Log::Blended) {
        DebugPrint("ContextDescriptor::CopyArea  Format not matching  (%d != %d)", from, to);
    }
    if (!source.ConvertSelfTo(target.Format())) {
        if (log != Log::Silent) {
            DebugPrint("CopyArea: ConvertSelfTo failed");
        }
        if (log == Log::Plain) {
            DebugPrint("Format not matching  (%d != %d)", from, to);
        }
        return false;
    }
    if (log == Log::Blended) {
        DebugPrint("CopyArea - %x (%d,%d) Converted To %d!",
                   static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&source)), source.Width(),
                   source.Height(), static_cast<int>(source.Depth()));
    }
    return true;
}

// Each cut at the left or top moves the start in both views by the same amount, so pixels stay
// paired. With source columns 0-99, target columns 0-49, x = -5, w = 20 and dx = 40, the source
// cut gives x0 = 0 and tx = 45, the target cut ends at 50, and 5 columns remain: source 0-4 to
// target 45-49. The function returns false, with out untouched, when nothing is left.
bool AreaCopy::Clip(const ContextDescriptor& source, const ContextDescriptor& target, int x, int y,
                    int w, int h, int dx, int dy, ClippedArea& out) {
    if (!source.Writable() || !target.Writable() || w <= 0 || h <= 0) {
        return false;
    }
    // 64-bit: x + w and the moved positions may leave the int range.
    std::int64_t x0 = x, y0 = y;
    std::int64_t x1 = x0 + w, y1 = y0 + h;
    std::int64_t tx = dx, ty = dy;
    if (x0 < source.ClipLeft()) {
        tx += source.ClipLeft() - x0;
        x0 = source.ClipLeft();
    }
    if (y0 < source.ClipTop()) {
        ty += source.ClipTop() - y0;
        y0 = source.ClipTop();
    }
    // Clip right and bottom are inclusive, while the ends used here are exclusive, hence the + 1.
    x1 = std::min<std::int64_t>(x1, static_cast<std::int64_t>(source.ClipRight()) + 1);
    y1 = std::min<std::int64_t>(y1, static_cast<std::int64_t>(source.ClipBottom()) + 1);
    if (x0 >= x1 || y0 >= y1) {
        return false;
    }
    // The target ends are fixed before the left and top cuts below, so those cuts shrink the area
    // instead of sliding it. From here on the size comes from tx1 - tx and ty1 - ty, and x1 and y1
    // are no longer needed.
    std::int64_t tx1 = tx + (x1 - x0);
    std::int64_t ty1 = ty + (y1 - y0);
    if (tx < target.ClipLeft()) {
        x0 += target.ClipLeft() - tx;
        tx = target.ClipLeft();
    }
    if (ty < target.ClipTop()) {
        y0 += target.ClipTop() - ty;
        ty = target.ClipTop();
    }
    tx1 = std::min<std::int64_t>(tx1, static_cast<std::int64_t>(target.ClipRight()) + 1);
    ty1 = std::min<std::int64_t>(ty1, static_cast<std::int64_t>(target.ClipBottom()) + 1);
    if (tx >= tx1 || ty >= ty1) {
        return false;
    }
    out = {static_cast<int>(x0), static_cast<int>(y0),       static_cast<int>(tx),
           static_cast<int>(ty), static_cast<int>(tx1 - tx), static_cast<int>(ty1 - ty)};
    return true;
}

// Keyed copies compare this value with NativeColour(key), so the match is made on what is stored
// and not on expanded colours.
std::uint32_t AreaCopy::Raw(const ContextDescriptor& view, int x, int y) {
    if (view.Depth() <= 8) {
        return view.ops_->getRgb(Row(view, y), x);
    }
    return view.GetDirectPixel(x, y);
}

namespace {

using Log = AreaCopy::Log;

// A null target means a copy within the view itself, so source and target may be the same object.
ContextDescriptor& TargetOf(ContextDescriptor* self, ContextDescriptor* target) {
    return target != nullptr ? *target : *self;
}

// Rows in an order that is safe when source and target overlap in one view.
template <typename RowFn>
void ForEachRow(const ContextDescriptor& source, const ContextDescriptor& target,
                const ClippedArea& c, RowFn&& fn) {
    // Moving rows down inside one buffer has to start at the bottom. With sy = 0, dy = 1 and h = 3
    // the order is rows 2, 1, 0; going forwards would overwrite row 1 before it was read.
    // Comparing Data() also catches two view objects on the same buffer. When dy equals sy the row
    // order does not matter, and overlap within a row is left to the row function.
    const bool backwards = source.Data() == target.Data() && c.dy > c.sy;
    for (int n = 0; n < c.h; ++n) {
        const int i = backwards ? c.h - 1 - n : n;
        fn(c.sy + i, c.dy + i);
    }
}

// The callback gets the source position first and then the target position, both already clipped.
template <typename PixelFn>
void ForEachPixel(const ClippedArea& c, PixelFn&& fn) {
    for (int i = 0; i < c.h; ++i) {
        for (int j = 0; j < c.w; ++j) {
            fn(c.sx + j, c.sy + i, c.dx + j, c.dy + i);
        }
    }
}

// Alpha is added like the colour channels. Each sum is formed on its own and capped before it is
// shifted back, so 200 + 100 gives 255 and nothing carries into the next channel.
std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

// Tint tables for 15/16-bit pixels: channel value -> modulated channel in the same width,
// equal to NativeColour(Modulate(ARGB of the pixel, colour)).
struct TintTables {
    // Red and green entries are stored already shifted to their place in the pixel, so one OR of
    // three lookups builds the result.
    std::array<std::uint16_t, 32> red;
    std::array<std::uint16_t, 64> green;
    std::array<std::uint16_t, 32> blue;
    int greenBits;
};

// Worked example for 565 with a tint red of 128: channel 16 expands to 16 * 255 / 31 = 131, is
// modulated to 131 * 128 / 255 = 65, reduced to 65 >> 3 = 8 and stored as 8 << 11.
TintTables MakeTintTables(std::uint32_t colour, int greenBits) {
    TintTables t{};
    t.greenBits = greenBits;
    const int redShift = 5 + greenBits;
    const std::uint32_t greenMax = (1u << greenBits) - 1;
    for (std::uint32_t c = 0; c < 32; ++c) {
        // This expansion and the truncation below must stay in step with From555, From565, To555
        // and To565, or tinted 16-bit copies would differ from the per-pixel path.
        const std::uint32_t e = c * 255 / 31;
        t.red[c] = static_cast<std::uint16_t>(((e * Colour::Red(colour) / 255) >> 3) << redShift);
        t.blue[c] = static_cast<std::uint16_t>((e * Colour::Blue(colour) / 255) >> 3);
    }
    // With 5 green bits only the first 32 entries are filled. The others stay zero and are not
    // reached, because the lookup masks with the same maximum.
    for (std::uint32_t c = 0; c <= greenMax; ++c) {
        const std::uint32_t e = c * 255 / greenMax;
        t.green[c] =
            static_cast<std::uint16_t>(((e * Colour::Green(colour) / 255) >> (8 - greenBits)) << 5);
    }
    return t;
}

// Tinted 15/16-bit rows; `keyed` skips source pixels equal to key.
void TintRows16(ContextDescriptor& source, ContextDescriptor& target, const ClippedArea& c,
                std::uint32_t colour, bool keyed, std::uint32_t key) {
    // The tables are built once for each call, after which a pixel costs three lookups instead of
    // multiplications and divisions. Both views must share one 16-bit layout, which the callers
    // ensure through MatchFormat and IsWordFormat.
    const TintTables t = MakeTintTables(colour, source.Depth() == 16 ? 6 : 5);
    const int redShift = 5 + t.greenBits;
    const std::uint32_t greenMask = (1u << t.greenBits) - 1;
    // The key is compared with the whole stored word, so on 555 pixels the unused top bit takes
    // part in the match as well.
    const auto k = static_cast<std::uint16_t>(key);
    for (int i = 0; i < c.h; ++i) {
        const std::uint8_t* s = AreaCopy::Row(source, c.sy + i) + 2 * c.sx;
        std::uint8_t* d = AreaCopy::Row(target, c.dy + i) + 2 * c.dx;
        for (int j = 0; j < c.w; ++j) {
            std::uint16_t v;
            // Going through memcpy avoids alignment and aliasing trouble when reading 16-bit
            // values from a byte buffer.
            std::memcpy(&v, s + 2 * j, 2);
            if (keyed && v == k) {
                continue;
            }
            const auto out = static_cast<std::uint16_t>(
                t.red[(v >> redShift) & 31] | t.green[(v >> 5) & greenMask] | t.blue[v & 31]);
            std::memcpy(d + 2 * j, &out, 2);
        }
    }
}

// Keyed copies of 16- and 32-bit areas whose source and target memory do not overlap, all
// rows in one loop (sprites are small, so the per-row call would cost as much as the row).
// False when the area needs the general path.
bool KeyedAreaVector(const ContextDescriptor& source, ContextDescriptor& target,
                     const ClippedArea& c, std::uint32_t key) {
    // The depths whose row operation compares whole 16- or 32-bit words with the key.
    const unsigned depth = source.Depth();
    if (depth != 15 && depth != 16 && depth != 32) {
        return false;
    }
    const int bpp = depth == 32 ? 4 : 2;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(c.w) * bpp;
    const std::uint8_t* s = AreaCopy::Row(source, c.sy) + static_cast<std::ptrdiff_t>(c.sx) * bpp;
    std::uint8_t* d = AreaCopy::Row(target, c.dy) + static_cast<std::ptrdiff_t>(c.dx) * bpp;
    // The end lies after the last pixel of the last row, without that row's padding: 10 pixels of
    // 2 bytes, 3 rows and a pitch of 64 span 2 * 64 + 20 = 148 bytes.
    const std::uint8_t* sEnd =
        s + (c.h - 1) * static_cast<std::ptrdiff_t>(source.Pitch()) + rowBytes;
    const std::uint8_t* dEnd =
        d + (c.h - 1) * static_cast<std::ptrdiff_t>(target.Pitch()) + rowBytes;
    const auto sBegin = reinterpret_cast<std::uintptr_t>(s);
    const auto dBegin = reinterpret_cast<std::uintptr_t>(d);
    // The test looks at the whole span from first to last byte. Two areas side by side in the same
    // rows of one buffer therefore count as overlapping although they share no pixel; they merely
    // take the general path.
    if (!(reinterpret_cast<std::uintptr_t>(sEnd) <= dBegin ||
          reinterpret_cast<std::uintptr_t>(dEnd) <= sBegin)) {
        return false;
    }
    if (bpp == 2) {
        Detail::Vectors().keyedArea16(d, target.Pitch(), s, source.Pitch(), c.w, c.h,
                                      static_cast<std::uint16_t>(key));
    } else {
        Detail::Vectors().keyedArea32(d, target.Pitch(), s, source.Pitch(), c.w, c.h, key);
    }
    return true;
}

// These are the two layouts that the tint tables can express; other formats go pixel by pixel
// through ARGB.
bool IsWordFormat(ImageFormat f) {
    return f == ImageFormat::R5G6B5 || f == ImageFormat::X1R5G5B5;
}

}  // namespace

// The format is matched before clipping, so the source can be converted even when the clip then
// leaves nothing to draw.
void ContextDescriptor::CopyArea(int x, int y, int w, int h, int dx, int dy,
                                 ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Plain)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // Whole rows of two gapless buffers are one block.
    if (&t != this && c.sx == 0 && c.dx == 0 && c.w == Width() && c.w == t.Width() &&
        BytesPerPixel() > 0 && Pitch() == LineSize() && t.Pitch() == t.LineSize()) {
        // One call copies w * h pixels as a single run, 64000 for a full 320 x 200 area. This
        // needs whole-byte pixels and rows without padding in both buffers. A copy within the same
        // view is excluded because it needs the row order of ForEachRow.
        ops_->copyRow(AreaCopy::Row(t, c.dy), 0, AreaCopy::Row(*this, c.sy), 0, c.w * c.h);
        return;
    }
    const auto copyRow = ops_->copyRow;
    ForEachRow(*this, t, c, [&](int sy, int ty) {
        copyRow(AreaCopy::Row(t, ty), c.dx, AreaCopy::Row(*this, sy), c.sx, c.w);
    });
}

// Formats with equal bytes per pixel and equal depth are not converted. That keeps the source's
// alpha alive for the blend below, where a conversion could have dropped it.
void ContextDescriptor::CopyAreaBlended(int x, int y, int w, int h, int dx, int dy,
                                        ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (::Tamb::Graphic::BytesPerPixel(Format()) != ::Tamb::Graphic::BytesPerPixel(t.Format()) ||
        Depth() != t.Depth()) {
        if (!AreaCopy::MatchFormat(*this, t, Log::Blended)) {
            return;
        }
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // Blending happens only if the source has alpha and the formats still differ, which cannot be
    // the case after a conversion. Between equal formats the pixels are copied as they are, alpha
    // included.
    if (Format() != t.Format() && HasAlpha(Format())) {
        ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
            // The top byte becomes the blend strength and the rest the colour: 0x80FF0000 blends
            // red with strength 128.
            const std::uint32_t argb = GetArgb(sx, sy);
            t.BlendPixel(tx, ty, argb & 0xFFFFFF, static_cast<int>(argb >> 24));
        });
        return;
    }
    const auto copyRow = ops_->copyRow;
    ForEachRow(*this, t, c, [&](int sy, int ty) {
        copyRow(AreaCopy::Row(t, ty), c.dx, AreaCopy::Row(*this, sy), c.sx, c.w);
    });
}

// Nothing is drawn for a format that has no keyed row operation.
void ContextDescriptor::CopyAreaKeyed(int x, int y, int w, int h, int dx, int dy, std::uint32_t key,
                                      ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (ops_ == nullptr || ops_->copyRowKeyed == nullptr ||
        !AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // The key is translated only after MatchFormat, because it has to be compared with pixels in
    // the converted format.
    const std::uint32_t native = NativeColour(key);
    // The fast path declines other depths and overlapping memory; the loop below then handles them
    // with the overlap-aware row order.
    if (KeyedAreaVector(*this, t, c, native)) {
        return;
    }
    const auto copyRow = ops_->copyRowKeyed;
    ForEachRow(*this, t, c, [&](int sy, int ty) {
        copyRow(AreaCopy::Row(t, ty), c.dx, AreaCopy::Row(*this, sy), c.sx, c.w, native);
    });
}

namespace {

// The additive copies: target ARGB + (modulated) source ARGB per channel, saturated.
void AddRows(ContextDescriptor& source, ContextDescriptor* target, int x, int y, int w, int h,
             int dx, int dy, bool keyed, std::uint32_t key, std::uint32_t colour) {
    ContextDescriptor& t = target != nullptr ? *target : source;
    // Once the formats match, source and target stored values have the same layout and the source
    // can be compared with its own native key.
    if (!AreaCopy::MatchFormat(source, t, Log::Blended)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(source, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // This is computed for unkeyed calls too, where it is not used.
    const std::uint32_t native = source.NativeColour(key);
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        // The key is tested on the stored value before tinting, so the tint colour does not affect
        // which pixels are skipped.
        if (keyed && AreaCopy::Raw(source, sx, sy) == native) {
            return;
        }
        // The tint scales alpha as well as the colour channels; 0xFFFFFFFF leaves the source pixel
        // unchanged.
        const std::uint32_t s = Colour::Modulate(source.GetArgb(sx, sy), colour);
        t.PutPixel(tx, ty, AddSaturated(t.GetArgb(tx, ty), s));
    });
}

}  // namespace

void ContextDescriptor::CopyAreaAdd(int x, int y, int w, int h, int dx, int dy,
                                    ContextDescriptor* target) {
    // The key of 0 is only a filler here, as keyed is false, and the all-ones colour means no
    // tint.
    AddRows(*this, target, x, y, w, h, dx, dy, false, 0, 0xFFFFFFFFu);
}

void ContextDescriptor::CopyAreaAddKeyed(int x, int y, int w, int h, int dx, int dy,
                                         std::uint32_t key, ContextDescriptor* target) {
    AddRows(*this, target, x, y, w, h, dx, dy, true, key, 0xFFFFFFFFu);
}

// The target comes before the colour here, whereas CopyAreaKeyedModulated takes the colour before
// the target.
void ContextDescriptor::CopyAreaAddKeyedModulated(int x, int y, int w, int h, int dx, int dy,
                                                  std::uint32_t key, ContextDescriptor* target,
                                                  std::uint32_t colour) {
    AddRows(*this, target, x, y, w, h, dx, dy, true, key, colour);
}

void ContextDescriptor::CopyAreaModulated(int x, int y, int w, int h, int dx, int dy,
                                          std::uint32_t colour, ContextDescriptor* target) {
    // An all-ones tint changes nothing, so the plain copy with its row and block moves does the
    // job.
    if (colour == 0xFFFFFFFFu) {
        CopyArea(x, y, w, h, dx, dy, target);
        return;
    }
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // Format() is read after MatchFormat, so it describes the target as well, as TintRows16
    // requires.
    if (IsWordFormat(Format())) {
        TintRows16(*this, t, c, colour, false, 0);
        return;
    }
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        t.PutPixel(tx, ty, Colour::Modulate(GetArgb(sx, sy), colour));
    });
}

void ContextDescriptor::CopyAreaKeyedModulated(int x, int y, int w, int h, int dx, int dy,
                                               std::uint32_t key, std::uint32_t colour,
                                               ContextDescriptor* target) {
    // As in the unkeyed version, an identity tint goes to the cheaper copy, which then does its
    // own matching and clipping.
    if (colour == 0xFFFFFFFFu) {
        CopyAreaKeyed(x, y, w, h, dx, dy, key, target);
        return;
    }
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // It must follow MatchFormat, since both paths below compare it with converted source pixels.
    const std::uint32_t native = NativeColour(key);
    if (IsWordFormat(Format())) {
        TintRows16(*this, t, c, colour, true, native);
        return;
    }
    // Skipped pixels leave the target untouched, and the tint is applied only to those that pass
    // the key.
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        if (AreaCopy::Raw(*this, sx, sy) != native) {
            t.PutPixel(tx, ty, Colour::Modulate(GetArgb(sx, sy), colour));
        }
    });
}

// Alpha runs from 0 to 255. Values of 0 or less draw nothing and leave the source unconverted;
// from 255 up the result is a plain copy.
void ContextDescriptor::CopyAreaAlpha(int x, int y, int w, int h, int dx, int dy, int alpha,
                                      ContextDescriptor* target) {
    if (alpha <= 0) {
        return;
    }
    if (alpha >= 255) {
        CopyArea(x, y, w, h, dx, dy, target);
        return;
    }
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // The area operation receives pointers to the first pixel of each side. MinimalOffset is asked
    // of this view for both, which works because the formats are equal by now.
    if (ops_->blendArea != nullptr) {
        ops_->blendArea({AreaCopy::Row(t, c.dy) + MinimalOffset(c.dx), t.Pitch(),
                         AreaCopy::Row(*this, c.sy) + MinimalOffset(c.sx), Pitch(), c.w, c.h},
                        alpha);
        return;
    }
    // Indexed depths: through the colours, put back as the nearest palette entry.
    const auto a = static_cast<std::uint32_t>(alpha);
    // For a channel with source 200, target 100 and alpha 64 the result is (200 * 64 + 100 * 191)
    // / 255 = 125.
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        const std::uint32_t s = GetPixel(sx, sy);
        const std::uint32_t d = t.GetPixel(tx, ty);
        std::uint32_t out = s;
        // Equal colours mix to themselves, so the arithmetic is skipped without changing the
        // result.
        if (s != d) {
            out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                out |= ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255)
                       << shift;
            }
        }
        t.PutPixel(tx, ty, out);
    });
}

void ContextDescriptor::CopyAreaAlphaKeyed(int x, int y, int w, int h, int dx, int dy, int alpha,
                                           std::uint32_t key, ContextDescriptor* target) {
    if (alpha <= 0) {
        return;
    }
    // Full strength is not diverted to CopyAreaKeyed as the unkeyed version does with CopyArea;
    // the keyed blend runs with 255.
    alpha = std::min(alpha, 255);
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    // There is no per-pixel fallback, so a format without this operation draws nothing.
    if (ops_ == nullptr || ops_->blendAreaKeyed == nullptr ||
        !AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // NativeColour runs on the already converted source, giving the key in the layout that the
    // operation reads.
    ops_->blendAreaKeyed({AreaCopy::Row(t, c.dy) + MinimalOffset(c.dx), t.Pitch(),
                          AreaCopy::Row(*this, c.sy) + MinimalOffset(c.sx), Pitch(), c.w, c.h},
                         alpha, NativeColour(key));
}

void ContextDescriptor::CopyAreaMasked(int x, int y, int w, int h, int dx, int dy, int alpha,
                                       const ContextDescriptor* mask, ContextDescriptor* target) {
    // The mask has one byte per pixel and the same size as the source, so a source position can
    // index it directly. An unusable mask ends the call before the source is converted.
    if (alpha <= 0 || mask == nullptr || mask->Depth() != 8 || mask->Data() == nullptr ||
        mask->Width() != Width() || mask->Height() != Height()) {
        return;
    }
    alpha = std::min(alpha, 255);
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (ops_ == nullptr || ops_->blendAreaMasked == nullptr ||
        !AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // The mask starts at the clipped source position, not the target position, so it stays aligned
    // with the source when the left or top is cut off. Its column offset is c.sx itself, as its
    // pixels are single bytes.
    ops_->blendAreaMasked({AreaCopy::Row(t, c.dy) + MinimalOffset(c.dx), t.Pitch(),
                           AreaCopy::Row(*this, c.sy) + MinimalOffset(c.sx), Pitch(), c.w, c.h},
                          AreaCopy::Row(*mask, c.sy) + c.sx, mask->Pitch(), alpha);
}

void ContextDescriptor::CopyAreaMaskedModulated(int x, int y, int w, int h, int dx, int dy,
                                                int alpha, std::uint32_t colour,
                                                const ContextDescriptor* mask,
                                                ContextDescriptor* target) {
    // The untinted case goes to the area operation, which repeats the checks on alpha and mask.
    if (colour == 0xFFFFFFFFu) {
        CopyAreaMasked(x, y, w, h, dx, dy, alpha, mask, target);
        return;
    }
    if (alpha <= 0 || mask == nullptr || mask->Depth() != 8 || mask->Data() == nullptr ||
        mask->Width() != Width() || mask->Height() != Height()) {
        return;
    }
    alpha = std::min(alpha, 255);
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        const std::uint32_t m = AreaCopy::Row(*mask, sy)[sx];
        // A zero mask byte would give zero strength, so the pixel is left before its colour is
        // fetched and tinted.
        if (m == 0) {
            return;
        }
        const std::uint32_t s = Colour::Modulate(GetArgb(sx, sy), colour);
        // Three strengths are multiplied, each scaled back by 255 with truncation: alpha 200 and
        // mask 128 give 100, and a tinted alpha of 128 reduces that to 50.
        const std::uint32_t a =
            static_cast<std::uint32_t>(alpha) * m / 255 * Colour::Alpha(s) / 255;
        t.BlendPixel(tx, ty, s & 0xFFFFFF, static_cast<int>(a));
    });
}

// The mirror axis is the middle of the whole view, not of the requested rectangle. In a view 100
// wide, x = 10 and w = 3 read columns 89, 88 and 87. The source clip applies to the unmirrored x.
void ContextDescriptor::CopyAreaMirrored(int x, int y, int w, int h, int dx, int dy,
                                         ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // Mirroring inside one view would read pixels it has already written.
    if (t.Data() == Data()) {
        // The copy must own separate pixels, or this test would succeed again and the recursion
        // would not end. The target is passed explicitly because null would make the copy draw
        // into itself.
        ContextDescriptor copy(*this);
        copy.CopyAreaMirrored(x, y, w, h, dx, dy, &t);
        return;
    }
    const auto copyRow = ops_->copyRow;
    for (int i = 0; i < c.h; ++i) {
        std::uint8_t* d = AreaCopy::Row(t, c.dy + i);
        const std::uint8_t* s = AreaCopy::Row(*this, c.sy + i);
        // Source columns run backwards while target columns run forwards, so the row function is
        // called for one pixel at a time.
        for (int j = 0; j < c.w; ++j) {
            copyRow(d, c.dx + j, s, Width() - 1 - (c.sx + j), 1);
        }
    }
}

// Rows are counted from the bottom of the whole view: in a view 50 high, y = 0 and h = 2 read rows
// 49 and 48. Columns keep their order, so each row is still copied in one call.
void ContextDescriptor::CopyAreaFlipped(int x, int y, int w, int h, int dx, int dy,
                                        ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    if (!AreaCopy::MatchFormat(*this, t, Log::Silent)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    // Within one buffer an early row could overwrite one that is read later, so the rows come from
    // a copy, as in CopyAreaMirrored.
    if (t.Data() == Data()) {
        ContextDescriptor copy(*this);
        copy.CopyAreaFlipped(x, y, w, h, dx, dy, &t);
        return;
    }
    const auto copyRow = ops_->copyRow;
    for (int i = 0; i < c.h; ++i) {
        copyRow(AreaCopy::Row(t, c.dy + i), c.dx, AreaCopy::Row(*this, Height() - 1 - (c.sy + i)),
                c.sx, c.w);
    }
}

// This view acts as the mask: its bytes say how strongly rgb covers the target, from 0 for none to
// 255 for full. No format matching takes place, as converting the view would destroy those values.
void ContextDescriptor::FillMasked(int x, int y, int w, int h, int dx, int dy, std::uint32_t rgb,
                                   ContextDescriptor* target) {
    ContextDescriptor& t = TargetOf(this, target);
    const unsigned td = t.Depth();
    if (Depth() != 8 || (td != 15 && td != 16 && td != 24 && td != 32)) {
        return;
    }
    ClippedArea c;
    if (!AreaCopy::Clip(*this, t, x, y, w, h, dx, dy, c)) {
        return;
    }
    ForEachPixel(c, [&](int sx, int sy, int tx, int ty) {
        const std::uint32_t m = AreaCopy::Row(*this, sy)[sx];
        if (m == 0) {
            return;
        }
        const std::uint32_t old = t.GetPixel(tx, ty);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            // With mask 128, a fill channel of 255 and an old value of 0, the result is 128.
            out |= ((m * ((rgb >> shift) & 0xFF) + (255 - m) * ((old >> shift) & 0xFF)) / 255)
                   << shift;
        }
        // The mix covers only the lower 24 bits, and the target's own top byte is put back
        // unchanged.
        t.PutPixel(tx, ty, out | (old & 0xFF000000u));
    });
}

// The rectangle is cut to this view's own clip and passed on as one block. Formats without a fill
// operation are skipped, and an alpha above 255 counts as 255.
void ContextDescriptor::AlphaFill(int x, int y, int w, int h, std::uint32_t rgb, int alpha) {
    if (!Writable() || ops_->alphaFill == nullptr || alpha <= 0 || w <= 0 || h <= 0) {
        return;
    }
    alpha = std::min(alpha, 255);
    const std::int64_t x0 = std::max<std::int64_t>(x, clipLeft_);
    const std::int64_t y0 = std::max<std::int64_t>(y, clipTop_);
    // The ends are inclusive like the clip edges, hence the - 1 here and the + 1 in the sizes
    // below. With x = -10, w = 30 and a clip starting at 0, columns 0 to 19 remain, 20 wide. The
    // sum is made in 64 bits so that x + w cannot overflow.
    const std::int64_t x1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(x) + w - 1, clipRight_);
    const std::int64_t y1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(y) + h - 1, clipBottom_);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    // The colour is handed over in the view's native layout, together with a pointer to the first
    // pixel inside the clip.
    ops_->alphaFill(
        AreaCopy::Row(*this, static_cast<int>(y0)) + MinimalOffset(static_cast<int>(x0)), Pitch(),
        static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1), NativeColour(rgb), alpha);
}

}  // namespace Tamb::Graphic
