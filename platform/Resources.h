// Resources compiled into a module: string tables, version information and binary data, as
// tables of (type, name, language, bytes). On Linux tools/rescomp turns a resource description
// into a source file holding one table; an executable's generated source hands its table to
// SetProcessResources at start-up, a library exports it as "VantorResourceTable".
//
// Types and names are texts: numeric ones are written "#6" (string tables are type "#6",
// version information "#16"); names compare without regard to ASCII case. The bytes keep the
// layouts of the original resource formats (counted UTF-16 string blocks, VS_VERSIONINFO), so
// the readers above this layer are the same for every back end. Tables are static data and are
// never freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace Platform {

using LANGID = std::uint16_t;
inline constexpr LANGID LANG_NEUTRAL = 0x0000;

inline constexpr const char* RT_STRING = "#6";
inline constexpr const char* RT_VERSION = "#16";

struct ResourceEntry {
    const char* type;
    const char* name;
    LANGID language;
    const std::uint8_t* data;
    std::size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// The executable's table (called by the generated source; a later call replaces it).
void SetProcessResources(const ResourceTable* table);
// The table of a module: the executable's for null or the process module, else the library's
// exported "VantorResourceTable"; null when it has none.
const ResourceTable* ModuleResources(HMODULE module);

// The resource of that type and name in that language; null when absent.
const ResourceEntry* FindResourceEx(HMODULE module, const std::string& type,
                                    const std::string& name, LANGID language);
// The same in any language (the first one listed).
const ResourceEntry* FindResource(HMODULE module, const std::string& type, const std::string& name);

// The user's language as a language id, from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" gives
// 0x0407); neutral when unset, "C" or "POSIX", or a language this table does not know.
LANGID GetUserDefaultLangID();
LANGID LanguageIdFromLocale(const std::string& locale);

}  // namespace Platform
