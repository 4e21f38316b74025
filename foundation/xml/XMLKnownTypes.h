// Shared internals of the XML module. The schema mode's module-wide table of known element types
// (name -> defining element or none). Internal to the XML module. Entries never dangle: an element
// that defines a type clears its entries when it is deleted (the name stays known, without a
// definition).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Tamb::Strings {

class XMLElement;

std::map<std::string, XMLElement*>& KnownTypes();
// Whether the text holds one of the five characters that are written as entities.
bool HasSpecialChar(std::string_view text);
void ForgetKnownType(const XMLElement* element);

}  // namespace Tamb::Strings
