// Sound and music plug-ins on SDL's dummy audio driver, and their failure without a device.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "core/Environment.h"
#include "plugins/contracts/XMusic.h"
#include "plugins/contracts/XSound.h"
#include "tests/plugins/FakeAssetLoader.h"
#include "tests/plugins/PluginHarness.h"
#include "tests/support/TestSupport.h"

namespace {

using Vantor::XMusic;
using Vantor::XSound;
using Vantor::XSoundSample;

XSound* Sound() {
    // The library is loaded on the first call and shared by the sound tests from then on, so its
    // state carries over unless a test releases it. A failed load gives null, which the callers
    // check.
    static PluginTest::LoadedPlugin<XSound> plugin("sfxmain");
    return plugin.get();
}

XMusic* Music(const std::string& name) {
    // Both libraries are loaded on the first call, whichever name is asked for; a name other than
    // "tunemain" selects the stream one.
    static PluginTest::LoadedPlugin<XMusic> mixer("tunemain");
    static PluginTest::LoadedPlugin<XMusic> stream("tunestream");
    return name == "tunemain" ? mixer.get() : stream.get();
}

// A short mono 16-bit tone as a WAV file.
std::string ToneFile(const std::string& name, int milliseconds) {
    const int rate = 22050;
    // At 22050 samples a second, 400 ms make 8820 samples, which is 17640 bytes of 16-bit data.
    const int samples = rate * milliseconds / 1000;
    std::string pcm;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159 * 440 / rate));
        // WAV stores the low byte of a sample first.
        pcm.push_back(static_cast<char>(v & 0xFF));
        pcm.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    // The 36 in the size field counts what follows it besides the samples: 4 bytes for "WAVE", 24
    // for the format chunk and 8 for the data chunk's header. The format is uncompressed, with one
    // channel, two bytes per sample frame and 16 bits per sample. For 17640 bytes of samples the
    // field holds 17676.
    const std::string wav = "RIFF" + u32(36 + static_cast<std::uint32_t>(pcm.size())) + "WAVE" +
                            "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
                            u16(2) + u16(16) + "data" +
                            u32(static_cast<std::uint32_t>(pcm.size())) + pcm;
    const std::string path = VantorTest::MakeScratchDir("audio") + name;
    VantorTest::WriteFileBytes(path, wav);
    return path;
}

// Points SDL at an audio driver that does not exist while alive.
class NoAudioDevice {
public:
    // The driver name is read when audio is opened, so this object must be created before Init and
    // stay alive through it.
    NoAudioDevice() {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved_ = old != nullptr ? old : "";
        setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    }
    ~NoAudioDevice() { setenv("SDL_AUDIODRIVER", saved_.c_str(), 1); }

private:
    std::string saved_;
};

class SoundPlugin : public ::testing::Test {
protected:
    // The plug-in is shared, so each test brackets its use with Init and Release. A test that
    // calls Release itself must call Init again, because TearDown releases once more.
    void SetUp() override {
        sound_ = Sound();
        ASSERT_NE(sound_, nullptr);
        ASSERT_TRUE(sound_->Init(nullptr, nullptr, 16));
    }
    void TearDown() override { sound_->Release(); }
    XSound* sound_ = nullptr;
};

TEST_F(SoundPlugin, PlaysOnceAndLoopsUntilStopped) {
    XSoundSample* hit = sound_->LoadSound(ToneFile("hit.wav", 400).c_str(), 0, 0);
    ASSERT_NE(hit, nullptr);
    // The length is in milliseconds; the margin allows for rounding in the conversion to the
    // device's format.
    EXPECT_GE(sound_->GetSoundLength(hit), 390);
    EXPECT_TRUE(sound_->Play(hit, 0));
    EXPECT_EQ(sound_->IsPlaying(hit), 1);

    XSoundSample* laser = sound_->LoadSound(ToneFile("laser.wav", 50).c_str(), 0, 0);
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(sound_->StartLoop(laser));
    EXPECT_TRUE(sound_->StartLoop(laser)) << "starting a running loop again keeps one";
    EXPECT_EQ(sound_->IsPlaying(laser), 1);
    SDL_Delay(120);  // longer than the sound: a loop keeps sounding
    EXPECT_EQ(sound_->IsPlaying(laser), 1);
    // StartLoop was called twice, yet a single StopLoop silences the sound: loops are not counted.
    EXPECT_TRUE(sound_->StopLoop(laser));
    EXPECT_EQ(sound_->IsPlaying(laser), 0);
    // The 400 ms sound must still be running here, which is why the delay above is kept well below
    // its length.
    EXPECT_EQ(sound_->IsPlaying(hit), 1) << "stopping the loop leaves other sounds alone";
    sound_->StopAll();
    EXPECT_EQ(sound_->GetPlayingCount(), 0);
}

TEST_F(SoundPlugin, VolumesAreClampedAndKept) {
    struct Case {
        int set, expected;
    };
    // Volumes range from 0 to 100, and values outside are clamped but still accepted: 150 is kept
    // as 100 and -5 as 0, with SetVolume returning true.
    for (const Case& c : {Case{30, 30}, Case{0, 0}, Case{150, 100}, Case{-5, 0}, Case{100, 100}}) {
        EXPECT_TRUE(sound_->SetVolume(c.set, Vantor::ISound::kEffectsVolume));
        EXPECT_EQ(sound_->GetVolume(Vantor::ISound::kEffectsVolume), c.expected) << c.set;
    }
    EXPECT_TRUE(sound_->SetMasterVolume(40));
    EXPECT_EQ(sound_->GetVolume(Vantor::ISound::kMasterVolume), 40);
}

TEST_F(SoundPlugin, InstanceLimitAndBadHandles) {
    // The last argument limits how many instances may sound at once; here it is 1, so the second
    // Play is refused while the first still runs.
    XSoundSample* once = sound_->LoadSound(ToneFile("once.wav", 300).c_str(), 0, 1);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(sound_->Play(once, 0));
    EXPECT_FALSE(sound_->Play(once, 0)) << "one instance at a time";

    EXPECT_EQ(sound_->LoadSound("/no/such/file.wav", 0, 0), nullptr);
    EXPECT_EQ(sound_->LoadSound(nullptr, 0, 0), nullptr);
    // This is a non-null pointer that LoadSound never returned. The plug-in has to compare handles
    // with the ones it knows before it looks inside them.
    auto* stranger = reinterpret_cast<XSoundSample*>(&once);
    EXPECT_FALSE(sound_->Play(stranger, 0));
    EXPECT_FALSE(sound_->StartLoop(stranger));
    EXPECT_FALSE(sound_->StopLoop(nullptr));
    EXPECT_TRUE(sound_->ReleaseSound(once));
    EXPECT_FALSE(sound_->Play(once, 0)) << "a released sound is unknown";
}

TEST_F(SoundPlugin, SoundsFromSamples) {
    std::int16_t samples[2205] = {};
    for (int i = 0; i < 2205; ++i) {
        // The samples form a sawtooth from -10000 to 9600 that repeats after 50 samples; 2205 of
        // them at 22050 a second last 100 ms.
        samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    }
    XSoundSample* made = sound_->CreateSound(samples, 2205, 22050);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(sound_->GetSoundLength(made), 100, 2);
    EXPECT_NE(sound_->PlayEx(made, 80, -50, 0, 0, 0, 0, 0), 0);
}

TEST_F(SoundPlugin, SoundAssetsAreBuiltAtInitAndClearedAtRelease) {
    // SetUp has already called Init without an environment. Sound assets are built during Init, so
    // the plug-in must be released and started again with the loader in place.
    sound_->Release();
    PluginTest::FakeAssetLoader loader;
    loader.Add(Vantor::Asset::kAssetSound, "Hit", {{"File", ToneFile("asset.wav", 100)}});
    // "Hit" comes before "Missing" to keep the ascending order the loader asks for. The missing
    // file must not make Init fail; its value just stays 0.
    loader.Add(Vantor::Asset::kAssetSound, "Missing", {{"File", "/no/such/sound.wav"}});
    Tamb::Service::Environment environment;
    environment.SetService("AssetLoader", &loader);
    ASSERT_TRUE(sound_->Init(&environment, nullptr, 16));
    // The loader keeps values as plain integers, and a sound's value is the address of its
    // XSoundAssetValue. The 4 must equal kAssetSound, under which the assets were added.
    const auto* value =
        reinterpret_cast<const Vantor::Asset::XSoundAssetValue*>(loader.AssetValue(4, "Hit"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(sound_->Play(value->sound, 0));
    EXPECT_EQ(loader.AssetValue(4, "Missing"), 0);
    // Release must come while the loader is still alive, since it writes the zeros back through
    // it.
    sound_->Release();
    EXPECT_EQ(loader.AssetValue(4, "Hit"), 0) << "no asset stays allocated";
    environment.RemoveService("AssetLoader");
    // Init runs again without the environment, which leaves the plug-in started for TearDown and
    // no longer tied to the local loader.
    ASSERT_TRUE(sound_->Init(nullptr, nullptr, 16));
}

// This stands outside the fixture because the fixture's SetUp requires Init to succeed. After the
// failed Init the other calls must still be callable and report failure.
TEST(SoundPluginWithoutDevice, InitFailsSoTheSilentSoundTakesOver) {
    XSound* sound = Sound();
    ASSERT_NE(sound, nullptr);
    NoAudioDevice none;
    EXPECT_FALSE(sound->Init(nullptr, nullptr, 16));
    EXPECT_EQ(sound->LoadSound(ToneFile("x.wav", 10).c_str(), 0, 0), nullptr);
    EXPECT_FALSE(sound->Play(nullptr, 0));
    sound->Release();
}

// The parameter is the library name, so the same tests run against both music plug-ins through one
// contract.
class MusicPlugin : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicPlugin, PlaysWithTheMusicVolume) {
    XMusic* music = Music(GetParam());
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->Init(nullptr, nullptr));
    EXPECT_TRUE(music->SetVolume(80));
    EXPECT_EQ(music->GetVolume(), 80);
    EXPECT_TRUE(music->SetVolume(130));
    EXPECT_EQ(music->GetVolume(), 100);
    const std::string tune = ToneFile("tune.wav", 300);
    EXPECT_TRUE(music->Play(tune.c_str()));
    EXPECT_TRUE(music->Pause());
    EXPECT_TRUE(music->Resume());
    music->Rewind();
    // Looping is switched off before PlayOnce, and Update runs while the tune is still active.
    EXPECT_TRUE(music->SetLooping(false));
    EXPECT_TRUE(music->PlayOnce(tune.c_str()));
    EXPECT_TRUE(music->Update());
    EXPECT_TRUE(music->Stop());
    // A missing file and a null name are refused after Init has succeeded, so these failures come
    // from the argument and not from the device.
    EXPECT_FALSE(music->Play("/no/such/tune.wav"));
    EXPECT_FALSE(music->Play(nullptr));
    EXPECT_TRUE(music->Release());
}

TEST_P(MusicPlugin, InitFailsWithoutAnAudioDevice) {
    XMusic* music = Music(GetParam());
    ASSERT_NE(music, nullptr);
    NoAudioDevice none;
    EXPECT_FALSE(music->Init(nullptr, nullptr));
    // The file itself is good, so this Play fails because Init did.
    EXPECT_FALSE(music->Play(ToneFile("y.wav", 10).c_str()));
    music->Release();
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, MusicPlugin, ::testing::Values("tunemain", "tunestream"),
                         [](const auto& info) { return info.param; });

}  // namespace
