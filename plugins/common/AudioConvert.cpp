/*
 * Converts one block by feeding it and a stretch of silence through a temporary SDL audio stream,
 * flushing, and cutting the output to the length worked out beforehand. Bad formats and failed SDL
 * calls give an empty result.
 */
#include "plugins/common/AudioConvert.h"

#include <SDL.h>

#include <cstring>

namespace Vantor::Plugin {

std::vector<Uint8> ConvertAudio(const void* data, std::size_t bytes, const AudioFormat& from,
                                const AudioFormat& to) {
    const int fromFrame = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
    const int toFrame = SDL_AUDIO_BITSIZE(to.format) / 8 * to.channels;
    // The upper limit keeps the byte count within the int that SDL takes.
    if (data == nullptr || fromFrame <= 0 || toFrame <= 0 || from.rate <= 0 || to.rate <= 0 ||
        bytes < static_cast<std::size_t>(fromFrame) || bytes > 0x40000000u) {
        return {};
    }
    // A partial frame at the end is dropped.
    const std::size_t frames = bytes / static_cast<std::size_t>(fromFrame);
    // Rounds up, so a last fraction keeps its frame: 1001 frames from 44100 to 22050 give 501. The
    // 64-bit product cannot overflow.
    const auto expected = static_cast<std::size_t>(
        (static_cast<unsigned long long>(frames) * static_cast<unsigned>(to.rate) +
         static_cast<unsigned>(from.rate) - 1) /
        static_cast<unsigned>(from.rate));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate, to.format,
                           static_cast<Uint8>(to.channels), to.rate);
    if (stream == nullptr) {
        return {};
    }
    // Enough silence to push every real sample through the resampler.
    const std::size_t padFrames = static_cast<std::size_t>(from.rate) / 10 + 4096;
    // Unsigned 8-bit samples rest at 0x80; zero would be a loud step.
    std::vector<Uint8> silence(padFrames * static_cast<std::size_t>(fromFrame),
                               from.format == AUDIO_U8 ? 0x80 : 0);
    std::vector<Uint8> out;
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(frames * fromFrame)) == 0 &&
        SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        // Cuts off the silence, and never lengthens a shorter result.
        out.resize(std::min(out.size(), expected * static_cast<std::size_t>(toFrame)));
    }
    SDL_FreeAudioStream(stream);
    return out;
}

}  // namespace Vantor::Plugin
