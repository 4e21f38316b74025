// Converting a whole block of samples to another sample format, channel count and rate.
//
// SDL's audio stream holds back the last samples of a block inside its resampler even when
// flushed, so the block is followed by silence and the result cut to the exact length.
#pragma once

#include <SDL_audio.h>

#include <vector>

namespace Vantor::Plugin {

struct AudioFormat {
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 1;
    int rate = 22050;
};

// Empty on failure or for an empty block.
std::vector<Uint8> ConvertAudio(const void* data, std::size_t bytes, const AudioFormat& from,
                                const AudioFormat& to);

}  // namespace Vantor::Plugin
