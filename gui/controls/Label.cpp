#include "gui/controls/Label.h"

#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

CLabel::CLabel(std::int32_t id) : CControl(id) {
    flags_ |= Flags::kNoFocusOnClick | Flags::kMouseTransparent;
}

void CLabel::Paint(Vantor::X2dRenderer& renderer) {
    DrawCaption(renderer, GetCaption(), GetClientRect(), textAlignment_, TextColour());
}

}  // namespace Tamb::Gui
