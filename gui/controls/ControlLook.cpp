/*
 * Shared ground for the controls: one default look that each control copies when built, the keys
 * that count as a press, and the box and caption drawing the Paint methods use. Since the look is
 * copied, a later change to DefaultLook() does not reach controls that already exist. DrawBox is
 * static and gets its colours from the caller, while OutlineColour and DrawCaption read the
 * control's own copy.
 */
#include "gui/controls/ControlLook.h"

#include "foundation/xml/XML.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

ControlLook& DefaultLook() {
    static ControlLook look;
    return look;
}

CControl::CControl(std::int32_t id) : CGUIComponent(id), look_(DefaultLook()) {
    // The controls draw their whole face themselves.
    edge_ = Edge::kNoBackground;
    textAlignment_ = Align::kCentred;
    RecalcClientRect();
}

void CControl::LoadFromXML(const Strings::XMLElement& element) {
    CGUIComponent::LoadFromXML(element);
    // Runs after the base has loaded, so it has the last word on the edge when the document names
    // none.
    if (!element.HasAttribute("Edge")) {
        ModifyEdge(Edge::kNoBackground, ~0u);
    }
}

bool CControl::IsPressKey(std::uint32_t key) {
    constexpr std::uint32_t kSpace = 0x39;
    constexpr std::uint32_t kEnter = 0x1C;
    constexpr std::uint32_t kPadEnter = 0x9C;
    constexpr std::uint32_t kFire = 0xD8;
    // Only the low 16 bits count, so 0x1001C matches as 0x1C.
    key &= 0xFFFF;
    return key == kSpace || key == kEnter || key == kPadEnter || key == kFire;
}

void CControl::DrawBox(Vantor::X2dRenderer& renderer, const Rect& rect, std::uint32_t fill,
                       std::uint32_t outline) {
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // The outline is a full rectangle and the fill covers all but its rim: a 10 by 6 box gets an 8
    // by 4 fill. At 2 pixels or less either way only the outline colour shows.
    renderer.FillRect(rect.left, rect.top, w, h, outline);
    if (w > 2 && h > 2) {
        renderer.FillRect(rect.left + 1, rect.top + 1, w - 2, h - 2, fill);
    }
}

std::uint32_t CControl::OutlineColour() const {
    // Tested before the focus, so a disabled control that still has the focus is drawn dim.
    if (!IsEnabled()) {
        return look_.textDim;
    }
    return IsFocused() ? look_.focus : look_.frame;
}

void CControl::DrawCaption(Vantor::X2dRenderer& renderer, const std::string& text, const Rect& rect,
                           std::uint32_t alignment, std::uint32_t colour) {
    if (text.empty()) {
        return;
    }
    const Rect shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    DrawTextInRect(renderer, text, shadow, alignment, look_.shadow);
    DrawTextInRect(renderer, text, rect, alignment, colour);
}

}  // namespace Tamb::Gui
