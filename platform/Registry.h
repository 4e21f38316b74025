// The registry stand-in: a persistent tree of keys holding typed values (string, expandable
// string, 32-bit number, binary) under the usual root keys. Key paths use '\' (or '/') between
// levels; key and value names compare without regard to ASCII case and keep the case they were
// created with. The empty value name is the key's default value.
//
// Storage: one file per root, written whole (temporary file + rename) after every change and
// read again whenever it changed on disk, so separate processes and a reopened program see the
// same tree. The current user's roots live in $XDG_CONFIG_HOME/vantor/ (default ~/.config),
// the machine's roots in $XDG_CONFIG_HOME/vantor-machine/ beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

struct RegValue {
    std::uint32_t type = REG_NONE;
    std::string data;  // strings without terminator; REG_DWORD as 4 little-endian bytes
};

// The file a root is kept in ("HKEY_CURRENT_USER" and so on on Windows, where the system keeps
// the registry); empty for an unknown root.
std::string RegistryFilePath(HKEY root);

// Creates the key with every missing level; true when it exists afterwards.
bool RegCreateKey(HKEY root, const std::string& subKey);
bool RegKeyExists(HKEY root, const std::string& subKey);
// Deletes the key with everything below it; false when it is missing or is the root itself.
bool RegDeleteKey(HKEY root, const std::string& subKey);

// Values of an existing key (setting fails when the key is missing).
bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const void* data, std::size_t size);
bool RegSetString(HKEY root, const std::string& subKey, const std::string& name,
                  const std::string& text, bool expandable = false);
bool RegSetDword(HKEY root, const std::string& subKey, const std::string& name,
                 std::uint32_t value);
std::optional<RegValue> RegGetValue(HKEY root, const std::string& subKey, const std::string& name);
// A string value's text; REG_EXPAND_SZ gets its %VARIABLES% expanded.
std::optional<std::string> RegGetString(HKEY root, const std::string& subKey,
                                        const std::string& name);
std::optional<std::uint32_t> RegGetDword(HKEY root, const std::string& subKey,
                                         const std::string& name);
bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name);

// Forgets what is held in memory; the next access reads the files again, as a program that
// starts anew would.
void RegistryDropCache();

// Names of the direct sub-keys and of the values, in the order they were created.
std::vector<std::string> RegEnumKeys(HKEY root, const std::string& subKey);
std::vector<std::string> RegEnumValues(HKEY root, const std::string& subKey);

}  // namespace Platform
