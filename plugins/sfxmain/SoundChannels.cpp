// SoundSystem: playing on the mixer's channels: choosing a channel, playing, looping,
// stopping, pausing, and what a channel reports (see SoundSystem.h).
#include "plugins/sfxmain/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "plugins/sfxmain/MixerHelpers.h"

namespace Vantor::SfxMain {

// Turns the caller's channel number, counted from 1, into the mixer's index, counted from 0. With
// 8 channels, 1 gives 0 and 8 gives 7, while 0 and 9 give -1. Callers must test for -1 before a
// mixer call, because SDL_mixer takes -1 to mean all channels.
int SoundSystem::Index(int channel) const {
    return (channel >= 1 && channel <= static_cast<int>(channels_.size())) ? channel - 1 : -1;
}

// The index test comes first, as Mix_Playing(-1) would count all channels. A paused channel still
// counts as playing, so it isn't handed out as free.
bool SoundSystem::Playing(int index) const {
    return index >= 0 && mixer_.IsOpen() && Mix_Playing(index) != 0;
}

// Multiplies the channel, effects and master volumes, each out of 100, with the sound's gain, then
// scales to the mixer's 0 to 128. Channel 50, effects 80, master 100 and gain 1 give 0.4, which is
// 51.2 and rounds to 51. Muting only sets the level to 0; the stored volumes stay.
void SoundSystem::ApplyVolume(int index) {
    const Channel& channel = channels_[static_cast<std::size_t>(index)];
    const float gain = channel.sound != nullptr ? channel.sound->gain : 1.0f;
    const float level =
        muted_ ? 0.0f
               : channel.volume / 100.0f * effectsVolume_ / 100.0f * masterVolume_ / 100.0f * gain;
    Mix_Volume(index, std::clamp(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)), 0,
                                 MIX_MAX_VOLUME));
}

// Lowers the side away from the pan and keeps the other at 255. Pan 50 gives left 127 and right
// 255; pan -100 gives left 255 and right 0.
void SoundSystem::ApplyPan(int index, int pan) {
    pan = std::clamp(pan, -100, 100);
    const int left = pan <= 0 ? 255 : 255 * (100 - pan) / 100;
    const int right = pan >= 0 ? 255 : 255 * (100 + pan) / 100;
    Mix_SetPanning(index, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

void SoundSystem::StopAll() {
    if (mixer_.IsOpen()) {
        Mix_HaltChannel(-1);
    }
}

// Returns a channel number counted from 1, or 0 for none. An idle channel wins at once; otherwise
// the playing channel with the lowest priority is halted, if that is below the new sound's. With
// priorities 3, 1 and 5 playing, a sound of priority 4 takes channel 2. Equal priority never
// displaces a sound, and among equals the first channel is taken.
int SoundSystem::FindFreeChannel(int priority) {
    int weakest = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (!Playing(i)) {
            return i + 1;
        }
        const Channel& channel = channels_[static_cast<std::size_t>(i)];
        if (channel.priority < priority &&
            (weakest < 0 ||
             channel.priority < channels_[static_cast<std::size_t>(weakest)].priority)) {
            weakest = i;
        }
    }
    if (weakest >= 0) {
        Mix_HaltChannel(weakest);
        return weakest + 1;
    }
    return 0;
}

int SoundSystem::PlayEx(XSoundSample* sound, int volume, int pan, int /*frequency*/, int loops,
                        int priority, float /*x*/, float /*y*/) {
    sound = Known(sound);
    if (sound == nullptr || !mixer_.IsOpen()) {
        return 0;
    }
    // A limit of 0 means any number of copies. This comes before the channel search, which may
    // halt another sound.
    if (sound->maxInstances > 0 && IsPlaying(sound) >= sound->maxInstances) {
        return 0;
    }
    const int channel = FindFreeChannel(priority);
    const int index = Index(channel);
    if (index < 0) {
        return 0;
    }
    Channel& state = channels_[static_cast<std::size_t>(index)];
    state.sound = sound;
    state.volume = Clamp100(volume);
    state.priority = priority;
    state.started = SDL_GetTicks();
    // The channel is idle here, so volume and pan are in place before the first sample is mixed.
    // ApplyVolume reads the sound and volume stored just above.
    ApplyVolume(index);
    ApplyPan(index, pan);
    // The mixer counts repeats after the first pass: 0 plays once, 2 plays three times, -1 goes on
    // until stopped.
    if (Mix_PlayChannel(index, sound->chunk, loops < 0 ? -1 : loops) < 0) {
        state.sound = nullptr;
        return 0;
    }
    return channel;
}

bool SoundSystem::SetChannelVolume(int channel, int volume, int pan) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
    // Changes this channel only; the sound's own default volume stays for its next play.
    channels_[static_cast<std::size_t>(index)].volume = Clamp100(volume);
    ApplyVolume(index);
    ApplyPan(index, pan);
    return true;
}

bool SoundSystem::StopChannel(int channel) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
    Mix_HaltChannel(index);
    return true;
}

int SoundSystem::GetPlayingCount() {
    return mixer_.IsOpen() ? Mix_Playing(-1) : 0;
}

bool SoundSystem::Play(XSoundSample* sound, int /*flags*/) {
    const XSoundSample* known = Known(sound);
    return known != nullptr &&
           PlayEx(sound, known->volume, known->pan, 0, known->loops, known->priority, 0, 0) != 0;
}

bool SoundSystem::PlayAt(XSoundSample* sound, int volume, int pan, int frequency, int loops,
                         int priority, int /*flags*/) {
    return PlayEx(sound, volume, pan, frequency, loops, priority, 0, 0) != 0;
}

// Keeps at most one loop per sound through loopChannel, where 0 means none. The channel may since
// have gone to another sound, so it must be playing and still hold this one to count as running.
bool SoundSystem::StartLoop(XSoundSample* sound) {
    XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int index = Index(known->loopChannel);
    if (Playing(index) && channels_[static_cast<std::size_t>(index)].sound == known) {
        return true;  // already sounding
    }
    // A failed start returns 0, which also clears the old channel number.
    known->loopChannel = PlayEx(known, known->volume, known->pan, 0, -1, known->priority, 0, 0);
    return known->loopChannel != 0;
}

bool SoundSystem::PlayOnChannel(XSoundSample* sound, int channel) {
    sound = Known(sound);
    const int index = Index(channel);
    if (sound == nullptr || index < 0) {
        return false;
    }
    Channel& state = channels_[static_cast<std::size_t>(index)];
    state.sound = sound;
    state.volume = sound->volume;
    state.priority = sound->priority;
    state.started = SDL_GetTicks();
    ApplyVolume(index);
    ApplyPan(index, sound->pan);
    return Mix_PlayChannel(index, sound->chunk, sound->loops) >= 0;
}

bool SoundSystem::StopLoop(XSoundSample* sound) {
    XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int index = Index(known->loopChannel);
    // The same ownership test as in StartLoop; without it, a sound that took over the channel
    // would be cut off.
    if (Playing(index) && channels_[static_cast<std::size_t>(index)].sound == known) {
        Mix_HaltChannel(index);
    }
    known->loopChannel = 0;
    return true;
}

// A channel keeps its sound pointer after the sound has ended, so the pointer alone doesn't show
// that it is playing. All copies are halted, the loop included.
bool SoundSystem::Stop(XSoundSample* sound) {
    XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[static_cast<std::size_t>(i)].sound == known && Playing(i)) {
            Mix_HaltChannel(i);
        }
    }
    known->loopChannel = 0;
    return true;
}

bool SoundSystem::PauseAll() {
    if (mixer_.IsOpen()) {
        Mix_Pause(-1);
    }
    return mixer_.IsOpen();
}

bool SoundSystem::ResumeAll() {
    if (mixer_.IsOpen()) {
        Mix_Resume(-1);
    }
    return mixer_.IsOpen();
}

bool SoundSystem::PauseSound(XSoundSample* sound) {
    if (Known(sound) == nullptr) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[static_cast<std::size_t>(i)].sound == sound && Playing(i)) {
            Mix_Pause(i);
        }
    }
    return true;
}

bool SoundSystem::ResumeSound(XSoundSample* sound) {
    if (Known(sound) == nullptr) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[static_cast<std::size_t>(i)].sound == sound) {
            Mix_Resume(i);
        }
    }
    return true;
}

// Returns the number of channels playing the sound, paused ones included; PlayEx holds it against
// maxInstances.
int SoundSystem::IsPlaying(XSoundSample* sound) {
    if (Known(sound) == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[static_cast<std::size_t>(i)].sound == sound && Playing(i)) {
            ++count;
        }
    }
    return count;
}

// Recomputes each channel from its stored volume, so unmuting brings the earlier levels back.
void SoundSystem::SetMute(bool on) {
    muted_ = on;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        ApplyVolume(i);
    }
}

void SoundSystem::SetMaxChannels(int count) {
    if (!mixer_.IsOpen() || count <= 0 || count > 256) {
        return;
    }
    // The mixer's channels and channels_ must keep the same size, since one index serves both.
    // Lowering the count halts the channels that are dropped.
    Mix_AllocateChannels(count);
    channels_.resize(static_cast<std::size_t>(count));
    // The mixer creates new channels at full volume, so the levels, or the mute, are applied
    // again.
    for (int i = 0; i < count; ++i) {
        ApplyVolume(i);
    }
}

int SoundSystem::GetChannelVolume(int channel) {
    const int index = Index(channel);
    return index >= 0 ? channels_[static_cast<std::size_t>(index)].volume : 0;
}

bool SoundSystem::SetChannelPitch(int /*channel*/, float /*pitch*/) {
    return false;
}

// Estimates the position in milliseconds from the clock time since the start, not from the mixer.
// A looping sound wraps at its length: 4000 ms into a 1500 ms sound gives 1000. With no known
// length the elapsed time is returned as it is.
int SoundSystem::GetChannelPosition(int channel) {
    const int index = Index(channel);
    if (!Playing(index)) {
        return 0;
    }
    const Channel& state = channels_[static_cast<std::size_t>(index)];
    const int length = state.sound != nullptr ? ChunkLength(state.sound->chunk) : 0;
    const int elapsed = static_cast<int>(SDL_GetTicks() - state.started);
    return length > 0 ? elapsed % length : elapsed;
}

int SoundSystem::IsChannelPlaying(int channel) {
    return Playing(Index(channel)) ? 1 : 0;
}

bool SoundSystem::SeekChannel(int /*channel*/, int /*positionMs*/) {
    return false;
}

bool SoundSystem::FadeOutChannel(int channel, int milliseconds) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
    Mix_FadeOutChannel(index, std::max(0, milliseconds));
    return true;
}

}  // namespace Vantor::SfxMain
