/*
 * Draws a caption in a colour chosen by style and state. The passive flags are set at construction
 * and again after loading, since the document's attributes are read in between.
 */
#include "gui/controls/Label.h"

#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

constexpr std::uint32_t kPassive = Flags::kNoFocusOnClick | Flags::kMouseTransparent;

}  // namespace

CLabel::CLabel(std::int32_t id) : CControl(id) {
    flags_ |= kPassive;
}

void CLabel::LoadFromXML(const Strings::XMLElement& element) {
    CControl::LoadFromXML(element);
    ModifyFlags(kPassive, 0);
}

void CLabel::Paint(Vantor::X2dRenderer& renderer) {
    std::uint32_t colour = TextColour();
    // kDim wins when both style bits are set; kHighlight has no effect on a disabled label.
    if ((style_ & kDim) != 0) {
        colour = look_.textDim;
    } else if ((style_ & kHighlight) != 0 && IsEnabled()) {
        colour = look_.focus;
    }
    DrawCaption(renderer, GetCaption(), GetClientRect(), textAlignment_, colour);
}

}  // namespace Tamb::Gui
