// The fonts a renderer hands out (console font, font assets). The renderer keeps every font it
// made and only draws fonts it knows, so a stale pointer from before a renderer switch is
// ignored instead of followed.
#pragma once

#include <cstdint>

#include "plugins/contracts/IFont.h"

namespace Vantor {
class X2dRenderer;
}

namespace Vantor::Plugin {

class RenderFont : public Tamb::Interface::IFont {
public:
    // Draws one line with its top-left at (x, y); colour 0xFFFFFFFF draws the letters as they
    // are, any other colour tints them.
    virtual void Draw(X2dRenderer& renderer, int x, int y, const char* text,
                      std::uint32_t colour) = 0;
};

}  // namespace Vantor::Plugin
