// The schema mode's module-wide table of known element types (name -> defining element or
// none). Internal to the XML module. Entries never dangle: an element that defines a type
// clears its entries when it is deleted (the name stays known, without a definition).
#pragma once

#include <map>
#include <string>

namespace Tamb::Strings {

class XMLElement;

std::map<std::string, XMLElement*>& KnownTypes();
void ForgetKnownType(const XMLElement* element);

}  // namespace Tamb::Strings
