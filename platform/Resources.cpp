/*
 * Finds compiled-in resources and works out the user's language. A search first picks a table
 * through ModuleResources, the registered one for the executable or the exported one for a
 * library, then walks its entries in order and returns a pointer into that table.
 * SetProcessResources must therefore run before the executable's resources are looked up. The
 * language functions are separate: the caller passes their result to FindResourceEx.
 */
#include "platform/Resources.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/Module.h"

namespace Platform {
namespace {

const ResourceTable* g_processResources = nullptr;

struct Language {
    const char* code;  // "de" or "de_AT"
    LANGID id;
};

// Country forms first, so they win over the language's default.
constexpr Language kLanguages[] = {
    {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"pt_PT", 0x0816}, {"es_MX", 0x080A}, {"ar", 0x0401},
    {"bg", 0x0402},    {"ca", 0x0403},    {"zh", 0x0804},    {"cs", 0x0405},    {"da", 0x0406},
    {"de", 0x0407},    {"el", 0x0408},    {"en", 0x0409},    {"es", 0x0C0A},    {"fi", 0x040B},
    {"fr", 0x040C},    {"he", 0x040D},    {"hu", 0x040E},    {"is", 0x040F},    {"it", 0x0410},
    {"ja", 0x0411},    {"ko", 0x0412},    {"nl", 0x0413},    {"nb", 0x0414},    {"no", 0x0414},
    {"pl", 0x0415},    {"pt", 0x0416},    {"ro", 0x0418},    {"ru", 0x0419},    {"hr", 0x041A},
    {"sk", 0x041B},    {"sv", 0x041D},    {"tr", 0x041F},    {"uk", 0x0422},
};

}  // namespace

void SetProcessResources(const ResourceTable* table) {
    g_processResources = table;
}

const ResourceTable* ModuleResources(HMODULE module) {
    if (module == nullptr || module == GetProcessModule()) {
        return g_processResources;
    }
    // The symbol's address is used as the table itself, so a library must export the ResourceTable
    // object and not a pointer to one.
    return static_cast<const ResourceTable*>(GetProcAddress(module, "VantorResourceTable"));
}

const ResourceEntry* FindResourceEx(HMODULE module, const std::string& type,
                                    const std::string& name, LANGID language) {
    const ResourceTable* table = ModuleResources(module);
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        // The language must match exactly; there is no fallback to LANG_NEUTRAL or a related
        // country form. A caller wanting any language uses FindResource.
        if (entry.language == language && strcasecmp(entry.type, type.c_str()) == 0 &&
            strcasecmp(entry.name, name.c_str()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const ResourceEntry* FindResource(HMODULE module, const std::string& type,
                                  const std::string& name) {
    const ResourceTable* table = ModuleResources(module);
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        if (strcasecmp(entry.type, type.c_str()) == 0 &&
            strcasecmp(entry.name, name.c_str()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

LANGID LanguageIdFromLocale(const std::string& locale) {
    // "de_AT.UTF-8@euro" -> "de_AT"
    const std::string code = locale.substr(0, locale.find_first_of(".@"));
    for (const Language& language : kLanguages) {
        const std::size_t length = std::strlen(language.code);
        // Only two-letter entries match by prefix. "de_LU" passes over "de_AT" and "de_CH" and
        // ends at "de", 0x0407, while "deu" has no underscore in third place and matches nothing.
        if (code == language.code || (length == 2 && code.size() > 2 &&
                                      code.compare(0, 2, language.code) == 0 && code[2] == '_')) {
            return language.id;
        }
    }
    return LANG_NEUTRAL;
}

LANGID GetUserDefaultLangID() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, but the first filled one decides alone: LC_ALL=C
        // gives LANG_NEUTRAL even when LANG is "de_DE.UTF-8".
        if (value != nullptr && *value != '\0') {
            return LanguageIdFromLocale(value);
        }
    }
    return LANG_NEUTRAL;
}

}  // namespace Platform
