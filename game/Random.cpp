/*
 * Advances one process-wide state, wrapping at 32 bits, and returns its bits 16 to 30.
 */
#include "game/Random.h"

namespace Skyrend {
namespace {
std::uint32_t state = 0;
}

void SeedRandom(std::uint32_t seed) {
    state = seed;
}

int Random() {
    state = state * 214013u + 2531011u;
    // From seed 0 the state becomes 2531011, and the first draw is 38.
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace Skyrend
