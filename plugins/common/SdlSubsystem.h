// Holds one reference on SDL subsystems for as long as a plug-in needs them.
//
// SDL is shared with the engine and counts subsystem references, so each plug-in takes its
// own and gives exactly that back; the engine's video keeps running when a plug-in goes.
#pragma once

#include <cstdint>

namespace Vantor::Plugin {

class SdlSubsystem {
public:
    SdlSubsystem() = default;
    explicit SdlSubsystem(std::uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    SdlSubsystem(SdlSubsystem&& other) noexcept;
    SdlSubsystem& operator=(SdlSubsystem&& other) noexcept;

    bool Ok() const { return flags_ != 0; }
    void Reset();

private:
    std::uint32_t flags_ = 0;
};

}  // namespace Vantor::Plugin
