// Conversions between the engine's 8-bit ISO-8859-1 text and the UTF-8 that SDL speaks.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

std::string Latin1ToUtf8(const std::string& latin1);
// Characters beyond U+00FF, and malformed sequences, become '?'.
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace Platform
