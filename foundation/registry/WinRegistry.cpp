/*
 * Wraps the platform registry calls in functions that report success as a bool. The two writers
 * first make sure the key exists and then store the value. The three readers clear the caller's
 * output before they query, then check type or size before they copy. No state is kept between
 * calls, so each result reflects what the platform layer answers at that moment.
 */
#include "foundation/registry/WinRegistry.h"

#include <cstring>

namespace Tamb {

namespace {

bool EnsureKey(HKEY root, const std::string& subKey) {
    return Platform::RegKeyExists(root, subKey) || Platform::RegCreateKey(root, subKey);
}

}  // namespace

bool WriteRegString(HKEY root, const std::string& subKey, const std::string& name,
                    const char* text) {
    if (!EnsureKey(root, subKey)) {
        return false;
    }
    // With null text, an existing or newly created key is already success, so a caller can create
    // a key without storing a value.
    return text == nullptr || Platform::RegSetString(root, subKey, name, text);
}

bool WriteRegBinary(HKEY root, const std::string& subKey, const std::string& name, const void* data,
                    std::size_t size) {
    if (!EnsureKey(root, subKey)) {
        return false;
    }
    return data == nullptr ||
           Platform::RegSetValue(root, subKey, name, Platform::REG_BINARY, data, size);
}

bool ReadRegString(HKEY root, const std::string& subKey, const std::string& name, char* buffer) {
    if (buffer == nullptr) {
        return false;
    }
    std::memset(buffer, 0, kRegStringBufferSize);
    const auto value = Platform::RegGetValue(root, subKey, name);
    // The raw value is fetched only for its type; the text comes from a second call below.
    if (!value || (value->type != Platform::REG_SZ && value->type != Platform::REG_EXPAND_SZ)) {
        return false;
    }
    const auto text = Platform::RegGetString(root, subKey, name);
    // A text of 259 bytes is the longest accepted, because the cleared buffer must keep one zero
    // byte as terminator.
    if (!text || text->size() >= kRegStringBufferSize) {
        return false;
    }
    std::memcpy(buffer, text->data(), text->size());
    return true;
}

bool ReadRegDword(HKEY root, const std::string& subKey, const std::string& name,
                  std::uint32_t& out) {
    out = 0;
    const auto value = Platform::RegGetValue(root, subKey, name);
    if (!value || value->data.size() > sizeof out) {
        return false;
    }
    // Bytes are joined lowest first, so 34 12 gives 0x1234. A shorter value is zero-extended, and
    // one without data succeeds with 0. The value's type is not checked.
    for (std::size_t i = 0; i < value->data.size(); ++i) {
        out |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    }
    return true;
}

bool ReadRegBinary(HKEY root, const std::string& subKey, const std::string& name, void* buffer,
                   std::size_t size) {
    if (buffer == nullptr) {
        return false;
    }
    std::memset(buffer, 0, size);
    const auto value = Platform::RegGetValue(root, subKey, name);
    // A shorter value also succeeds: the rest of the buffer stays zero and the caller is not told
    // the length.
    if (!value || value->data.size() > size) {
        return false;
    }
    std::memcpy(buffer, value->data.data(), value->data.size());
    return true;
}

bool DeleteRegKey(HKEY root, const std::string& subKey) {
    if (Platform::RegistryFilePath(root).empty()) {
        return true;
    }
    return Platform::RegDeleteKey(root, subKey);
}

bool DeleteRegValue(HKEY root, const std::string& subKey, const std::string& name) {
    return Platform::RegDeleteValue(root, subKey, name);
}

bool IsRegKeyEmpty(HKEY root, const std::string& subKey) {
    if (!Platform::RegKeyExists(root, subKey)) {
        return true;
    }
    return Platform::RegEnumKeys(root, subKey).empty() &&
           Platform::RegEnumValues(root, subKey).empty();
}

}  // namespace Tamb
