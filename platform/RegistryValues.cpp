// The typed registry helpers (strings, 32-bit numbers) on top of the back end's raw values: the
// same on every system.
#include "platform/Process.h"
#include "platform/Registry.h"

namespace Platform {

// The size passed on leaves out the terminator. A zero inside the text is handed over with the
// rest, but RegGetString cuts the text there when reading.
bool RegSetString(HKEY root, const std::string& subKey, const std::string& name,
                  const std::string& text, bool expandable) {
    return RegSetValue(root, subKey, name, expandable ? REG_EXPAND_SZ : REG_SZ, text.data(),
                       text.size());
}

bool RegSetDword(HKEY root, const std::string& subKey, const std::string& name,
                 std::uint32_t value) {
    // The shifts fix the byte order whatever the machine's own: 0x12345678 becomes 78 56 34 12.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return RegSetValue(root, subKey, name, REG_DWORD, bytes, 4);
}

std::optional<std::string> RegGetString(HKEY root, const std::string& subKey,
                                        const std::string& name) {
    const std::optional<RegValue> value = RegGetValue(root, subKey, name);
    // A missing value and one of another type give the same empty result; a number is not
    // converted to text.
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string text = value->data;
    // Stored with terminators by some writers: the text ends at the first zero.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        text.resize(zero);
    }
    // Expansion comes after the cut, so bytes behind the first zero never take part in it.
    return value->type == REG_EXPAND_SZ ? ExpandEnvironmentStrings(text) : text;
}

std::optional<std::uint32_t> RegGetDword(HKEY root, const std::string& subKey,
                                         const std::string& name) {
    const std::optional<RegValue> value = RegGetValue(root, subKey, name);
    // The size check guards the four byte reads below against a shorter value stored under this
    // type.
    if (!value || value->type != REG_DWORD || value->data.size() != 4) {
        return std::nullopt;
    }
    // Read as unsigned: a byte of 0x80 in a signed char would be negative and fill the upper bits
    // of the result with ones.
    const auto* b = reinterpret_cast<const unsigned char*>(value->data.data());
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace Platform
