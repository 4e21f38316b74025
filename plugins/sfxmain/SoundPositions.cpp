// SoundSystem: positional sound. The mixer only pans, so a position becomes a pan against the
// listener; the other positional settings are accepted and have no effect (see SoundSystem.h).
#include "plugins/sfxmain/SoundSystem.h"

#include <algorithm>

namespace Vantor::SfxMain {

int SoundSystem::Play3d(XSoundSample* sound, float x, float /*y*/, float /*z*/, int volume,
                        int loops, int /*flags*/) {
    const XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return 0;
    }
    // Left and right of the listener by up to a screen width.
    const int pan = static_cast<int>(std::clamp((x - listenerX_) / 6.4f, -100.0f, 100.0f));
    return PlayEx(sound, volume, pan, 0, loops, known->priority, x, 0.0f);
}

bool SoundSystem::PlayPositioned(XSoundSample* sound, int x, int /*y*/, int volume, int /*flags*/) {
    const XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int pan = std::clamp((x - 320) * 100 / 320, -100, 100);
    return PlayEx(sound, volume, pan, 0, known->loops, known->priority, 0, 0) != 0;
}

bool SoundSystem::SetListenerPosition(float x, float /*y*/, float /*z*/) {
    listenerX_ = x;
    return true;
}

bool SoundSystem::SetChannelPosition3d(int channel, float x, float /*y*/, float /*z*/,
                                       float /*minDistance*/, float /*maxDistance*/) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
    ApplyPan(index, static_cast<int>(std::clamp((x - listenerX_) / 6.4f, -100.0f, 100.0f)));
    return true;
}

bool SoundSystem::SetListener(float x, float y, float z, float /*velocityX*/, float /*velocityY*/,
                              float /*velocityZ*/, float /*frontX*/, float /*frontY*/,
                              float /*frontZ*/, float /*topX*/, float /*topY*/, float /*topZ*/) {
    return SetListenerPosition(x, y, z);
}

// Positional effects beyond panning are not modelled by the mixer.
bool SoundSystem::SetDistanceFactor(float /*factor*/) {
    return true;
}
bool SoundSystem::SetRolloffFactor(float /*factor*/) {
    return true;
}
bool SoundSystem::SetDopplerFactor(float /*factor*/) {
    return true;
}
bool SoundSystem::SetSoundCone(XSoundSample* sound, float /*insideAngle*/, float /*outsideAngle*/,
                               int /*outsideVolume*/, int /*flags*/) {
    return Known(sound) != nullptr;
}
bool SoundSystem::SetChannelVelocity(int channel, float /*x*/, float /*y*/, float /*z*/) {
    return Index(channel) >= 0;
}

}  // namespace Vantor::SfxMain
