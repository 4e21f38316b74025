// Reading helpers shared by the table bodies. Counts come from the file and may be corrupt, so
// every loop stops at the end of the data instead of trusting the count.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/io/IOStream.h"

namespace Tamb::Database::TableIO {

// Reads up to count strings, handing each complete one to store.
template <class Store>
void ReadStrings(Tamb::IO::IIOStream& stream, std::uint32_t count, Store&& store) {
    for (std::uint32_t i = 0; i < count && !stream.IsEOF(); ++i) {
        std::string text;
        stream.ReadString(text);
        if (stream.IsEOF()) {
            return;
        }
        store(std::move(text));
    }
}

// Reads up to count (key, text) pairs, handing each complete one to store.
template <class Store>
void ReadPairs(Tamb::IO::IIOStream& stream, std::uint32_t count, Store&& store) {
    for (std::uint32_t i = 0; i < count && !stream.IsEOF(); ++i) {
        std::string key;
        std::string text;
        stream.ReadString(key);
        if (stream.IsEOF()) {
            return;
        }
        stream.ReadString(text);
        if (stream.IsEOF()) {
            return;
        }
        store(std::move(key), std::move(text));
    }
}

}  // namespace Tamb::Database::TableIO
