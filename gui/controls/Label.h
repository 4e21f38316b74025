// Label: a caption and nothing else; it never takes the focus and lets the mouse through to
// what lies beneath. Drawn with the component's text alignment.
#pragma once

#include "gui/controls/ControlLook.h"

namespace Tamb::Gui {

class CLabel : public CControl {
public:
    static constexpr const char* kClassName = "Label";
    explicit CLabel(std::int32_t id = 0);
    void Paint(Vantor::X2dRenderer& renderer) override;
};

}  // namespace Tamb::Gui
