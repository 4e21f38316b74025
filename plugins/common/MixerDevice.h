// One reference on SDL_mixer's audio device, shared by the sound and the music plug-in.
//
// SDL_mixer counts opens made with the same device settings, so both plug-ins open with the
// settings below and each closes only what it opened. Without an audio device the open fails;
// the plug-in then reports failure and the engine's silent component takes over. The audio
// back end's own stderr chatter is kept off the terminal while the device opens.
// Header-only: only the libraries that link SDL_mixer include it.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Module.h"
#include "platform/QuietStderr.h"
#include "plugins/common/SdlSubsystem.h"

namespace Vantor::Plugin {

class MixerDevice {
public:
    MixerDevice() = default;
    ~MixerDevice() { Close(); }
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool Open() {
        if (open_) {
            return true;
        }
        KeepMixerLoaded();
        // Without a sound card the audio back end's own complaints would reach the terminal;
        // the caller reports the outcome through the debug output.
        Platform::QuietStderr quiet;
        audio_ = SdlSubsystem(SDL_INIT_AUDIO);
        if (!audio_.Ok()) {
            return false;
        }
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
            audio_.Reset();
            return false;
        }
        open_ = true;
        return true;
    }

    void Close() {
        if (open_) {
            Mix_CloseAudio();
            open_ = false;
        }
        audio_.Reset();
    }

    bool IsOpen() const { return open_; }

private:
    // SDL_mixer keeps state between opens (its decoder list) and its audio callback may still
    // be winding down when a plug-in is freed: it stays loaded once used.
    static void KeepMixerLoaded() {
        Platform::PinModuleOf(reinterpret_cast<const void*>(&Mix_OpenAudio));
    }

    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    // 512 frames (about 12 ms): short enough for snappy effects, and closing the device waits
    // for about two buffers to drain, which every exit pays.
    static constexpr int kChunkSize = 512;

    SdlSubsystem audio_;
    bool open_ = false;
};

}  // namespace Vantor::Plugin
