// The registry functions on the real Windows registry. The engine's root constants are the
// system's own predefined keys; key paths may use '/' as well as '\'. Values are read and
// written with the ANSI functions, so the engine's ISO-8859-1 text keeps its bytes.
//
// Test runs set VANTOR_REGISTRY_SANDBOX to a key path: every root then lives under
// HKEY_CURRENT_USER\<sandbox>\<configuration folder>\<root name>, so parallel test programs
// and the user's own settings never meet, and a test that points XDG_CONFIG_HOME at a fresh
// folder (as it does for the Linux registry files) gets a fresh registry here too.
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Process.h"

#include "platform/win32/WindowsHeader.h"

namespace Platform {
namespace {

// Deeper than Windows allows (512 levels); refused before the system sees it.
constexpr std::size_t kMaxDepth = 512;

const char* RootName(HKEY root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKEY_CLASSES_ROOT";
        case HKEY_CURRENT_USER:
            return "HKEY_CURRENT_USER";
        case HKEY_LOCAL_MACHINE:
            return "HKEY_LOCAL_MACHINE";
        case HKEY_USERS:
            return "HKEY_USERS";
        case HKEY_CURRENT_CONFIG:
            return "HKEY_CURRENT_CONFIG";
        default:
            return nullptr;
    }
}

std::string CleanPath(const std::string& subKey) {
    std::string path;
    for (char c : subKey) {
        c = c == '/' ? '\\' : c;
        if (c == '\\' && (path.empty() || path.back() == '\\')) {
            continue;
        }
        path += c;
    }
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    return path;
}

std::size_t Depth(const std::string& path) {
    return path.empty() ? 0 : std::count(path.begin(), path.end(), '\\') + 1;
}

// The system root and full sub-key for an engine root and path; false for an unknown root.
bool Resolve(HKEY root, const std::string& subKey, ::HKEY* system, std::string* path) {
    const char* name = RootName(root);
    if (!name) {
        return false;
    }
    const std::string clean = CleanPath(subKey);
    const std::optional<std::string> sandbox = GetEnvironmentVariable("VANTOR_REGISTRY_SANDBOX");
    if (sandbox && !sandbox->empty()) {
        std::string folder = GetEnvironmentVariable("XDG_CONFIG_HOME").value_or("default");
        std::replace_if(
            folder.begin(), folder.end(), [](char c) { return c == '\\' || c == '/' || c == ':'; },
            '_');
        *system = reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(HKEY_CURRENT_USER));
        *path =
            CleanPath(*sandbox) + "\\" + folder + "\\" + name + (clean.empty() ? "" : "\\" + clean);
    } else {
        *system = reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(root));
        *path = clean;
    }
    return true;
}

// An open key, closed when it goes out of scope.
class Key {
public:
    Key(HKEY root, const std::string& subKey, REGSAM access, bool create) {
        ::HKEY system = nullptr;
        std::string path;
        if (Depth(CleanPath(subKey)) > kMaxDepth || !Resolve(root, subKey, &system, &path)) {
            return;
        }
        const LSTATUS status = create ? RegCreateKeyExA(system, path.c_str(), 0, nullptr, 0, access,
                                                        nullptr, &key_, nullptr)
                                      : RegOpenKeyExA(system, path.c_str(), 0, access, &key_);
        if (status != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~Key() {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    ::HKEY get() const { return key_; }

private:
    ::HKEY key_ = nullptr;
};

std::vector<std::string> Enumerate(HKEY root, const std::string& subKey, bool keys) {
    std::vector<std::string> names;
    Key key(root, subKey, KEY_READ, false);
    if (!key) {
        return names;
    }
    char name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        const LSTATUS status = keys ? RegEnumKeyExA(key.get(), index, name, &length, nullptr,
                                                    nullptr, nullptr, nullptr)
                                    : RegEnumValueA(key.get(), index, name, &length, nullptr,
                                                    nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

}  // namespace

std::string RegistryFilePath(HKEY root) {
    // The system keeps the registry: no file of ours, the root key's name tells where.
    const char* name = RootName(root);
    return name ? name : "";
}

void RegistryDropCache() {}

bool RegCreateKey(HKEY root, const std::string& subKey) {
    return static_cast<bool>(Key(root, subKey, KEY_READ | KEY_WRITE, true));
}

bool RegKeyExists(HKEY root, const std::string& subKey) {
    return static_cast<bool>(Key(root, subKey, KEY_READ, false));
}

bool RegDeleteKey(HKEY root, const std::string& subKey) {
    const std::string clean = CleanPath(subKey);
    ::HKEY system = nullptr;
    std::string path;
    if (clean.empty() || !Resolve(root, clean, &system, &path)) {
        return false;
    }
    return RegDeleteTreeA(system, path.c_str()) == ERROR_SUCCESS && !RegKeyExists(root, clean);
}

bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const void* data, std::size_t size) {
    if ((type != REG_SZ && type != REG_EXPAND_SZ && type != REG_BINARY && type != REG_DWORD) ||
        (type == REG_DWORD && size != 4) || size > 0x7FFFFFFF) {
        return false;
    }
    Key key(root, subKey, KEY_SET_VALUE, false);
    if (!key) {
        return false;
    }
    std::string bytes(static_cast<const char*>(data ? data : ""), data ? size : 0);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        bytes += '\0';  // the system stores the terminator with the text
    }
    return RegSetValueExA(key.get(), name.c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

std::optional<RegValue> RegGetValue(HKEY root, const std::string& subKey, const std::string& name) {
    Key key(root, subKey, KEY_QUERY_VALUE, false);
    if (!key) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (size > 0 &&
        RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    bytes.resize(size);
    RegValue value;
    value.type = type;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        const std::size_t end = bytes.find('\0');
        bytes.resize(end == std::string::npos ? bytes.size() : end);
    }
    value.data = std::move(bytes);
    return value;
}

bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name) {
    Key key(root, subKey, KEY_SET_VALUE, false);
    return key && RegDeleteValueA(key.get(), name.c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> RegEnumKeys(HKEY root, const std::string& subKey) {
    return Enumerate(root, subKey, true);
}

std::vector<std::string> RegEnumValues(HKEY root, const std::string& subKey) {
    return Enumerate(root, subKey, false);
}

}  // namespace Platform
