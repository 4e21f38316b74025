/*
 * Walks a version resource as a tree of length-prefixed nodes and turns what it finds into numbers
 * and texts. Fixed, Translations and Text each start at Find, which goes down from the root one
 * key at a time and has ReadNode check each header against the end of its parent. The Node it
 * returns holds offsets into the caller's bytes, which are not copied and must outlive the
 * VersionResource. SplitFileVersion stands apart and parses a version text into numbers.
 */
#include "foundation/win/VersionResource.h"

#include <algorithm>
#include <cstdio>

#include "foundation/text/StringUtils.h"
#include "foundation/win/WinUtils.h"

namespace Tamb::CWinUtils {
namespace {

// Rounds up to a multiple of 4, counted from the resource's start: 38 gives 40, and 40 stays 40.
std::size_t Aligned(std::size_t offset) {
    return (offset + 3) & ~static_cast<std::size_t>(3);
}

// Ignores the case of ASCII letters, so a string table named 040904E4 is found as 040904e4.
bool SameKey(const std::u16string& key, const std::string& wanted) {
    if (key.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char16_t a = key[i] < 128 ? static_cast<char16_t>(std::tolower(key[i])) : key[i];
        const auto b = static_cast<char16_t>(std::tolower(static_cast<unsigned char>(wanted[i])));
        if (a != b) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Little-endian and without a range check: the caller must know that offset + 1 lies inside the
// resource.
std::uint16_t VersionResource::U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

std::optional<VersionResource::Node> VersionResource::ReadNode(std::size_t offset,
                                                               std::size_t limit) const {
    if (offset + 6 > limit) {
        return std::nullopt;
    }
    Node node;
    node.start = offset;
    const std::size_t length = U16(offset);
    const std::size_t valueLength = U16(offset + 2);
    const bool text = U16(offset + 4) == 1;
    // Refusing a length below the 6-byte header also makes Find's loop move forward on every
    // child.
    if (length < 6 || offset + length > limit) {
        return std::nullopt;
    }
    node.end = offset + length;
    std::size_t at = offset + 6;
    for (;;) {
        if (at + 2 > node.end) {
            return std::nullopt;
        }
        const char16_t c = U16(at);
        at += 2;
        if (c == 0) {
            break;
        }
        node.key += c;
    }
    node.value = Aligned(at);
    // The stored length counts 16-bit units for text and bytes for binary values, so a text length
    // of 5 becomes 10 bytes.
    node.valueSize = text ? valueLength * 2 : valueLength;
    // A value that overruns its node is dropped but the node is kept, so its key can still match.
    if (node.value > node.end || node.valueSize > node.end - node.value) {
        node.valueSize = 0;
        node.value = std::min(node.value, node.end);
    }
    node.children = Aligned(node.value + node.valueSize);
    return node;
}

std::optional<VersionResource::Node> VersionResource::Find(
    const std::vector<std::string>& path) const {
    std::optional<Node> node = ReadNode(0, size_);
    if (!node || !SameKey(node->key, "VS_VERSION_INFO")) {
        return std::nullopt;
    }
    for (const std::string& key : path) {
        std::optional<Node> found;
        for (std::size_t at = node->children; at < node->end;) {
            std::optional<Node> child = ReadNode(at, node->end);
            // A damaged child ends the search at this level, since the next sibling's place
            // follows from its length.
            if (!child) {
                break;
            }
            if (SameKey(child->key, key)) {
                found = child;
                break;
            }
            at = Aligned(child->end);
        }
        if (!found) {
            return std::nullopt;
        }
        node = found;
    }
    return node;
}

std::optional<FixedFileInfo> VersionResource::Fixed() const {
    const std::optional<Node> root = Find({});
    if (!root || root->valueSize < 52) {
        return std::nullopt;
    }
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(U16(root->value + at)) |
               (static_cast<std::uint32_t>(U16(root->value + at + 2)) << 16);
    };
    if (u32(0) != 0xFEEF04BDu) {
        return std::nullopt;
    }
    return FixedFileInfo{u32(8), u32(12), u32(16), u32(20)};
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> VersionResource::Translations() const {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    const std::optional<Node> node = Find({"VarFileInfo", "Translation"});
    if (node) {
        for (std::size_t at = 0; at + 4 <= node->valueSize; at += 4) {
            pairs.emplace_back(U16(node->value + at), U16(node->value + at + 2));
        }
    }
    return pairs;
}

std::optional<std::string> VersionResource::Text(std::uint16_t language, std::uint16_t codePage,
                                                 const std::string& key) const {
    char table[9];
    // Language 1033 and code page 1252 give "040904e4"; eight digits and the final zero fill the
    // array.
    std::snprintf(table, sizeof table, "%04x%04x", language, codePage);
    const std::optional<Node> node = Find({"StringFileInfo", table, key});
    if (!node) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t at = 0; at + 2 <= node->valueSize; at += 2) {
        const char16_t c = U16(node->value + at);
        if (c == 0) {
            break;
        }
        text += c < 0x100 ? static_cast<char>(c) : '?';
    }
    return text;
}

void SplitFileVersion(const std::string& version, int* a, int* b, int* c, int* d) {
    const std::string text = RemoveChar(RemoveChar(version, ' '), '\0');
    const char separator = text.find('.') != std::string::npos ? '.' : ',';
    int* outputs[] = {a, b, c};
    std::size_t start = 0;
    for (int part = 0; part < 3 && start < text.size(); ++part) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (outputs[part] != nullptr) {
            *outputs[part] = static_cast<int>(Strings::ToInt(text.substr(start, end - start)));
        }
        // For "1.2" the second part makes start 4, past the end, so the loop stops and c and d are
        // left alone.
        start = end + 1;
    }
    if (start < text.size() && d != nullptr) {
        *d = static_cast<int>(Strings::ToInt(text.substr(start)));
    }
}

}  // namespace Tamb::CWinUtils
