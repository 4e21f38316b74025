// The sound contract ("sfxmain.so"). XSound has the sound operations as its first interface
// (ISound: 58 slots, numbered below, slot 0 the destructor) and a service as its second; the
// service side (AsService) is what is published as "Sound".
//
// Sounds are opaque handles (XSoundSample*) made by the sound library; the engine stores them in
// the sound assets and passes them back without looking inside. Channels are numbers > 0 given
// out by the library; 0 means none. Volumes run from 0 to 100, pans from -100 (left) to 100
// (right). Results are true on success and 0 / none when nothing is known.
//
// The object belongs to its library: the engine calls Release and never deletes it. A plug-in
// reaches the engine only through the environment it is given (see X2dRenderer.h).
#pragma once

#include <cstdint>

#include "core/Service.h"
#include "platform/Types.h"

namespace Vantor {

// Defined privately by each sound library.
struct XSoundSample;

class ISound {
public:
    // 0
    virtual ~ISound() = default;
    // 1: the window sounds belong to (focus handling).
    virtual void SetWindow(Platform::HWND window) = 0;
    // 2: opens the device; bits is the sample size wanted (16). True when ready.
    virtual bool Init(Tamb::IEnvironment* environment, Platform::HWND window, int bits) = 0;
    // 3: releases everything (sounds included) before the library is freed.
    virtual bool Release() = 0;
    // 4
    virtual void StopAll() = 0;
    // 5: housekeeping once per frame (finished channels).
    virtual bool Update() = 0;
    // The kinds of volume SetVolume and GetVolume take.
    static constexpr int kEffectsVolume = 1;
    static constexpr int kMasterVolume = 2;

    // 6, 7: volume of a kind (kEffectsVolume or kMasterVolume).
    virtual bool SetVolume(int volume, int kind) = 0;
    virtual int GetVolume(int kind) = 0;
    // 8: a sound from a file (WAV); maxInstances limits how many play at once (0: no limit).
    virtual XSoundSample* LoadSound(const char* path, int flags, int maxInstances) = 0;
    // 9: a sound from a file image in memory.
    virtual XSoundSample* LoadSoundFromMemory(const void* data, int size, int flags) = 0;
    // 10: a sound from 16-bit mono samples.
    virtual XSoundSample* CreateSound(const std::int16_t* samples, int count, int frequency) = 0;
    // 11: plays with every setting given; the channel, 0 when none is free.
    virtual int PlayEx(XSoundSample* sound, int volume, int pan, int frequency, int loops,
                       int priority, float x, float y) = 0;
    // 12: plays at a position in space; the channel or 0.
    virtual int Play3d(XSoundSample* sound, float x, float y, float z, int volume, int loops,
                       int flags) = 0;
    // 13: the sample format of a sound (or of what plays on the channel when sound is none).
    virtual bool GetSoundInfo(XSoundSample* sound, int channel, int flags, int* frequency,
                              int* bits, int* channels, int* lengthMs) = 0;
    // 14
    virtual bool ReleaseSound(XSoundSample* sound) = 0;
    // 15: volume and pan every later play of the sound starts with.
    virtual bool SetSoundDefaults(XSoundSample* sound, int volume, int pan) = 0;
    // 16
    virtual bool SetChannelVolume(int channel, int volume, int pan) = 0;
    // 17
    virtual bool StopChannel(int channel) = 0;
    // 18: channels playing.
    virtual int GetPlayingCount() = 0;
    // 19: plays the sound once (flags 0).
    virtual bool Play(XSoundSample* sound, int flags) = 0;
    // 20
    virtual bool PlayAt(XSoundSample* sound, int volume, int pan, int frequency, int loops,
                        int priority, int flags) = 0;
    // 21: starts the sound looping until StopLoop.
    virtual bool StartLoop(XSoundSample* sound) = 0;
    // 22
    virtual bool PlayOnChannel(XSoundSample* sound, int channel) = 0;
    // 23: plays panned by the screen position x (0 to 640).
    virtual bool PlayPositioned(XSoundSample* sound, int x, int y, int volume, int flags) = 0;
    // 24: stops the loop started by StartLoop.
    virtual bool StopLoop(XSoundSample* sound) = 0;
    // 25: stops every instance of the sound.
    virtual bool Stop(XSoundSample* sound) = 0;
    // 26
    virtual bool PauseAll() = 0;
    // 27
    virtual bool PauseSound(XSoundSample* sound) = 0;
    // 28: instances of the sound playing.
    virtual int IsPlaying(XSoundSample* sound) = 0;
    // 29
    virtual void SetMute(bool on) = 0;
    // 30
    virtual void SetMaxChannels(int count) = 0;
    // 31
    virtual bool ResumeSound(XSoundSample* sound) = 0;
    // 32
    virtual bool SetMasterVolume(int volume) = 0;
    // 33
    virtual bool SetSoundPan(XSoundSample* sound, int pan) = 0;
    // 34, 35: playback speed and gain factors of the sound (1 = unchanged).
    virtual float GetPitch(XSoundSample* sound) = 0;
    virtual float GetGain(XSoundSample* sound) = 0;
    // 36
    virtual bool SetPitch(XSoundSample* sound, float pitch) = 0;
    // 37: length in milliseconds.
    virtual int GetSoundLength(XSoundSample* sound) = 0;
    // 38
    virtual bool SetGain(XSoundSample* sound, float gain) = 0;
    // 39: repetitions of later plays (0 once, -1 endless).
    virtual bool SetLoopCount(XSoundSample* sound, int loops) = 0;
    // 40
    virtual int GetChannelVolume(int channel) = 0;
    // 41
    virtual bool SetChannelPitch(int channel, float pitch) = 0;
    // 42: playing position of the channel in milliseconds.
    virtual int GetChannelPosition(int channel) = 0;
    // 43
    virtual int IsChannelPlaying(int channel) = 0;
    // 44
    virtual bool SeekChannel(int channel, int positionMs) = 0;
    // 45, 46: priority of the sound when channels run out.
    virtual int GetSoundPriority(XSoundSample* sound) = 0;
    virtual bool SetSoundPriority(XSoundSample* sound, int priority) = 0;
    // 47
    virtual bool FadeOutChannel(int channel, int milliseconds) = 0;
    // 48: a channel free for the priority, 0 when none.
    virtual int FindFreeChannel(int priority) = 0;
    // 49
    virtual bool ResumeAll() = 0;
    // 50-57: positional sound.
    virtual bool SetListenerPosition(float x, float y, float z) = 0;
    virtual bool SetChannelPosition3d(int channel, float x, float y, float z, float minDistance,
                                      float maxDistance) = 0;
    virtual bool SetListener(float x, float y, float z, float velocityX, float velocityY,
                             float velocityZ, float frontX, float frontY, float frontZ, float topX,
                             float topY, float topZ) = 0;
    virtual bool SetDistanceFactor(float factor) = 0;
    virtual bool SetRolloffFactor(float factor) = 0;
    virtual bool SetDopplerFactor(float factor) = 0;
    virtual bool SetSoundCone(XSoundSample* sound, float insideAngle, float outsideAngle,
                              int outsideVolume, int flags) = 0;
    virtual bool SetChannelVelocity(int channel, float x, float y, float z) = 0;
};

class XSound : public ISound, public Tamb::Service::Service {
public:
    // The side published as "Sound".
    Tamb::IService* AsService() { return this; }
};

}  // namespace Vantor
