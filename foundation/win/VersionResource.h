// Reading a version resource (the VS_VERSIONINFO tree of nodes: length, value length, type,
// UTF-16 key, value, children, each aligned to 32 bits) by path, as the system's version query
// does: "\" is the fixed file information, "\VarFileInfo\Translation" the list of (language,
// code page) pairs, "\StringFileInfo\040904e4\FileVersion" a text. Every read is checked
// against the resource's size, so a damaged resource gives nothing, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tamb::CWinUtils {

struct FixedFileInfo {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
};

class VersionResource {
public:
    VersionResource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::optional<FixedFileInfo> Fixed() const;
    // (language, code page) pairs.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Translations() const;
    // A text of a string table, as ISO-8859-1 (characters beyond it become '?').
    std::optional<std::string> Text(std::uint16_t language, std::uint16_t codePage,
                                    const std::string& key) const;

private:
    struct Node {
        std::size_t start = 0;
        std::size_t end = 0;  // start + wLength, within the resource
        std::size_t value = 0;
        std::size_t valueSize = 0;  // bytes
        std::size_t children = 0;
        std::u16string key;
    };
    std::optional<Node> ReadNode(std::size_t offset, std::size_t limit) const;
    // The value of the node at a path of keys below the root.
    std::optional<Node> Find(const std::vector<std::string>& path) const;
    std::uint16_t U16(std::size_t offset) const;

    const std::uint8_t* data_;
    std::size_t size_;
};

// The numbers of a "FileVersion" text: spaces and zero bytes are dropped; the separator is '.'
// when the text holds one, else ','; the first three numbers go to a, b and c, whatever text is
// left (when any) to d. Outputs that get nothing, or are null, are left alone.
void SplitFileVersion(const std::string& text, int* a, int* b, int* c, int* d);

}  // namespace Tamb::CWinUtils
