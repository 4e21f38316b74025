// Member names as wadpack stores and extracts them: relative paths whose folders are joined
// by the engine's separator '\' (a '/' in an archive written elsewhere counts the same).
//
// Extraction must never write outside its target folder, so a name that is empty, absolute,
// starts with a drive letter, climbs with "..", holds a zero byte or names no file is refused;
// the writer refuses to store such names in the first place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace WadPack {

inline constexpr char kSeparator = '\\';

// Why the name may not be extracted, or empty when it is safe.
std::string UnsafeReason(std::string_view name);

// The folders and file of a safe name, in order ("." and empty parts dropped).
std::vector<std::string> NameParts(std::string_view name);

// The name with bytes a terminal would act on shown as \xNN.
std::string Printable(std::string_view name);

// The printable name in single quotes, for messages.
std::string Quoted(std::string_view name);

}  // namespace WadPack
