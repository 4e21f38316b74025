// The font interface the GUI measures text with. The bitmap font implements it, and the fonts a
// renderer plug-in makes (console font, font assets) are objects of this interface owned by the
// renderer. The operations keep their order (destructor last) because fonts cross the plug-in
// boundary.
#pragma once

#include <string>

namespace Tamb::Interface {

class IFont {
public:
    // Width of the text in pixels.
    virtual int TextWidth(const std::string& /*text*/) { return 0; }
    // Height of a line of the text in pixels.
    virtual int TextHeight(const std::string& /*text*/) { return 0; }
    // Pixels between two letters.
    virtual int LetterSpacing() { return 0; }
    virtual ~IFont() = default;
};

}  // namespace Tamb::Interface
