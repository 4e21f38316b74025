// SoundSystem: the device (Init, Release), the project's sound assets, the volumes, and the
// library's entry point (see SoundSystem.h).
#include "plugins/sfxmain/SoundSystem.h"

#include "assets/AssetTypes.h"
#include "assets/IAssetLoader.h"
#include "core/DebugOutput.h"
#include "plugins/common/AssetText.h"
#include "plugins/contracts/PluginAbi.h"
#include "plugins/sfxmain/MixerHelpers.h"

namespace Vantor::SfxMain {
namespace {

// Looks up the project's asset loader by service name. A null environment gives null, and both
// callers, BuildAssets and ReleaseAssets, then leave the loader alone.
Asset::IAssetLoader* LoaderOf(Tamb::IEnvironment* environment) {
    return environment != nullptr
               ? static_cast<Asset::IAssetLoader*>(environment->GetService("AssetLoader"))
               : nullptr;
}

}  // namespace

SoundSystem::~SoundSystem() {
    Release();
}

// Begins with a full Release, so a repeated call rebuilds everything from an empty state, and a
// failed one leaves the object released. Both volumes return to 100 and mute is switched off, so
// levels set before this call are not kept.
bool SoundSystem::Init(Tamb::IEnvironment* environment, Platform::HWND window, int /*bits*/) {
    Release();
    if (!mixer_.Open()) {
        DebugPrint("sfxmain: no audio device (%s)", SDL_GetError());
        return false;
    }
    window_ = window;
    environment_ = environment;
    Mix_AllocateChannels(kChannels);
    // One record per mixer channel, so that a channel index means the same thing here and in
    // SDL_mixer.
    channels_.assign(kChannels, Channel{});
    effectsVolume_ = 100;
    masterVolume_ = 100;
    muted_ = false;
    BuildAssets(environment);
    return true;
}

// The order matters: channels are halted before their chunks are freed, asset values are withdrawn
// before the sounds they point to disappear, and the chunks go while the mixer is still open. With
// nothing open or loaded, the steps simply find empty containers.
bool SoundSystem::Release() {
    if (mixer_.IsOpen()) {
        Mix_HaltChannel(-1);
    }
    // Needs environment_ to reach the loader, so it has to run before that pointer is cleared.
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
            // One unreadable file costs only its own asset; the loop goes on with the next.
            continue;
        }
        sound->volume = Clamp100(Plugin::AssetInt(attribute("Volume"), 100));
        auto value = std::make_unique<Asset::XSoundAssetValue>();
        value->sound = sound;
        // The loader stores the address as a plain integer. It stays valid when the unique_ptr
        // moves into assetValues_, because the heap object itself does not move.
        const auto raw = reinterpret_cast<std::intptr_t>(value.get());
        loader->SetAssetValue(Asset::kAssetSound, i, raw);
        parked_.emplace_back(i, raw);
        assetValues_.push_back(std::move(value));
    }
}

void SoundSystem::ReleaseAssets() {
    if (Asset::IAssetLoader* loader = LoaderOf(environment_)) {
        for (const auto& [index, value] : parked_) {
            // Only slots that still hold the value parked by BuildAssets are reset; a value set by
            // someone else since then is left in place.
            if (loader->AssetValue(Asset::kAssetSound, index) == value) {
                loader->SetAssetValue(Asset::kAssetSound, index, 0);
            }
        }
    }
    parked_.clear();
    assetValues_.clear();
}

// Forgets loop channels that no longer belong to their sound, either because the channel fell
// silent or because another sound took it over. Playing is tested first, so the channel record is
// read only for a channel that is playing.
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
    if (kind == kMasterVolume) {
        masterVolume_ = Clamp100(volume);
    } else if (kind == kEffectsVolume) {
        effectsVolume_ = Clamp100(volume);
    } else {
        return false;
    }
    // Either volume affects the channels already sounding, so each is recalculated at once. Before
    // Init the list is empty and only the number is stored.
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        ApplyVolume(i);
    }
    return true;
}

// An unknown kind reads as 0, which cannot be told apart from a volume of 0.
int SoundSystem::GetVolume(int kind) {
    return kind == kMasterVolume ? masterVolume_ : kind == kEffectsVolume ? effectsVolume_ : 0;
}

bool SoundSystem::SetMasterVolume(int volume) {
    return SetVolume(volume, kMasterVolume);
}
SoundSystem& TheSound() {
    static SoundSystem sound;
    return sound;
}

}  // namespace Vantor::SfxMain

VANTOR_EXPORT_PLUGIN(Vantor::XSound, &Vantor::SfxMain::TheSound())
