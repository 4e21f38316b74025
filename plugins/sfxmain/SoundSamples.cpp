// SoundSystem: the sounds themselves: loading and making them, releasing them, and the
// settings each sound carries into its next play (see SoundSystem.h).
#include "plugins/sfxmain/SoundSystem.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "plugins/common/AudioConvert.h"
#include "plugins/sfxmain/MixerHelpers.h"

namespace Vantor::SfxMain {

// Looks the pointer up as a key without reading through it, so a handle already released gives
// null and isn't touched. Methods that take a sound from the caller go through this first.
XSoundSample* SoundSystem::Known(XSoundSample* sound) const {
    if (sound == nullptr) {
        return nullptr;
    }
    const auto found = sounds_.find(sound);
    return found != sounds_.end() ? found->second.get() : nullptr;
}

// Takes ownership; the handle given out is the object's own address and serves as the key. It is
// read before the move, which empties the pointer.
XSoundSample* SoundSystem::Adopt(std::unique_ptr<XSoundSample> sound) {
    XSoundSample* handle = sound.get();
    sounds_.emplace(handle, std::move(sound));
    return handle;
}

XSoundSample* SoundSystem::LoadSound(const char* path, int /*flags*/, int maxInstances) {
    if (!mixer_.IsOpen() || path == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        DebugPrint("sfxmain: cannot load %s (%s)", path, Mix_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<XSoundSample>();
    sound->chunk = chunk;
    sound->maxInstances = std::max(0, maxInstances);
    return Adopt(std::move(sound));
}

XSoundSample* SoundSystem::LoadSoundFromMemory(const void* data, int size, int /*flags*/) {
    if (!mixer_.IsOpen() || data == nullptr || size <= 0) {
        return nullptr;
    }
    // The 1 lets the mixer close the memory stream, also when loading fails. The samples are
    // decoded into the chunk before this returns, so the caller's data is needed only during the
    // call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, size), 1);
    if (chunk == nullptr) {
        return nullptr;
    }
    auto sound = std::make_unique<XSoundSample>();
    sound->chunk = chunk;
    return Adopt(std::move(sound));
}

// Takes mono 16-bit samples and converts them to the device format, because the mixer plays a raw
// chunk as it stands, without converting it.
XSoundSample* SoundSystem::CreateSound(const std::int16_t* samples, int count, int frequency) {
    if (!mixer_.IsOpen() || samples == nullptr || count <= 0 || frequency <= 0) {
        return nullptr;
    }
    int deviceFrequency = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    Mix_QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels);
    auto sound = std::make_unique<XSoundSample>();
    // The length is passed in bytes, two for each sample: 1000 samples are 2000 bytes.
    sound->samples = Plugin::ConvertAudio(samples, static_cast<std::size_t>(count) * 2,
                                          {AUDIO_S16SYS, 1, frequency},
                                          {deviceFormat, deviceChannels, deviceFrequency});
    if (sound->samples.empty()) {
        return nullptr;
    }
    // The chunk points into the sound's own buffer; freeing the chunk leaves it alone.
    sound->chunk =
        Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    // Adopt moves only the pointer to the sound, so the sample buffer stays where the chunk
    // expects it.
    return sound->chunk != nullptr ? Adopt(std::move(sound)) : nullptr;
}

// Describes the given sound or, when that isn't known, the one last put on the channel. Frequency,
// bits and channels are the device's, as chunks are held in its format. Each output pointer may be
// null.
bool SoundSystem::GetSoundInfo(XSoundSample* sound, int channel, int /*flags*/, int* frequency,
                               int* bits, int* channels, int* lengthMs) {
    if (Known(sound) == nullptr) {
        const int index = Index(channel);
        sound = index >= 0 ? channels_[static_cast<std::size_t>(index)].sound : nullptr;
    }
    int deviceFrequency = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    if (sound == nullptr || Mix_QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels) == 0) {
        return false;
    }
    if (frequency != nullptr)
        *frequency = deviceFrequency;
    if (bits != nullptr)
        *bits = SDL_AUDIO_BITSIZE(deviceFormat);
    if (channels != nullptr)
        *channels = deviceChannels;
    if (lengthMs != nullptr)
        *lengthMs = ChunkLength(sound->chunk);
    return true;
}

// The order matters. The sound is halted first, because a channel could still be reading its
// samples, then each channel's pointer to it is cleared, including channels where it ended long
// ago. Only then is the object destroyed; a pointer left in channels_ would be read by ApplyVolume
// or GetChannelPosition.
bool SoundSystem::ReleaseSound(XSoundSample* sound) {
    if (Known(sound) == nullptr) {
        return false;
    }
    Stop(sound);
    for (Channel& channel : channels_) {
        if (channel.sound == sound) {
            channel.sound = nullptr;
        }
    }
    sounds_.erase(sound);
    return true;
}

// Changes what Play, StartLoop and PlayOnChannel use next time. Channels already playing keep
// their own volume and pan.
bool SoundSystem::SetSoundDefaults(XSoundSample* sound, int volume, int pan) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    sound->volume = Clamp100(volume);
    sound->pan = std::clamp(pan, -100, 100);
    return true;
}

bool SoundSystem::SetSoundPan(XSoundSample* sound, int pan) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    sound->pan = std::clamp(pan, -100, 100);
    return true;
}

float SoundSystem::GetPitch(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? known->pitch : 1.0f;
}

float SoundSystem::GetGain(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? known->gain : 1.0f;
}

bool SoundSystem::SetPitch(XSoundSample* sound, float pitch) {
    sound = Known(sound);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (sound == nullptr || !(pitch > 0.0f)) {
        return false;
    }
    // Kept for the caller; the mixer plays every sound at its own speed.
    sound->pitch = pitch;
    return true;
}

// Gives 0 for an unknown sound, and also while the mixer is closed, since the length depends on
// the device format.
int SoundSystem::GetSoundLength(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? ChunkLength(known->chunk) : 0;
}

bool SoundSystem::SetGain(XSoundSample* sound, float gain) {
    sound = Known(sound);
    if (sound == nullptr || !(gain >= 0.0f)) {
        return false;
    }
    // Gain can only lower a sound: 2.5 is stored as 1. Unlike the volume and pan defaults, it is
    // heard at once, as ApplyVolume reads it from the sound for each channel that holds it.
    sound->gain = std::min(gain, 1.0f);
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[static_cast<std::size_t>(i)].sound == sound) {
            ApplyVolume(i);
        }
    }
    return true;
}

bool SoundSystem::SetLoopCount(XSoundSample* sound, int loops) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    // Any negative count becomes -1, which loops without end; 0 plays the sound once.
    sound->loops = std::max(-1, loops);
    return true;
}

int SoundSystem::GetSoundPriority(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? known->priority : 0;
}

bool SoundSystem::SetSoundPriority(XSoundSample* sound, int priority) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    // Used at the next play. A channel already playing keeps the priority it started with, and
    // FindFreeChannel compares that one.
    sound->priority = priority;
    return true;
}

}  // namespace Vantor::SfxMain
