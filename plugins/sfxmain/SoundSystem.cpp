#include "plugins/sfxmain/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "assets/AssetTypes.h"
#include "assets/IAssetLoader.h"
#include "core/DebugOutput.h"
#include "plugins/common/AssetText.h"
#include "plugins/common/AudioConvert.h"
#include "plugins/contracts/PluginAbi.h"

namespace Vantor::SfxMain {
namespace {

constexpr int kEffects = 1;
constexpr int kMaster = 2;

int Clamp100(int volume) {
    return std::clamp(volume, 0, 100);
}

Asset::IAssetLoader* LoaderOf(Tamb::IEnvironment* environment) {
    return environment != nullptr
               ? static_cast<Asset::IAssetLoader*>(environment->GetService("AssetLoader"))
               : nullptr;
}

// Milliseconds of a chunk in the device format.
int ChunkLength(const Mix_Chunk* chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 ||
        channels <= 0) {
        return 0;
    }
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? static_cast<int>(static_cast<long long>(chunk->alen) * 1000 /
                                                (static_cast<long long>(bytesPerFrame) * frequency))
                             : 0;
}

}  // namespace

SoundSystem::~SoundSystem() {
    Release();
}

bool SoundSystem::Init(Tamb::IEnvironment* environment, Platform::HWND window, int /*bits*/) {
    Release();
    if (!mixer_.Open()) {
        DebugPrint("sfxmain: no audio device (%s)", SDL_GetError());
        return false;
    }
    window_ = window;
    environment_ = environment;
    Mix_AllocateChannels(kChannels);
    channels_.assign(kChannels, Channel{});
    effectsVolume_ = 100;
    masterVolume_ = 100;
    muted_ = false;
    BuildAssets(environment);
    return true;
}

bool SoundSystem::Release() {
    if (mixer_.IsOpen()) {
        Mix_HaltChannel(-1);
    }
    ReleaseAssets();
    sounds_.clear();
    channels_.clear();
    environment_ = nullptr;
    mixer_.Close();
    return true;
}

void SoundSystem::BuildAssets(Tamb::IEnvironment* environment) {
    Asset::IAssetLoader* loader = LoaderOf(environment);
    if (loader == nullptr) {
        return;
    }
    for (int i = 0; i < loader->AssetCount(Asset::kAssetSound); ++i) {
        const auto attribute = [&](const char* name) {
            return loader->AssetAttributeText(Asset::kAssetSound, i, name);
        };
        const std::string file = attribute("File");
        XSoundSample* sound = LoadSound(Plugin::AssetFilePath(file).c_str(), 0,
                                        Plugin::AssetInt(attribute("Max"), 0));
        if (sound == nullptr) {
            DebugPrint("sfxmain: Sound asset %s: cannot load %s", attribute("Name").c_str(),
                       file.c_str());
            continue;
        }
        sound->volume = Clamp100(Plugin::AssetInt(attribute("Volume"), 100));
        auto value = std::make_unique<Asset::XSoundAssetValue>();
        value->sound = sound;
        const auto raw = reinterpret_cast<std::intptr_t>(value.get());
        loader->SetAssetValue(Asset::kAssetSound, i, raw);
        parked_.emplace_back(i, raw);
        assetValues_.push_back(std::move(value));
    }
}

void SoundSystem::ReleaseAssets() {
    if (Asset::IAssetLoader* loader = LoaderOf(environment_)) {
        for (const auto& [index, value] : parked_) {
            if (loader->AssetValue(Asset::kAssetSound, index) == value) {
                loader->SetAssetValue(Asset::kAssetSound, index, 0);
            }
        }
    }
    parked_.clear();
    assetValues_.clear();
}

XSoundSample* SoundSystem::Known(XSoundSample* sound) const {
    if (sound == nullptr) {
        return nullptr;
    }
    const auto found = sounds_.find(sound);
    return found != sounds_.end() ? found->second.get() : nullptr;
}

XSoundSample* SoundSystem::Adopt(std::unique_ptr<XSoundSample> sound) {
    XSoundSample* handle = sound.get();
    sounds_.emplace(handle, std::move(sound));
    return handle;
}

int SoundSystem::Index(int channel) const {
    return (channel >= 1 && channel <= static_cast<int>(channels_.size())) ? channel - 1 : -1;
}

bool SoundSystem::Playing(int index) const {
    return index >= 0 && mixer_.IsOpen() && Mix_Playing(index) != 0;
}

void SoundSystem::ApplyVolume(int index) {
    const Channel& channel = channels_[static_cast<std::size_t>(index)];
    const float gain = channel.sound != nullptr ? channel.sound->gain : 1.0f;
    const float level =
        muted_ ? 0.0f
               : channel.volume / 100.0f * effectsVolume_ / 100.0f * masterVolume_ / 100.0f * gain;
    Mix_Volume(index, std::clamp(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)), 0,
                                 MIX_MAX_VOLUME));
}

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

bool SoundSystem::Update() {
    for (auto& entry : sounds_) {
        XSoundSample* sound = entry.second.get();
        const int index = Index(sound->loopChannel);
        if (sound->loopChannel != 0 &&
            (!Playing(index) || channels_[static_cast<std::size_t>(index)].sound != sound)) {
            sound->loopChannel = 0;
        }
    }
    return true;
}

bool SoundSystem::SetVolume(int volume, int kind) {
    if (kind == kMaster) {
        masterVolume_ = Clamp100(volume);
    } else if (kind == kEffects) {
        effectsVolume_ = Clamp100(volume);
    } else {
        return false;
    }
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        ApplyVolume(i);
    }
    return true;
}

int SoundSystem::GetVolume(int kind) {
    return kind == kMaster ? masterVolume_ : kind == kEffects ? effectsVolume_ : 0;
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
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, size), 1);
    if (chunk == nullptr) {
        return nullptr;
    }
    auto sound = std::make_unique<XSoundSample>();
    sound->chunk = chunk;
    return Adopt(std::move(sound));
}

XSoundSample* SoundSystem::CreateSound(const std::int16_t* samples, int count, int frequency) {
    if (!mixer_.IsOpen() || samples == nullptr || count <= 0 || frequency <= 0) {
        return nullptr;
    }
    int deviceFrequency = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    Mix_QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels);
    auto sound = std::make_unique<XSoundSample>();
    sound->samples = Plugin::ConvertAudio(samples, static_cast<std::size_t>(count) * 2,
                                          {AUDIO_S16SYS, 1, frequency},
                                          {deviceFormat, deviceChannels, deviceFrequency});
    if (sound->samples.empty()) {
        return nullptr;
    }
    // The chunk points into the sound's own buffer; freeing the chunk leaves it alone.
    sound->chunk =
        Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    return sound->chunk != nullptr ? Adopt(std::move(sound)) : nullptr;
}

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
    ApplyVolume(index);
    ApplyPan(index, pan);
    if (Mix_PlayChannel(index, sound->chunk, loops < 0 ? -1 : loops) < 0) {
        state.sound = nullptr;
        return 0;
    }
    return channel;
}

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

bool SoundSystem::SetSoundDefaults(XSoundSample* sound, int volume, int pan) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    sound->volume = Clamp100(volume);
    sound->pan = std::clamp(pan, -100, 100);
    return true;
}

bool SoundSystem::SetChannelVolume(int channel, int volume, int pan) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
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

bool SoundSystem::StartLoop(XSoundSample* sound) {
    XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int index = Index(known->loopChannel);
    if (Playing(index) && channels_[static_cast<std::size_t>(index)].sound == known) {
        return true;  // already sounding
    }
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

bool SoundSystem::PlayPositioned(XSoundSample* sound, int x, int /*y*/, int volume, int /*flags*/) {
    const XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int pan = std::clamp((x - 320) * 100 / 320, -100, 100);
    return PlayEx(sound, volume, pan, 0, known->loops, known->priority, 0, 0) != 0;
}

bool SoundSystem::StopLoop(XSoundSample* sound) {
    XSoundSample* known = Known(sound);
    if (known == nullptr) {
        return false;
    }
    const int index = Index(known->loopChannel);
    if (Playing(index) && channels_[static_cast<std::size_t>(index)].sound == known) {
        Mix_HaltChannel(index);
    }
    known->loopChannel = 0;
    return true;
}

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
    Mix_AllocateChannels(count);
    channels_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ApplyVolume(i);
    }
}

bool SoundSystem::SetMasterVolume(int volume) {
    return SetVolume(volume, kMaster);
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
    if (sound == nullptr || !(pitch > 0.0f)) {
        return false;
    }
    // Kept for the caller; the mixer plays every sound at its own speed.
    sound->pitch = pitch;
    return true;
}

int SoundSystem::GetSoundLength(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? ChunkLength(known->chunk) : 0;
}

bool SoundSystem::SetGain(XSoundSample* sound, float gain) {
    sound = Known(sound);
    if (sound == nullptr || !(gain >= 0.0f)) {
        return false;
    }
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
    sound->loops = std::max(-1, loops);
    return true;
}

int SoundSystem::GetChannelVolume(int channel) {
    const int index = Index(channel);
    return index >= 0 ? channels_[static_cast<std::size_t>(index)].volume : 0;
}

bool SoundSystem::SetChannelPitch(int /*channel*/, float /*pitch*/) {
    return false;
}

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

int SoundSystem::GetSoundPriority(XSoundSample* sound) {
    const XSoundSample* known = Known(sound);
    return known != nullptr ? known->priority : 0;
}

bool SoundSystem::SetSoundPriority(XSoundSample* sound, int priority) {
    sound = Known(sound);
    if (sound == nullptr) {
        return false;
    }
    sound->priority = priority;
    return true;
}

bool SoundSystem::FadeOutChannel(int channel, int milliseconds) {
    const int index = Index(channel);
    if (index < 0) {
        return false;
    }
    Mix_FadeOutChannel(index, std::max(0, milliseconds));
    return true;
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

SoundSystem& TheSound() {
    static SoundSystem sound;
    return sound;
}

}  // namespace Vantor::SfxMain

VANTOR_EXPORT_PLUGIN(Vantor::XSound, &Vantor::SfxMain::TheSound())
