// Plain functions over the system registry (the platform layer's registry stand-in) for the
// Windows utilities: write and read string, 32-bit and binary values, delete keys and values,
// and test whether a key is empty. Every function returns success; read buffers are cleared
// first, so a failed read leaves them empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace Tamb {

using Platform::HKEY;

// The size of the buffer ReadRegString fills, terminator included.
inline constexpr std::size_t kRegStringBufferSize = 260;

// Makes sure the key exists; with text (not none), stores it as a string value.
bool WriteRegString(HKEY root, const std::string& subKey, const std::string& name,
                    const char* text);
// Makes sure the key exists; with data (not none), stores size bytes as a binary value.
bool WriteRegBinary(HKEY root, const std::string& subKey, const std::string& name, const void* data,
                    std::size_t size);

// Fills buffer (kRegStringBufferSize bytes) with the zero-terminated text of a string value,
// environment variables expanded for an expandable string. A text that does not fit fails.
bool ReadRegString(HKEY root, const std::string& subKey, const std::string& name, char* buffer);
// Reads a value of at most 4 bytes; out is 0 first.
bool ReadRegDword(HKEY root, const std::string& subKey, const std::string& name,
                  std::uint32_t& out);
// Reads a value of at most size bytes into buffer, which is cleared first.
bool ReadRegBinary(HKEY root, const std::string& subKey, const std::string& name, void* buffer,
                   std::size_t size);

// Deletes the key and everything below it. Success also when the root cannot be opened.
bool DeleteRegKey(HKEY root, const std::string& subKey);
bool DeleteRegValue(HKEY root, const std::string& subKey, const std::string& name);
// True when the key is missing or has neither sub-keys nor values.
bool IsRegKeyEmpty(HKEY root, const std::string& subKey);

}  // namespace Tamb
