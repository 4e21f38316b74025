// CGUIComponent: captions placed in a rectangle with alignment and shadow, and the dotted focus
// rectangle.
#include <string>
#include <vector>

#include "gui/display/GUIComponent.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

// Places text in a rectangle and draws the dotted focus rectangle. DrawText turns a start point
// into a rectangle ending at the client area's right and bottom, and DrawTextInRect does the work:
// it picks the lines, finds the top of the block from the vertical alignment, then positions each
// line horizontally. The comparison here decides whether the component's stored lines can be used
// or the text has to be broken for another rectangle.
bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void CGUIComponent::DrawText(Vantor::X2dRenderer& renderer, int x, int y, const std::string& text,
                             std::uint32_t alignment, std::uint32_t colour) {
    const Rect client = GetClientRect();
    DrawTextInRect(renderer, text, Rect{x, y, client.right, client.bottom}, alignment, colour);
}

void CGUIComponent::DrawTextInRect(Vantor::X2dRenderer& renderer, const std::string& text,
                                   const Rect& rect, std::uint32_t alignment,
                                   std::uint32_t colour) {
    if (font_ == nullptr) {
        return;
    }
    std::vector<std::string> broken;
    const std::vector<std::string>* lines = &broken;
    if ((alignment & Align::kMultiLine) != 0) {
        // The component's own lines fit its client area, in either frame of reference.
        if (SameRect(rect, GetClientRect()) || SameRect(rect, clientRect_)) {
            // The text argument is not read on this path; the stored lines are drawn in its place.
            lines = &lines_;
        } else {
            // A copy, so that the alignment below still works with the caller's rectangle.
            Rect area = rect;
            BreakLines(text, area, broken, false);
        }
    } else {
        broken.push_back(text);
    }
    // The height measured for an empty string is the step for all lines, whatever they contain.
    const int lineHeight = font_->TextHeight(std::string());
    const int count = static_cast<int>(lines->size());
    int y = rect.top;
    const std::uint32_t vertical = alignment & Align::kVerticalMask;
    if (vertical == Align::kMiddle) {
        // Three lines of 20 in a height of 100 start 20 below the top. In a height of 40 the
        // offset is -10, so a block that is too tall sticks out equally above and below.
        y += (rect.Height() - count * lineHeight) / 2;
    } else if (vertical == Align::kBottom) {
        y = rect.bottom - count * lineHeight;
    }
    const std::uint32_t horizontal = alignment & Align::kHorizontalMask;
    const int shadow = shadowOffset_.x;
    for (const std::string& line : *lines) {
        int x = rect.left;
        if (horizontal == Align::kCentre) {
            x += (rect.Width() - font_->TextWidth(line)) / 2;
        } else if (horizontal == Align::kRight) {
            x = rect.right - font_->TextWidth(line);
        }
        // The shadow goes first so that the text covers it where they overlap.
        if ((alignment & Align::kShadow) != 0) {
            renderer.DrawText(font_, x + shadow, y + shadow, line.c_str(), 0xFF000000u);
        }
        renderer.DrawText(font_, x, y, line.c_str(), colour);
        y += lineHeight;
    }
}

void CGUIComponent::DrawFocusRect(Vantor::X2dRenderer& renderer, const Rect& rect) {
    if ((flags_ & Flags::kNoFocusRect) != 0) {
        return;
    }
    constexpr std::uint32_t kGrey = 0xFF808080u;
    for (int x = rect.left; x < rect.right - 1; x += 2) {
        renderer.DrawPixel(x, rect.top, kGrey);
        renderer.DrawPixel(x, rect.bottom - 1, kGrey);
    }
    // Starts two below the top because the loop above has already set the top row. Right and
    // bottom are exclusive: a rectangle from 0 to 10 gets dots at 0, 2, 4, 6 and 8 in rows 0 and
    // 9, then at 2, 4, 6 and 8 in columns 0 and 9.
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        renderer.DrawPixel(rect.left, y, kGrey);
        renderer.DrawPixel(rect.right - 1, y, kGrey);
    }
}

}  // namespace Tamb::Gui
