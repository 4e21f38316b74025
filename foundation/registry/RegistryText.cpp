/*
 * Converts numbers to text and back without keeping any state. The two readers built on from_chars
 * skip leading blanks and a plus sign themselves, because from_chars accepts neither, and give
 * zero for text without a number. The other integer conversions are passed on to the standard
 * library or the string helpers.
 */
#include "foundation/registry/RegistryText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "foundation/text/StringUtils.h"

namespace Tamb::RegistryText {

std::string FromInt(std::int64_t n) {
    return std::to_string(n);
}

std::string FromUnsigned(std::uint64_t n) {
    return std::to_string(n);
}

std::string FromFloat(double x) {
    char buffer[64];
    // Thirty digits are more than the 17 a double needs to read back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.30g", x);
    return buffer;
}

std::string FromFloatFixed(double x) {
    // Fixed notation of a large double needs over 300 digits.
    char buffer[400];
    // The longest result, a sign, 309 digits, a point, six decimals and the terminator, takes 318
    // bytes.
    std::snprintf(buffer, sizeof buffer, "%f", x);
    return buffer;
}

std::string Decimal(std::int64_t n) {
    return Tamb::Strings::ToDecimal(n);
}

std::int64_t ToInteger(const std::string& text) {
    return Tamb::Strings::ToInt(text, 10);
}

std::uint64_t ToUnsigned(const std::string& text) {
    return Tamb::Strings::ToUInt(text, 10);
}

std::int64_t ToDecimalInteger(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // The text 12abc gives 12, while a number beyond 64 bits is an error and gives 0.
    return result.ec == std::errc() ? value : 0;
}

double ToFloat(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value);
    // The text 1e999, for example, comes here and returns infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range texts still read as something sensible: the value from_chars leaves
        // untouched would be 0, so use the C reader, which saturates.
        return std::strtod(std::string(first, last).c_str(), nullptr);
    }
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace Tamb::RegistryText
