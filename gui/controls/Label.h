// Label: a caption and nothing else; it never takes the focus and lets the mouse through to
// what lies beneath (whatever its "Flags" say). Drawn with the component's text alignment, in
// the look's text colour, or with style kDim the dimmed one, kHighlight the focus colour.
#pragma once

#include "gui/controls/ControlLook.h"

namespace Tamb::Gui {

class CLabel : public CControl {
public:
    static constexpr const char* kClassName = "Label";
    static constexpr std::uint32_t kDim = 1;
    static constexpr std::uint32_t kHighlight = 2;

    explicit CLabel(std::int32_t id = 0);
    void Paint(Vantor::X2dRenderer& renderer) override;
    void LoadFromXML(const Strings::XMLElement& element) override;
};

}  // namespace Tamb::Gui
