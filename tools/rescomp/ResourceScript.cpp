/*
 * Reads a resource description line by line and fills a ResourceScript with its strings, version
 * data and file contents. SplitWords cuts a line into words and decodes escapes to UTF-8; Parse
 * then chooses the meaning from the first word and from the block that is open. Inside a block,
 * texts pass through ToUtf16 and string ids through ParseNumber. The first problem ends the parse
 * with its line number, and whatever was stored by then stays in the script.
 */
#include "tools/rescomp/ResourceScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ResComp {
namespace {

// Splits a line into words; "quoted text" is one word with \n \t \" \\ and \uHHHH escapes
// decoded (to UTF-8). False on an unterminated quote or a bad escape.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word would begin, so a#b stays one word and a # inside
        // quotes is text.
        if (line[i] == '#') {
            break;
        }
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
            words.push_back(word);
            continue;
        }
        ++i;
        // Tells a text that ended at its quote from a line that ran out. Quoted text cannot span
        // lines, and an empty "" still counts as a word.
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word += c;
                continue;
            }
            // A backslash at the very end leaves `closed` false, so it is reported as unterminated
            // text.
            if (i >= line.size()) {
                break;
            }
            const char e = line[i++];
            if (e == 'n') {
                word += '\n';
            } else if (e == 't') {
                word += '\t';
            } else if (e == '"' || e == '\\') {
                word += e;
            } else if (e == 'u' && i + 4 <= line.size()) {
                char* end = nullptr;
                const std::string hex = line.substr(i, 4);
                const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
                // strtoul stops at a character it cannot use, which leaves `end` short of the four
                // characters.
                if (end != hex.c_str() + 4) {
                    error = "bad \\u escape";
                    return false;
                }
                i += 4;
                if (code < 0x80) {
                    word += static_cast<char>(code);
                } else if (code < 0x800) {
                    word += static_cast<char>(0xC0 | (code >> 6));
                    word += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    word += static_cast<char>(0xE0 | (code >> 12));
                    word += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    word += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                error = std::string("unknown escape \\") + e;
                return false;
            }
        }
        if (!closed) {
            error = "unterminated quoted text";
            return false;
        }
        words.push_back(word);
    }
    return true;
}

// UTF-8 to UTF-16 (characters of the basic plane and surrogate pairs); false when malformed.
bool ToUtf16(const std::string& utf8, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = 0;
        int extra = 0;
        // The high bits of the first byte tell how many continuation bytes follow, and the mask
        // keeps its share of the code.
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            code = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            code = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            code = byte & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Refuses a sequence cut short by the end of the text before the loop below would read
        // past it.
        if (i + extra >= utf8.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        i += 1 + extra;
        // Codes above the basic plane are split into two units of 10 bits each: U+1F600 less
        // 0x10000 is 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (code >> 10));
            out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return true;
}

// Base 0 lets the prefix choose the notation: 0x0409 is hexadecimal, 1252 decimal, and a leading
// zero means octal, so 010 is 8. strtoul would take a minus sign and wrap the value around, hence
// the look at the first character. A number too large for unsigned long comes back as the maximum
// and fails the limit.
bool ParseNumber(const std::string& word, unsigned long limit, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(word.c_str(), &end, 0);
    return !word.empty() && word[0] != '-' && *end == '\0' && value <= limit;
}

// "1.2.3.4" or "1,2,3,4".
bool ParseVersion(const std::string& word, std::uint16_t (&parts)[4]) {
    std::string text = word;
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    std::istringstream in(text);
    std::string part;
    int count = 0;
    while (std::getline(in, part, '.')) {
        unsigned long value = 0;
        // Testing the count first keeps a fifth part from being written past the array. An empty
        // part, as in 1..2.3, is refused by ParseNumber.
        if (count == 4 || !ParseNumber(part, 0xFFFF, value)) {
            return false;
        }
        parts[count++] = static_cast<std::uint16_t>(value);
    }
    return count == 4;
}

}  // namespace

bool Parse(const std::string& text, const std::string& folder, ResourceScript& script,
           std::string& error) {
    // Carries over from line to line which kind of entry is expected; `language` belongs to the
    // strings block opened last.
    enum class Block { None, Strings, VersionStrings } block = Block::None;
    std::uint16_t language = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures `number` by reference, so the message names the line being read at the time of the
    // call.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::string why;
        if (!SplitWords(line, words, why)) {
            return fail(why);
        }
        if (words.empty()) {
            continue;
        }
        const std::string& keyword = words[0];
        if (block != Block::None) {
            // Only a lone end closes the block; with a text after it, the word is handled as a
            // key.
            if (keyword == "end" && words.size() == 1) {
                block = Block::None;
                continue;
            }
            if (words.size() != 2) {
                return fail("expected a key and one quoted text, or end");
            }
            std::u16string value;
            if (!ToUtf16(words[1], value)) {
                return fail("text is not UTF-8");
            }
            if (block == Block::Strings) {
                unsigned long id = 0;
                if (!ParseNumber(keyword, 0xFFFF, id)) {
                    return fail("string id must be a number from 0 to 65535");
                }
                // emplace leaves an existing entry alone and reports it, which catches duplicates.
                // Blocks of the same language share one map, so an id repeated in a later block
                // fails too.
                if (!script.strings[language]
                         .emplace(static_cast<std::uint16_t>(id), value)
                         .second) {
                    return fail("string " + keyword + " given twice");
                }
            } else {
                // The opening line already pushed an empty entry, so back() is the open block.
                // Values keep their file order, and repeated keys are all kept.
                script.versionStrings.back().values.emplace_back(keyword, value);
            }
            continue;
        }
        unsigned long value = 0;
        if ((keyword == "fileversion" || keyword == "productversion") && words.size() == 2) {
            if (!ParseVersion(words[1], keyword == "fileversion" ? script.fileVersion
                                                                 : script.productVersion)) {
                return fail("version must be four numbers like 1.2.0.0");
            }
            script.hasVersion = true;
        } else if (keyword == "strings" && words.size() == 2) {
            if (!ParseNumber(words[1], 0xFFFF, value)) {
                return fail("language must be a number like 0x0409");
            }
            language = static_cast<std::uint16_t>(value);
            block = Block::Strings;
        } else if (keyword == "versionstrings" && words.size() == 3) {
            unsigned long codePage = 0;
            if (!ParseNumber(words[1], 0xFFFF, value) || !ParseNumber(words[2], 0xFFFF, codePage)) {
                return fail("versionstrings needs a language and a code page");
            }
            script.versionStrings.push_back(
                {static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(codePage), {}});
            script.hasVersion = true;
            block = Block::VersionStrings;
        } else if (keyword == "binary" && words.size() == 4) {
            // A path starting with / is used as it stands; others are looked up from `folder`, not
            // from the working directory.
            const std::string path = words[3][0] == '/' ? words[3] : folder + "/" + words[3];
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                return fail("cannot read " + path);
            }
            std::ostringstream bytes;
            bytes << file.rdbuf();
            script.binaries.push_back({words[1], words[2], bytes.str()});
        } else {
            return fail("unknown or incomplete line: " + keyword);
        }
    }
    // The text ran out inside a block, so the number reported is that of the last line.
    if (block != Block::None) {
        return fail("missing end");
    }
    return true;
}

}  // namespace ResComp
