// A small sound-effect synthesiser: one oscillator with pitch slide, vibrato, noise mix, a note
// sequence, an envelope and a low-pass filter. The game's sounds are described as text and made
// into WAV files with it at build time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sfx {

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct Voice {
    int rate = 22050;  // samples per second
    Wave wave = Wave::Square;
    double duty = 0.5;         // square wave: part of the period that is high
    double freqStart = 440.0;  // Hz at the start; slides exponentially to freqEnd
    double freqEnd = 440.0;
    double duration = 0.2;      // seconds
    double attack = 0.005;      // seconds to full volume
    double release = 0.05;      // seconds of fade at the end
    double volume = 0.8;        // 0..1
    double noise = 0.0;         // 0..1: share of noise mixed in
    double vibratoDepth = 0.0;  // relative pitch swing (0.05 = 5 %)
    double vibratoRate = 0.0;   // Hz
    double lowpass = 1.0;       // 0..1: 1 lets everything through
    std::vector<double> notes;  // Hz; when given, played in turn instead of the slide
    double noteLength = 0.1;    // seconds per note
    double pluck = 0.0;         // seconds: each note decays exponentially with this time
    bool loop = false;          // no envelope; the sound must repeat seamlessly
};

// Reads "key value..." lines (see data/sfx/*.sfx). False with a message on error.
bool ParseVoice(const std::string& text, Voice& voice, std::string& error);

// Renders the voice to 16-bit samples. For a looping voice the pitch and vibrato must complete
// whole cycles over the duration; otherwise error is set and nothing is rendered.
bool Render(const Voice& voice, std::vector<std::int16_t>& samples, std::string& error);

// Writes mono 16-bit PCM WAV.
bool WriteWav(const std::string& path, int rate, const std::vector<std::int16_t>& samples);

}  // namespace Sfx
