/*
 * Pairs each successful SDL subsystem start with one matching quit. The flags double as the
 * ownership mark: they stay 0 after a failed start or a move, which makes Reset harmless to
 * repeat.
 */
#include "plugins/common/SdlSubsystem.h"

#include <utility>

#include <SDL.h>

namespace Vantor::Plugin {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) {
    if (SDL_InitSubSystem(flags) == 0) {
        flags_ = flags;
    }
}

SdlSubsystem::~SdlSubsystem() {
    Reset();
}

SdlSubsystem::SdlSubsystem(SdlSubsystem&& other) noexcept
    : flags_(std::exchange(other.flags_, 0)) {}

SdlSubsystem& SdlSubsystem::operator=(SdlSubsystem&& other) noexcept {
    if (this != &other) {
        // Gives back the reference already held, which overwriting the flags would leak.
        Reset();
        flags_ = std::exchange(other.flags_, 0);
    }
    return *this;
}

void SdlSubsystem::Reset() {
    if (flags_ != 0) {
        SDL_QuitSubSystem(flags_);
        flags_ = 0;
    }
}

}  // namespace Vantor::Plugin
