/*
 * Turns source text into numbered word lists and colours, and stores a finished picture as an
 * image file. ReadSource prepares the lines that the sheet builders work through, ParseColour
 * decodes hex values, and WriteTga comes last, once the picture is filled. The functions share no
 * state, and each reports failure through its return value.
 */
#include "PixelArt.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace PixelArt {

bool WriteTga(const std::string& path, const Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    unsigned char header[18] = {};
    header[2] = 2;  // uncompressed true colour
    // The format stores sizes in 16 bits, low byte first: a width of 300 becomes 44, then 1.
    header[12] = static_cast<unsigned char>(picture.width & 0xFF);
    header[13] = static_cast<unsigned char>(picture.width >> 8);
    header[14] = static_cast<unsigned char>(picture.height & 0xFF);
    header[15] = static_cast<unsigned char>(picture.height >> 8);
    header[16] = 32;
    header[17] = 0x28;  // 8 alpha bits, top row first
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    for (std::uint32_t pixel : picture.pixels) {
        // Taking the bytes by shifts gives blue, green, red, alpha on a host of either byte order.
        const unsigned char bgra[4] = {
            static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 8),
            static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 24)};
        ok = ok && std::fwrite(bgra, 1, 4, file) == 4;
    }
    // The file is closed even after a failed write. Buffered data may only go out here, so the
    // result of closing counts too.
    return std::fclose(file) == 0 && ok;
}

bool ReadSource(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        // '#' starts a comment; grid rows never use it as a pixel.
        const std::string content = text.substr(0, text.find('#'));
        std::istringstream words(content);
        SourceLine line;
        line.number = number;
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (line.words.empty()) {
            continue;
        }
        // A lone word is kept without the blanks around it; longer lines keep their spacing.
        line.text = line.words.size() == 1 ? line.words[0] : content;
        lines.push_back(line);
    }
    return true;
}

bool ParseColour(const std::string& text, std::uint32_t& colour) {
    std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    if (digits.size() != 6 && digits.size() != 8) {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(v);
    }
    // Six digits carry no alpha, so full opacity is added: FF8000 becomes 0xFFFF8000.
    colour = digits.size() == 6 ? 0xFF000000u | value : value;
    return true;
}

}  // namespace PixelArt
