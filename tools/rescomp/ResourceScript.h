// The resource description: a small line-based text file (UTF-8) listing string tables per
// language, version information and binary files. Parse reads it into a ResourceScript and
// names the first problem with its line number.
//
//   # comment
//   fileversion 0.1.0.0
//   productversion 0.1.0.0
//   versionstrings 0x0409 1252          (language, code page; several blocks allowed)
//     FileVersion "0.1.0.0"
//   end
//   strings 0x0407                       (one table per language)
//     1 "Spiel starten"
//   end
//   binary LOGO PNG gfx/logo.png         (name, type, file relative to the description)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ResComp {

struct VersionStrings {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::vector<std::pair<std::string, std::u16string>> values;
};

struct BinaryResource {
    std::string name;
    std::string type;
    std::string bytes;
};

struct ResourceScript {
    bool hasVersion = false;
    std::uint16_t fileVersion[4] = {};
    std::uint16_t productVersion[4] = {};
    std::vector<VersionStrings> versionStrings;
    std::map<std::uint16_t, std::map<std::uint16_t, std::u16string>> strings;  // language -> id
    std::vector<BinaryResource> binaries;
};

// folder: where binary files are looked up. False with "line N: ..." in error.
bool Parse(const std::string& text, const std::string& folder, ResourceScript& script,
           std::string& error);

}  // namespace ResComp
