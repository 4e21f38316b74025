// Reading the attributes of the assets the plug-ins build (Image, ImageSection, Font, Sound):
// numbers, colour keys and file names. See docs/assets.md for the vocabulary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vantor::Plugin {

// Decimal, or hexadecimal with 0x; the fallback for an empty or malformed text.
int AssetInt(const std::string& text, int fallback);

// A colour key: absent means none; present (hexadecimal 0xRRGGBB or 0xAARRGGBB, or decimal)
// gives the colour with alpha forced to 0xFF, so black can be a key too.
std::optional<std::uint32_t> AssetColourKey(const std::string& text);

// A data file: absolute paths as they are, others below the game's data folder.
std::string AssetFilePath(const std::string& file);

}  // namespace Vantor::Plugin
