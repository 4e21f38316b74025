/*
 * Implements substring, trimming, number conversion, path and character-width helpers as functions
 * without shared state. The narrow and wide number readers are thin overloads over two templates,
 * ToFloatImpl and ToUIntImpl, so both character types follow the same rules. Signed integers are
 * read through the unsigned reader and reinterpreted at the end. The path helpers work on text
 * alone and do not touch the file system; ChangeExtension builds on StripExtension.
 */
#include "foundation/text/StringUtils.h"

#include "core/DebugOutput.h"

namespace Tamb::Strings {
namespace {

// A larger count is only reported; SubStr still clamps it to the text.
constexpr std::size_t kMaxSubStrCount = 999999;

bool IsSeparator(char c, std::string_view separators) {
    return separators.find(c) != std::string_view::npos;
}

// Reads the mantissa in one pass, then applies an exponent if one follows. Spaces are skipped even
// between digits, and each minus sign flips the result wherever it stands, so "--5" is 5 and "1-2"
// is -12. For "1.25" integer becomes 1 and fraction 0.1 * 2 + 0.01 * 5 = 0.25. Text without digits
// gives 0.
template <class CharT>
float ToFloatImpl(std::basic_string_view<CharT> text) {
    double integer = 0.0;
    double fraction = 0.0;
    double place = 1.0;
    bool negative = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const CharT c = text[i];
        if (c == CharT(' ')) {
            continue;
        }
        if (c == CharT('-')) {
            negative = !negative;
            continue;
        }
        if (c >= CharT('0') && c <= CharT('9')) {
            if (afterPoint) {
                place *= 0.1;
                fraction += place * static_cast<double>(c - CharT('0'));
            } else {
                integer = integer * 10.0 + static_cast<double>(c - CharT('0'));
            }
            continue;
        }
        if (c == CharT('.') && !afterPoint) {
            afterPoint = true;
            continue;
        }
        // A second point ends the mantissa like any other unexpected character, so "1.2.3" reads
        // as 1.2. An 'e' also stops here and is picked up below.
        break;
    }
    double value = integer + fraction;
    // An exponent: 'E' or 'e', an optional sign, digits.
    if (i < text.size() && (text[i] == CharT('e') || text[i] == CharT('E'))) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == CharT('-') || text[j] == CharT('+'))) {
            negativeExponent = text[j] == CharT('-');
            ++j;
        }
        int exponent = 0;
        bool digits = false;
        for (; j < text.size() && text[j] >= CharT('0') && text[j] <= CharT('9'); ++j) {
            digits = true;
            // Further digits are ignored once the exponent reaches 1000. It can therefore not
            // exceed 9999, which prevents int overflow and bounds the scaling loop below.
            if (exponent < 1000) {
                exponent = exponent * 10 + static_cast<int>(text[j] - CharT('0'));
            }
        }
        // An 'e' without digits after it changes nothing: "2em" stays 2.
        if (digits) {
            for (int k = 0; k < exponent; ++k) {
                value = negativeExponent ? value / 10.0 : value * 10.0;
            }
        }
    }
    return static_cast<float>(negative ? -value : value);
}

// Returns 0 to 15, or -1 for a character that is no hex digit; the caller uses -1 as its stop
// signal.
template <class CharT>
int HexDigit(CharT c) {
    if (c >= CharT('0') && c <= CharT('9')) {
        return static_cast<int>(c - CharT('0'));
    }
    if (c >= CharT('a') && c <= CharT('f')) {
        return static_cast<int>(c - CharT('a')) + 10;
    }
    if (c >= CharT('A') && c <= CharT('F')) {
        return static_cast<int>(c - CharT('A')) + 10;
    }
    return -1;
}

// Unsigned arithmetic wraps, so overlong numbers give a defined (if useless) value.
template <class CharT>
std::uint64_t ToUIntImpl(std::basic_string_view<CharT> text, int base) {
    std::size_t i = 0;
    bool hex = base == 16;
    // A prefix counts only at the very start and "0x" only in lower case. Spaces are skipped after
    // the prefix, so "# FF" reads as 255.
    if (text.size() >= 2 && text[0] == CharT('0') && text[1] == CharT('x')) {
        hex = true;
        i = 2;
    } else if (!text.empty() && text[0] == CharT('#')) {
        hex = true;
        i = 1;
    }
    while (i < text.size() && text[i] == CharT(' ')) {
        ++i;
    }
    if (i >= text.size()) {
        return 0;
    }
    const CharT first = text[i];
    const bool digit = first >= CharT('0') && first <= CharT('9');
    if (!digit && first != CharT('-') && !(hex && HexDigit(first) >= 0)) {
        return 0;
    }
    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) {
                break;
            }
            value = value * 16 + static_cast<std::uint64_t>(d);
        }
        return value;
    }
    // Only the first character decides the sign; later minus signs are skipped. "--5" is therefore
    // -5 here, whereas ToFloatImpl makes it 5.
    const bool negative = first == CharT('-');
    for (; i < text.size(); ++i) {
        const CharT c = text[i];
        if (c == CharT('-')) {
            continue;
        }
        if (c < CharT('0') || c > CharT('9')) {
            break;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - CharT('0'));
    }
    // Two's complement negation: "-5" becomes 2^64 - 5, which ToInt's cast turns back into -5.
    return negative ? ~value + 1 : value;
}

}  // namespace

// Reports are independent of each other, so one call can print several, and none of them stops the
// call. An offset equal to the length is reported too and gives an empty string.
std::string SubStr(const std::string& text, std::size_t offset, std::size_t count) {
    if (offset >= text.size()) {
        DebugPrint("SubStr Offset zu gross!");
    }
    if (count > kMaxSubStrCount) {
        DebugPrint("L\xE4nge zu gross");
    }
    // The offset is compared first so that the subtraction cannot wrap. Comparing count with the
    // remaining length also avoids the overflow that offset + count could have.
    if (offset > text.size() || count > text.size() - offset) {
        DebugPrint(
            "L\xE4nge \xFC"
            "ber den Originalstring raus!");
    }
    // std::string::substr throws for an offset beyond the end; this return keeps that from
    // happening.
    if (offset >= text.size()) {
        return {};
    }
    return text.substr(offset, count);
}

std::string SubStr(const std::string& text, std::size_t offset) {
    if (offset >= text.size()) {
        DebugPrint("SubStr Offset zu gross!");
        return {};
    }
    return text.substr(offset);
}

std::string TrimRight(const std::string& text, char c) {
    // Nothing is found when the text is empty or consists of c alone; both give an empty string.
    const std::size_t last = text.find_last_not_of(c);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text, char c) {
    const std::size_t first = text.find_first_not_of(c);
    if (first == std::string::npos) {
        return {};
    }
    // This search must succeed because the first one did. For "  ab " first is 2 and last is 3, so
    // two characters are kept.
    const std::size_t last = text.find_last_not_of(c);
    return text.substr(first, last - first + 1);
}

float ToFloat(std::string_view text) {
    return ToFloatImpl(text);
}

float ToFloat(std::wstring_view text) {
    return ToFloatImpl(text);
}

std::int64_t ToInt(std::string_view text, int base) {
    return static_cast<std::int64_t>(ToUIntImpl(text, base));
}

std::int64_t ToInt(std::wstring_view text, int base) {
    return static_cast<std::int64_t>(ToUIntImpl(text, base));
}

std::uint64_t ToUInt(std::string_view text, int base) {
    return ToUIntImpl(text, base);
}

std::uint64_t ToUInt(std::wstring_view text, int base) {
    return ToUIntImpl(text, base);
}

std::string ToDecimal(std::int64_t value) {
    // Negating in unsigned arithmetic also covers the smallest value, whose magnitude 2^63 does
    // not fit in int64_t.
    std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    char digits[24];
    std::size_t n = 0;
    // Runs at least once, so 0 gives "0". Digits are collected lowest first and reversed when they
    // are copied out.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string out;
    out.reserve(n + 1);
    if (value < 0) {
        out.push_back('-');
    }
    while (n > 0) {
        out.push_back(digits[--n]);
    }
    return out;
}

std::string ToHexText(std::uint64_t value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Sixteen digits of four bits each hold any 64-bit value.
    char digits[16];
    std::size_t n = 0;
    do {
        digits[n++] = kDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    std::string out;
    // Width only pads and never shortens: 0x1F gives "001F" for width 4 and "1F" for width 1.
    if (width > 0 && static_cast<std::size_t>(width) > n) {
        out.assign(static_cast<std::size_t>(width) - n, '0');
    }
    while (n > 0) {
        out.push_back(digits[--n]);
    }
    return out;
}

// Drops the last separator together with what follows: "a/b/c.txt" gives "a/b". Without a
// separator the whole path comes back, and FileNamePart does the same.
std::string PathPart(std::string_view path, std::string_view separators) {
    const std::size_t at = path.find_last_of(separators);
    return std::string(at == std::string_view::npos ? path : path.substr(0, at));
}

std::string FileNamePart(std::string_view path, std::string_view separators) {
    const std::size_t at = path.find_last_of(separators);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string AppendPath(std::string_view directory, std::string_view name,
                       std::string_view separators) {
    std::string out(directory);
    // An empty directory gets no separator, since that would turn a relative name into a rooted
    // one.
    if (!out.empty() && !separators.empty() && !IsSeparator(out.back(), separators)) {
        out.push_back(separators[0]);
    }
    // One leading separator is dropped from the name, so "data/" and "/x" join as "data/x".
    if (!name.empty() && IsSeparator(name[0], separators)) {
        name.remove_prefix(1);
    }
    out.append(name);
    return out;
}

bool IsRelativePath(std::string_view path, std::string_view separators) {
    // On this platform a leading '/' is the file system root.
    if (!path.empty() && path[0] == '/') {
        return false;
    }
    if (path.size() < 2) {
        return true;
    }
    // Two leading separators mark a network path, which is not relative.
    if (IsSeparator(path[0], separators) && IsSeparator(path[1], separators)) {
        return false;
    }
    // A colon in second place is taken as a drive prefix, as in "C:".
    return path[1] != ':';
}

// Cuts at the last dot, so "a.tar.gz" gives "a.tar"; text without a dot is returned unchanged.
std::string StripExtension(std::string_view path) {
    const std::size_t at = path.find_last_of('.');
    return std::string(at == std::string_view::npos ? path : path.substr(0, at));
}

// The extension is passed without its dot, which is added here even if the path had no extension.
std::string ChangeExtension(std::string_view path, std::string_view extension) {
    std::string out = StripExtension(path);
    out.push_back('.');
    out.append(extension);
    return out;
}

bool IsValidFileName(std::string_view name) {
    // The backslash is a separator to the file layer, so it cannot be part of a name.
    return !name.empty() && name.find_first_of("/\\\":*?") == std::string_view::npos;
}

std::wstring Widen(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text) {
        // The step through unsigned char keeps bytes from 0x80 up in the range 0x80 to 0xFF; a
        // signed char would be sign-extended to a different unit.
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        out.push_back(static_cast<char>(static_cast<std::uint32_t>(c) & 0xFF));
    }
    return out;
}

}  // namespace Tamb::Strings
