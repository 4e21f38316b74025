// Number to text and back as the registries store them: integers in decimal ("%d", "%ld"),
// floats with 30 significant digits in the shortest general form, and the reading rules of
// the library's string helpers (decimal, or hexadecimal after "0x" or "#").
#pragma once

#include <cstdint>
#include <string>

namespace Tamb::RegistryText {

std::string FromInt(std::int64_t n);
std::string FromUnsigned(std::uint64_t n);
std::string FromFloat(double x);
// "%f", six decimals.
std::string FromFloatFixed(double x);
// The library's own integer-to-text conversion.
std::string Decimal(std::int64_t n);

std::int64_t ToInteger(const std::string& text);
std::uint64_t ToUnsigned(const std::string& text);
// A plain decimal integer: leading spaces, an optional sign, digits; 0 when there are none.
std::int64_t ToDecimalInteger(const std::string& text);
// A decimal float; leading spaces skipped, reading stops at the first character that does not
// fit. 0.0 when nothing could be read.
double ToFloat(const std::string& text);

}  // namespace Tamb::RegistryText
