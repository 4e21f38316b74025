/*
 * Paints a face with two nested frames as a backdrop for other controls. The flag against taking
 * the focus on a click is set at construction and again after loading, so the document cannot
 * leave it off.
 */
#include "gui/controls/Panel.h"

#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

CPanel::CPanel(std::int32_t id) : CControl(id) {
    flags_ |= Flags::kNoFocusOnClick;
}

void CPanel::LoadFromXML(const Strings::XMLElement& element) {
    CControl::LoadFromXML(element);
    ModifyFlags(Flags::kNoFocusOnClick, 0);
}

void CPanel::Paint(Vantor::X2dRenderer& renderer) {
    const Rect client = GetClientRect();
    DrawFace(renderer, client, look_.panelFace, look_.panel, look_.frame);
    // A second, inner outline: the arcade double frame.
    if (client.Width() > 8 && client.Height() > 8) {
        // The inner frame lies 3 pixels in from each side: a 100 by 50 client gets one of 94 by
        // 44. The - 1 below puts the bottom and right lines on its last row and column.
        const int w = client.Width() - 6;
        const int h = client.Height() - 6;
        renderer.FillRect(client.left + 3, client.top + 3, w, 1, look_.frame);
        renderer.FillRect(client.left + 3, client.top + 3 + h - 1, w, 1, look_.frame);
        renderer.FillRect(client.left + 3, client.top + 3, 1, h, look_.frame);
        renderer.FillRect(client.left + 3 + w - 1, client.top + 3, 1, h, look_.frame);
    }
}

}  // namespace Tamb::Gui
