// Helpers of the sound library's source files: volumes and the length of a mixer chunk.
#pragma once

#include <SDL_mixer.h>

#include <algorithm>

namespace Vantor::SfxMain {

inline int Clamp100(int volume) {
    return std::clamp(volume, 0, 100);
}

// Milliseconds of a chunk in the device format.
inline int ChunkLength(const Mix_Chunk* chunk) {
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

}  // namespace Vantor::SfxMain
