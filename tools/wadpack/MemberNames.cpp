/*
 * Decides which member names may be extracted, splits them into path parts and makes them
 * printable for messages. UnsafeReason and NameParts share SplitAll, so both cut a name at the
 * same places, with '\' and '/' treated alike.
 */
#include "MemberNames.h"

#include <cstdio>

namespace WadPack {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Keeps empty parts: "a//b" gives "a", "" and "b".
std::vector<std::string> SplitAll(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (IsSeparator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

}  // namespace

std::string UnsafeReason(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    // Calls that take a C string would stop at the zero byte and use a shorter name than the one
    // checked.
    if (name.find('\0') != std::string_view::npos) {
        return "the name holds a zero byte";
    }
    if (IsSeparator(name.front())) {
        return "it is an absolute path";
    }
    const char first = name.front();
    if (name.size() >= 2 && name[1] == ':' &&
        ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
        return "it starts with a drive letter";
    }
    for (const std::string& part : SplitAll(name)) {
        // Only a whole part counts, so "a..b" is accepted while "a/../b" is refused.
        if (part == "..") {
            return "it climbs out of the target folder with \"..\"";
        }
    }
    if (NameParts(name).empty()) {
        return "it names no file";
    }
    return {};
}

std::vector<std::string> NameParts(std::string_view name) {
    std::vector<std::string> parts;
    for (std::string& part : SplitAll(name)) {
        if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string Printable(std::string_view name) {
    std::string shown;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass as below 0x20; as
        // unsigned they stay unescaped, which keeps UTF-8 readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string Quoted(std::string_view name) {
    return "'" + Printable(name) + "'";
}

}  // namespace WadPack
