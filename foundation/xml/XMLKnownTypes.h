// Shared internals of the XML module. The schema mode's module-wide table of known element types
// (name -> defining element or none). Internal to the XML module. Entries never dangle: an element
// that defines a type clears its entries when it is deleted (the name stays known, without a
// definition).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "foundation/xml/XMLScan.h"

namespace Tamb::Strings {

class XMLElement;

std::map<std::string, XMLElement*>& KnownTypes();
// Whether the text holds one of the five characters that are written as entities. Inline: the
// parser asks it for every attribute value, and most are a few characters long, where a table
// beats setting up vectors.
inline bool HasSpecialChar(std::string_view text) {
    if (text.size() < 16) {
        static constexpr auto kSpecial = [] {
            std::array<bool, 256> table{};
            for (const unsigned char c : {'&', '<', '>', '\'', '"'}) {
                table[c] = true;
            }
            return table;
        }();
        bool any = false;
        for (const char c : text) {
            any |= kSpecial[static_cast<unsigned char>(c)];
        }
        return any;
    }
    const char* end = text.data() + text.size();
    return Detail::FindAny<'&', '<', '>', '\'', '"'>(text.data(), end) != end;
}
void ForgetKnownType(const XMLElement* element);

}  // namespace Tamb::Strings
