// sfxmain: sound effects on SDL_mixer. Sounds are mixer chunks on a fixed set of channels;
// a sound can play once, several times at once (up to its instance limit) or loop until
// stopped (StartLoop / StopLoop, the laser). The effects volume (0-100, "FX.Volume") and the
// master volume scale every channel.
//
// Sound handles are checked against the sounds this library made, so a stale handle is
// ignored. Without an audio device Init fails and the engine's silent component takes over.
// Sound assets of the project are built at Init and released (values back to 0) with Release.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "assets/AssetValues.h"
#include "plugins/common/MixerDevice.h"
#include "plugins/contracts/XSound.h"

namespace Vantor {

// A sound of this library.
struct XSoundSample {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> samples;  // owned data of sounds made from samples
    int volume = 100;
    int pan = 0;
    int loops = 0;
    int priority = 0;
    int maxInstances = 0;
    float pitch = 1.0f;
    float gain = 1.0f;
    int loopChannel = 0;  // the channel StartLoop used, 0 for none

    ~XSoundSample() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
};

}  // namespace Vantor

namespace Vantor::SfxMain {

class SoundSystem final : public XSound {
public:
    static constexpr int kChannels = 32;

    SoundSystem() = default;
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void SetWindow(Platform::HWND window) override { window_ = window; }
    bool Init(Tamb::IEnvironment* environment, Platform::HWND window, int bits) override;
    bool Release() override;
    void StopAll() override;
    bool Update() override;
    bool SetVolume(int volume, int kind) override;
    int GetVolume(int kind) override;
    XSoundSample* LoadSound(const char* path, int flags, int maxInstances) override;
    XSoundSample* LoadSoundFromMemory(const void* data, int size, int flags) override;
    XSoundSample* CreateSound(const std::int16_t* samples, int count, int frequency) override;
    int PlayEx(XSoundSample* sound, int volume, int pan, int frequency, int loops, int priority,
               float x, float y) override;
    int Play3d(XSoundSample* sound, float x, float y, float z, int volume, int loops,
               int flags) override;
    bool GetSoundInfo(XSoundSample* sound, int channel, int flags, int* frequency, int* bits,
                      int* channels, int* lengthMs) override;
    bool ReleaseSound(XSoundSample* sound) override;
    bool SetSoundDefaults(XSoundSample* sound, int volume, int pan) override;
    bool SetChannelVolume(int channel, int volume, int pan) override;
    bool StopChannel(int channel) override;
    int GetPlayingCount() override;
    bool Play(XSoundSample* sound, int flags) override;
    bool PlayAt(XSoundSample* sound, int volume, int pan, int frequency, int loops, int priority,
                int flags) override;
    bool StartLoop(XSoundSample* sound) override;
    bool PlayOnChannel(XSoundSample* sound, int channel) override;
    bool PlayPositioned(XSoundSample* sound, int x, int y, int volume, int flags) override;
    bool StopLoop(XSoundSample* sound) override;
    bool Stop(XSoundSample* sound) override;
    bool PauseAll() override;
    bool PauseSound(XSoundSample* sound) override;
    int IsPlaying(XSoundSample* sound) override;
    void SetMute(bool on) override;
    void SetMaxChannels(int count) override;
    bool ResumeSound(XSoundSample* sound) override;
    bool SetMasterVolume(int volume) override;
    bool SetSoundPan(XSoundSample* sound, int pan) override;
    float GetPitch(XSoundSample* sound) override;
    float GetGain(XSoundSample* sound) override;
    bool SetPitch(XSoundSample* sound, float pitch) override;
    int GetSoundLength(XSoundSample* sound) override;
    bool SetGain(XSoundSample* sound, float gain) override;
    bool SetLoopCount(XSoundSample* sound, int loops) override;
    int GetChannelVolume(int channel) override;
    bool SetChannelPitch(int channel, float pitch) override;
    int GetChannelPosition(int channel) override;
    int IsChannelPlaying(int channel) override;
    bool SeekChannel(int channel, int positionMs) override;
    int GetSoundPriority(XSoundSample* sound) override;
    bool SetSoundPriority(XSoundSample* sound, int priority) override;
    bool FadeOutChannel(int channel, int milliseconds) override;
    int FindFreeChannel(int priority) override;
    bool ResumeAll() override;
    bool SetListenerPosition(float x, float y, float z) override;
    bool SetChannelPosition3d(int channel, float x, float y, float z, float minDistance,
                              float maxDistance) override;
    bool SetListener(float x, float y, float z, float velocityX, float velocityY, float velocityZ,
                     float frontX, float frontY, float frontZ, float topX, float topY,
                     float topZ) override;
    bool SetDistanceFactor(float factor) override;
    bool SetRolloffFactor(float factor) override;
    bool SetDopplerFactor(float factor) override;
    bool SetSoundCone(XSoundSample* sound, float insideAngle, float outsideAngle, int outsideVolume,
                      int flags) override;
    bool SetChannelVelocity(int channel, float x, float y, float z) override;

private:
    struct Channel {
        XSoundSample* sound = nullptr;
        int volume = 100;
        int priority = 0;
        Uint32 started = 0;
    };

    XSoundSample* Known(XSoundSample* sound) const;
    XSoundSample* Adopt(std::unique_ptr<XSoundSample> sound);
    // The channel index (0-based) of a channel number, -1 when invalid.
    int Index(int channel) const;
    bool Playing(int index) const;
    void ApplyVolume(int index);
    void ApplyPan(int index, int pan);
    void BuildAssets(Tamb::IEnvironment* environment);
    void ReleaseAssets();

    Plugin::MixerDevice mixer_;
    Platform::HWND window_ = nullptr;
    Tamb::IEnvironment* environment_ = nullptr;
    std::unordered_map<const XSoundSample*, std::unique_ptr<XSoundSample>> sounds_;
    std::vector<Channel> channels_;
    std::vector<std::pair<int, std::intptr_t>> parked_;
    std::vector<std::unique_ptr<Asset::XSoundAssetValue>> assetValues_;
    int effectsVolume_ = 100;
    int masterVolume_ = 100;
    bool muted_ = false;
    float listenerX_ = 0.0f;
};

SoundSystem& TheSound();

}  // namespace Vantor::SfxMain
