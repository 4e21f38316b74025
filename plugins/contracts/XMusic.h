// The music contract ("tunemain.so", "tunestream.so"): a service (slots 0-7, published as
// "Music") followed by the music operations (slots 8-19, numbered below). Volumes run from 0 to
// 100; music files are opened by name (OGG, WAV, ...) as the library supports them.
//
// The object belongs to its library: the engine calls Release and never deletes it. A plug-in
// reaches the engine only through the environment it is given (see X2dRenderer.h).
#pragma once

#include "core/Service.h"
#include "platform/Types.h"

namespace Vantor {

class XMusic : public Tamb::Service::Service {
public:
    // 8: true when ready.
    virtual bool Init(Tamb::IEnvironment* environment, Platform::HWND window) = 0;
    // 9: releases everything before the library is freed.
    virtual bool Release() = 0;
    // 10
    virtual bool Stop() = 0;
    // 11, 12
    virtual bool SetVolume(int volume) = 0;
    virtual int GetVolume() = 0;
    // 13: plays the file over and over; false when it cannot be played.
    virtual bool Play(const char* path) = 0;
    // 14: plays the file once.
    virtual bool PlayOnce(const char* path) = 0;
    // 15: whether the current piece starts again when it ends.
    virtual bool SetLooping(bool on) = 0;
    // 16: back to the start of the current piece.
    virtual void Rewind() = 0;
    // 17, 18
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    // 19: housekeeping once per frame (streaming).
    virtual bool Update() = 0;
};

}  // namespace Vantor
