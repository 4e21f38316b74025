/*
 * Works out where an anchored child belongs after its parent's client area changes, and reads
 * where it is now. The rules run in the order scale, edge, move, each acting on what the earlier
 * ones left.
 */
#include "foundation/win/ResizeWnd.h"

namespace Tamb {

Platform::RECT AnchorRect(const AnchoredChild& child, const Platform::RECT& present, int width,
                          int height, const Platform::RECT& current,
                          const Platform::RECT& initial) {
    Platform::RECT rect = present;
    const Platform::RECT& start = child.initial;
    const int originalRight = initial.right;
    const int originalBottom = initial.bottom;
    // A window created with no client area has nothing to scale from.
    if ((child.flags & kAnchorScaleX) != 0 && originalRight > 0) {
        // Multiplying before dividing keeps the precision: from 200 to 300 wide, a child at 50
        // with width 20 goes to 75 and ends at 105. Starting from the recorded rectangle keeps
        // rounding errors from adding up over many resizes.
        rect.left = width * start.left / originalRight;
        rect.right = width * start.Width() / originalRight + rect.left;
    }
    if ((child.flags & kAnchorScaleY) != 0 && originalBottom > 0) {
        rect.top = height * start.top / originalBottom;
        rect.bottom = height * start.Height() / originalBottom + rect.top;
    }
    if ((child.flags & kAnchorRight) != 0) {
        // Only the right edge is set, so the child stretches: a right edge at 190 of 200 becomes
        // 290 of 300.
        rect.right = width + start.right - originalRight;
    }
    if ((child.flags & kAnchorBottom) != 0) {
        rect.bottom = height + start.bottom - originalBottom;
    }
    if ((child.flags & kAnchorMoveX) != 0) {
        // This is relative to the present position, so each size change must be applied exactly
        // once.
        const int dx = width - current.Width();
        rect.left += dx;
        rect.right += dx;
    }
    if ((child.flags & kAnchorMoveY) != 0) {
        const int dy = height - current.Height();
        rect.top += dy;
        rect.bottom += dy;
    }
    return rect;
}

Platform::RECT ChildRectInParent(Platform::HWND child) {
    Platform::RECT rect;
    Platform::GetWindowRect(child, &rect);
    Platform::POINT topLeft{rect.left, rect.top};
    Platform::POINT bottomRight{rect.right, rect.bottom};
    const Platform::HWND parent = Platform::GetParent(child);
    Platform::ScreenToClient(parent, &topLeft);
    Platform::ScreenToClient(parent, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace Tamb
