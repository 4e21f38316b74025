// The game's pseudo-random generator: one per process, a 32-bit linear congruential generator.
// The play state draws from it for spawning and movement; seeding it makes a game repeatable.
#pragma once

#include <cstdint>

namespace Skyrend {

void SeedRandom(std::uint32_t seed);
// 0 to 32767.
int Random();

}  // namespace Skyrend
