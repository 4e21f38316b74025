// Small helpers on byte strings (and, for the number conversions, wide strings): a checked
// substring, trimming, number conversions with the engine's own rules, and path helpers.
//
// Text is 8-bit (ISO-8859-1). Separator sets are strings of characters; the engine always
// passes "\\/" so both separators work. Only SubStr reports problems; conversions of malformed
// text stop at the first unexpected character and return what was read. The data-folder helper
// AppPath lives in core/AppPath.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tamb::Strings {

inline constexpr const char* kPathSeparators = "\\/";

// The standard substring, clamped to the text; reports offsets and counts out of range.
std::string SubStr(const std::string& text, std::size_t offset, std::size_t count);
std::string SubStr(const std::string& text, std::size_t offset);

std::string TrimRight(const std::string& text, char c = ' ');
std::string Trim(const std::string& text, char c = ' ');

float ToFloat(std::string_view text);
float ToFloat(std::wstring_view text);
// "0x" or '#' prefixes read hexadecimal whatever the base; base 16 reads hexadecimal, every
// other base decimal.
std::int64_t ToInt(std::string_view text, int base = 10);
std::int64_t ToInt(std::wstring_view text, int base = 10);
std::uint64_t ToUInt(std::string_view text, int base = 10);
std::uint64_t ToUInt(std::wstring_view text, int base = 10);
std::string ToDecimal(std::int64_t value);
// Upper-case hex, left-padded with '0' to width (0: no padding, no leading zeros).
std::string ToHexText(std::uint64_t value, int width = 0);

std::string PathPart(std::string_view path, std::string_view separators = kPathSeparators);
std::string FileNamePart(std::string_view path, std::string_view separators = kPathSeparators);
std::string AppendPath(std::string_view directory, std::string_view name,
                       std::string_view separators = kPathSeparators);
bool IsRelativePath(std::string_view path, std::string_view separators = kPathSeparators);
std::string StripExtension(std::string_view path);
std::string ChangeExtension(std::string_view path, std::string_view extension);
bool IsValidFileName(std::string_view name);

// ISO-8859-1 text to and from wide strings (one unit per byte; wider units keep their low 8
// bits).
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace Tamb::Strings
