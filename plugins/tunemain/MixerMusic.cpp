/*
 * Plays one piece of music at a time through SDL_mixer's single music stream. Playback requests
 * meet in Start, which frees the old piece, loads the new one and starts it. music_ is the shared
 * state: it is non-null while a piece is loaded, even after Stop, and Pause, Resume and Rewind
 * depend on it. The volume is remembered independently of the device, so it can be set before Init
 * and outlives a Release.
 */
#include "plugins/tunemain/MixerMusic.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "plugins/contracts/PluginAbi.h"

namespace Vantor::TuneMain {

MixerMusic::~MixerMusic() {
    Release();
}

bool MixerMusic::Init(Tamb::IEnvironment* /*environment*/, Platform::HWND /*window*/) {
    Release();
    if (!mixer_.Open()) {
        DebugPrint("tunemain: no audio device (%s)", SDL_GetError());
        return false;
    }
    // Decoders beyond WAV load on demand; missing ones only limit the formats.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MOD);
    // Hands the remembered volume to the newly opened mixer; until then SetVolume could only store
    // it.
    SetVolume(volume_);
    return true;
}

// The piece is freed before the mixer closes, since halting and freeing it are mixer calls.
bool MixerMusic::Release() {
    FreeMusic();
    mixer_.Close();
    return true;
}

void MixerMusic::FreeMusic() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

bool MixerMusic::Start(const char* path, bool loop) {
    if (!mixer_.IsOpen() || path == nullptr) {
        return false;
    }
    // The old piece goes before the new one is loaded, so a failed load leaves no music at all.
    FreeMusic();
    music_ = Mix_LoadMUS(path);
    if (music_ == nullptr) {
        DebugPrint("tunemain: cannot play %s (%s)", path, Mix_GetError());
        return false;
    }
    loop_ = loop;
    // A count of -1 repeats without end, 1 plays the piece through once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        // Dropping the piece keeps music_ null after a failed start, so Pause and Resume report
        // false.
        FreeMusic();
        return false;
    }
    return true;
}

bool MixerMusic::Stop() {
    if (mixer_.IsOpen()) {
        Mix_HaltMusic();
    }
    return true;
}

bool MixerMusic::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (mixer_.IsOpen()) {
        // Scales 0 to 100 onto SDL_mixer's 0 to 128, rounding down: 80 * 128 / 100 gives 102.
        Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
    }
    return true;
}

// With nothing playing only the flag changes, and the next Start overwrites it with its own loop
// argument.
bool MixerMusic::SetLooping(bool on) {
    if (loop_ == on) {
        return true;
    }
    loop_ = on;
    // SDL_mixer fixes the loop count when playing starts: restart from where it is.
    if (music_ != nullptr && Mix_PlayingMusic() != 0) {
        const double position = Mix_GetMusicPosition(music_);
        Mix_PlayMusic(music_, on ? -1 : 1);
        // The position is negative when the decoder cannot report one; the piece then simply
        // starts over.
        if (position > 0.0) {
            Mix_SetMusicPosition(position);
        }
    }
    return true;
}

void MixerMusic::Rewind() {
    if (music_ != nullptr) {
        Mix_RewindMusic();
    }
}

bool MixerMusic::Pause() {
    if (music_ == nullptr) {
        return false;
    }
    Mix_PauseMusic();
    return true;
}

bool MixerMusic::Resume() {
    if (music_ == nullptr) {
        return false;
    }
    Mix_ResumeMusic();
    return true;
}

bool MixerMusic::Update() {
    return true;
}

MixerMusic& TheMusic() {
    static MixerMusic music;
    return music;
}

}  // namespace Vantor::TuneMain

VANTOR_EXPORT_PLUGIN(Vantor::XMusic, &Vantor::TuneMain::TheMusic())
