/*
 * Decodes a whole WAV file into memory in the device's own format, then lets SDL's audio thread
 * pull it out piece by piece. Open must succeed before Play can work, because the conversion
 * target is the format the device reported. The control methods and Fill share the track, the read
 * position and the flags. position_ stays below the track's size whenever a track is loaded, which
 * Fill relies on to make progress.
 */
#include "plugins/tunestream/StreamPlayer.h"

#include <algorithm>
#include <cstring>

#include "core/DebugOutput.h"
#include "plugins/common/AudioConvert.h"

namespace Vantor::TuneStream {
namespace {

// Decodes a WAV file and converts it to the device format; empty on failure.
std::vector<Uint8> DecodeWav(const std::string& path, const SDL_AudioSpec& device) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        DebugPrint("tunestream: cannot read %s (%s)", path.c_str(), SDL_GetError());
        return {};
    }
    std::vector<Uint8> converted =
        Plugin::ConvertAudio(buffer, length, {spec.format, spec.channels, spec.freq},
                             {device.format, device.channels, device.freq});
    // The converted bytes are in their own vector by now, so SDL's buffer can go.
    SDL_FreeWAV(buffer);
    return converted;
}

}  // namespace

StreamPlayer::~StreamPlayer() {
    Close();
}

bool StreamPlayer::Open() {
    if (device_ != 0) {
        return true;
    }
    audio_ = Plugin::SdlSubsystem(SDL_INIT_AUDIO);
    if (!audio_.Ok()) {
        DebugPrint("tunestream: no audio (%s)", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 2048;
    wanted.callback = &StreamPlayer::Callback;
    wanted.userdata = this;
    // SDL may change the rate and channel count but not the sample format, and spec_ receives what
    // was actually granted. DecodeWav converts to that, so Fill can mix without resampling.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        DebugPrint("tunestream: no audio device (%s)", SDL_GetError());
        // Gives the subsystem back, so a later Open starts afresh.
        audio_.Reset();
        return false;
    }
    // SDL opens devices paused; the callback begins to run here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Once the device is closed the callback no longer runs, so the fields below can be reset without
// a lock. The volume and loop flag are kept.
void StreamPlayer::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    track_.clear();
    position_ = 0;
    playing_ = false;
    audio_.Reset();
}

bool StreamPlayer::Play(const std::string& path, bool loop) {
    if (device_ == 0) {
        return false;
    }
    // Decoding happens before the lock is taken, so slow file reading does not hold up the audio
    // thread. After the swap the old track sits in the local vector and is freed on return,
    // outside the lock.
    std::vector<Uint8> track = DecodeWav(path, spec_);
    SDL_LockAudioDevice(device_);
    track_.swap(track);
    position_ = 0;
    loop_ = loop;
    playing_ = !track_.empty();
    paused_ = false;
    SDL_UnlockAudioDevice(device_);
    return playing_;
}

// The track stays loaded, so Rewind can start it again.
void StreamPlayer::Stop() {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    playing_ = false;
    position_ = 0;
    SDL_UnlockAudioDevice(device_);
}

void StreamPlayer::Pause(bool paused) {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    paused_ = paused;
    SDL_UnlockAudioDevice(device_);
}

void StreamPlayer::SetLooping(bool on) {
    if (device_ == 0) {
        loop_ = on;
        return;
    }
    SDL_LockAudioDevice(device_);
    loop_ = on;
    SDL_UnlockAudioDevice(device_);
}

// Also restarts a piece that was stopped or had run out, but leaves a pause in force.
void StreamPlayer::Rewind() {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    position_ = 0;
    playing_ = !track_.empty();
    SDL_UnlockAudioDevice(device_);
}

bool StreamPlayer::IsPlaying() const {
    if (device_ == 0) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    const bool playing = playing_ && !paused_;
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void StreamPlayer::SetVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    // Without a device there is no audio thread to lock out; the value is kept for the next Open.
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
    volume_ = volume;
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

// SDL needs a plain function pointer, so the object travels as the userdata set in Open.
void StreamPlayer::Callback(void* self, Uint8* stream, int length) {
    static_cast<StreamPlayer*>(self)->Fill(stream, length);
}

void StreamPlayer::Fill(Uint8* stream, int length) {
    // SDL_MixAudioFormat adds to what the buffer holds, so it must start out silent. This also
    // covers the early return and the rest of the buffer after a piece ends.
    std::memset(stream, spec_.silence, static_cast<std::size_t>(length));
    if (!playing_ || paused_ || track_.empty()) {
        return;
    }
    const int mixVolume = volume_ * SDL_MIX_MAXVOLUME / 100;
    int offset = 0;
    // Each pass copies up to the end of the track or the buffer, whichever is nearer. With a
    // 10000-byte track at position 8000 and a 4096-byte buffer, the first pass mixes 2000 bytes
    // and wraps to 0. When looping, a second pass mixes 2096 more; otherwise playing_ turns false
    // and those bytes stay silent.
    while (offset < length && playing_) {
        const std::size_t left = track_.size() - position_;
        const int chunk = static_cast<int>(std::min<std::size_t>(left, length - offset));
        SDL_MixAudioFormat(stream + offset, track_.data() + position_, spec_.format,
                           static_cast<Uint32>(chunk), mixVolume);
        offset += chunk;
        position_ += static_cast<std::size_t>(chunk);
        if (position_ >= track_.size()) {
            position_ = 0;
            playing_ = loop_;
        }
    }
}

}  // namespace Vantor::TuneStream
