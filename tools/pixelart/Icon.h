// Application icons from one sprite of a sprite sheet: the sprite scaled up (nearest
// neighbour, so the pixels stay crisp) to a square of the requested size, the colour key
// transparent, written as a PNG for the desktop's icon theme.
#pragma once

#include <string>

#include "PixelArt.h"
#include "SpriteSheet.h"

namespace PixelArt {

// The sprite at `size` x `size` pixels; key-coloured pixels become fully transparent.
Picture MakeIcon(const Picture& sheet, const SpritePlacement& sprite, std::uint32_t key, int size);

// Writes an RGBA PNG (deflate without compression: icons are small and the writer stays
// dependency-free). False when the file cannot be written.
bool WritePng(const std::string& path, const Picture& picture);

}  // namespace PixelArt
