// tunemain: music on SDL_mixer (OGG, MP3, MOD, WAV ... as the installed SDL_mixer decodes),
// one piece at a time, looping or once, at a volume of 0 to 100 ("Music.Volume").
// Without an audio device Init fails and the engine's silent music takes over.
#pragma once

#include <SDL_mixer.h>

#include <string>

#include "plugins/common/MixerDevice.h"
#include "plugins/contracts/XMusic.h"

namespace Vantor::TuneMain {

class MixerMusic final : public XMusic {
public:
    MixerMusic() = default;
    ~MixerMusic() override;
    MixerMusic(const MixerMusic&) = delete;
    MixerMusic& operator=(const MixerMusic&) = delete;

    bool Init(Tamb::IEnvironment* environment, Platform::HWND window) override;
    bool Release() override;
    bool Stop() override;
    bool SetVolume(int volume) override;
    int GetVolume() override { return volume_; }
    bool Play(const char* path) override { return Start(path, true); }
    bool PlayOnce(const char* path) override { return Start(path, false); }
    bool SetLooping(bool on) override;
    void Rewind() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override;

private:
    bool Start(const char* path, bool loop);
    void FreeMusic();

    Plugin::MixerDevice mixer_;
    Mix_Music* music_ = nullptr;
    bool loop_ = true;
    int volume_ = 80;
};

MixerMusic& TheMusic();

}  // namespace Vantor::TuneMain
