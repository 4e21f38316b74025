// The silent components: XNullSound stands in when no sound library is configured or usable,
// XNullMusic when a music library fails to initialise or none is named. Every operation does
// nothing and returns a fixed result (mostly true, so callers carry on as if sound worked);
// their service sides behave as the default service.
//
// Each is one static object, created on first need and destroyed at process exit. They are not
// final: test doubles derive from them and override only the operations they watch.
#pragma once

#include "plugins/contracts/XMusic.h"
#include "plugins/contracts/XSound.h"

namespace Vantor {

// Holds no state of its own: each answer is a constant, so calls may come in any order, before
// Init or after Release. Sound handles are never looked into, which is why the null returned by
// the loading functions can be passed to every other operation. XSound has two bases, so the
// service side must be obtained through AsService, which adjusts the pointer; reinterpreting the
// object's address would reach the wrong table.
class XNullSound : public XSound {
public:
    // The reference stays valid until static objects are destroyed at exit; Release does not end
    // the object's life, and callers must not delete it.
    static XNullSound& Instance();

    void SetWindow(Platform::HWND) override {}
    bool Init(Tamb::IEnvironment*, Platform::HWND, int) override { return true; }
    bool Release() override { return true; }
    void StopAll() override {}
    bool Update() override { return true; }
    bool SetVolume(int, int) override { return true; }
    // Does not follow SetVolume: after SetVolume(80, kEffectsVolume), this still returns 0 for
    // that kind. Code that saves the volume by reading it back would store 0.
    int GetVolume(int) override { return 0; }
    // Null does not signal a failed device here, as Init has already returned true; callers must
    // treat a missing handle as normal.
    XSoundSample* LoadSound(const char*, int, int) override { return nullptr; }
    XSoundSample* LoadSoundFromMemory(const void*, int, int) override { return nullptr; }
    XSoundSample* CreateSound(const std::int16_t*, int, int) override { return nullptr; }
    // 0 is the contract's "no channel", so there is nothing to stop or adjust later. Play, in
    // contrast, returns true, because it reports success and not a channel.
    int PlayEx(XSoundSample*, int, int, int, int, int, float, float) override { return 0; }
    int Play3d(XSoundSample*, float, float, float, int, int, int) override { return 0; }
    bool GetSoundInfo(XSoundSample*, int, int, int* frequency, int* bits, int* channels,
                      int* lengthMs) override;
    bool ReleaseSound(XSoundSample*) override { return true; }
    bool SetSoundDefaults(XSoundSample*, int, int) override { return true; }
    bool SetChannelVolume(int, int, int) override { return true; }
    bool StopChannel(int) override { return true; }
    int GetPlayingCount() override { return 0; }
    bool Play(XSoundSample*, int) override { return true; }
    bool PlayAt(XSoundSample*, int, int, int, int, int, int) override { return true; }
    bool StartLoop(XSoundSample*) override { return true; }
    bool PlayOnChannel(XSoundSample*, int) override { return true; }
    bool PlayPositioned(XSoundSample*, int, int, int, int) override { return true; }
    bool StopLoop(XSoundSample*) override { return true; }
    bool Stop(XSoundSample*) override { return true; }
    bool PauseAll() override { return true; }
    bool PauseSound(XSoundSample*) override { return true; }
    // Code that waits for a sound to end moves on at once, since nothing counts as playing, even
    // directly after Play or StartLoop.
    int IsPlaying(XSoundSample*) override { return 0; }
    void SetMute(bool) override {}
    void SetMaxChannels(int) override {}
    bool ResumeSound(XSoundSample*) override { return true; }
    bool SetMasterVolume(int) override { return true; }
    bool SetSoundPan(XSoundSample*, int) override { return true; }
    // A factor of 1 means unchanged, so callers that multiply by pitch or gain keep their own
    // value: 22050 * 1.0 is still 22050. A 0 would wipe it out.
    float GetPitch(XSoundSample*) override { return 1.0f; }
    float GetGain(XSoundSample*) override { return 1.0f; }
    bool SetPitch(XSoundSample*, float) override { return true; }
    int GetSoundLength(XSoundSample*) override { return 0; }
    bool SetGain(XSoundSample*, float) override { return true; }
    bool SetLoopCount(XSoundSample*, int) override { return true; }
    int GetChannelVolume(int) override { return 0; }
    bool SetChannelPitch(int, float) override { return true; }
    // Remains 0 even after SeekChannel has returned true, so progress cannot be measured from it.
    int GetChannelPosition(int) override { return 0; }
    int IsChannelPlaying(int) override { return 0; }
    bool SeekChannel(int, int) override { return true; }
    int GetSoundPriority(XSoundSample*) override { return 0; }
    bool SetSoundPriority(XSoundSample*, int) override { return true; }
    bool FadeOutChannel(int, int) override { return true; }
    int FindFreeChannel(int) override { return 0; }
    bool ResumeAll() override { return true; }
    bool SetListenerPosition(float, float, float) override { return true; }
    bool SetChannelPosition3d(int, float, float, float, float, float) override { return true; }
    bool SetListener(float, float, float, float, float, float, float, float, float, float, float,
                     float) override {
        return true;
    }
    bool SetDistanceFactor(float) override { return true; }
    bool SetRolloffFactor(float) override { return true; }
    bool SetDopplerFactor(float) override { return true; }
    bool SetSoundCone(XSoundSample*, float, float, int, int) override { return true; }
    bool SetChannelVelocity(int, float, float, float) override { return true; }
};

// Unlike the silent sound, starting a piece is reported as a failure, while control calls such as
// Stop, Pause and SetVolume succeed. Callers can therefore tell that no music is running and still
// use the object without special cases.
class XNullMusic : public XMusic {
public:
    static XNullMusic& Instance();

    bool Init(Tamb::IEnvironment*, Platform::HWND) override { return true; }
    bool Release() override { return true; }
    bool Stop() override { return true; }
    bool SetVolume(int) override { return true; }
    int GetVolume() override { return 0; }
    // False follows the contract's answer for a file that cannot be played; the path is not
    // examined, so null or a missing file gives the same result.
    bool Play(const char*) override { return false; }
    bool PlayOnce(const char*) override { return false; }
    bool SetLooping(bool) override { return true; }
    void Rewind() override {}
    bool Pause() override { return true; }
    bool Resume() override { return true; }
    bool Update() override { return true; }
};

}  // namespace Vantor
