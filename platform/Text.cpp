/*
 * Converts strings in both directions between one-byte Latin-1 and UTF-8, keeping no state and
 * reporting no errors: input that cannot be converted leaves a question mark in the result.
 */
#include "platform/Text.h"

namespace Platform {

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Latin-1 values equal their Unicode code points, so two bytes are enough: 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            out += '?';  // stray continuation byte or invalid lead
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the end of the string or at the first byte that is not a continuation, so a
        // cut-off sequence does not swallow the character after it.
        while (taken < length && i + static_cast<std::size_t>(taken) < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        i += static_cast<std::size_t>(taken);
        // Overlong forms of ASCII are malformed too.
        const bool complete = taken == length && !(length == 2 && code < 0x80);
        // A whole sequence gives one output byte: E2 82 AC decodes to 0x20AC, which is above 0xFF,
        // and so becomes a single '?'.
        out += complete && code <= 0xFF ? static_cast<char>(code) : '?';
    }
    return out;
}

}  // namespace Platform
