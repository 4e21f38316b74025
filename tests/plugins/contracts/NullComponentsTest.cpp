/*
 * Calls the silent sound and music objects through their contract interfaces and checks the fixed
 * answer of each call. A table pairs a slot number and an expected number with a lambda that makes
 * the call, and one loop runs the table. Results of different types are first folded into a long
 * long, so one comparison serves them all. GetSoundInfo stands outside the sound table because it
 * answers through out-parameters. The last test turns to the service side of both objects and to
 * their identity as single instances.
 */
#include "plugins/contracts/XNullSound.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Vantor::XMusic;
using Vantor::XNullMusic;
using Vantor::XNullSound;
using Vantor::XSound;
using Vantor::XSoundSample;

// One row of a slot table. Functions that return nothing end in the comma expression ", 0LL", so
// such a row shows only that the call comes back.
struct Case {
    // Used only in the failure message; the lambda alone decides which function runs, so number
    // and call must be kept in step by hand.
    int slot;
    long long result;  // bool true = 1, none = 0
    // std::function converts the lambda's own return type to long long, which is how a bool and an
    // int can share the table.
    std::function<long long()> call;
};

// Folds a pointer to 0 or 1, so that an expected 0 in the table means a null pointer.
long long Address(const void* p) {
    return p == nullptr ? 0 : 1;
}

TEST(NullComponents, SilentSoundAnswersEverySlotWithItsFixedResult) {
    // Held as the base pointer, so the calls go through the contract rather than the concrete
    // class.
    XSound* sound = &XNullSound::Instance();
    // A typed null stands in for the sample in each row that takes one: the answers must not
    // depend on a real sample.
    XSoundSample* s = nullptr;
    // The lambdas copy the two pointers. The casts in rows 34 and 35 drop a fraction, so 1.0
    // counts as 1. Number 13 is left out here and checked below the loop.
    const std::vector<Case> cases = {
        {1, 0, [=] { return sound->SetWindow(nullptr), 0LL; }},
        {2, 1, [=] { return sound->Init(nullptr, nullptr, 16); }},
        {3, 1, [=] { return sound->Release(); }},
        {4, 0, [=] { return sound->StopAll(), 0LL; }},
        {5, 1, [=] { return sound->Update(); }},
        {6, 1, [=] { return sound->SetVolume(100, 1); }},
        {7, 0, [=] { return sound->GetVolume(1); }},
        {8, 0, [=] { return Address(sound->LoadSound("hit.wav", 0, 0)); }},
        {9, 0, [=] { return Address(sound->LoadSoundFromMemory(nullptr, 0, 0)); }},
        {10, 0, [=] { return Address(sound->CreateSound(nullptr, 0, 0)); }},
        {11, 0, [=] { return sound->PlayEx(s, 1, 2, 3, 4, 5, 6, 7); }},
        {12, 0, [=] { return sound->Play3d(s, 1, 2, 3, 4, 5, 6); }},
        {14, 1, [=] { return sound->ReleaseSound(s); }},
        {15, 1, [=] { return sound->SetSoundDefaults(s, 1, 2); }},
        {16, 1, [=] { return sound->SetChannelVolume(1, 2, 3); }},
        {17, 1, [=] { return sound->StopChannel(1); }},
        {18, 0, [=] { return sound->GetPlayingCount(); }},
        {19, 1, [=] { return sound->Play(s, 0); }},
        {20, 1, [=] { return sound->PlayAt(s, 1, 2, 3, 4, 5, 6); }},
        {21, 1, [=] { return sound->StartLoop(s); }},
        {22, 1, [=] { return sound->PlayOnChannel(s, 1); }},
        {23, 1, [=] { return sound->PlayPositioned(s, 1, 2, 3, 4); }},
        {24, 1, [=] { return sound->StopLoop(s); }},
        {25, 1, [=] { return sound->Stop(s); }},
        {26, 1, [=] { return sound->PauseAll(); }},
        {27, 1, [=] { return sound->PauseSound(s); }},
        {28, 0, [=] { return sound->IsPlaying(s); }},
        {29, 0, [=] { return sound->SetMute(true), 0LL; }},
        {30, 0, [=] { return sound->SetMaxChannels(8), 0LL; }},
        {31, 1, [=] { return sound->ResumeSound(s); }},
        {32, 1, [=] { return sound->SetMasterVolume(50); }},
        {33, 1, [=] { return sound->SetSoundPan(s, 0); }},
        {34, 1, [=] { return static_cast<long long>(sound->GetPitch(s)); }},
        {35, 1, [=] { return static_cast<long long>(sound->GetGain(s)); }},
        {36, 1, [=] { return sound->SetPitch(s, 2); }},
        {37, 0, [=] { return sound->GetSoundLength(s); }},
        {38, 1, [=] { return sound->SetGain(s, 2); }},
        {39, 1, [=] { return sound->SetLoopCount(s, 2); }},
        {40, 0, [=] { return sound->GetChannelVolume(1); }},
        {41, 1, [=] { return sound->SetChannelPitch(1, 2); }},
        {42, 0, [=] { return sound->GetChannelPosition(1); }},
        {43, 0, [=] { return sound->IsChannelPlaying(1); }},
        {44, 1, [=] { return sound->SeekChannel(1, 2); }},
        {45, 0, [=] { return sound->GetSoundPriority(s); }},
        {46, 1, [=] { return sound->SetSoundPriority(s, 1); }},
        {47, 1, [=] { return sound->FadeOutChannel(1, 2); }},
        {48, 0, [=] { return sound->FindFreeChannel(1); }},
        {49, 1, [=] { return sound->ResumeAll(); }},
        {50, 1, [=] { return sound->SetListenerPosition(1, 2, 3); }},
        {51, 1, [=] { return sound->SetChannelPosition3d(1, 2, 3, 4, 5, 6); }},
        {52, 1, [=] { return sound->SetListener(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); }},
        {53, 1, [=] { return sound->SetDistanceFactor(1); }},
        {54, 1, [=] { return sound->SetRolloffFactor(1); }},
        {55, 1, [=] { return sound->SetDopplerFactor(1); }},
        {56, 1, [=] { return sound->SetSoundCone(s, 1, 2, 3, 4); }},
        {57, 1, [=] { return sound->SetChannelVelocity(1, 2, 3, 4); }},
    };
    // EXPECT rather than ASSERT, so that one run reports each wrong slot instead of stopping at
    // the first.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << "slot " << c.slot;
    }

    // Slot 13 clears its four out-parameters.
    int frequency = 7, bits = 7, channels = 7, length = 7;
    EXPECT_TRUE(sound->GetSoundInfo(s, 1, 2, &frequency, &bits, &channels, &length));
    // The four start at 7, a sum of 28. An out-parameter left untouched would add its 7, so 0
    // shows that they were written.
    EXPECT_EQ(frequency + bits + channels + length, 0);
    // A caller may pass null for the values it does not want; the answer stays true.
    EXPECT_TRUE(sound->GetSoundInfo(s, 1, 2, nullptr, nullptr, nullptr, nullptr));
}

// Music counterpart of the sound table, with the same row type and loop.
TEST(NullComponents, SilentMusicAnswersEverySlotWithItsFixedResult) {
    XMusic* music = &XNullMusic::Instance();
    // Play and PlayOnce answer 0 here, while Play on the silent sound answers 1. Code that
    // branches on the result therefore takes different paths for the two objects.
    const std::vector<Case> cases = {
        {8, 1, [=] { return music->Init(nullptr, nullptr); }},
        {9, 1, [=] { return music->Release(); }},
        {10, 1, [=] { return music->Stop(); }},
        {11, 1, [=] { return music->SetVolume(80); }},
        {12, 0, [=] { return music->GetVolume(); }},
        {13, 0, [=] { return music->Play("title.ogg"); }},
        {14, 0, [=] { return music->PlayOnce("title.ogg"); }},
        {15, 1, [=] { return music->SetLooping(true); }},
        {16, 0, [=] { return music->Rewind(), 0LL; }},
        {17, 1, [=] { return music->Pause(); }},
        {18, 1, [=] { return music->Resume(); }},
        {19, 1, [=] { return music->Update(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << "slot " << c.slot;
    }
}

// The service sides behave as the default service: publishable, nothing handled.
TEST(NullComponents, ServiceSidesAreDefaultServices) {
    // The sound object hands out its service side through AsService(), while the music object
    // converts to IService by itself.
    Tamb::IService* sound = XNullSound::Instance().AsService();
    Tamb::IService* music = &XNullMusic::Instance();
    for (Tamb::IService* service : {sound, music}) {
        // False means that the message was not handled. The null payload is part of the check,
        // since the default service has to cope without one.
        EXPECT_FALSE(service->OnNotify("AssetLoader.AssetsLoaded", nullptr));
        EXPECT_FALSE(service->Notify("GUI", "Hello"));  // not published
    }
    // Two calls must give the same address, so a pointer kept by one caller and a fresh Instance()
    // call mean the same object.
    EXPECT_EQ(&XNullSound::Instance(), &XNullSound::Instance());
    EXPECT_EQ(&XNullMusic::Instance(), &XNullMusic::Instance());
}

}  // namespace
