// Run-list copies of the drawing views. The run list describes the whole source view; it is
// read with its size, so a short or broken list ends the copy instead of reading past it.
#include <algorithm>

#include "core/DebugOutput.h"
#include "graphics/views/AreaCopy.h"
#include "graphics/views/ColourMath.h"
#include "graphics/views/ContextDescriptor.h"

namespace Tamb::Graphic {

namespace {

// The values match the top two bits of a run byte, so WalkRuns can test kind <= kPartial to draw 0
// and 1 and pass over 2 and 3.
enum RunKind { kOpaque = 0, kPartial = 1 };

// Walks the visible part of every visible row: fn(kind, sourceX, sourceY, targetX, targetY,
// count) per visible piece of a non-transparent run.
template <typename RunFn>
void WalkRuns(const ContextDescriptor& source, const ClippedArea& c, const std::uint8_t* runs,
              std::size_t size, RunFn&& fn) {
    std::size_t pos = 0;
    const auto rowCount = [&](std::size_t at) {
        return static_cast<std::size_t>(runs[at] | (runs[at + 1] << 8));
    };
    // The list has no row index, so rows above the clipped area are passed by jumping from count
    // to count. A count that leads beyond size is caught by the next length test.
    for (int row = 0; row < c.sy; ++row) {
        if (pos + 2 > size) {
            return;
        }
        pos += 2 + rowCount(pos);
    }
    const std::int64_t visibleEnd = static_cast<std::int64_t>(c.sx) + c.w;
    for (int i = 0; i < c.h; ++i) {
        if (pos + 2 > size) {
            return;
        }
        // A row count larger than what is left is cut to size, so the loop below cannot read past
        // the list.
        const std::size_t rowEnd = std::min(pos + 2 + rowCount(pos), size);
        pos += 2;
        std::int64_t col = 0;
        for (; pos < rowEnd && col < source.Width(); ++pos) {
            const std::uint8_t b = runs[pos];
            std::int64_t len = b & 0x3F;
            if (len == 0) {
                len = source.Width();
            }
            const int kind = b >> 6;
            // Clips the run to the visible columns. With c.sx 10 and c.w 20, byte 0x4A at column 5
            // is kind 1, length 10: columns 5 to 14 shrink to 10 to 14, so fn gets 5 pixels
            // starting at c.dx.
            const std::int64_t from = std::max<std::int64_t>(col, c.sx);
            const std::int64_t to = std::min<std::int64_t>(col + len, visibleEnd);
            if (kind <= kPartial && from < to) {
                fn(kind, static_cast<int>(from), c.sy + i, static_cast<int>(c.dx + (from - c.sx)),
                   c.dy + i, static_cast<int>(to - from));
            }
            // Skipped runs move the column on too, otherwise later runs of the row would land too
            // far left.
            col += len;
        }
        // The loop may stop at the view's width with run bytes left over; jumping to rowEnd puts
        // pos on the next row's count.
        pos = rowEnd;
    }
}

// Returns the view to draw on, or nullptr when there is nothing to draw. The source may be
// converted in place here, and it stays converted even if Clip then rejects the area.
ContextDescriptor* Prepare(ContextDescriptor& source, ContextDescriptor* target,
                           const std::uint8_t* runs, int x, int y, int w, int h, int dx, int dy,
                           ClippedArea& c) {
    if (runs == nullptr) {
        return nullptr;
    }
    ContextDescriptor& t = target != nullptr ? *target : source;
    if (source.Format() != t.Format() && !source.ConvertSelfTo(t.Format())) {
        DebugPrint("ContextDescriptor::CopyAreaCompressed Conversion from %d to %d failed",
                   static_cast<int>(FormatNumber(source.Format())),
                   static_cast<int>(FormatNumber(t.Format())));
        return nullptr;
    }
    if (!AreaCopy::Clip(source, t, x, y, w, h, dx, dy, c)) {
        return nullptr;
    }
    return &t;
}

// Callers pass a non-null mask and source coordinates. Raw values above 255 are capped, and a
// position outside the mask reads as 0.
int MaskAlpha(const ContextDescriptor* mask, int x, int y) {
    return static_cast<int>(std::min<std::uint32_t>(mask->GetDirectPixel(x, y), 255));
}

}  // namespace

void ContextDescriptor::CopyAreaCompressed(int x, int y, int w, int h, int dx, int dy,
                                           const std::uint8_t* runs, std::size_t runsSize,
                                           const ContextDescriptor* mask,
                                           ContextDescriptor* target) {
    ClippedArea c;
    ContextDescriptor* t = Prepare(*this, target, runs, x, y, w, h, dx, dy, c);
    if (t == nullptr) {
        return;
    }
    // Fetched after Prepare because a conversion there replaces ops_. The formats now match, so
    // the source's functions suit the target's rows as well.
    const auto copyRow = ops_->copyRow;
    const auto blend = ops_->blendPixel;
    WalkRuns(*this, c, runs, runsSize, [&](int kind, int sx, int sy, int tx, int ty, int n) {
        std::uint8_t* d = AreaCopy::Row(*t, ty);
        const std::uint8_t* s = AreaCopy::Row(*this, sy);
        if (kind == kOpaque || mask == nullptr) {
            copyRow(d, tx, s, sx, n);
            return;
        }
        if (blend == nullptr) {
            return;
        }
        for (int j = 0; j < n; ++j) {
            blend(d, tx + j, AreaCopy::Raw(*this, sx + j, sy), MaskAlpha(mask, sx + j, sy));
        }
    });
}

void ContextDescriptor::CopyAreaCompressedModulated(int x, int y, int w, int h, int dx, int dy,
                                                    const std::uint8_t* runs, std::size_t runsSize,
                                                    const ContextDescriptor* mask,
                                                    std::uint32_t colour,
                                                    ContextDescriptor* target) {
    if (colour == 0xFFFFFFFFu) {
        CopyAreaCompressed(x, y, w, h, dx, dy, runs, runsSize, mask, target);
        return;
    }
    ClippedArea c;
    ContextDescriptor* t = Prepare(*this, target, runs, x, y, w, h, dx, dy, c);
    if (t == nullptr) {
        return;
    }
    // Both run kinds are treated alike: the mask, if given, supplies the alpha, otherwise pixels
    // are written at 255. BlendPixel applies t's own format and clip.
    WalkRuns(*this, c, runs, runsSize, [&](int, int sx, int sy, int tx, int ty, int n) {
        for (int j = 0; j < n; ++j) {
            const std::uint32_t s = Colour::Modulate(GetArgb(sx + j, sy), colour);
            t->BlendPixel(tx + j, ty, s & 0xFFFFFF,
                          mask != nullptr ? MaskAlpha(mask, sx + j, sy) : 255);
        }
    });
}

}  // namespace Tamb::Graphic
