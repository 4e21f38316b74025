// A component's XML attributes: LoadFromXML reads a GUI document's component element (missing
// attributes read as 0), SaveToXML writes the same attributes back.
#include <string>

#include "foundation/text/StringUtils.h"
#include "foundation/xml/XMLElement.h"
#include "gui/Component.h"
#include "gui/Coordinates.h"

namespace Tamb::Gui {
namespace {

// Whatever ToInt yields is pinned to the 32-bit range, so an oversized coordinate or ID ends at
// the nearest limit and keeps its sign.
std::int32_t IntAttribute(const Strings::XMLElement& element, std::string_view name) {
    return Saturate(Strings::ToInt(element.Attribute(name)));
}

// Keeps the low 32 bits rather than saturating, because SaveToXML writes bit fields as signed
// numbers: 0x80000000 is saved as -2147483648, and this cast turns it back into 0x80000000.
std::uint32_t BitsAttribute(const Strings::XMLElement& element, std::string_view name) {
    return static_cast<std::uint32_t>(Strings::ToInt(element.Attribute(name)));
}

// Only these three words, in any ASCII case, count as a no. Other text, such as "0" or an empty
// value, does not.
bool IsNo(const std::string& value) {
    std::string upper;
    for (char c : value) {
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return upper == "FALSE" || upper == "NO" || upper == "N";
}

void SetNumber(Strings::XMLElement& element, std::string_view name, long long value) {
    element.SetAttribute(name, std::to_string(value));
}

}  // namespace

void CComponent::LoadFromXML(const Strings::XMLElement& element) {
    Move(IntAttribute(element, "X"), IntAttribute(element, "Y"));
    // The presence of W picks the pair for both dimensions: with W="80" and Height="20" but no H,
    // the height is read as 0.
    if (element.HasAttribute("W")) {
        Resize(IntAttribute(element, "W"), IntAttribute(element, "H"));
    } else {
        Resize(IntAttribute(element, "Width"), IntAttribute(element, "Height"));
    }
    SetCaption(element.Attribute("Caption"));
    id_ = IntAttribute(element, "ID");
    hottipId_ = IntAttribute(element, "HottipID");
    // The second argument names the bits to clear, so a full mask replaces the field instead of
    // adding to it. Bits set earlier, by a constructor for example, are lost unless the attribute
    // repeats them.
    ModifyEdge(BitsAttribute(element, "Edge"), 0xFFFFFFFFu);
    ModifyFlags(BitsAttribute(element, "Flags"), 0xFFFFFFFFu);
    ModifyStyle(BitsAttribute(element, "Style"), 0xFFFFFFFFu);
    SetTextAlignment(BitsAttribute(element, "TextAlignment"));
    BreakCaption();
    // These run after Flags, which would otherwise overwrite them. They can only switch off:
    // Enabled="yes" does not undo a disabled bit in Flags.
    if (IsNo(element.Attribute("Enabled"))) {
        Enable(false);
    }
    if (IsNo(element.Attribute("Visible"))) {
        SetVisible(false);
    }
    Resize(size_.x, size_.y);
}

void CComponent::SaveToXML(Strings::XMLElement& element) const {
    SetNumber(element, "ID", id_);
    SetNumber(element, "HottipID", hottipId_);
    // A class name already on the element is kept. The fallback is CComponent's own kClassName,
    // not a subclass's, so a subclass name has to be set beforehand.
    if (element.Attribute("Class").empty()) {
        element.SetAttribute("Class", kClassName);
    }
    SetNumber(element, "X", position_.x);
    SetNumber(element, "Y", position_.y);
    SetNumber(element, "Width", size_.x);
    SetNumber(element, "Height", size_.y);
    element.SetAttribute("Caption", caption_);
    // Bit fields are written as "%d" of their 32-bit value.
    SetNumber(element, "Edge", static_cast<std::int32_t>(edge_));
    SetNumber(element, "Style", static_cast<std::int32_t>(style_));
    // The hidden and disabled bits travel in this number, which is why no Enabled or Visible
    // attribute is written.
    SetNumber(element, "Flags", static_cast<std::int32_t>(flags_));
    SetNumber(element, "TextAlignment", static_cast<std::int32_t>(textAlignment_));
}

}  // namespace Tamb::Gui
