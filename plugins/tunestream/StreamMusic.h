// tunestream: the music component that streams through SDL's own audio device (no SDL_mixer):
// WAV pieces, looping or once, volume 0 to 100 ("Music.Volume"). Without an audio device Init
// fails and the engine's silent music takes over.
#pragma once

#include <string>

#include "plugins/contracts/XMusic.h"
#include "plugins/tunestream/StreamPlayer.h"

namespace Vantor::TuneStream {

class StreamMusic final : public XMusic {
public:
    StreamMusic() = default;
    ~StreamMusic() override;

    bool Init(Tamb::IEnvironment* environment, Platform::HWND window) override;
    bool Release() override;
    bool Stop() override;
    bool SetVolume(int volume) override;
    int GetVolume() override { return player_.Volume(); }
    bool Play(const char* path) override;
    bool PlayOnce(const char* path) override;
    bool SetLooping(bool on) override;
    void Rewind() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override { return true; }

    // For tests: whether a piece is sounding.
    bool IsPlaying() const { return player_.IsPlaying(); }

private:
    StreamPlayer player_;
};

StreamMusic& TheMusic();

}  // namespace Vantor::TuneStream
