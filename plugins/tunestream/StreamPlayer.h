// Music through SDL's own audio device, without SDL_mixer: a WAV file is decoded with SDL,
// converted once to the device's format and fed to the device by its callback, looping or
// once, at a volume of 0 to 100.
//
// The callback runs on SDL's audio thread; every change of the playing track or the volume
// happens under the device lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "plugins/common/SdlSubsystem.h"

namespace Vantor::TuneStream {

class StreamPlayer {
public:
    StreamPlayer() = default;
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // False without an audio device.
    bool Open();
    void Close();
    bool IsOpen() const { return device_ != 0; }

    // Replaces the current track; false (and silence) when the file cannot be decoded.
    bool Play(const std::string& path, bool loop);
    void Stop();
    void Pause(bool paused);
    void SetLooping(bool on);
    void Rewind();
    bool IsPlaying() const;

    void SetVolume(int volume);
    int Volume() const { return volume_; }

private:
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    Plugin::SdlSubsystem audio_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::vector<Uint8> track_;  // in the device's format
    std::size_t position_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    int volume_ = 80;
};

}  // namespace Vantor::TuneStream
