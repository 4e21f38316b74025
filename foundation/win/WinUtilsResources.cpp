// CWinUtils: string, version and binary resources of the executable and of libraries.
#include <cstring>

#include "foundation/text/StringUtils.h"
#include "foundation/win/VersionResource.h"
#include "foundation/win/WinUtils.h"
#include "platform/ExecutablePath.h"
#include "platform/File.h"
#include "platform/FileVersion.h"

namespace Tamb::CWinUtils {
namespace {

// Wraps the raw version data found under resourceName. A null module stands for the running
// executable, and nullopt means there is no such resource.
std::optional<VersionResource> ModuleVersionResource(Platform::HMODULE module,
                                                     const std::string& resourceName) {
    const Platform::ResourceEntry* entry =
        Platform::FindResource(module, Platform::RT_VERSION, resourceName);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return VersionResource(entry->data, entry->size);
}

}  // namespace

// String resources sit in blocks of 16, numbered from 1, each a run of length-prefixed UTF-16
// strings. Id 1000 gives block 1000 / 16 + 1 = 63 and slot 1000 % 16 = 8. A missing block, a
// truncated block and a string of length zero all come back as an empty string.
std::string LoadStringForLanguage(unsigned id, Platform::LANGID language) {
    std::string name = "#";  // appended, not "#" + ...: GCC 12 warns falsely on that at -O3
    name += std::to_string(id / 16 + 1);
    const Platform::ResourceEntry* block =
        Platform::FindResourceEx(nullptr, Platform::RT_STRING, name, language);
    if (block == nullptr) {
        return {};
    }
    std::size_t at = 0;
    // Builds a 16-bit unit from two bytes, low byte first. It does not check the offset, so
    // callers test the bounds beforehand.
    auto u16 = [&](std::size_t offset) {
        return static_cast<unsigned>(block->data[offset] | (block->data[offset + 1] << 8));
    };
    // The block has no index, so earlier strings are stepped over one by one. The loop needs no
    // upper limit: it ends at the wanted slot or when the data runs out.
    for (unsigned slot = 0;; ++slot) {
        if (at + 2 > block->size) {
            return {};
        }
        const std::size_t length = u16(at);
        at += 2;
        // The length counts 16-bit units, not bytes: a length of 5 needs 10 bytes after its 2-byte
        // prefix.
        if (at + length * 2 > block->size) {
            return {};
        }
        if (slot == id % 16) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                const unsigned c = u16(at + i * 2);
                // Units below 0x100 become one byte of the same value. Others, including each half
                // of a surrogate pair, become a question mark.
                text += c < 0x100 ? static_cast<char>(c) : '?';
            }
            return text;
        }
        at += length * 2;
    }
}

// An empty result counts as missing, so a string that is empty in the user's language is also
// looked up under the neutral one.
std::string LoadString(unsigned id) {
    std::string text = LoadStringForLanguage(id, Platform::GetUserDefaultLangID());
    if (text.empty()) {
        text = LoadStringForLanguage(id, Platform::LANG_NEUTRAL);
    }
    return text;
}

// True says that the version resource exists, not that a version text was found: translations
// without one are skipped. Each text found is split into the same four outputs in turn.
bool GetModuleVersion(Platform::HMODULE module, const std::string& resourceName, int* a, int* b,
                      int* c, int* d) {
    const std::optional<VersionResource> resource = ModuleVersionResource(module, resourceName);
    if (!resource) {
        return false;
    }
    for (const auto& [language, codePage] : resource->Translations()) {
        const std::optional<std::string> found = resource->Text(language, codePage, "FileVersion");
        if (!found) {
            continue;
        }
        SplitFileVersion(*found, a, b, c, d);
    }
    return true;
}

// The loop does not stop at the first match, so the last translation that has the key wins.
// Without a resource or a match the result is empty.
std::string GetModuleVersionString(Platform::HMODULE module, const std::string& key) {
    const std::optional<VersionResource> resource = ModuleVersionResource(module, "#1");
    std::string text;
    if (resource) {
        for (const auto& [language, codePage] : resource->Translations()) {
            if (std::optional<std::string> found = resource->Text(language, codePage, key)) {
                text = *found;
            }
        }
    }
    return text;
}

// The outputs are written only on success. A version of 0x0001000200030004 gives 0x00010002 in
// versionHigh and 0x00030004 in versionLow.
std::uint32_t GetFileVersion(const char* path, std::uint32_t* versionHigh,
                             std::uint32_t* versionLow) {
    if (path == nullptr || versionHigh == nullptr || versionLow == nullptr) {
        return E_INVALIDARG;
    }
    // ELF files carry no version information; the running executable has its compiled-in one.
    const std::string file = Platform::MapPath(path);
    if (file.empty()) {
        return E_FAIL;
    }
    if (file != Platform::ExecutablePath()) {
        const std::optional<std::uint64_t> version = Platform::ReadFileVersion(file);
        if (!version) {
            return E_FAIL;
        }
        *versionHigh = static_cast<std::uint32_t>(*version >> 32);
        *versionLow = static_cast<std::uint32_t>(*version);
        return S_OK;
    }
    const std::optional<VersionResource> resource = ModuleVersionResource(nullptr, "#1");
    // A missing resource and one without the fixed block both end as nullopt here, and so as
    // E_FAIL.
    const std::optional<FixedFileInfo> fixed = resource ? resource->Fixed() : std::nullopt;
    if (!fixed) {
        return E_FAIL;
    }
    *versionHigh = fixed->fileVersionMS;
    *versionLow = fixed->fileVersionLS;
    return S_OK;
}

// Null means not found; otherwise the caller owns the stream. FindResource takes the type before
// the name, the reverse of this signature.
std::unique_ptr<IO::MemoryStream> LoadResourceStream(Platform::HMODULE module,
                                                     const std::string& name,
                                                     const std::string& type) {
    const Platform::ResourceEntry* entry = Platform::FindResource(module, type, name);
    if (entry == nullptr) {
        return nullptr;
    }
    return std::make_unique<IO::MemoryStream>(entry->data, entry->size, 1);
}

// Drops every occurrence, so removing '-' from "a-b-c" gives "abc".
std::string RemoveChar(const std::string& text, char ch) {
    std::string out;
    for (const char c : text) {
        if (c != ch) {
            out += c;
        }
    }
    return out;
}

}  // namespace Tamb::CWinUtils
